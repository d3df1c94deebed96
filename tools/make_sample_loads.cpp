// Writes the sample loads of the bundled installation, one of each load type and every way a box is drawn:
//   CASES.L01   layers of cases on a Euro pallet (load type 2)
//   TRUCK.L02   pallets on a semitrailer with two axles and three zones (load type 4)
//   DRUMS.L03   columns of drums on an industrial pallet (load type 1; cylinders)
//   TRAYS.L04   a unit load of trays of cans and of bottles on a box base (load type 3; trays)
//   UNITS.L05   TRAYS.L04 twice as a nested load beside bodies on block bases (load type 1; nested loads, bases)
// Each load is built box by box and then read and saved once by the editor's own load file code, so the sample holds
// the boxes in the order a save writes them (block by block) and the statistics a save computes: reading and saving
// a sample gives its bytes back. Every sample has limits it keeps: the restriction check finds nothing to report,
// and the tool fails when it does.
// Usage: make_sample_loads <folder> [pallet folder]; the pallet folder defaults to <folder>/../Tutor/.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"

using dovo::test_support::CaseType;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::TypeSpec;

namespace {

constexpr int32_t kUnitsPerMm = 100;

// The kind code of an inner type: the inner kind, then its two-, three- and one-digit fields as the drawing reads
// them (for kinds below 300: units A, B and C, the second colour, the tray height in percent; from 300 on: the body's
// layer count, the second colour and the base type).
std::string KindCode(int kind, int a, int b, int c, int second_color, int tray_percent, int base) {
    char code[64];  // room for any int the format could be given
    if (kind >= 300) {
        std::snprintf(code, sizeof code, "%03d000%03d%03d000%d", kind, a, second_color, base);
    } else {
        std::snprintf(code, sizeof code, "%03d%02d%02d%02d%03d%03d0", kind, a, b, c, second_color, tray_percent);
    }
    return code;
}

// Every inner type asks for exactly the boxes the load holds, so the count check has nothing to say.
void CountsFromBoxes(LoadFileBuilder& b) {
    for (TypeSpec& t : b.types) {
        int16_t n = 0;
        for (const auto& box : b.boxes) n = int16_t(n + (box.type == t.number ? 1 : 0));
        t.count_a = t.count_b = n;
    }
}

// 300 cases of 200 x 160 x 100 mm: 10 layers of 6 x 5 on a 1200 x 800 pallet, layers alternating two case types.
LoadFileBuilder CaseLoad(const std::string& path) {
    LoadFileBuilder b;
    b.Saved(path, 1).LoadType(2).Outer(3, 1200, 800, 144, 1144).Limits(1300, 1500);
    b.pallet_name = "EURO1208.pa4";
    b.title = "CASES";
    b.description = "CEREAL AND MUESLI MIX";
    b.types = {CaseType(1, "CEREAL 500G", "CR5", 200, 160, 100, 3.2f, 2),
               CaseType(2, "MUESLI 750G", "MU7", 200, 160, 100, 4.5f, 4)};
    for (int layer = 0; layer < 10; ++layer) {
        const int type = layer % 2 + 1;
        b.BoxGrid(
            6, 5, 1, 200 * kUnitsPerMm, 160 * kUnitsPerMm, 0, [type](int, int, int) { return type; }, 0, 0,
            layer * 100 * kUnitsPerMm);
    }
    b.pad_counters = {2, 7};  // pads under load layers 1 and 6
    CountsFromBoxes(b);
    return b;
}

// 33 pallets of 1200 x 800 x 1400 mm on a 13.6 m semitrailer, 11 along and 3 across, and three zones. Its two
// supports are listed from the reference end (the rear; the front is at the plan's left) as the axle rule takes
// them: axle 1, the trailer's group of three axles 3 m from the rear (24 t permitted), axle 2, the kingpin on the
// tractor 1.5 m from the front (18 t). The pallets' centre lies between them, a little nearer axle 1.
LoadFileBuilder TruckLoad(const std::string& path) {
    LoadFileBuilder b;
    b.Saved(path, 2).LoadType(4).Outer(3, 13600, 2450, 0, 2700).Limits(2700, 24000);
    b.pallet_name = "TRUCK136.pa4";
    b.title = "TRUCK";
    b.description = "MIXED PALLETS TO DEPOT 4";
    b.cog_radius = 500;
    b.cog_height = 1200;
    b.types = {CaseType(1, "MIXED PALLET", "MP", 1200, 800, 1400, 520, 3)};
    b.BoxGrid(11, 3, 1, 1200 * kUnitsPerMm, 800 * kUnitsPerMm, 0, [](int, int, int) { return 1; });
    b.axle_count = 2;
    b.axle_positions = {3000, 12100};
    b.permitted_loads = {24000, 18000};
    b.unladen_loads = {4200, 3800};
    b.zone_count = 3;
    b.zone_end1 = 4500;
    b.zone_end2 = 9000;
    CountsFromBoxes(b);
    return b;
}

// 24 drums of 300 mm across and 400 mm high in 12 columns of 2 on an industrial pallet of 1200 x 1000 mm; the height
// limit leaves room for a third drum on every column.
LoadFileBuilder DrumLoad(const std::string& path) {
    LoadFileBuilder b;
    b.Saved(path, 3).LoadType(1).Outer(3, 1200, 1000, 144, 1356).Limits(1500, 1600);
    b.pallet_name = "IND1210.pa4";
    b.title = "DRUMS";
    b.description = "RESIN DRUMS 25 L";
    TypeSpec drum = CaseType(1, "RESIN DRUM", "RD", 300, 300, 400, 30, 9);
    drum.kind = KindCode(200, 0, 0, 0, 12, 0, 0);
    b.types = {drum};
    // Four along, three across, centred across the pallet (50 mm each side).
    b.BoxGrid(
        4, 3, 2, 300 * kUnitsPerMm, 300 * kUnitsPerMm, 400 * kUnitsPerMm, [](int, int, int) { return 1; }, 0,
        50 * kUnitsPerMm);
    CountsFromBoxes(b);
    return b;
}

// Trays of 12 cans and trays of 12 bottles, 400 x 300 mm, on a 1200 x 800 mm box base 100 mm high: 3 x 2 columns,
// four trays of cans below one tray of bottles.
LoadFileBuilder TrayLoad(const std::string& path) {
    LoadFileBuilder b;
    b.Saved(path, 4).LoadType(3).Outer(1, 1200, 800, 100, 900).Limits(1000, 400);
    b.title = "TRAYS";
    b.description = "DRINKS UNIT, CANS/BOTTLES";
    TypeSpec cans = CaseType(1, "COLA CANS", "CC", 400, 300, 120, 5, 1);
    cans.kind = KindCode(101, 4, 3, 1, 11, 30, 0);
    TypeSpec bottles = CaseType(2, "WATER 1L", "W1", 400, 300, 280, 13, 3);
    bottles.kind = KindCode(102, 4, 3, 1, 10, 25, 0);
    b.types = {cans, bottles};
    const auto grid = [&b](int nz, int type, int32_t z) {
        b.BoxGrid(
            3, 2, nz, 400 * kUnitsPerMm, 300 * kUnitsPerMm, 120 * kUnitsPerMm, [type](int, int, int) { return type; },
            0, 100 * kUnitsPerMm, z);
    };
    grid(4, 1, 0);
    grid(1, 2, 480 * kUnitsPerMm);
    CountsFromBoxes(b);
    return b;
}

// Two of TRAYS.L04 (1200 x 800 mm, 860 mm high with its base) beside two bodies of 1200 x 800 x 1000 mm on block
// bases, on a 2400 x 1600 mm floor.
LoadFileBuilder UnitLoad(const std::string& path) {
    LoadFileBuilder b;
    b.Saved(path, 5).LoadType(1).Outer(1, 2400, 1600, 50, 1450).Limits(1500, 2000);
    b.title = "UNITS";
    b.description = "DRINKS AND BAGGED GOODS";
    b.cog_radius = 250;
    TypeSpec unit = CaseType(1, "DRINKS UNIT", "DU", 1200, 800, 860, 215, 5);
    unit.kind = KindCode(400, 0, 0, 0, 0, 0, 0);
    unit.nested_file = "TRAYS.L04";
    TypeSpec bags = CaseType(2, "BAGGED SALT", "BS", 1200, 800, 1000, 400, 8);
    bags.kind = KindCode(300, 4, 0, 0, 11, 0, 1);
    b.types = {unit, bags};
    b.BoxGrid(2, 1, 1, 1200 * kUnitsPerMm, 0, 0, [](int, int, int) { return 1; });
    b.BoxGrid(
        2, 1, 1, 1200 * kUnitsPerMm, 0, 0, [](int, int, int) { return 2; }, 0, 800 * kUnitsPerMm);
    CountsFromBoxes(b);
    return b;
}

// Writes the built bytes, reads the load (its pallet from the pallet folder, nested loads from the load folder),
// checks it and saves it over itself. Says what is wrong when a step fails or the check finds anything to report.
bool WriteSample(const std::string& folder, const std::string& name, const dovo::editor::LoadReadSettings& settings,
                 LoadFileBuilder (*build)(const std::string& path)) {
    const std::string path = folder + name;
    if (!dovo::win::WriteFileAtomic(path, build(name).Bytes())) {
        std::fprintf(stderr, "make_sample_loads: cannot write %s\n", path.c_str());
        return false;
    }
    const std::unique_ptr<dovo::editor::CLoadModel> model = dovo::editor::ReadLoadFile(path, settings).model;
    if (!model) {
        std::fprintf(stderr, "make_sample_loads: cannot read %s back\n", path.c_str());
        return false;
    }
    // Checked as the editor checks it: after the layer picture's set-up, in the plan's coordinates.
    model->Recompute(dovo::editor::kPictureLayer, 1);
    std::vector<std::string> lines;
    model->CheckRestrictions(&lines);
    if (lines.size() != 1 || lines.front().rfind('I', 0) != 0) {
        for (const std::string& line : lines) std::fprintf(stderr, "%s: %s\n", name.c_str(), line.c_str());
        std::fprintf(stderr, "make_sample_loads: %s does not keep its limits\n", name.c_str());
        return false;
    }
    return dovo::editor::SaveLoadFile(*model, path).saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_sample_loads <folder> [pallet folder]\n");
        return 2;
    }
    const std::string folder = dovo::win::AddBackslash(argv[1]);
    const std::string pallets = dovo::win::AddBackslash(argc == 3 ? argv[2] : folder + "../Tutor");
    dovo::editor::LoadReadSettings settings;
    settings.pallet_folder = pallets;
    settings.nested_load_folder = folder;
    // TRAYS.L04 before UNITS.L05, which nests it.
    const bool written =
        WriteSample(folder, "CASES.L01", settings, CaseLoad) && WriteSample(folder, "TRUCK.L02", settings, TruckLoad) &&
        WriteSample(folder, "DRUMS.L03", settings, DrumLoad) && WriteSample(folder, "TRAYS.L04", settings, TrayLoad) &&
        WriteSample(folder, "UNITS.L05", settings, UnitLoad);
    if (!written) {
        std::fprintf(stderr, "cannot write the sample loads into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
