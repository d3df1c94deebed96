// Writes the sample loads of the bundled installation: a layered pallet load of cases on a Euro pallet and a truck
// load of pallets with axles and zones. Usage: make_sample_loads <folder>
#include <cstdio>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_loads <folder>\n");
        return 2;
    }
    const std::string folder = dovo::win::AddBackslash(argv[1]);
    const std::string cases = folder + "CASES.L01";
    const std::string truck = folder + "TRUCK.L02";
    if (!dovo::win::WriteFileAtomic(cases, CaseLoad("CASES.L01").Bytes()) ||
        !dovo::win::WriteFileAtomic(truck, TruckLoad("TRUCK.L02").Bytes())) {
        std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
