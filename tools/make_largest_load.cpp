// Writes the largest load a load file holds: 32,767 boxes (its box count is a short), one layer on the floor of a
// truck, two case types in a checkerboard with a gap between neighbours so no two boxes form a block. Reading it costs
// what regrouping and sorting 32,767 blocks costs; the fuzz corpus keeps it and bench/editor_model times its read.
// Usage: make_largest_load <path>
#include <cstdio>
#include <string>

#include "dovo/win/paths.hpp"
#include "load_files.hpp"

using dovo::test_support::BoxSpec;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::TypeSpec;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_largest_load <path>\n");
        return 2;
    }
    const std::string path = argv[1];
    LoadFileBuilder b;
    b.fill_pattern = false;
    b.stamp_path = path;
    b.load_number = 1;
    b.type_code = "LSC";
    b.type_digit = '4';
    b.outer_kind = 2;
    b.outer_length = 0;
    b.outer_width = 0;
    b.outer_height = 0;
    b.max_height = 2700;
    b.max_weight = 24000;
    b.reference_length = 13600;
    b.reference_width = 2900;
    b.reference_height = 2700;
    TypeSpec a;
    a.number = 1;
    a.name = "SAMPLE A";
    a.short4 = "A";
    a.length = 50;
    a.width = 20;
    a.height = 100;
    a.weight = 0.4f;
    TypeSpec c = a;
    c.number = 2;
    c.name = "SAMPLE B";
    c.short4 = "B";
    b.types = {a, c};
    // 256 along the length by 128 across, less the last one; 52 x 22 mm apart at 100 units per millimetre.
    constexpr int kAlong = 256, kAcross = 128;
    for (int i = 0; i < kAlong; ++i)
        for (int j = 0; j < kAcross && int(b.boxes.size()) < 32767; ++j)
            b.boxes.push_back(BoxSpec{(i + j) % 2 + 1, 1, i * 5200, j * 2200, 0});
    if (!dovo::win::WriteFileAtomic(path, b.Bytes())) {
        std::fprintf(stderr, "make_largest_load: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
