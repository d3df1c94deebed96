// Pallet outers from pallet files: one inner per board in table order, orientation from the row kind and the turn
// bit, sizes and positions in millimetres times the scale word, for every kind of file.
#include "gk_test_util.hpp"

#include "dovo/pallet_file/codec.hpp"
#include "pallet_files.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

using namespace dovo::gk;
namespace pf = dovo::pallet_file;
namespace fs = std::filesystem;
using dovo::gk::test::Scratch;

namespace {

struct Board {
    int32_t x, y, z;
    int16_t orientation;
    double l, w, h;  // of the placed outer
};

std::vector<Board> Boards(int32_t outer) {
    std::vector<Board> out;
    const int n = GkOuterGetNumInners(outer);
    for (int i = 0; i < n; ++i) {
        const int32_t in = GkOuterGetInnerBySequence(outer, i);
        Board b{};
        GkInnerGetPos(in, b.x, b.y, b.z);
        GkInnerGetOrientation(in, b.orientation);
        const int32_t part = GkInnerGetOuter(in);
        GkGetDouble(part, prop::kLength, b.l);
        GkGetDouble(part, prop::kWidth, b.w);
        GkGetDouble(part, prop::kHeight, b.h);
        out.push_back(b);
    }
    return out;
}

std::vector<int16_t> Orientations(int32_t outer) {
    std::vector<int16_t> v;
    for (const Board& b : Boards(outer)) v.push_back(b.orientation);
    return v;
}

std::vector<int16_t> Repeat(std::initializer_list<std::pair<int16_t, int>> runs) {
    std::vector<int16_t> v;
    for (auto [o, n] : runs) v.insert(v.end(), static_cast<size_t>(n), o);
    return v;
}

double D(int32_t o, int32_t id) {
    double v = 0;
    GkGetDouble(o, id, v);
    return v;
}

// Pallet files written with the shared codec into a temporary folder.
class PalletFiles {
public:
    PalletFiles() {
        dir_ = fs::temp_directory_path() / ("gk_pallets_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    ~PalletFiles() { fs::remove_all(dir_); }
    std::string Write(const std::string& name, const pf::PalletHeader& h, const pf::BoardTable& t) {
        const pf::EncodeResult r = pf::EncodePalletFile(h, t);
        EXPECT_TRUE(r.ok) << r.message;
        return WriteBytes(name, r.bytes);
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

private:
    fs::path dir_;
};

pf::PalletHeader Header(int16_t kind, double l, double w, double h) {
    return dovo::test_support::PalletHeaderOf(kind, "test pallet", l, w, h, 20);
}

// The block pallet of eur_block.pa4, as a table the codec can write scrambled.
pf::BoardTable BlockTable() {
    pf::BoardTable t;
    t.rows = {{1, 3, 3}, {4, 9, 4}, {13, 5, 6}};
    t.heights = {0, 22, 122, 144};
    for (int y : {0, 350, 700}) t.boards.push_back({2, 0, y});
    for (int x : {0, 550, 1100})
        for (int y : {0, 328, 655}) t.boards.push_back({4, x, y});
    for (int x : {0, 275, 550, 825, 1100}) t.boards.push_back({7, x, 0});
    t.sizes = {{1200, 100, 22}, {100, 100, 145}, {800, 100, 22}};
    t.closing = {1200, 800, 800};
    return t;
}

const std::vector<int16_t> kBlockOrientations = Repeat({{0, 3}, {16, 9}, {1, 5}});

}  // namespace

TEST(GkPalletOuter, BlockPalletFixtureFlatStandingAndTurnedBoards) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 0);
    ASSERT_NE(p, 0);
    EXPECT_EQ(Orientations(p), kBlockOrientations);
    const auto b = Boards(p);
    ASSERT_EQ(b.size(), 17u);
    // Bottom board, first block, last top board: positions and the sizes of their parts, in table order.
    EXPECT_EQ((std::array{b[1].x, b[1].y, b[1].z}), (std::array{0, 350, 0}));
    EXPECT_EQ((std::array{b[3].x, b[3].y, b[3].z}), (std::array{0, 0, 22}));
    EXPECT_EQ((std::array{b[16].x, b[16].y, b[16].z}), (std::array{1100, 0, 122}));
    EXPECT_EQ((std::array{b[0].l, b[0].w, b[0].h}), (std::array{1200.0, 100.0, 22.0}));
    EXPECT_EQ((std::array{b[3].l, b[3].w, b[3].h}), (std::array{100.0, 100.0, 145.0}));
    EXPECT_EQ((std::array{b[16].l, b[16].w, b[16].h}), (std::array{800.0, 100.0, 22.0}));
    // The whole base: closing length and width, top height; the header's texts, record sizes and style.
    EXPECT_EQ(D(p, prop::kLength), 1200);
    EXPECT_EQ(D(p, prop::kWidth), 800);
    EXPECT_EQ(D(p, prop::kHeight), 144);
    EXPECT_EQ(D(p, prop::kRecordLength), 1200);
    EXPECT_EQ(D(p, prop::kWeight), 25);
    std::string name, desc;
    GkGetString(p, prop::kName, name);
    GkGetString(p, prop::kDescription, desc);
    EXPECT_EQ(name, "eur_block.pa4");
    EXPECT_EQ(desc, "block pallet");
    uint16_t style = 9;
    GkGetWord(p, prop::kPalletStyle, style);
    EXPECT_EQ(style, 0);
    // Equal boards share one part, which carries the file's colour.
    std::set<int32_t> parts;
    for (int i = 0; i < 17; ++i) parts.insert(GkInnerGetOuter(GkOuterGetInnerBySequence(p, i)));
    EXPECT_EQ(parts.size(), 3u);
    uint32_t colour = 0;
    GkGetDWord(*parts.begin(), prop::kPalletColour, colour);
    EXPECT_EQ(colour, 5278910u);
}

TEST(GkPalletOuter, StringerFixtureOnEdgeUnderTurnedDeck) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("stringer.pa4"), 0);
    ASSERT_NE(p, 0);
    // Row kinds 5 (on edge) and 6 (flat, raised as the top row); the deck boards' codes are odd (turned).
    EXPECT_EQ(Orientations(p), Repeat({{8, 3}, {1, 7}}));
    EXPECT_EQ(D(p, prop::kHeight), 122);
}

TEST(GkPalletOuter, ScaleWordMultipliesTheMillimetres) {
    Scratch s;
    const int32_t p0 = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 0);
    const int32_t p1 = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 1000);
    const auto a = Boards(p0), b = Boards(p1);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(b[i].x, a[i].x * 1000);
        EXPECT_EQ(b[i].z, a[i].z * 1000);
        EXPECT_EQ(b[i].l, a[i].l * 1000);
    }
    EXPECT_EQ(D(p1, prop::kLength), 1200000);
    EXPECT_EQ(D(p1, prop::kHeight), 144000);
    // The record sizes stay those of the file: the pallet writer's divisor test relies on 1001 / 1004.
    EXPECT_EQ(D(p1, prop::kRecordLength), 1200);
}

// ---- Every kind, plain and scrambled, as a table ---------------------------------------------------------------

struct KindCase {
    const char* name;
    std::function<std::string(PalletFiles&)> make;
    std::vector<int16_t> orientations;
    std::array<double, 3> size;  // 1001, 1002, 1003 with scale word 0
};

class GkPalletKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(GkPalletKinds, BuildsTheBoardsAndSize) {
    PalletFiles files;
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, GetParam().make(files), 0);
    ASSERT_NE(p, 0);
    EXPECT_EQ(Orientations(p), GetParam().orientations);
    EXPECT_EQ((std::array{D(p, prop::kLength), D(p, prop::kWidth), D(p, prop::kHeight)}), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GkPalletKinds,
    ::testing::Values(
        KindCase{"ScrambledKind2",
                 [](PalletFiles& f) { return f.Write("scr.pa4", Header(2, 1200, 800, 144), BlockTable()); },
                 kBlockOrientations,
                 {1200, 800, 144}},
        KindCase{"PlainKindMinus8",
                 [](PalletFiles& f) { return f.Write("bin.pa4", Header(-8, 1200, 800, 144), BlockTable()); },
                 kBlockOrientations,
                 {1200, 800, 144}},
        KindCase{"RowKind0TurnBitStillTurns",
                 [](PalletFiles& f) {
                     pf::BoardTable t;
                     t.rows = {{1, 2, 0}};
                     t.heights = {0, 50};
                     t.boards = {{2, 0, 0}, {3, 0, 500}};
                     t.sizes = {{400, 300, 50}};
                     t.closing = {1000, 800, 800};
                     return f.Write("k0.pa4", Header(2, 1000, 800, 50), t);
                 },
                 {0, 1},
                 {1000, 800, 50}},
        KindCase{"StandingOnEdgeSingleRows",
                 [](PalletFiles& f) {
                     pf::BoardTable t;
                     t.rows = {{1, 1, 4}, {2, 1, 8}};  // standing, then on edge raised as the top row
                     t.heights = {0, 100, 140};
                     t.boards = {{3, 0, 0}, {4, 0, 0}};  // a turned block, a board on edge across it
                     t.sizes = {{100, 80, 120}, {1000, 40, 20}};
                     t.closing = {0, 0, 800};  // no closing sizes: the boards' extent
                     return f.Write("se.pa4", Header(2, 0, 0, 0), t);
                 },
                 {17, 8},
                 {1000, 80, 140}},
        KindCase{"SlipSheetKind5",
                 [](PalletFiles& f) {
                     pf::BoardTable t;
                     t.rows = {{1, 3, 3}};
                     t.heights = {0, 1};
                     t.boards = {{2, 0, 0}, {2, 0, 400}, {3, 1000, 0}};
                     t.sizes = {{1000, 400, 1}};
                     t.closing = {1400, 800, 800};
                     return f.Write("slip.pa4", Header(5, 1400, 800, 1), t);
                 },
                 {0, 0, 1},
                 {1400, 800, 1}},
        KindCase{"TruckKind6FloorAndLoadSpace",
                 [](PalletFiles& f) {
                     pf::PalletHeader h = Header(6, 12000, 2400, 1);
                     h.load_space_height = 2600;
                     return f.Write("truck.pa4", h, pf::TruckTable(12000, 2400, 2600));
                 },
                 {0, 0},
                 {12000, 2400, 25}},
        KindCase{"TruckHeaderKind4NoTable",
                 [](PalletFiles& f) {
                     pf::PalletHeader h = Header(4, 13600, 2450, 1);
                     h.load_space_height = 2700;
                     return f.Write("trailer.pa4", h, {});
                 },
                 {},
                 {13600, 2450, 2700}},
        KindCase{"InchHeaderKind4",
                 [](PalletFiles& f) {
                     pf::PalletHeader h = Header(4, 100, 50, 1);
                     h.units_digit = pf::kUnitsInch;
                     h.load_space_height = 10;
                     return f.Write("inch.pa4", h, {});
                 },
                 {},
                 {2540, 1270, 254}},
        KindCase{"BinKind7DeckAndRunners",
                 [](PalletFiles& f) {
                     pf::PalletHeader h = Header(7, 1200, 1000, 20);
                     h.runners = pf::RunnerLine{100, 80, 60};
                     return f.Write("layer.pa4", h, {});
                 },
                 {0, 0, 0},
                 {1200, 1000, 80}},
        KindCase{"UnknownKindWithoutTable",
                 [](PalletFiles& f) {
                     return f.WriteBytes("odd.pa4", "     3\r\n odd\r\n     0  900.0000  600.0000  100.0000"
                                                    "    5.0000\r\n");
                 },
                 {},
                 {900, 600, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// The kernel's own record of the file an outer was read from: its kind, and for trucks and containers the load-space
// height in kernel units, which the drawing keeps after a caller writes the header's nominal height over 1003.
struct RecordCase {
    const char* name;
    int16_t kind;
    bool inch;
    int32_t scale_word;
    double record_height;      // 1006, in the file's units
    double load_space_height;  // kernel units; 0 = not set
};

class GkPalletRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(GkPalletRecord, KeepsTheFileKindAndLoadSpaceHeight) {
    const RecordCase& c = GetParam();
    PalletFiles files;
    Scratch s;
    pf::PalletHeader h = Header(c.kind, 1000, 500, 1);
    if (c.inch) h.units_digit = pf::kUnitsInch;
    if (std::abs(c.kind) == 4 || std::abs(c.kind) == 6) h.load_space_height = 100;
    const pf::BoardTable t = std::abs(c.kind) == 6   ? pf::TruckTable(1000, 500, 100)
                             : std::abs(c.kind) == 4 ? pf::BoardTable{}
                                                     : BlockTable();
    const int32_t p = GkLoadNewPalletOuter(s.load, files.Write("rec.pa4", h, t), c.scale_word);
    ASSERT_NE(p, 0);
    int32_t kind = 0;
    GkGetLong(p, prop::kFileKind, kind);
    EXPECT_EQ(static_cast<int16_t>(kind), c.kind);
    EXPECT_EQ(D(p, prop::kRecordHeight), c.record_height);
    EXPECT_DOUBLE_EQ(D(p, prop::kLoadSpaceHeight), c.load_space_height);
}

INSTANTIATE_TEST_SUITE_P(Table, GkPalletRecord,
                         ::testing::Values(RecordCase{"ContainerMillimetres", 4, false, 0, 100, 100},
                                           RecordCase{"ContainerInchesScaled", 4, true, 1000, 100, 100 * 25.4 * 1000},
                                           RecordCase{"TruckPlainKind", -6, false, 0, 100, 100},
                                           RecordCase{"PalletHasNoLoadSpace", -2, false, 0, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Pallet bins (kind 7): a deck on two runners, built from lines 3 and 4 ----------------------------------------

struct BinCase {
    const char* name;
    std::string bytes;  // the whole file
    int32_t scale_word;
    std::array<int32_t, 3> runner_y;      // y of runner 1, runner 2; z of the deck
    std::array<double, 3> runner, deck;   // sizes of the placed outers, kernel units
    std::array<double, 3> size;           // 1001-1003 of the bin
    std::array<double, 3> record;         // 1004-1006, the file's units
    uint32_t deck_colour, runner_colour;  // 2400 (and 2401) of the parts
};

std::string BinFile(const char* units, const char* l, const char* w, const char* h, const char* a, const char* b,
                    const char* c, const std::string& colour = "") {
    auto m = [](const char* v) { return std::string(10 - std::strlen(v), ' ') + v; };
    return std::string("     7\r\n Plastic bin pallet       BIN1208\r\n") + "     " + units + m(l) + m(w) + m(h) +
           m("18.0000") + (colour.empty() ? "" : std::string(10, ' ') + colour) + "\r\n " + m(a) + m(b) + m(c) + "\r\n";
}

class GkPalletBin : public ::testing::TestWithParam<BinCase> {};

// Inches make sizes like 1219.2 that need not come out to the last bit.
void ExpectSize(const std::array<double, 3>& got, const std::array<double, 3>& want, const char* what) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::abs(want[i]))) << what << " " << i;
}

TEST_P(GkPalletBin, DeckOnTwoRunnersAlongTheLength) {
    const BinCase& c = GetParam();
    PalletFiles files;
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, files.WriteBytes("BIN1208.pa4", c.bytes), c.scale_word);
    ASSERT_NE(p, 0);
    // Runner, runner, deck, numbered 0 to 2; both runners place the same part.
    const auto in = Boards(p);
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ((std::array{in[0].x, in[0].y, in[0].z}), (std::array{0, c.runner_y[0], 0}));
    EXPECT_EQ((std::array{in[1].x, in[1].y, in[1].z}), (std::array{0, c.runner_y[1], 0}));
    EXPECT_EQ((std::array{in[2].x, in[2].y, in[2].z}), (std::array{0, 0, c.runner_y[2]}));
    for (const Board& b : in) EXPECT_EQ(b.orientation, 0);
    for (int i = 0; i < 2; ++i) ExpectSize({in[i].l, in[i].w, in[i].h}, c.runner, "runner");
    ExpectSize({in[2].l, in[2].w, in[2].h}, c.deck, "deck");
    const int32_t runner = GkInnerGetOuter(GkOuterGetInnerBySequence(p, 0));
    const int32_t deck = GkInnerGetOuter(GkOuterGetInnerBySequence(p, 2));
    EXPECT_EQ(GkInnerGetOuter(GkOuterGetInnerBySequence(p, 1)), runner);
    EXPECT_NE(deck, runner);
    for (auto [part, colour] : {std::pair{deck, c.deck_colour}, std::pair{runner, c.runner_colour}}) {
        uint32_t first = 0, second = 0;
        GkGetDWord(part, prop::kPalletColour, first);
        GkGetDWord(part, prop::kPalletColour2, second);
        EXPECT_EQ(first, colour);
        EXPECT_EQ(second, colour);
    }
    // The base: the full footprint, deck plus runner height; the file's texts, sizes, weight, style and kind.
    ExpectSize({D(p, prop::kLength), D(p, prop::kWidth), D(p, prop::kHeight)}, c.size, "size");
    ExpectSize({D(p, prop::kRecordLength), D(p, prop::kRecordWidth), D(p, prop::kRecordHeight)}, c.record, "record");
    EXPECT_EQ(D(p, prop::kWeight), 18);
    std::string name, desc;
    GkGetString(p, prop::kName, name);
    GkGetString(p, prop::kDescription, desc);
    EXPECT_EQ(name, "BIN1208.pa4");
    EXPECT_EQ(desc, "Plastic bin pallet");
    uint16_t style = 0;
    GkGetWord(p, prop::kPalletStyle, style);
    EXPECT_EQ(style, 3);
    int32_t kind = 0;
    GkGetLong(p, prop::kFileKind, kind);
    EXPECT_EQ(kind, 7);
}

constexpr uint32_t kYellow = 65535, kOrange = 33023;

INSTANTIATE_TEST_SUITE_P(
    Table, GkPalletBin,
    ::testing::Values(BinCase{"Millimetres",
                              BinFile("0", "1200.0000", "800.0000", "22.0000", "50.0000", "100.0000", "100.0000"),
                              0,
                              {50, 650, 100},
                              {1200, 100, 100},
                              {1200, 800, 22},
                              {1200, 800, 122},
                              {1200, 800, 122},
                              kYellow,
                              kOrange},
                      // Inches become millimetres: a = 50.8 and W - (b + a) = 863.6 round to 51 and 864.
                      BinCase{"InchesConverted",
                              BinFile("1", "48.0000", "40.0000", "1.0000", "2.0000", "4.0000", "5.0000"),
                              0,
                              {51, 864, 127},
                              {1219.2, 101.6, 127},
                              {1219.2, 1016, 25.4},
                              {1219.2, 1016, 152.4},
                              {48, 40, 6},
                              kYellow,
                              kOrange},
                      // Runners flush with the sides, everything in thousandths.
                      BinCase{"FlushRunnersScaled",
                              BinFile("0", "1000.0000", "600.0000", "20.0000", "0.0000", "80.0000", "50.0000"),
                              1000,
                              {0, 520000, 50000},
                              {1000000, 80000, 50000},
                              {1000000, 600000, 20000},
                              {1000000, 600000, 70000},
                              {1000, 600, 70},
                              kYellow,
                              kOrange},
                      // Half millimetres round to the even neighbour, as the pallet library places its runners.
                      BinCase{"HalvesToEven",
                              BinFile("0", "1200.0000", "800.0000", "22.0000", "12.5000", "100.0000", "100.0000"),
                              0,
                              {12, 688, 100},
                              {1200, 100, 100},
                              {1200, 800, 22},
                              {1200, 800, 122},
                              {1200, 800, 122},
                              kYellow,
                              kOrange},
                      // A colour on line 3 colours the deck and the runners alike.
                      BinCase{
                          "ColourOfTheFile",
                          BinFile("0", "1200.0000", "800.0000", "22.0000", "50.0000", "100.0000", "100.0000", "255"),
                          0,
                          {50, 650, 100},
                          {1200, 100, 100},
                          {1200, 800, 22},
                          {1200, 800, 122},
                          {1200, 800, 122},
                          255,
                          255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GkPalletOuterFailure, MissingOrDamagedFilesBuildNothing) {
    PalletFiles files;
    Scratch s;
    // A kind 2 file whose table stops short of what line 12 counts.
    const pf::EncodeResult good = pf::EncodePalletFile(Header(2, 1200, 800, 144), BlockTable());
    ASSERT_TRUE(good.ok);
    const std::string cut = good.bytes.substr(0, good.bytes.size() - 80);
    const std::string damaged = files.WriteBytes("cut.pa4", cut);
    const int32_t before = GkLoadNewBoxOuter(s.load);
    EXPECT_EQ(GkLoadNewPalletOuter(s.load, damaged, 0), 0);
    EXPECT_EQ(GkLoadNewPalletOuter(s.load, "/no/such/folder/eur.pa4", 0), 0);
    // A pallet bin whose file ends before its runner line.
    const std::string no_runners = files.WriteBytes("bin3.pa4", "     7\r\n bin\r\n     0 1200.0000  800.0000   22.0000"
                                                                "   18.0000\r\n");
    EXPECT_EQ(GkLoadNewPalletOuter(s.load, no_runners, 0), 0);
    // Nothing was created in between: the next handle follows directly.
    EXPECT_EQ(GkLoadNewBoxOuter(s.load), before + 1);
}

TEST(GkPalletOuterPath, BackslashesAndCaseOfTheSuitesPathsResolve) {
    Scratch s;
    std::string path = dovo::gk::test::Fixture("EUR_BLOCK.PA4");
    for (char& c : path)
        if (c == '/') c = '\\';
    path[0] = '/';  // keep it absolute
    const int32_t p = GkLoadNewPalletOuter(s.load, path, 0);
    EXPECT_NE(p, 0);
    EXPECT_EQ(GkOuterGetNumInners(p), 17);
}
