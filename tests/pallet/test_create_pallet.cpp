// CreatePallet for the pseudo entries, box bases and kernel pallet outers; the scale factor, the pallet style, the
// bale and the deletion family.
#include "pallet_test_support.hpp"

#include <cmath>

#include "dovo/win/error.hpp"

namespace dovo::pallet {
namespace {

using namespace dovo::gk;
using namespace test;
using dovo::win::SuiteError;

class CreatePalletTest : public PalletTest {
protected:
    // The pallet list holds the entry at the index; the places before it hold filler entries.
    void Put(const PalletEntry& e, int16_t index = 1) {
        auto& list = Module().PalletList;
        list.resize(static_cast<std::size_t>(std::max<int>(index + 1, static_cast<int>(list.size()))),
                    Entry(2, "filler.pa4"));
        list[static_cast<std::size_t>(index)] = e;
        Module().PalletCount = static_cast<int16_t>(list.size());
        pa4.SetPalletIndex(index);
    }
    int32_t Build(int16_t pallet_no = 1) {
        pa4.SetPalletNo(pallet_no);
        return pa4.CreatePallet();
    }
    // The values written to one property of the outer, in order.
    static std::vector<std::string> Writes(const std::vector<std::string>& named, const std::string& setter,
                                           int property) {
        std::vector<std::string> out;
        const std::string prefix = setter + "(H, " + std::to_string(property) + ", ";
        for (const auto& line : named)
            if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
        return out;
    }
    dvPA4 pa4;
};

TEST_F(CreatePalletTest, TheEmptyEntryIsABoxWithTheDefaultSizeAndItsCallsInOrder) {
    Put(Entry(0, "", "M", 0, 0, 0, 0, 0, "no pallet"), 0);
    pa4.SetWeight(12.5);
    StartTrace();
    const int32_t h = Build(1);
    const auto trace = Named(StopTrace(), {{Load(), "L"}, {h, "H"}});
    const std::vector<std::string> expected = {
        "GkLoadFindOuterByStringLevel(L, \"dvPalletBase1\", 50, 5005)",
        "GkLoadNewBoxOuter(L)",
        // finishing step
        "GkSetWord(H, 3240, 1)",
        "GkSetString(H, 0, \"\")",
        "GkSetString(H, 1, \"no pallet\")",
        "GkSetDWord(H, 2400, 65535)",
        "GkSetDouble(H, 1004, 0)",
        "GkSetDouble(H, 1005, 0)",
        "GkSetDouble(H, 1006, 0)",
        "GkSetDouble(H, 3222, 0)",
        "GkSetShort(H, 1063, 1)",
        "GkSetShort(H, 1064, 1)",
        "GkSetShort(H, 1065, 1)",
        "GkSetShort(H, 1066, 1)",
        "GkSetShort(H, 1067, 1)",
        "GkSetShort(H, 1068, 1)",
        "GkSetWord(H, 5397, 0)",
        // dimensions, height and style, weight, name
        "GkSetDouble(H, 1001, 48)",
        "GkSetDouble(H, 1002, 40)",
        "GkSetDouble(H, 1003, 5.5)",
        "GkSetWord(H, 5397, 0)",
        "GkSetDouble(H, 3222, 12.5)",
        "GkSetString(H, 0, \"No Name\")",
        "GkSetString(H, 5005, \"dvPalletBase1\")",
        "GkSetWord(H, 450, 50)",
    };
    EXPECT_EQ(trace, expected);
}

struct PseudoCase {
    const char* what;
    friend void PrintTo(const PseudoCase& c, std::ostream* os) { *os << c.what; }
    PalletEntry entry;
    int16_t index;
    int16_t program_units;
    double module_scale;
    std::array<double, 4> dims;  // dODimX, dODimY, dODimZ, dMaxHgt
    double weight;
    std::array<double, 3> expect_size;    // 1001-1003
    std::array<double, 3> expect_record;  // 1004-1006
    int expect_style;
    std::string expect_name;  // property 0
    double expect_weight;
};

class PseudoEntries : public CreatePalletTest, public ::testing::WithParamInterface<PseudoCase> {};

TEST_P(PseudoEntries, BuildBoxesOfTheGivenOrDefaultSize) {
    const PseudoCase& c = GetParam();
    Module().ProgramUnits = c.program_units;
    Module().ModuleScale = c.module_scale;
    Put(c.entry, c.index);
    pa4.SetODimX(c.dims[0]);
    pa4.SetODimY(c.dims[1]);
    pa4.SetODimZ(c.dims[2]);
    pa4.SetMaxHgt(c.dims[3]);
    pa4.SetWeight(c.weight);
    const int32_t h = Build(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(D(h, prop::kLength + i), c.expect_size[static_cast<std::size_t>(i)])
            << c.what << " " << 1001 + i;
        EXPECT_DOUBLE_EQ(D(h, prop::kRecordLength + i), c.expect_record[static_cast<std::size_t>(i)])
            << c.what << " " << 1004 + i;
    }
    EXPECT_EQ(I(h, prop::kPalletStyle), c.expect_style) << c.what;
    EXPECT_EQ(S(h, prop::kName), c.expect_name) << c.what;
    EXPECT_EQ(D(h, prop::kWeight), c.expect_weight) << c.what;
    EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase2");
    EXPECT_EQ(I(h, prop::kLevel), 50);
}

const double kF = 25.4f;  // the single-precision scale factor of an inch program
// A product of two single-precision values stays single precision, as the class computes it.
double Sgl(float a, float b) { return static_cast<float>(a * b); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PseudoEntries,
    ::testing::Values(
        PseudoCase{
            "empty, default size", Entry(0, ""), 0, 0, 1.0, {0, 0, 0, 0}, 3, {48, 40, 5.5}, {0, 0, 0}, 0, "No Name", 3},
        PseudoCase{"empty, given size",
                   Entry(0, ""),
                   0,
                   0,
                   1.0,
                   {100, 50, 10, 0},
                   3,
                   {100, 50, 10},
                   {100, 50, 10},
                   0,
                   "No Name",
                   3},
        PseudoCase{"empty, module scale 1000",
                   Entry(0, ""),
                   0,
                   0,
                   1000.0,
                   {0, 0, 0, 0},
                   0,
                   {48000, 40000, 5500},
                   {0, 0, 0},
                   0,
                   "No Name",
                   0},
        PseudoCase{"empty, inch program",
                   Entry(0, "", "E"),
                   0,
                   1,
                   1.0,
                   {0, 0, 0, 0},
                   0,
                   {Sgl(48, 25.4f), Sgl(40, 25.4f), 5.5 * kF},
                   {0, 0, 0},
                   0,
                   "No Name",
                   0},
        PseudoCase{"zero at index 0", Entry(0, "0"), 0, 0, 1.0, {0, 0, 0, 0}, 0, {48, 40, 5.5}, {0, 0, 0}, 0, "0", 0},
        // Later in the list the "no pallet" entry keeps its height (see the height step).
        PseudoCase{"zero at index 3", Entry(0, "0"), 3, 0, 1.0, {0, 0, 0, 0}, 0, {48, 40, 5.5}, {0, 0, 0}, 0, "0", 0},
        PseudoCase{"custom size, defaults",
                   Entry(0, "123"),
                   0,
                   0,
                   1.0,
                   {0, 0, 0, 0},
                   7,
                   {480, 92, 102},
                   {0, 0, 0},
                   0,
                   "123",
                   7},
        PseudoCase{"custom size, given, index 2",
                   Entry(0, "123"),
                   2,
                   0,
                   1.0,
                   {1000, 1200, 0, 150},
                   7,
                   {1000, 1200, 150},
                   {0, 0, 150},
                   0,
                   "123",
                   7},
        PseudoCase{"custom size, inch program",
                   Entry(0, "123", "E"),
                   0,
                   1,
                   1.0,
                   {0, 0, 0, 0},
                   0,
                   {480 * kF, 92 * kF, 102 * kF},
                   {0, 0, 0},
                   0,
                   "123",
                   0},
        PseudoCase{"truck file entry (kind 6)",
                   Entry(6, "truck.pa4", "M", 480, 92, 1, 900, 102),
                   1,
                   0,
                   1.0,
                   {0, 0, 0, 0},
                   5,
                   {480, 92, 102},
                   {480, 92, 102},
                   1,
                   "truck.pa4",
                   5},
        PseudoCase{"truck header entry (kind -4), scale 1000",
                   Entry(-4, "cont.pa4", "M", 600, 240, 1, 0, 260),
                   1,
                   0,
                   1000.0,
                   {0, 0, 0, 0},
                   5,
                   {600000, 240000, 260000},
                   {600, 240, 260},
                   1,
                   "cont.pa4",
                   5}));

TEST_F(CreatePalletTest, TheBaleBuildsFourOutersAndReturnsTheLoad) {
    Put(Entry(0, "bale"), 1);
    pa4.SetODimX(1);
    pa4.SetODimY(2);
    pa4.SetODimZ(3);
    const int32_t h = Build(0);
    EXPECT_EQ(S(h, prop::kName), "BALE");
    EXPECT_EQ(I(h, prop::kPalletStyle), 5);
    EXPECT_EQ(D(h, prop::kLength), 10000);
    EXPECT_EQ(D(h, prop::kWidth), 8000);
    EXPECT_EQ(D(h, prop::kHeight), 9600);
    EXPECT_EQ(D(h, prop::kRecordLength), 1);
    EXPECT_EQ(D(h, prop::kRecordWidth), 2);
    EXPECT_EQ(D(h, prop::kRecordHeight), 3);
    EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase");
    ASSERT_EQ(GkOuterGetNumInners(h), 32);
    const int32_t secondary = InnerOuter(h, 0);
    const int32_t bundle = InnerOuter(secondary, 0);
    const int32_t flat = InnerOuter(bundle, 0);
    EXPECT_EQ(S(secondary, prop::kOuterName), "dvBaleSecondary0");
    EXPECT_EQ(S(bundle, prop::kOuterName), "dvBaleBundle0");
    EXPECT_EQ(S(flat, prop::kOuterName), "dvBaleKDF0");
    EXPECT_EQ(I(flat, prop::kLevel), 100);
    EXPECT_EQ(I(secondary, prop::kLevel), 300);
    EXPECT_EQ(I(secondary, prop::kSecondaryFlag), 1);
    EXPECT_EQ(I(secondary, prop::kFaceColour0 + 3), 4357119);
    EXPECT_EQ(GkOuterGetNumInners(bundle), 10);
    EXPECT_EQ(GkOuterGetNumInners(secondary), 1);
    // Positions: tier j at 1200 j, four packs each in the order (0,0), (5000,0), (0,4000), (5000,4000).
    for (int32_t seq : {0, 1, 2, 3, 30, 31}) {
        int32_t x = 0, y = 0, z = 0;
        GkInnerGetPos(GkOuterGetInnerBySequence(h, seq), x, y, z);
        EXPECT_EQ(x, (seq % 4 == 1 || seq % 4 == 3) ? 5000 : 0) << seq;
        EXPECT_EQ(y, seq % 4 >= 2 ? 4000 : 0) << seq;
        EXPECT_EQ(z, 1200 * (seq / 4)) << seq;
    }
    int32_t x = 0, y = 0, z = 0;
    GkInnerGetPos(GkOuterGetInnerBySequence(bundle, 9), x, y, z);
    EXPECT_EQ(z, 1080);

    // Deleting by style removes all four outers.
    pa4.DeleteAnyPallet(h);
    for (int32_t o : {h, secondary, bundle, flat}) EXPECT_FALSE(Alive(o));
}

TEST_F(CreatePalletTest, DeleteBaleFindsTheBaleOutersByNameEvenWithoutTheLoad) {
    Put(Entry(0, "BALE"), 1);
    const int32_t h = Build(4);
    const int32_t secondary = InnerOuter(h, 0);
    const int32_t bundle = InnerOuter(secondary, 0);
    const int32_t flat = InnerOuter(bundle, 0);
    pa4.DeleteBale(0);
    EXPECT_TRUE(Alive(h));
    for (int32_t o : {secondary, bundle, flat}) EXPECT_FALSE(Alive(o));
}

// A kernel pallet file entry: the file at index 1 in the list (index 0 gets no height from CreatePallet).
struct FileCase {
    const char* what;
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }
    int16_t kind;
    std::string units;  // list entry units letter
    int units_digit;
    double length, width, height;
    std::optional<std::string> off_x, off_y;
    std::optional<std::string> slip_x, slip_y;
    int16_t program_units;
    double module_scale;
    int16_t index;
    // expectations
    int32_t scale_word;
    std::array<double, 3> size;    // 1001, 1002, last 1003 written (NaN: no 1003 written by CreatePallet)
    std::array<double, 3> record;  // 1004, 1005, 1006
    int style;
};

class FilePallets : public CreatePalletTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FilePallets, KernelOuterWithOffsetsAndDimensions) {
    const FileCase& c = GetParam();
    Module().ProgramUnits = c.program_units;
    Module().ModuleScale = c.module_scale;
    Line3 l3 = MakeLine3(c.units_digit, c.length, c.width, c.height, 20);
    l3.off_x = c.off_x;
    l3.off_y = c.off_y;
    l3.slip_x = c.slip_x;
    l3.slip_y = c.slip_y;
    l3.bin_h = "0";  // keeps the line long, as written files are
    const std::string path = WriteFile("base.pa4", PlainPalletFile(c.kind, "base", l3));
    PalletEntry e;
    e.Name = "base.pa4";
    dovo::pallet_file::ReadPA4Header(e, folder_);
    e.Units = c.units;
    Put(e, c.index);
    pa4.SetWeight(33);
    StartTrace();
    const int32_t h = Build(1);
    const auto trace = Named(StopTrace(), {{Load(), "L"}, {h, "H"}});
    EXPECT_EQ(
        Only(trace, {"GkLoadNewPalletOuter"}),
        std::vector<std::string>{"GkLoadNewPalletOuter(L, \"" + path + "\", " + std::to_string(c.scale_word) + ")"});
    EXPECT_NEAR(D(h, prop::kLength), c.size[0], 1e-6) << c.what;
    EXPECT_NEAR(D(h, prop::kWidth), c.size[1], 1e-6) << c.what;
    const auto heights = Writes(trace, "GkSetDouble", prop::kHeight);
    if (std::isnan(c.size[2])) {
        EXPECT_TRUE(heights.empty()) << c.what;
    } else {
        ASSERT_FALSE(heights.empty()) << c.what;
        EXPECT_NEAR(D(h, prop::kHeight), c.size[2], 1e-6) << c.what;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(D(h, prop::kRecordLength + i), c.record[static_cast<std::size_t>(i)], 1e-4)
            << c.what << " " << 1004 + i;
    EXPECT_EQ(I(h, prop::kPalletStyle), c.style) << c.what;
    EXPECT_EQ(S(h, prop::kName), "base.pa4");
    EXPECT_EQ(S(h, prop::kDescription), "base");
    EXPECT_EQ(D(h, prop::kWeight), 33);
    EXPECT_EQ(S(h, prop::kOuterName), "dvPalletBase1");
}

const double kNoHeight = std::nan("");

INSTANTIATE_TEST_SUITE_P(
    Cases, FilePallets,
    ::testing::Values(
        FileCase{"metric, scale 1",
                 -2,
                 "M",
                 0,
                 1200,
                 800,
                 144,
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 0,
                 1.0,
                 1,
                 0,
                 {1200, 800, 144},
                 {1200, 800, 144},
                 0},
        FileCase{"metric, index 0 gets no height",
                 -2,
                 "M",
                 0,
                 1200,
                 800,
                 144,
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 0,
                 1.0,
                 0,
                 0,
                 {1200, 800, kNoHeight},
                 {1200, 800, 144},
                 0},
        FileCase{"metric with offsets, scale 1000",
                 -2,
                 "M",
                 0,
                 1200,
                 800,
                 144,
                 std::string("10"),
                 std::string("  5"),
                 std::nullopt,
                 std::nullopt,
                 0,
                 1000.0,
                 1,
                 1000,
                 {1220000, 810000, 144000},
                 {1200, 800, 144},
                 0},
        FileCase{"inch entry, metric program, scale 1",
                 -2,
                 "E",
                 1,
                 40,
                 48,
                 5.5,
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 std::nullopt,
                 0,
                 1.0,
                 1,
                 0,
                 {Sgl(40, 25.4f), Sgl(48, 25.4f), Sgl(5.5f, 25.4f)},
                 {1016, 1219.2f, 139.7f},
                 0},
        // The offsets on the outer are millimetres (254 and 127): back to inches, then scaled.
        FileCase{"inch entry with offsets, metric program, scale 1000",
                 -2,
                 "E",
                 1,
                 40,
                 48,
                 5.5,
                 std::string("10"),
                 std::string("  5"),
                 std::nullopt,
                 std::nullopt,
                 0,
                 1000.0,
                 1,
                 1000,
                 {2 * 254 * 25400 / 25.4 + 40 * 25400.0, 2 * 127 * 25400 / 25.4 + 48 * 25400.0, 5.5 * 25400},
                 {1016, 1219.2f, 139.7f},
                 0},
        FileCase{"metric entry with offsets, English program",
                 -2,
                 "M",
                 0,
                 1200,
                 800,
                 144,
                 std::string("254"),
                 std::string("  127"),
                 std::nullopt,
                 std::nullopt,
                 1,
                 1.0,
                 1,
                 0,
                 {2 * 10 * 25.4 + 1200, 2 * 5 * 25.4 + 800, 144},
                 {1200 / 25.4 + 0.000001, 800 / 25.4 + 0.000001, 144 / 25.4},
                 0},
        // A slip sheet: slip offsets instead of pallet offsets, then the sheet's size replaces 1001 and 1002.
        FileCase{"slip sheet",
                 -5,
                 "M",
                 0,
                 1200,
                 800,
                 2,
                 std::string("10"),
                 std::string("  5"),
                 std::string("1100"),
                 std::string("  900"),
                 0,
                 1.0,
                 1,
                 0,
                 {1100, 900, 2},
                 {1200, 800, 2},
                 2}));

// A length or width that overflows single precision when scaled fails (error 6) where its own product is worked
// out: the record dimension, offset read and length written before it have been made on the outer.
TEST_F(CreatePalletTest, AnOverflowingLengthOrWidthFailsAfterTheCallsThatPrecedeIt) {
    struct Case {
        const char* what;
        std::string units;              // entry letter; "E" goes through the converted header
        bool width;                     // the width overflows, else the length
        std::vector<std::string> tail;  // the last calls made, without their values
    };
    const Case cases[] = {
        {"metric length", "M", false, {"GkSetWord(H, 5397)", "GkGetDouble(H, 9023)"}},
        {"metric width", "M", true, {"GkGetDouble(H, 9023)", "GkSetDouble(H, 1001)", "GkGetDouble(H, 9024)"}},
        {"inch length", "E", false, {"GkSetDouble(H, 1004)", "GkGetDouble(H, 9023)"}},
        {"inch width",
         "E",
         true,
         {"GkGetDouble(H, 9023)", "GkSetDouble(H, 1001)", "GkSetDouble(H, 1005)", "GkGetDouble(H, 9024)"}},
    };
    Module().ModuleScale = 1000.0;
    for (const Case& c : cases) {
        WriteFile("base.pa4", PlainPalletFile(-2, "base", MakeLine3(c.units == "E" ? 1 : 0, 40, 48, 5, 20)));
        const float huge = 1e36f;
        Put(Entry(-2, "base.pa4", c.units, c.width ? 40 : huge, c.width ? huge : 48, 5, 20), 1);
        StartTrace();
        try {
            Build(1);
            ADD_FAILURE() << c.what;
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kOverflow) << c.what;
        }
        const auto raw = StopTrace();
        ASSERT_GE(raw.size(), c.tail.size()) << c.what;
        // The outer is the one the last call read from; each call is kept up to its property.
        const std::string& last = raw.back();
        const std::size_t open = last.find('(') + 1;
        const int32_t h = std::stoi(last.substr(open, last.find(',') - open));
        std::vector<std::string> tail;
        for (auto it = raw.end() - static_cast<long>(c.tail.size()); it != raw.end(); ++it) {
            const std::string named = Named({*it}, {{h, "H"}}).front();
            const std::size_t second = named.find(',', named.find(',') + 1);
            tail.push_back(second == std::string::npos ? named : named.substr(0, second) + ")");
        }
        EXPECT_EQ(tail, c.tail) << c.what;
    }
}

TEST_F(CreatePalletTest, SlipSheetOffsetsGoToTheSlipProperties) {
    Line3 l3 = MakeLine3(0, 1200, 800, 2, 20);
    l3.off_x = "10";
    l3.off_y = "  5";
    l3.bin_h = "0";
    WriteFile("slip.pa4", PlainPalletFile(-5, "slip", l3));
    Put(Entry(-5, "slip.pa4", "M", 1200, 800, 2, 20), 1);
    const int32_t h = Build(1);
    EXPECT_EQ(D(h, prop::kSlipOffsetX), 10);
    EXPECT_EQ(D(h, prop::kSlipOffsetY), 5);
    EXPECT_EQ(D(h, prop::kOffsetX), 0);
    EXPECT_EQ(I(h, prop::kPalletStyle), 2);
}

TEST_F(CreatePalletTest, TheFileColourGoesOntoTheBoards) {
    Line3 l3 = MakeLine3(0, 1200, 800, 144, 20);
    l3.colour = "255";
    WriteFile("red.pa4", PlainPalletFile(-2, "red", l3));
    Put(Entry(-2, "red.pa4", "M", 1200, 800, 144, 20), 1);
    const int32_t h = Build(1);
    ASSERT_GT(GkOuterGetNumInners(h), 0);
    EXPECT_EQ(I(InnerOuter(h, 0), prop::kPalletColour), 255);
    EXPECT_EQ(I(InnerOuter(h, 0), prop::kPalletColour2), 255);
}

TEST_F(CreatePalletTest, PalletNumberNamesTheOuter) {
    const std::pair<int16_t, const char*> cases[] = {
        {0, "dvPalletBase"}, {3, "dvPalletBase3"}, {-2, "dvPalletBase"}, {12, "dvPalletBase12"}};
    Put(Entry(0, ""), 0);
    for (auto [no, name] : cases) {
        const int32_t h = Build(no);
        EXPECT_EQ(S(h, prop::kOuterName), name);
        EXPECT_EQ(dvPA4TestAccess::sOuterName(pa4), name);
    }
}

TEST_F(CreatePalletTest, BuildingTheSameNumberTwiceLeavesOneOuter) {
    WriteFile("base.pa4", PlainPalletFile(-2, "base", MakeLine3(0, 1200, 800, 144, 20)));
    Put(Entry(-2, "base.pa4", "M", 1200, 800, 144, 20), 1);
    const int32_t first = Build(1);
    const int32_t board = InnerOuter(first, 0);
    ASSERT_TRUE(Alive(board));
    const int32_t second = Build(1);
    EXPECT_FALSE(Alive(first));
    EXPECT_FALSE(Alive(board));
    EXPECT_TRUE(Alive(second));
    EXPECT_EQ(GkLoadFindOuterByStringLevel(Load(), "dvPalletBase1", prop::kPalletLevel, prop::kOuterName), second);
    // Another pallet number is another outer.
    const int32_t other = Build(2);
    EXPECT_TRUE(Alive(second));
    EXPECT_TRUE(Alive(other));
}

TEST_F(CreatePalletTest, AnIndexOutsideTheListFailsBeforeAnythingIsBuilt) {
    Put(Entry(0, ""), 0);
    Module().TruckList.push_back(Entry(0, "123"));
    struct Case {
        int16_t index;
        bool truck;
    };
    for (const Case c : {Case{-1, false}, Case{1, false}, Case{1, true}, Case{-1, true}}) {
        pa4.SetPalletIndex(c.index);
        pa4.SetIsTruck(c.truck);
        StartTrace();
        try {
            Build(1);
            ADD_FAILURE() << c.index;
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
        }
        EXPECT_TRUE(StopTrace().empty());
    }
}

TEST_F(CreatePalletTest, TheTruckListServesWhileIsTruckIsSet) {
    Put(Entry(0, ""), 0);
    Module().TruckList = {Entry(0, "123")};
    pa4.SetIsTruck(true);
    pa4.SetPalletIndex(0);
    const int32_t h = Build(1);
    EXPECT_EQ(D(h, prop::kLength), 480);
    EXPECT_EQ(dvPA4TestAccess::CurPallet(pa4).Name, "123");
}

TEST_F(CreatePalletTest, AMissingFileStopsAfterTheKernelOuterWithTheFileError) {
    Put(Entry(-2, "gone.pa4", "M", 1200, 800, 144), 1);
    StartTrace();
    try {
        Build(1);
        ADD_FAILURE();
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kFileNotFound);
    }
    const auto trace = Named(StopTrace(), {{Load(), "L"}});
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], "GkLoadNewPalletOuter(L, \"" + folder_ + "gone.pa4\", 0)");
}

TEST_F(CreatePalletTest, ANameThatIsNoBareFileNameIsRefusedAndTheOldOuterStays) {
    Put(Entry(0, ""), 0);
    const int32_t old = Build(1);
    for (const char* name : {"../base.pa4", "sub/base.pa4", "C:base.pa4", "..\\base.pa4"}) {
        Put(Entry(-2, name, "M", 1200, 800, 144), 1);
        StartTrace();
        try {
            Build(1);
            ADD_FAILURE() << name;
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kInvalidArgument) << name;
        }
        EXPECT_TRUE(StopTrace().empty()) << name;
        EXPECT_TRUE(Alive(old));
    }
}

TEST_F(CreatePalletTest, TheFileNameIsMatchedIgnoringCase) {
    WriteFile("Base.PA4", PlainPalletFile(-2, "base", MakeLine3(0, 1200, 800, 144, 20)));
    Put(Entry(-2, "base.pa4", "M", 1200, 800, 144, 20), 1);
    const int32_t h = Build(1);
    EXPECT_GT(GkOuterGetNumInners(h), 0);
    EXPECT_EQ(Module().PalletList[1].Name, "base.pa4");  // the list entry is not changed
}

struct ScaleCase {
    double module_scale;
    int16_t program_units;
    const char* name;
    const char* units;
    float expected;
};

TEST_F(CreatePalletTest, ScaleFactorFromModuleScaleUnitsAndName) {
    const ScaleCase cases[] = {
        {1.0, 0, "p.pa4", "M", 1.0f},        {1.0, 0, "p.pa4", "E", 25.4f},  {1000.0, 0, "p.pa4", "M", 1000.0f},
        {1000.0, 0, "p.pa4", "E", 25400.0f}, {999.0, 0, "p.pa4", "M", 1.0f}, {999.5, 0, "p.pa4", "M", 1000.0f},
        {1.0, 1, "p.pa4", "M", 1.0f},        {1.0, 0, "p.pa4", "X", 25.4f},  {1.0, 1, "123", "M", 25.4f},
        {1.0, 0, " 0 ", "E", 1.0f},          {1.0, 1, "", "M", 25.4f},       {1000.0, 1, "Bale", "M", 25400.0f},
        {1.0, 0, " bale", "E", 25.4f},
    };
    for (const ScaleCase& c : cases) {
        Module().ModuleScale = c.module_scale;
        Module().ProgramUnits = c.program_units;
        dvPA4TestAccess::CurPallet(pa4) = Entry(2, c.name, c.units);
        pa4.CalcScaleFactor();
        EXPECT_EQ(dvPA4TestAccess::fScale(pa4), c.expected) << c.module_scale << " " << c.name << " " << c.units;
    }
}

TEST_F(CreatePalletTest, PalletStyleFromTheSignedKind) {
    const std::tuple<int16_t, const char*, int> cases[] = {
        {4, "a.pa4", 1},  {5, "a.pa4", 2}, {7, "a.pa4", 3}, {8, "a.pa4", 4},  {-8, "a.pa4", 4}, {9, "a.pa4", 6},
        {10, "a.pa4", 7}, {2, "a.pa4", 0}, {6, "a.pa4", 0}, {-4, "a.pa4", 0}, {-5, "a.pa4", 0}, {-7, "a.pa4", 0},
        {0, "BALE", 5},   {6, "bale", 5},  {2, "Bale", 5},  {4, "bale", 1},
    };
    const int32_t h = GkLoadNewBoxOuter(Load());
    for (const auto& [kind, name, style] : cases) {
        dvPA4TestAccess::SetPalletStyle(pa4, h, Entry(kind, name));
        EXPECT_EQ(I(h, prop::kPalletStyle), style) << kind << " " << name;
    }
}

TEST_F(CreatePalletTest, DeleteAnyPalletIgnoresZero) {
    StartTrace();
    pa4.DeleteAnyPallet(0);
    EXPECT_TRUE(StopTrace().empty());
}

TEST_F(CreatePalletTest, DeletesLeaveNoOuterBehind) {
    WriteFile("base.pa4", PlainPalletFile(-2, "base", MakeLine3(0, 1200, 800, 144, 20)));
    // A kernel pallet (style 0): the pallet outer and its board outer.
    Put(Entry(-2, "base.pa4", "M", 1200, 800, 144, 20), 1);
    const int32_t pallet = Build(1);
    const int32_t board = InnerOuter(pallet, 0);
    pa4.DeleteAnyPallet(pallet);
    EXPECT_FALSE(Alive(pallet));
    EXPECT_FALSE(Alive(board));

    // A multi-part base (style 4): a container with a kernel pallet as inner 0 and a box as inner 1.
    for (uint16_t style : {4, 6, 7}) {
        const int32_t container = GkLoadNewBoxOuter(Load());
        const int32_t p = GkLoadNewPalletOuter(Load(), folder_ + "base.pa4", 0);
        const int32_t b = InnerOuter(p, 0);
        const int32_t part = GkLoadNewBoxOuter(Load());
        GkInnerSetSequenceNo(GkOuterNewInner(container, 0, 0, 0, 0, p), 0);
        GkInnerSetSequenceNo(GkOuterNewInner(container, 0, 0, 144, 0, part), 1);
        GkSetWord(container, prop::kPalletStyle, style);
        StartTrace();
        pa4.DeleteAnyPallet(container);
        const auto deletes =
            Only(Named(StopTrace(), {{container, "Y"}, {p, "P"}, {b, "board"}, {part, "X"}}), {"GkLoadDeleteOuter"});
        EXPECT_EQ(deletes, (std::vector<std::string>{"GkLoadDeleteOuter(X)", "GkLoadDeleteOuter(board)",
                                                     "GkLoadDeleteOuter(P)", "GkLoadDeleteOuter(Y)"}))
            << style;
        for (int32_t o : {container, p, b, part}) EXPECT_FALSE(Alive(o)) << style;
    }
}

}  // namespace
}  // namespace dovo::pallet
