// The pallet file layout: board table, scrambling, header lines, sections and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "dovo/pallet_file/codec.hpp"
#include "pallet_files.hpp"

using namespace dovo::pallet_file;
using dovo::test_support::PalletHeaderOf;

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string ToLf(std::string bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}

// A three-row base as the pallet writer would list it: bottom boards flat, blocks standing, top boards turned.
BoardTable ThreeRowBase() {
    BoardTableBuilder b;
    b.Row(kRowFlat, 22).Board({1200, 100, 22}, false, 0, 0).Board({1200, 100, 22}, false, 0, 700);
    b.Row(kRowStanding, 78).Board({78, 100, 145}, false, 0, 0).Board({78, 100, 145}, false, 1055, 0);
    b.Row(kRowFlat, 22).Board({1200, 100, 22}, true, 0, 0).Board({800, 145, 22}, true, 527, 0);
    return b.Build(1200, 800);
}

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DOVO_TEST_DATA_DIR) + "/pallet_file/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PalletHeader BaseHeader(int16_t kind) { return PalletHeaderOf(kind, "Test base", 1200, 800, 122, 20); }

TEST(TableLength, CountsAndPadding) {
    EXPECT_EQ(TableLength({3, 3, 1}), 28);
    EXPECT_EQ(PaddedTableLength(28), 28);
    EXPECT_EQ(TableLength({2, 2, 2}), 24);
    EXPECT_EQ(PaddedTableLength(24), 28);
    EXPECT_EQ(TableLength({0, 0, 0}), 4);
    EXPECT_EQ(PaddedTableLength(4), 14);
    EXPECT_EQ(PaddedTableLength(15), 28);
}

TEST(Scrambling, ConstantsMeetTheirLimits) {
    const ScrambleConstants& c = Scrambling();
    for (int32_t k : {c.seed, c.multiplier, c.increment, c.modulus, c.offset}) {
        EXPECT_GT(k, 0);
        EXPECT_LE(k, std::numeric_limits<int16_t>::max());
    }
    EXPECT_LE(int64_t{c.multiplier} * (c.modulus - 1) + c.increment, std::numeric_limits<int32_t>::max());
    // Every addend lies between the offset and modulus - 1 + offset, and the sequence does not settle.
    std::vector<int32_t> add = ScrambleAddends(4000);
    EXPECT_GE(*std::min_element(add.begin(), add.end()), c.offset);
    EXPECT_LE(*std::max_element(add.begin(), add.end()), c.modulus - 1 + c.offset);
    std::sort(add.begin(), add.end());
    EXPECT_GT(std::unique(add.begin(), add.end()) - add.begin(), 3000);
}

TEST(Scrambling, PaddingIsScrambledAndComesBackAsZeros) {
    // The truck's table: v = 24, e = 28, the last four numbers padding.
    std::vector<int32_t> stored;
    ASSERT_TRUE(EncodeTable(TruckTable(13600, 2480, 2700), kKindTruck, &stored).ok);
    ASSERT_EQ(stored.size(), 28u);
    for (std::size_t p = 24; p < 28; ++p) EXPECT_NE(stored[p], 0) << p;
    std::vector<int32_t> plain = stored;
    Descramble(plain);
    EXPECT_EQ(std::vector<int32_t>(plain.begin() + 24, plain.end()), std::vector<int32_t>(4, 0));
    EXPECT_EQ(std::vector<int32_t>(plain.begin(), plain.begin() + 24), TableNumbers(TruckTable(13600, 2480, 2700)));
    // The generator starts at the last number: the addend of position e is the first state.
    const ScrambleConstants& c = Scrambling();
    int32_t first = (c.multiplier * c.seed + c.increment) % c.modulus + c.offset;
    EXPECT_EQ(ScrambleAddends(28).back(), first);
}

TEST(Scrambling, NoPaddingWhenTheTableFillsItsLines) {
    BoardTableBuilder b;
    b.Row(kRowFlat, 22).Board({1200, 100, 22}, false, 0, 0);
    b.Row(kRowFlat, 78).Board({145, 100, 78}, false, 0, 0);
    b.Row(kRowFlat, 22).Board({1200, 100, 22}, false, 0, 100);
    BoardTable t = b.Build(1200, 800);
    ASSERT_EQ(t.sizes.size(), 2u);  // R = 3, B = 3, S = 2: v = 31
    EXPECT_EQ(TableNumbers(t).size(), 31u);
    t.sizes.pop_back();  // S = 1: v = 28, two lines and no padding
    t.boards[1].code = 2;
    std::vector<int32_t> stored;
    ASSERT_TRUE(EncodeTable(t, kKindBase, &stored).ok);
    EXPECT_EQ(stored.size(), 28u);
}

// A table whose one number is `value` at position p (1-based) of a table of e numbers, everything else zero.
struct LimitCase {
    int16_t kind;
    int32_t stored;  // the number as it would be stored
    bool fits;
};

TEST(Scrambling, StoredNumberLimits) {
    const LimitCase cases[] = {
        {kKindBase, 32767, true},  {kKindBase, 32768, false},   {-kKindBase, 32767, true}, {-kKindBase, 32768, false},
        {-kKindBase, -9999, true}, {-kKindBase, -10000, false}, {kKindBase, -9999, true},  {kKindBase, -10000, false},
    };
    for (const LimitCase& c : cases) {
        // Place the number in the first board's x: table position 3 + 2 + 1 + 1 = 7 of a table of one row, one
        // board and one size (v = 4 + 6 + 4 = 14).
        BoardTable t;
        t.rows = {{1, 1, kRowFlat}};
        t.heights = {0, 22};
        t.boards = {{2, 0, 0}};
        t.sizes = {{1200, 100, 22}};
        t.closing = {1200, 800, kClosingPallet};
        ASSERT_EQ(TableNumbers(t).size(), 14u);
        const int32_t addend = IsScrambled(c.kind) ? ScrambleAddends(14)[6] : 0;
        t.boards[0].x = c.stored - addend;
        std::vector<int32_t> stored;
        EncodeResult r = EncodeTable(t, c.kind, &stored);
        EXPECT_EQ(r.ok, c.fits) << c.kind << " " << c.stored << " " << r.message << " addend " << addend;
        if (r.ok) {
            EXPECT_EQ(stored[6], c.stored);
        }
    }
}

TEST(Scrambling, RealisticBasesFitAfterScrambling) {
    // The largest numbers a table holds are its lengths: 24419 mm is the longest that always fits.
    const ScrambleConstants& c = Scrambling();
    const int32_t longest = kStoredMax - (c.modulus - 1 + c.offset);
    EXPECT_GE(longest, 16154);  // a 53 ft trailer
    EXPECT_TRUE(EncodeTable(TruckTable(16154, 2591, 2896), kKindTruck, nullptr).ok);
    EXPECT_TRUE(EncodeTable(TruckTable(longest, 2480, 2700), kKindTruck, nullptr).ok);
    EXPECT_TRUE(EncodeTable(ThreeRowBase(), kKindBaseWithBin, nullptr).ok);
}

TEST(EncodeTable, RefusesWhatTheWriterRefuses) {
    BoardTable t = ThreeRowBase();
    t.boards[0].x = 40000;  // beyond signed 16 bits before scrambling
    EXPECT_FALSE(EncodeTable(t, kKindBase, nullptr).ok);
    t = ThreeRowBase();
    t.heights.pop_back();
    EXPECT_FALSE(EncodeTable(t, kKindBase, nullptr).ok);
    // 3990 numbers with padding is the most a table holds: R = 1, S = 1, B = 1326 gives v = 3988, e = 3990.
    BoardTableBuilder b;
    b.Row(kRowFlat, 22);
    for (int i = 0; i < 1326; ++i) b.Board({100, 100, 22}, false, 0, 0);
    EXPECT_TRUE(EncodeTable(b.Build(100, 100), kKindBase, nullptr).ok);
    b.Board({100, 100, 22}, false, 0, 0);
    EXPECT_FALSE(EncodeTable(b.Build(100, 100), kKindBase, nullptr).ok);
}

TEST(BoardTableBuilder, RowsSizesAndCodesAsTheWriterMakesThem) {
    BoardTable t = ThreeRowBase();
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].first_board, 1);
    EXPECT_EQ(t.rows[1].first_board, 3);
    EXPECT_EQ(t.rows[2].first_board, 5);
    EXPECT_EQ(t.rows[0].kind, 3);
    EXPECT_EQ(t.rows[1].kind, 4);
    EXPECT_EQ(t.rows[2].kind, 6);  // the top row raised by 3
    EXPECT_EQ(t.heights, (std::vector<int32_t>{0, 22, 100, 122}));
    // Two boards of one size, one turned: same size number, codes differ by 1.
    EXPECT_EQ(t.boards[0].code, 2);
    EXPECT_EQ(t.boards[4].code, 3);
    EXPECT_EQ(t.sizes.size(), 3u);
    EXPECT_EQ(t.closing, (std::array<int32_t, 3>{1200, 800, 800}));
    // A one-row table keeps its kind.
    BoardTableBuilder one;
    one.Row(kRowFlat, 1).Board({1200, 1000, 1}, false, 0, 0);
    EXPECT_EQ(one.Build(1200, 1000).rows[0].kind, 3);
}

TEST(DecodePalletFile, PlacesEveryBoard) {
    EncodeResult enc = EncodePalletFile(BaseHeader(kKindBase), ThreeRowBase());
    ASSERT_TRUE(enc.ok) << enc.message;
    DecodeResult dec = DecodePalletFile(enc.bytes);
    ASSERT_TRUE(dec.ok()) << dec.message;
    const auto& p = dec.file.placed;
    ASSERT_EQ(p.size(), 6u);
    // bottom board, block, turned top board, turned top board of a second size
    EXPECT_EQ(p[0].orientation, 0);
    EXPECT_EQ((std::array<int32_t, 3>{p[0].extent_x, p[0].extent_y, p[0].extent_z}),
              (std::array<int32_t, 3>{1200, 100, 22}));
    EXPECT_EQ(p[2].orientation, 16);
    EXPECT_EQ(p[2].z, 22);
    EXPECT_EQ(p[2].thickness, 78);
    EXPECT_EQ((std::array<int32_t, 3>{p[2].extent_x, p[2].extent_y, p[2].extent_z}),
              (std::array<int32_t, 3>{100, 145, 78}));
    EXPECT_EQ(p[3].x, 1055);
    EXPECT_EQ(p[4].orientation, 1);
    EXPECT_TRUE(p[4].turned);
    EXPECT_EQ(p[4].row_kind, 6);
    EXPECT_EQ(p[4].row_class, 3);
    EXPECT_EQ(p[4].z, 100);
    EXPECT_EQ((std::array<int32_t, 3>{p[4].extent_x, p[4].extent_y, p[4].extent_z}),
              (std::array<int32_t, 3>{100, 1200, 22}));
    EXPECT_EQ(p[5].size_number, 3);
    EXPECT_EQ(p[5].x, 527);
    EXPECT_EQ(p[5].number, 6);
}

TEST(DecodePalletFile, TurnedBoardOnEdge) {
    // Code 7 (size 3, turned) in a row of kind 5.
    BoardTable t;
    t.rows = {{1, 1, kRowOnEdge}};
    t.heights = {0, 89};
    t.boards = {{7, 10, 20}};
    t.sizes = {{1, 1, 1}, {2, 2, 2}, {1219, 89, 38}};
    t.closing = {1219, 1016, kClosingPallet};
    DecodeResult dec = DecodePalletFile(EncodePalletFile(BaseHeader(kKindBase), t).bytes);
    ASSERT_TRUE(dec.ok()) << dec.message;
    const PlacedBoard& b = dec.file.placed.at(0);
    EXPECT_EQ(b.size_number, 3);
    EXPECT_TRUE(b.turned);
    EXPECT_EQ(b.orientation, 9);
    EXPECT_EQ((std::array<int32_t, 3>{b.extent_x, b.extent_y, b.extent_z}), (std::array<int32_t, 3>{38, 1219, 89}));
}

TEST(DecodePalletFile, NegativeKindIsReadPlain) {
    EncodeResult plain = EncodePalletFile(BaseHeader(-kKindBase), ThreeRowBase());
    ASSERT_TRUE(plain.ok);
    DecodeResult dec = DecodePalletFile(plain.bytes);
    ASSERT_TRUE(dec.ok()) << dec.message;
    EXPECT_EQ(TableNumbers(dec.file.table), TableNumbers(ThreeRowBase()));
    // The same lines under kind 2 would be descrambled into other numbers.
    std::string as_two = plain.bytes;
    as_two.replace(0, 6, "     2");
    DecodeResult wrong = DecodePalletFile(as_two);
    EXPECT_NE(TableNumbers(wrong.file.table), TableNumbers(ThreeRowBase()));
}

TEST(DecodePalletFile, BlankLineOneIsKindZeroScrambled) {
    std::string bytes = EncodePalletFile(BaseHeader(kKindBase), ThreeRowBase()).bytes;
    bytes.replace(0, 6, "      ");
    DecodeResult dec = DecodePalletFile(bytes);
    EXPECT_EQ(dec.file.header.kind, 0);
    ASSERT_TRUE(dec.ok()) << dec.message;
    EXPECT_EQ(TableNumbers(dec.file.table), TableNumbers(ThreeRowBase()));
}

// Every kind round-trips through the encoder and the reader, with the line lengths of the layout.
struct KindCase {
    int16_t kind;
    std::size_t line3;  // length of line 3
    std::size_t lines;  // number of CR LF lines
};

TEST(EncodePalletFile, EveryKindRoundTrips) {
    const KindCase cases[] = {
        // the three-row base: R = 3, B = 6, S = 3, v = 43, e = 56: four table lines
        {kKindBase, 117, 16},           {-kKindBase, 117, 16},        {kKindSlipSheet, 117, 16},
        {kKindBaseWithBin, 117, 16},    {-kKindBaseWithBin, 117, 16}, {kKindBaseWithVTray, 126, 16},
        {kKindBaseWithCutBox, 126, 16}, {kKindTruck, 56, 12 + 2 + 1}, {kKindBin, 46, 4},
        {kKindTruckHeader, 56, 3},
    };
    for (const KindCase& c : cases) {
        PalletHeader h = BaseHeader(c.kind);
        BoardTable t = ThreeRowBase();
        const int k = std::abs(c.kind);
        if (k == kKindTruck || k == kKindTruckHeader) {
            h.load_space_height = 2700;
            t = TruckTable(13600, 2480, 2700);
        }
        if (k == kKindBin) h.runners = RunnerLine{50, 100, 100};
        if (k >= kKindBaseWithBin) {
            h.overhang_x = 12.5;
            h.overhang_y = 0;
            h.bin_length = 1225;
            h.bin_width = 800;
            h.bin_height = 740;
        }
        if (k >= kKindBaseWithVTray) h.tray_measure = 50;
        h.colour = k == kKindTruck || k == kKindBin || k == kKindTruckHeader ? 0 : 255;
        EncodeResult enc = EncodePalletFile(h, t);
        ASSERT_TRUE(enc.ok) << c.kind << enc.message;
        std::vector<std::string> lines = Lines(enc.bytes);
        EXPECT_EQ(lines.size(), c.lines) << c.kind;
        EXPECT_EQ(lines.at(0).size(), 6u);
        EXPECT_EQ(lines.at(1).substr(0, 26), " Test base                ");
        EXPECT_EQ(lines.at(2).size(), c.line3) << c.kind;
        if (lines.size() >= 12) {
            for (int i = 3; i < 9; ++i) EXPECT_EQ(lines[i].size(), 73u);
            EXPECT_EQ(lines[9].size(), 69u);
            EXPECT_EQ(lines[10].size(), 32u);
            EXPECT_EQ(lines[11].size(), 16u);
            EXPECT_EQ(lines[12].size(), 71u);
        }
        DecodeResult dec = DecodePalletFile(enc.bytes);
        ASSERT_TRUE(dec.ok()) << c.kind << " " << dec.message;
        const PalletHeader& r = dec.file.header;
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.description, "Test base");
        EXPECT_EQ(r.units_digit, 0);
        EXPECT_EQ(r.length, 1200);
        EXPECT_EQ(r.weight, 20);
        EXPECT_EQ(dec.file.has_table, HasBoardTable(c.kind)) << c.kind;
        if (HasBoardTable(c.kind)) {
            EXPECT_EQ(TableNumbers(dec.file.table), TableNumbers(t)) << c.kind;
        }
        if (k == kKindTruck || k == kKindTruckHeader) {
            EXPECT_EQ(r.load_space_height, 2700.0);
        }
        if (k == kKindBin) {
            ASSERT_TRUE(r.runners.has_value());
            EXPECT_EQ(r.runners->width, 100);
        }
        if (k >= kKindBaseWithBin) {
            EXPECT_EQ(lines[2].substr(76, 10), "12.500.00 ");
            EXPECT_EQ(r.overhang_x, 12.5);
            EXPECT_EQ(r.bin_length, 1225.0);
            EXPECT_EQ(r.bin_height, 740.0);
        }
        if (k == kKindBase) {
            EXPECT_EQ(r.colour, 255u);
        }
    }
}

TEST(EncodePalletFile, TruckLayout) {
    PalletHeader h = PalletHeaderOf(kKindTruck, "recreated TRUCK1 Truck", 13600, 2480, 1, 24000);
    h.tail = "TRUCK1  ";
    h.load_space_height = 2700;
    h.caption_name = "TRUCK1.PA4";
    std::string bytes = EncodePalletFile(h, TruckTable(13600, 2480, 2700)).bytes;
    std::vector<std::string> lines = Lines(bytes);
    EXPECT_EQ(lines[1], " recreated TRUCK1 Truck   TRUCK1  ");
    EXPECT_EQ(lines[2], "     013600.0000 2480.0000    1.000024000.0000 2700.0000");
    EXPECT_EQ(lines[9], " \\TRUCK1.PA4     \\\\  13600.0000 mm\\\\  02480.0000 mm\\\\  02700.0000 mm\\");
    EXPECT_EQ(lines[10], " \\  24000.0000 kg\\\\13600\\\\2480 \\");
    EXPECT_EQ(lines[11], "     2    2    2");
    // The closing line: LF and CR, then its CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\n\r\r\n");
}

TEST(EncodePalletFile, InchCaptionsAndLine3Columns) {
    PalletHeader h = BaseHeader(kKindBase);
    h.units_digit = kUnitsInch;
    h.length = 48;
    h.width = 40;
    h.height = 4.75;
    h.weight = 40;
    h.offset_x = 10;
    h.offset_y = 12.5;
    h.slip_length = 1200;
    h.slip_width = 1000;
    h.colour = 8894686;
    std::vector<std::string> lines = Lines(EncodePalletFile(h, ThreeRowBase()).bytes);
    EXPECT_EQ(lines[2].substr(0, 56), "     1   48.0000   40.0000    4.7500   40.0000          ");
    EXPECT_EQ(lines[2].substr(56, 30), "8894686   10   12.5 1200 1000 ");
    EXPECT_EQ(lines[9].substr(18, 17), "\\  48         in\\");
    EXPECT_EQ(lines[10], " \\  40         lb\\\\48.0 \\\\40.0 \\");
}

TEST(EncodePalletFile, LongDescriptionShiftsTheTail) {
    PalletHeader h = BaseHeader(kKindBin);
    h.description = "A description of thirty chars.";
    h.tail = "BIN1";
    std::vector<std::string> lines = Lines(EncodePalletFile(h, {}).bytes);
    EXPECT_EQ(lines[1], " A description of thirty chars.BIN1");
}

TEST(Sections, ProfileRules) {
    const std::string bytes =
        "     9\r\n key=ignored before the first section\r\n"
        "[object]\r\nTYPE = 5\r\n;Type=7\r\nThickLength=\"12.5\"\r\nType=6\r\nThickHeight='7.5'\r\n"
        "[Face1]\r\nH0=300\r\nh1=  -40abc\r\nColor=\r\n"
        "[OBJECT]\r\nThickWidth=99\r\n";
    std::vector<ProfileSection> s = ParseSections(bytes);
    EXPECT_EQ(SectionInt(s, "Object", "Type", 0), 5);  // case ignored, first match wins, comment skipped
    EXPECT_EQ(SectionString(s, "Object", "ThickLength", "0"), "12.5");  // quotes removed
    EXPECT_EQ(SectionString(s, "Object", "ThickWidth", "0"), "0");      // only the first [Object] counts
    EXPECT_EQ(SectionString(s, "Object", "ThickHeight", "0"), "7.5");   // single quotes too, as the profile reads
    EXPECT_EQ(SectionInt(s, "Face1", "H1", 0), -40);
    EXPECT_EQ(SectionInt(s, "Face1", "W0", 0), 0);
    EXPECT_EQ(SectionString(s, "Face1", "Color", "-1"), "");
    EXPECT_EQ(SectionString(s, "Face2", "Color", "-1"), "-1");
    EXPECT_EQ(SectionString(s, "", "key", "none"), "none");
    EXPECT_EQ(SectionString({{"A", {{"K", std::string(40, 'x')}}}}, "a", "k", "", 20), std::string(19, 'x'));
    TraySections t = ReadTraySections(s);
    EXPECT_EQ(t.type, 5);
    EXPECT_EQ(t.thick[0], "12.5");
    EXPECT_EQ(t.faces[1].h[0], 300);
    EXPECT_EQ(t.faces[1].color, "");
    EXPECT_EQ(t.faces[0].color, "-1");
}

TEST(Sections, TrayRoundTrip) {
    TraySections t;
    t.type = 5;
    t.thick = {"20", "20", "12.5"};
    t.faces[1].h = {300, 300, 120, 120, 300, 300};
    t.faces[1].w = {200, 300, 200, 300, 200};
    t.faces[1].color = "255";
    PalletHeader h = BaseHeader(kKindBaseWithVTray);
    h.bin_length = 1200;
    EncodeResult enc = EncodePalletFile(h, ThreeRowBase(), TraySectionsToProfile(t));
    DecodeResult dec = DecodePalletFile(ToLf(enc.bytes));
    ASSERT_TRUE(dec.ok()) << dec.message;
    TraySections r = ReadTraySections(dec.file.sections);
    EXPECT_EQ(r.type, 5);
    EXPECT_EQ(r.thick, t.thick);
    EXPECT_EQ(r.faces[1].h, t.faces[1].h);
    EXPECT_EQ(r.faces[1].w, t.faces[1].w);
    EXPECT_EQ(r.faces[1].color, "255");
    EXPECT_EQ(r.faces[4].color, "-1");
}

TEST(DecodePalletFile, LfLineEndsReadAsCrLf) {
    std::string crlf = EncodePalletFile(BaseHeader(kKindBase), ThreeRowBase()).bytes;
    DecodeResult a = DecodePalletFile(crlf), b = DecodePalletFile(ToLf(crlf));
    ASSERT_TRUE(b.ok()) << b.message;
    EXPECT_EQ(TableNumbers(a.file.table), TableNumbers(b.file.table));
    EXPECT_EQ(a.file.header.line3, b.file.header.line3);
}

// Bad input: a defined status, no crash.
struct BadCase {
    const char* what;
    std::string bytes;
    DecodeStatus status;
};

std::string Replace(std::string bytes, std::size_t line, const std::string& text) {
    std::vector<std::string> lines = Lines(bytes);
    lines.at(line) = text;
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

std::string FirstLines(const std::string& bytes, std::size_t n) {
    std::vector<std::string> lines = Lines(bytes);
    std::string out;
    for (std::size_t i = 0; i < n && i < lines.size(); ++i) out += lines[i] + "\r\n";
    return out;
}

TEST(DecodePalletFile, BadInput) {
    const std::string good = EncodePalletFile(BaseHeader(kKindBase), ThreeRowBase()).bytes;
    const std::string plain = EncodePalletFile(BaseHeader(-kKindBase), ThreeRowBase()).bytes;
    const std::string bin = EncodePalletFile(BaseHeader(kKindBin), {}).bytes;
    std::string one_row_short = plain;  // a -2 table whose first row claims 3 boards instead of 2
    {
        std::vector<std::string> lines = Lines(plain);
        lines[12].replace(6, 5, "    3");
        one_row_short.clear();
        for (auto& l : lines) one_row_short += l + "\r\n";
    }
    std::string bad_size = plain;  // first board code 40: size 20 of 3
    {
        std::vector<std::string> lines = Lines(plain);
        // codes start after 9 row numbers and 4 heights: number 14, the last field of line 13
        lines[12].replace(66, 5, "   40");
        bad_size.clear();
        for (auto& l : lines) bad_size += l + "\r\n";
    }
    std::string falling = plain;  // second height below the first
    {
        std::vector<std::string> lines = Lines(plain);
        lines[12].replace(51, 5, "  -50");
        falling.clear();
        for (auto& l : lines) falling += l + "\r\n";
    }
    const BadCase cases[] = {
        {"empty", "", DecodeStatus::Empty},
        {"one line", " 2", DecodeStatus::MissingHeaderLine},
        {"two lines", FirstLines(good, 2), DecodeStatus::MissingHeaderLine},
        {"kind 7 without line 4", FirstLines(bin, 3), DecodeStatus::MissingHeaderLine},
        {"no line 12", FirstLines(good, 11), DecodeStatus::MissingHeaderLine},
        {"text in line 12", Replace(good, 11, "     4 abc    3"), DecodeStatus::BadCounts},
        {"blank line 12", Replace(good, 11, ""), DecodeStatus::BadCounts},
        {"negative count", Replace(good, 11, "    -1    2    3"), DecodeStatus::BadCounts},
        {"huge counts", Replace(good, 11, " 99999999999999"), DecodeStatus::MissingTableLine},
        {"big counts, few lines", Replace(good, 11, "  999  999  999"), DecodeStatus::MissingTableLine},
        {"missing table line", FirstLines(good, 13), DecodeStatus::MissingTableLine},
        {"text in the table", Replace(good, 13, Lines(good)[13].replace(10, 3, "x.y")), DecodeStatus::BadNumber},
        {"decimal in the table", Replace(good, 13, Lines(good)[13].replace(8, 3, "1.5")), DecodeStatus::BadNumber},
        {"short table line", Replace(good, 13, Lines(good)[13].substr(0, 40)), DecodeStatus::BadNumber},
        {"rows do not add up", one_row_short, DecodeStatus::RowCountMismatch},
        {"size beyond the sizes", bad_size, DecodeStatus::BadSizeNumber},
        {"falling heights", falling, DecodeStatus::BadHeights},
    };
    for (const BadCase& c : cases) {
        DecodeResult r = DecodePalletFile(c.bytes);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.message;
        EXPECT_EQ(r.ok(), false) << c.what;
        EXPECT_FALSE(r.message.empty()) << c.what;
    }
}

TEST(DecodePalletFile, HeaderNumbersOutOfRange) {
    std::string bytes = EncodePalletFile(BaseHeader(kKindBin), {}).bytes;
    bytes.replace(0, 6, " 99999");
    EXPECT_EQ(DecodeHeader(bytes).kind, 0);
    bytes.replace(0, 6, "  2.5 ");
    EXPECT_EQ(DecodeHeader(bytes).kind, 2);
    bytes.replace(0, 6, "  3.5 ");
    EXPECT_EQ(DecodeHeader(bytes).kind, 4);
    std::string l3 = "     0 1e999     -9e99";
    PalletHeader h = DecodeHeader(" 2\r\n x\r\n" + l3 + "\r\n");
    EXPECT_EQ(h.length, 0);
    EXPECT_EQ(h.width, -9e99);
    EXPECT_EQ(h.colour, 0u);
}

TEST(EncodePalletFile, RefusesAMeasureThatIsNotANumberOrBeyondTheFile) {
    // Each case spoils one measure of a header that is otherwise fine; the encoder says which one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int16_t kind;
        void (*spoil)(PalletHeader&, double);
        double value;
        const char* named;
    };
    const Case cases[] = {
        {kKindBase, [](PalletHeader& h, double v) { h.length = v; }, 1e20, "the length (1E+20) is beyond"},
        {kKindBase, [](PalletHeader& h, double v) { h.width = v; }, -kMaxMeasure, "the width (-1E+15) is beyond"},
        {kKindBase, [](PalletHeader& h, double v) { h.weight = v; }, 1e300, "the weight (1E+300)"},
        {kKindBase, [](PalletHeader& h, double v) { h.height = v; }, nan, "the height is not a number"},
        {kKindBase, [](PalletHeader& h, double v) { h.offset_x = v; }, inf, "the offset along x (infinite)"},
        {kKindBaseWithBin, [](PalletHeader& h, double v) { h.bin_height = v; }, -inf, "the bin height (infinite)"},
        {kKindTruck, [](PalletHeader& h, double v) { h.load_space_height = v; }, 1e16, "the load-space height"},
        {kKindBin,
         [](PalletHeader& h, double v) {
             h.runners = RunnerLine{v, 1, 1};
         },
         2e15, "the runner offset"},
        {kKindBase,
         [](PalletHeader& h, double v) {
             h.captions = Captions{v, 1, 1, 1};
         },
         1e19, "the caption length"},
    };
    for (const Case& c : cases) {
        PalletHeader h = BaseHeader(c.kind);
        c.spoil(h, c.value);
        const EncodeResult r =
            EncodePalletFile(h, c.kind == kKindTruck ? TruckTable(13600, 2480, 2700) : ThreeRowBase());
        EXPECT_FALSE(r.ok) << c.named;
        EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
        EXPECT_TRUE(r.bytes.empty()) << c.named;
    }
    // Just below the limit every field still has its text.
    PalletHeader h = BaseHeader(kKindBase);
    h.length = h.weight = 999999999999999.0;
    const EncodeResult r = EncodePalletFile(h, ThreeRowBase());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(Lines(r.bytes)[2].substr(6, 10), "    999999");
}

TEST(EncodePalletFile, AHugeLengthReadFromAFileIsRefusedWhenWrittenBack) {
    // huge_length.pa4: a sample base whose line 3 length reads 1E+20. The reader takes it; the writer, whose caption
    // boxes show the length's whole-number part, refuses it instead of writing a text it cannot make.
    const std::string bytes = ReadFixture("huge_length.pa4");
    const DecodeResult read = DecodePalletFile(bytes);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.file.header.length, 1e20);
    const EncodeResult written = EncodePalletFile(read.file.header, read.file.table, read.file.sections);
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.message, "the length (1E+20) is beyond what a pallet file holds");
}

TEST(LoadPalletFile, MissingFileIsAFileError) {
    DecodeResult r = LoadPalletFile("/nonexistent-folder/none.pa4");
    EXPECT_EQ(r.status, DecodeStatus::FileError);
}

}  // namespace
