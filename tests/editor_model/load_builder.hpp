#pragma once
// Builds load files byte by byte for tests, the benchmark and the sample loads. Bytes that the editor does not
// interpret are filled with a running pattern, so a round trip shows that they are carried.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dovo::test {

struct TypeSpec {
    int number = 1;
    std::string name = "CASE";
    std::string kind = "000";                       // kind code (20 characters, blank padded)
    float length = 400, width = 300, height = 200;  // mm
    float weight = 10;                              // kg per box
    int orientation_class = 1;
    std::string short4 = "C1";
    std::string short2 = "C";
    std::string nested_file;           // 12 characters at 40 (inner kind 400)
    int16_t count_a = 0, count_b = 0;  // shorts at 169 and 171
    int32_t color = 1;
};

struct BoxSpec {
    int type = 1;
    int orientation = 1;
    int32_t x = 0, y = 0, z = 0;  // units, as stored
    int layer = 1;
};

class LoadFileBuilder {
public:
    int version = 3;
    std::string type_code = "DPC";
    char type_digit = '1';
    int16_t scale = 100;
    int16_t load_number = 7;
    std::string stamp_path;  // the stamp is made from this path's last three characters
    bool english = false;
    int16_t outer_kind = 1;
    std::string pallet_name;  // 12 characters at 1512
    float outer_length = 1200, outer_width = 800, outer_height = 144;
    float overhang_length = 0, overhang_width = 0;
    float max_height = 1500, max_weight = 1000;
    float reference_length = 1200, reference_width = 800, reference_height = 1500;
    bool fill_pattern = true;     // uninterpreted bytes get a pattern, else zeros
    int box_count_override = -1;  // store this box count instead of the real one
    int type_count_override = -1;
    // Flag record.
    int16_t top_frame = 0, corner_posts = 0;
    uint8_t flag_byte6 = 0x5A;
    std::vector<int> pad_counters;  // counters n (layer 0 is 1) whose pad bit is set
    // Axle and zone records.
    int16_t axle_count = 0;
    std::vector<float> axle_positions, permitted_loads, unladen_loads;  // up to 4, mm and kg
    int16_t zone_count = 0;
    float zone_end1 = 0, zone_end2 = 0;
    std::vector<TypeSpec> types;
    std::vector<BoxSpec> boxes;

    std::string Bytes() const;

    static void PutShort(std::string& s, std::size_t at, int16_t v) {
        s[at] = char(uint16_t(v) & 0xFF);
        s[at + 1] = char(uint16_t(v) >> 8);
    }
    static void PutInt(std::string& s, std::size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    }
    static void PutFloat(std::string& s, std::size_t at, float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        PutInt(s, at, int32_t(bits));
    }
    static void PutText(std::string& s, std::size_t at, const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) s[at + i] = i < text.size() ? text[i] : ' ';
    }
    static void Zero(std::string& s, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) s[i] = 0;
    }
    static std::string Pattern(std::size_t n, int seed, bool fill) {
        std::string s(n, '\0');
        if (fill)
            for (std::size_t i = 0; i < n; ++i) s[i] = char((i * 31 + std::size_t(seed) * 7 + 1) & 0xFF);
        return s;
    }
    static std::string Stamp(const std::string& path, int load_number) {
        const std::string last = path.size() > 3 ? path.substr(path.size() - 3) : path;
        char number[16];
        std::snprintf(number, sizeof number, "%02d", load_number);
        std::string stamp = last.substr(0, 1) + number + "<<" + last;
        stamp.resize(8, ' ');
        return stamp;
    }
};

inline std::string LoadFileBuilder::Bytes() const {
    std::string h = Pattern(1773, 1, fill_pattern);
    PutShort(h, 6, int16_t(version));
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
    PutFloat(h, 1657, 100);
    PutFloat(h, 1661, 800);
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
inline LoadFileBuilder TruckBenchLoad() {
    LoadFileBuilder b;
    b.fill_pattern = false;
    b.load_number = 1;
    b.type_code = "LSC";
    b.type_digit = '4';
    b.outer_kind = 3;
    b.pallet_name = "TRUCK136.pa4";
    b.outer_length = 13600;
    b.outer_width = 2450;
    b.outer_height = 0;
    b.max_height = 2700;
    b.max_weight = 24000;
    b.reference_length = 13600;
    b.reference_width = 2450;
    b.reference_height = 2700;
    TypeSpec a;
    a.number = 1;
    a.name = "CASE A";
    a.short4 = "A";
    a.length = 400;
    a.width = 300;
    a.height = 250;
    a.weight = 8;
    TypeSpec c = a;
    c.number = 2;
    c.name = "CASE B";
    c.short4 = "B";
    c.weight = 11;
    b.types = {a, c};
    constexpr int kAlong = 17 * 2, kAcross = 2 * 4, kHigh = 10;  // boxes along x, across y, up z
    for (int i = kAlong - 1; i >= 0; --i)
        for (int j = kAcross - 1; j >= 0; --j)
            for (int k = 0; k < kHigh; ++k)
                b.boxes.push_back(BoxSpec{(i / 2 + j / 4) % 2 + 1, 1, i * 40000, j * 30000, k * 25000});
    b.axle_count = 2;
    b.axle_positions = {7500, 1300};
    b.unladen_loads = {4200, 3800};
    b.zone_count = 3;
    b.zone_end1 = 4500;
    b.zone_end2 = 9000;
    return b;
}

}  // namespace dovo::test
