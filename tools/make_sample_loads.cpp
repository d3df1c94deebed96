// Writes the sample loads of the bundled installation: a layered pallet load of cases on a Euro pallet and a truck
// load of pallets with axles and zones. Each load is built box by box and then read and saved once by the editor's
// own load file code, so the sample holds the boxes in the order a save writes them (block by block) and the
// statistics a save computes: reading and saving a sample gives its bytes back.
// Usage: make_sample_loads <folder> [pallet folder]; the pallet folder defaults to <folder>/../Tutor/.
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"

using dovo::test_support::BoxSpec;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::TypeSpec;

namespace {

// 300 cases of 200 x 160 x 100 mm: 10 layers of 6 x 5 on a 1200 x 800 pallet, layers alternating two case types.
LoadFileBuilder CaseLoad(const std::string& path) {
    LoadFileBuilder b;
    b.fill_pattern = false;
    b.stamp_path = path;
    b.load_number = 1;
    b.type_code = "DPL";
    b.type_digit = '2';
    b.outer_kind = 3;
    b.pallet_name = "EURO1208.pa4";
    b.outer_length = 1200;
    b.outer_width = 800;
    b.outer_height = 144;
    b.max_height = 1300;
    b.max_weight = 1000;
    b.reference_length = 1200;
    b.reference_width = 800;
    b.reference_height = 1144;
    TypeSpec a;
    a.number = 1;
    a.name = "CEREAL 500G";
    a.short4 = "CR5";
    a.length = 200;
    a.width = 160;
    a.height = 100;
    a.weight = 3.2f;
    a.color = 2;
    a.count_a = 150;
    a.count_b = 150;
    TypeSpec c = a;
    c.number = 2;
    c.name = "MUESLI 750G";
    c.short4 = "MU7";
    c.weight = 4.5f;
    c.color = 4;
    b.types = {a, c};
    for (int layer = 0; layer < 10; ++layer)
        for (int i = 5; i >= 0; --i)
            for (int j = 4; j >= 0; --j)
                b.boxes.push_back(BoxSpec{layer % 2 + 1, 1, i * 20000, j * 16000, layer * 10000});
    b.pad_counters = {2, 7};  // pads under load layers 1 and 6
    return b;
}

// 33 pallets of 1200 x 800 x 1400 mm on a 13.6 m trailer, 11 along and 3 across; two axles, three zones.
LoadFileBuilder TruckLoad(const std::string& path) {
    LoadFileBuilder b;
    b.fill_pattern = false;
    b.stamp_path = path;
    b.load_number = 2;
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
    TypeSpec p;
    p.name = "MIXED PALLET";
    p.short4 = "MP";
    p.length = 1200;
    p.width = 800;
    p.height = 1400;
    p.weight = 520;
    p.color = 3;
    b.types = {p};
    for (int i = 10; i >= 0; --i)
        for (int j = 2; j >= 0; --j) b.boxes.push_back(BoxSpec{1, 1, i * 120000, j * 80000, 0});
    b.axle_count = 2;
    b.axle_positions = {7500, 1300};
    b.permitted_loads = {11500, 18000};
    b.unladen_loads = {4200, 3800};
    b.zone_count = 3;
    b.zone_end1 = 4500;
    b.zone_end2 = 9000;
    return b;
}

// Writes the built bytes, then reads the load (its pallet from the pallet folder) and saves it over itself.
bool WriteSample(const std::string& path, const LoadFileBuilder& builder) {
    if (!dovo::win::WriteFileAtomic(path, builder.Bytes())) return false;
    dovo::editor::LoadFileStatus status;
    auto model = dovo::editor::ReadLoadFile(path, &status);
    return model && dovo::editor::SaveLoadFile(*model, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_sample_loads <folder> [pallet folder]\n");
        return 2;
    }
    const std::string folder = dovo::win::AddBackslash(argv[1]);
    const std::string pallets = dovo::win::AddBackslash(argc == 3 ? argv[2] : folder + "../Tutor");
    const std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("make_sample_loads_" + std::to_string(::getpid()) + ".ini");
    if (!dovo::win::WriteFileAtomic(profile.string(), "[Pallet]\r\nPath=" + pallets + "\r\n")) {
        std::fprintf(stderr, "cannot write %s\n", profile.string().c_str());
        return 1;
    }
    bool written;
    {
        dovo::editor::ScopedProfileFile installed(profile.string());
        written = WriteSample(folder + "CASES.L01", CaseLoad("CASES.L01")) &&
                  WriteSample(folder + "TRUCK.L02", TruckLoad("TRUCK.L02"));
    }
    std::filesystem::remove(profile);
    if (!written) {
        std::fprintf(stderr, "cannot write the sample loads into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
