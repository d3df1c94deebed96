// Writes the largest load a load file holds: 32,767 boxes (its box count is a short), one layer on the floor of a
// truck, two case types in a checkerboard with a gap between neighbours so no two boxes form a block. Reading it costs
// what regrouping and sorting 32,767 blocks costs; the fuzz corpus keeps it and bench/editor_model times its read.
// Usage: make_largest_load <path>
#include <cstdio>
#include <string>

#include "dovo/win/paths.hpp"
#include "load_files.hpp"

using dovo::test_support::BoxSpec;
using dovo::test_support::CaseType;
using dovo::test_support::LoadFileBuilder;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_largest_load <path>\n");
        return 2;
    }
    const std::string path = argv[1];
    LoadFileBuilder b;
    b.Saved(path, 1).LoadType(4).Outer(2, 0, 0, 0, 2700).Limits(2700, 24000);
    b.reference_length = 13600;
    b.reference_width = 2900;
    b.types = {CaseType(1, "SAMPLE A", "A", 50, 20, 100, 0.4f), CaseType(2, "SAMPLE B", "B", 50, 20, 100, 0.4f)};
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
