#include "load_files.hpp"

namespace dovo::test_support {

TypeSpec CaseType(int number, std::string name, std::string short4, float length, float width, float height,
                  float weight, int32_t color) {
    TypeSpec t;
    t.number = number;
    t.name = std::move(name);
    t.short4 = std::move(short4);
    t.length = length;
    t.width = width;
    t.height = height;
    t.weight = weight;
    t.color = color;
    return t;
}

std::string LoadFileBuilder::Bytes() const {
    std::string h = Pattern(1773, 1, fill_pattern);
    PutShort(h, 6, int16_t(version));
    if (!title.empty()) PutText(h, 10, title, 8);
    PutShort(h, 34, load_number);
    PutText(h, 36, stamp_path.empty() ? std::string(8, ' ') : Stamp(stamp_path, load_number), 8);
    PutText(h, 44, type_code, 3);
    h[49] = type_digit;
    PutShort(h, 52, int16_t(box_count_override >= 0 ? box_count_override : int(boxes.size())));
    Zero(h, 74, 78);  // statistics written by recomputation
    PutShort(h, 94, 1);
    PutShort(h, 96, 1);
    Zero(h, 104, 160);
    Zero(h, 160, 360);  // per-type table
    for (std::size_t k = 0; k < types.size() && k < 100; ++k) {
        int16_t n = 0;
        for (const BoxSpec& b : boxes) n = int16_t(n + (b.type == types[k].number ? 1 : 0));
        PutShort(h, 160 + 2 * k, n);
    }
    if (!description.empty()) PutText(h, 366, description, 25);
    h[463] = english ? 'E' : 'M';
    PutShort(h, 464, scale);
    PutShort(h, 1386, int16_t(type_count_override >= 0 ? type_count_override : int(types.size())));
    PutShort(h, 1510, outer_kind);
    PutText(h, 1512, pallet_name, 12);
    PutFloat(h, 1613, outer_length);
    PutFloat(h, 1617, outer_width);
    PutFloat(h, 1621, outer_height);
    PutFloat(h, 1625, 25);
    PutFloat(h, 1629, overhang_length);
    PutFloat(h, 1633, overhang_width);
    PutFloat(h, 1649, max_height);
    PutFloat(h, 1653, max_weight);
    PutFloat(h, 1657, cog_radius);
    PutFloat(h, 1661, cog_height);
    PutFloat(h, 1669, reference_length);
    PutFloat(h, 1673, reference_width);
    PutFloat(h, 1677, reference_height);
    PutFloat(h, 1709, float(overhang_length * 0.03937));
    PutFloat(h, 1713, float(overhang_width * 0.03937));
    std::string out = h;

    int seed = 2;
    for (const TypeSpec& t : types) {
        std::string r = Pattern(248, seed++, fill_pattern);
        PutShort(r, 0, int16_t(t.number));
        PutText(r, 2, t.name, 12);
        PutText(r, 14, t.short2, 2);
        PutInt(r, 16, t.color);
        PutText(r, 20, t.kind, 20);
        PutText(r, 40, t.nested_file, 12);
        PutText(r, 77, t.short4, 4);
        PutFloat(r, 137, t.length);
        PutFloat(r, 141, t.width);
        PutFloat(r, 145, t.height);
        PutFloat(r, 149, t.weight);
        PutShort(r, 169, t.count_a);
        PutShort(r, 171, t.count_b);
        PutShort(r, 177, int16_t(t.orientation_class));
        out += r;
    }
    int number = 0;
    for (const BoxSpec& b : boxes) {
        std::string r(20, '\0');
        PutShort(r, 0, int16_t(++number));
        PutShort(r, 2, int16_t(b.type));
        PutShort(r, 4, int16_t(b.layer));
        PutShort(r, 6, int16_t(b.orientation));
        PutInt(r, 8, b.x);
        PutInt(r, 12, b.y);
        PutInt(r, 16, b.z);
        out += r;
    }
    if (version == 2 || version == 3) {
        std::string f(38, '\0');
        PutShort(f, 0, top_frame);
        PutShort(f, 2, corner_posts);
        f[6] = char(flag_byte6);
        for (int n : pad_counters) f[std::size_t(7 + n / 8)] = char(f[std::size_t(7 + n / 8)] | (1 << (n % 7)));
        out += f;
    }
    if (version == 3) {
        std::string a = Pattern(138, 90, fill_pattern);
        PutShort(a, 0, axle_count);
        Zero(a, 2, 66);
        Zero(a, 70, 102);
        for (std::size_t i = 0; i < axle_positions.size(); ++i) PutFloat(a, 2 + 4 * i, axle_positions[i]);
        for (std::size_t i = 0; i < permitted_loads.size(); ++i) PutFloat(a, 34 + 4 * i, permitted_loads[i]);
        for (std::size_t i = 0; i < unladen_loads.size(); ++i) PutFloat(a, 50 + 4 * i, unladen_loads[i]);
        out += a;
        std::string z = Pattern(54, 91, fill_pattern);
        PutShort(z, 0, zone_count);
        for (int i = 0; i < 3; ++i) {
            PutShort(z, std::size_t(2 + 2 * i), int16_t(i + 1));
            PutShort(z, std::size_t(8 + 2 * i), int16_t(i));
        }
        PutFloat(z, 14, zone_end1);
        PutFloat(z, 18, zone_end2);
        Zero(z, 22, 54);
        out += z;
    }
    return out;
}

// The editor benchmarks' load: a 13.6 m trailer (load type 4 "LSC", outer kind 3) of 13,600 x 2,450 x 2,700 mm with
// a height limit of 2,700 mm, holding 34 places (17 along, 2 across) of 80 cases each (2 along, 4 across, 10 high)
// of 400 x 300 x 250 mm, the two case types alternating from place to place: 2,720 boxes. Axles at 7,500 and 1,300
// mm and zone ends at 4,500 and 9,000 mm from the reference end. The boxes are listed x and y falling, z rising:
// the order the painter's sort keeps.
LoadFileBuilder TruckBenchLoad() {
    LoadFileBuilder b;
    b.LoadType(4).Outer(3, 13600, 2450, 0, 2700).Limits(2700, 24000);
    b.fill_pattern = false;
    b.load_number = 1;
    b.pallet_name = "TRUCK136.pa4";
    b.types = {CaseType(1, "CASE A", "A", 400, 300, 250, 8), CaseType(2, "CASE B", "B", 400, 300, 250, 11)};
    // Boxes along x, across y, up z; the type changes from place (2 x 4 columns) to place.
    b.BoxGrid(17 * 2, 2 * 4, 10, 40000, 30000, 25000, [](int i, int j, int) { return (i / 2 + j / 4) % 2 + 1; });
    b.axle_count = 2;
    b.axle_positions = {7500, 1300};
    b.unladen_loads = {4200, 3800};
    b.zone_count = 3;
    b.zone_end1 = 4500;
    b.zone_end2 = 9000;
    return b;
}

}  // namespace dovo::test_support
