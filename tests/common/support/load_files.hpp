#pragma once
// Builds load files of the load editor byte by byte for tests, the benchmark and the sample loads. Bytes that the
// editor does not interpret are filled with a running pattern, so a round trip shows that they are carried.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace dovo::test_support {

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

// A type of case: its number, names, sizes (mm), weight per box (kg) and colour; the rest as TypeSpec has it.
TypeSpec CaseType(int number, std::string name, std::string short4, float length, float width, float height,
                  float weight, int32_t color = 1);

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
    float cog_radius = 100, cog_height = 800;  // the centre of gravity's tolerance radius and highest height (mm)
    // The short texts of the print header: 8 characters at 10 and 25 at 366 (left as the filler when empty).
    std::string title, description;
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

    // The outer the load stands on or in (kind 1 box, 2 truck, 3 pallet file ...), its size in mm, and the
    // reference box of the same length and width that the load may fill, ref_height high.
    LoadFileBuilder& Outer(int16_t kind, float length, float width, float height, float ref_height) {
        outer_kind = kind;
        outer_length = reference_length = length;
        outer_width = reference_width = width;
        outer_height = height;
        reference_height = ref_height;
        return *this;
    }

    // The load type (1 "DPC", 2 "DPL", 3 "LSU", 4 "LSC"; any other value a code the editor does not know).
    LoadFileBuilder& LoadType(int load_type) {
        static const char* const kCodes[] = {"XXX", "DPC", "DPL", "LSU", "LSC"};
        const bool known = load_type >= 1 && load_type <= 4;
        type_code = kCodes[known ? load_type : 0];
        type_digit = known ? char('0' + load_type) : ' ';
        return *this;
    }
    // A load as a save writes it: no filler pattern, its number and the stamp of its path.
    LoadFileBuilder& Saved(const std::string& path, int16_t number) {
        fill_pattern = false;
        stamp_path = path;
        load_number = number;
        return *this;
    }
    LoadFileBuilder& Limits(float height, float weight) {
        max_height = height;
        max_weight = weight;
        return *this;
    }
    // Boxes on a grid of nx by ny columns of nz boxes, steps in units from the origin: x and y falling, z rising
    // (the order a painter's sort keeps); type(i, j, k) gives each box's inner type.
    LoadFileBuilder& BoxGrid(int nx, int ny, int nz, int32_t step_x, int32_t step_y, int32_t step_z,
                             const std::function<int(int, int, int)>& type, int32_t x = 0, int32_t y = 0, int32_t z = 0,
                             int layer = 1) {
        for (int i = nx - 1; i >= 0; --i)
            for (int j = ny - 1; j >= 0; --j)
                for (int k = 0; k < nz; ++k)
                    boxes.push_back(BoxSpec{type(i, j, k), 1, x + i * step_x, y + j * step_y, z + k * step_z, layer});
        return *this;
    }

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

// The editor benchmarks' load: a 13.6 m trailer holding 2,720 cases of two types, with axles and zones.
LoadFileBuilder TruckBenchLoad();

}  // namespace dovo::test_support
