// Writes the sample pallet files of the bundled installation with the pallet file encoder.
//   make_sample_pallets <folder>
// Every file is decoded again after writing; the program fails when one does not read back.
#include <cstdio>
#include <string>
#include <vector>

#include "dovo/pallet_file/pallet_file.hpp"

using namespace dovo::pallet_file;

namespace {

constexpr uint32_t kPine = 222 + 184 * 256 + 135 * 65536;     // light wood (RGB 222, 184, 135)
constexpr uint32_t kDarkWood = 160 + 120 * 256 + 80 * 65536;  // (RGB 160, 120, 80)

struct Sample {
    std::string name;
    PalletHeader header;
    BoardTable table;
    std::vector<ProfileSection> sections;
};

PalletHeader Header(int16_t kind, std::string description, int units, double length, double width, double height,
                    double weight) {
    PalletHeader h;
    h.kind = kind;
    h.description = std::move(description);
    h.units_digit = units;
    h.length = length;
    h.width = width;
    h.height = height;
    h.weight = weight;
    return h;
}

// Four-way block pallet: bottom boards along the length, nine blocks, three stringer boards across, the top deck
// along the length. Boards 22 mm, blocks 78 mm: 144 mm high.
BoardTable BlockPallet(int32_t length, int32_t width, const std::vector<std::pair<int32_t, int32_t>>& bottom,
                       const std::vector<int32_t>& block_y, const std::vector<int32_t>& block_w, int32_t block_length,
                       const std::vector<std::pair<int32_t, int32_t>>& deck) {
    BoardTableBuilder b;
    b.Row(kRowFlat, 22);
    for (auto [y, w] : bottom) b.Board({length, w, 22}, false, 0, y);
    const int32_t xs[3] = {0, (length - block_length) / 2, length - block_length};
    b.Row(kRowFlat, 78);
    for (int32_t x : xs)
        for (std::size_t i = 0; i < block_y.size(); ++i) b.Board({block_length, block_w[i], 78}, false, x, block_y[i]);
    b.Row(kRowFlat, 22);
    for (int32_t x : xs) b.Board({width, block_length, 22}, true, x, 0);
    b.Row(kRowFlat, 22);
    for (auto [y, w] : deck) b.Board({length, w, 22}, false, 0, y);
    return b.Build(length, width);
}

BoardTable Euro1208() {
    return BlockPallet(1200, 800, {{0, 100}, {327, 145}, {700, 100}}, {0, 327, 700}, {100, 145, 100}, 145,
                       {{0, 145}, {186, 100}, {327, 145}, {513, 100}, {655, 145}});
}

BoardTable Pallet1210() {
    return BlockPallet(1200, 1000, {{0, 145}, {427, 145}, {855, 145}}, {0, 427, 855}, {145, 145, 145}, 145,
                       {{0, 145}, {165, 100}, {285, 145}, {450, 100}, {570, 145}, {735, 100}, {855, 145}});
}

BoardTable Half0806() {
    return BlockPallet(800, 600, {{0, 100}, {250, 100}, {500, 100}}, {0, 250, 500}, {100, 100, 100}, 145,
                       {{0, 100}, {125, 100}, {250, 100}, {375, 100}, {500, 100}});
}

// 48 x 40 inch GMA stringer pallet: five bottom deck boards and seven top deck boards of 5/8 x 3 1/2 inches across
// three 1 1/2 x 3 1/2 inch stringers on edge. The table is in whole millimetres.
BoardTable Gma4840() {
    const int32_t length = 1219, width = 1016;
    const BoardSize deck{width, 89, 16};
    BoardTableBuilder b;
    b.Row(kRowFlat, 16);
    for (int32_t x : {0, 282, 565, 847, 1130}) b.Board(deck, true, x, 0);
    b.Row(kRowOnEdge, 89);
    for (int32_t y : {0, 489, 978}) b.Board({length, 89, 38}, false, 0, y);
    b.Row(kRowFlat, 16);
    for (int32_t x : {0, 188, 377, 565, 753, 942, 1130}) b.Board(deck, true, x, 0);
    return b.Build(length, width);
}

// Slip sheet with a pull lip on both long sides: three parts at one height.
BoardTable Slip1210() {
    BoardTableBuilder b;
    b.Row(kRowFlat, 1);
    b.Board({1200, 75, 1}, false, 0, 0).Board({1200, 850, 1}, false, 0, 75).Board({1200, 75, 1}, false, 0, 925);
    return b.Build(1200, 1000);
}

TraySections VTrayFaces() {
    TraySections t;
    t.type = 5;
    t.thick = {"20", "20", "12.5"};
    for (int f = 1; f <= 4; ++f) {
        bool along_length = f == 1 || f == 3;
        t.faces[f].h = {300, 300, 120, 120, 300, 300};
        t.faces[f].w = along_length ? std::array<int32_t, 5>{200, 300, 200, 300, 200}
                                    : std::array<int32_t, 5>{150, 175, 150, 175, 150};
        t.faces[f].color = f == 1 ? "12632256" : "-1";
    }
    return t;
}

TraySections CutBoxFaces() {
    TraySections t;
    t.thick = {"5", "5", "5"};
    for (int f = 0; f < 6; ++f) {
        TrayFace& face = t.faces[f];
        bool side = f >= 1 && f <= 4;
        face.h[0] = side ? 600 : 0;
        face.h[1] = f == 1 ? 300 : face.h[0];
        face.w[0] = f == 1 ? 300 : 0;
        face.w[1] = f == 1 ? 600 : 0;
        face.color = f == 1 ? "8421504" : "-1";
    }
    return t;
}

std::vector<Sample> Samples() {
    std::vector<Sample> s;
    {
        PalletHeader h = Header(kKindBase, "EUR pallet 1200 x 800", kUnitsMetric, 1200, 800, 144, 25);
        h.colour = kPine;
        s.push_back({"EURO1208.pa4", h, Euro1208(), {}});
    }
    {
        PalletHeader h = Header(kKindBase, "Industrial 1200 x 1000", kUnitsMetric, 1200, 1000, 144, 33);
        h.colour = kPine;
        s.push_back({"IND1210.pa4", h, Pallet1210(), {}});
    }
    {
        PalletHeader h = Header(kKindBase, "D\xFCsseldorfer \xBD pallet", kUnitsMetric, 800, 600, 144, 10);
        h.colour = kPine;
        s.push_back({"HALF0806.pa4", h, Half0806(), {}});
    }
    {
        PalletHeader h = Header(kKindBase, "GMA 48 x 40 stringer", kUnitsInch, 48, 40, 4.75, 40);
        h.colour = kDarkWood;
        h.captions = Captions{48, 40, 121 / 25.4, 40};
        s.push_back({"GMA4840.pa4", h, Gma4840(), {}});
    }
    {
        PalletHeader h = Header(kKindSlipSheet, "Slip sheet 1200 x 1000", kUnitsMetric, 1200, 1000, 1, 1.5);
        h.offset_x = 0;
        h.offset_y = 0;
        h.slip_length = 1200;
        h.slip_width = 1000;
        s.push_back({"SLIP1210.pa4", h, Slip1210(), {}});
    }
    {
        PalletHeader h = Header(kKindBin, "Plastic bin pallet", kUnitsMetric, 1200, 800, 22, 18);
        h.tail = "BIN1208";
        h.runners = RunnerLine{50, 100, 100};
        s.push_back({"BIN1208.pa4", h, {}, {}});
    }
    {
        PalletHeader h = Header(kKindBaseWithBin, "EUR pallet with bin", kUnitsMetric, 1200, 800, 144, 62);
        h.colour = kPine;
        h.overhang_x = 0;
        h.overhang_y = 0;
        h.bin_length = 1200;
        h.bin_width = 800;
        h.bin_height = 740;
        s.push_back({"BINBASE.pa4", h, Euro1208(), {}});
    }
    {
        PalletHeader h = Header(kKindBaseWithVTray, "EUR pallet with V-tray", kUnitsMetric, 1200, 800, 144, 41);
        h.colour = kPine;
        h.overhang_x = 0;
        h.overhang_y = 0;
        h.bin_length = 1200;
        h.bin_width = 800;
        h.bin_height = 300;
        h.tray_measure = 50;
        s.push_back({"VTRAY128.pa4", h, Euro1208(), TraySectionsToProfile(VTrayFaces())});
    }
    {
        PalletHeader h = Header(kKindBaseWithCutBox, "Cut box on 1200 x 1000", kUnitsMetric, 1200, 1000, 144, 58);
        h.colour = kPine;
        h.overhang_x = 0;
        h.overhang_y = 0;
        h.bin_length = 1200;
        h.bin_width = 1000;
        h.bin_height = 600;
        h.tray_measure = 0;
        s.push_back({"CUTBOX12.pa4", h, Pallet1210(), TraySectionsToProfile(CutBoxFaces())});
    }
    {
        PalletHeader h = Header(kKindTruck, "Semitrailer 13.6 m", kUnitsMetric, 13600, 2480, 1, 24000);
        h.tail = "TRUCK136";
        h.load_space_height = 2700;
        h.caption_name = "TRUCK136.PA4";
        h.captions = Captions{13600, 2480, 2700, 24000};
        s.push_back({"TRUCK136.pa4", h, TruckTable(13600, 2480, 2700), {}});
    }
    {
        PalletHeader h = Header(kKindTruckHeader, "40 ft container", kUnitsMetric, 12032, 2352, 1, 26680);
        h.load_space_height = 2393;
        s.push_back({"CONT40.pa4", h, {}, {}});
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_pallets <folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    if (!folder.empty() && folder.back() != '/') folder += '/';
    int failures = 0;
    for (const Sample& sample : Samples()) {
        EncodeResult enc = EncodePalletFile(sample.header, sample.table, sample.sections);
        if (!enc.ok) {
            std::fprintf(stderr, "%s: %s\n", sample.name.c_str(), enc.message.c_str());
            ++failures;
            continue;
        }
        DecodeResult dec = DecodePalletFile(enc.bytes);
        if (!dec.ok()) {
            std::fprintf(stderr, "%s: does not read back: %s\n", sample.name.c_str(), dec.message.c_str());
            ++failures;
            continue;
        }
        if (!WritePalletFileBytes(folder + sample.name, enc.bytes)) {
            std::fprintf(stderr, "%s: cannot write\n", sample.name.c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", sample.name.c_str());
    }
    return failures == 0 ? 0 : 1;
}
