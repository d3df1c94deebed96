// Line-3 readers: pallet and slip offsets, slip-sheet size, colour, SetPalletColour and ReadPA4TrueDims.
#include "pallet_test_support.hpp"

#include "dovo/win/error.hpp"

namespace dovo::pallet {
namespace {

using namespace dovo::gk;
using namespace test;
using dovo::win::SuiteError;

class Offsets : public PalletTest {
protected:
    // A three-line CR LF file whose line 3 is the text given.
    std::string ThreeLines(const std::string& line3, const std::string& name = "p.pa4") {
        return WriteFile(name, CrLf({"     2", " description", line3}));
    }
    int32_t Box() { return GkLoadNewBoxOuter(Load()); }
    dvPA4 pa4;
};

// Line 3 begins " " and the units digit in column 6, so the trimmed line runs from column 6 to the last non-blank
// column: a last column c gives a trimmed length of c - 5.
struct OffsetCase {
    const char* what;
    friend void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.what; }
    int units_digit;
    int16_t program_units;
    std::string x, y;  // fields at 67-71 and 72-76 (blank when empty)
    std::string tail;  // text placed from column 77 on
    double expect_x, expect_y;
};

class PalletOffsetCases : public Offsets, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(PalletOffsetCases, WritesBothOffsetsAlways) {
    const OffsetCase& c = GetParam();
    Module().ProgramUnits = c.program_units;
    std::vector<std::pair<int, std::string>> pieces = {{1, " "}, {6, std::to_string(c.units_digit)}};
    if (!c.x.empty()) pieces.emplace_back(67, c.x);
    if (!c.y.empty()) pieces.emplace_back(72, c.y);
    if (!c.tail.empty()) pieces.emplace_back(77, c.tail);
    const std::string path = ThreeLines(Columns(pieces));
    const int32_t h = Box();
    StartTrace();
    pa4.GetPalletOffset(h, path);
    const auto trace = Named(StopTrace(), {{h, "O"}});
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].rfind("GkSetDouble(O, 9023, ", 0), 0u) << trace[0];
    EXPECT_EQ(trace[1].rfind("GkSetDouble(O, 9024, ", 0), 0u) << trace[1];
    EXPECT_DOUBLE_EQ(D(h, prop::kOffsetX), c.expect_x);
    EXPECT_DOUBLE_EQ(D(h, prop::kOffsetY), c.expect_y);
}

INSTANTIATE_TEST_SUITE_P(Cases, PalletOffsetCases,
                         ::testing::Values(
                             // y field ends at column 73: trimmed length 68 > 67, read.
                             OffsetCase{"metric file, metric program", 0, 0, "10", " 20", "", 10, 20},
                             // y ends at column 72: trimmed length 67, not read.
                             OffsetCase{"trimmed line of 67", 0, 0, "10", "2", "", 0, 0},
                             OffsetCase{"inch file in a metric program", 1, 0, "10", "   5", "", 254, 127},
                             OffsetCase{"metric file in an English program", 0, 1, "254", "  127", "", 10, 5},
                             OffsetCase{"units digit 2 in a metric program", 2, 0, "254", "  127", "", 10, 5},
                             OffsetCase{"inch file in an English program", 1, 1, "10", "   5", "", 10, 5},
                             OffsetCase{"blank x field stays 0", 0, 0, "", "   20", "", 0, 20},
                             OffsetCase{"blank offsets, long line", 0, 0, "", "", "  25.00", 0, 0},
                             OffsetCase{"fraction and text", 0, 0, "12.5", "7x", "1", 12.5, 7}));

TEST_F(Offsets, ThresholdCountsTheLineWithoutItsCrLf) {
    // The same line once with CR LF and once with LF: the CR is never part of the line.
    const std::string line = Columns({{1, " "}, {6, "0"}, {67, "10"}, {72, "2"}});  // trimmed length 67
    for (const std::string& bytes : {CrLf({"     2", " d", line}), std::string("     2\n d\n") + line + "\n"}) {
        const std::string path = WriteFile("t.pa4", bytes);
        const int32_t h = Box();
        pa4.GetPalletOffset(h, path);
        EXPECT_EQ(D(h, prop::kOffsetX), 0.0);
    }
    const std::string longer = Columns({{1, " "}, {6, "0"}, {67, "10"}, {72, "20"}});  // 68
    const std::string path = WriteFile("t.pa4", CrLf({"     2", " d", longer}));
    const int32_t h = Box();
    pa4.GetPalletOffset(h, path);
    EXPECT_EQ(D(h, prop::kOffsetX), 10.0);
    EXPECT_EQ(D(h, prop::kOffsetY), 20.0);
    EXPECT_EQ(Module().LineBuffer, longer);
}

TEST_F(Offsets, SlipOffsetGoesToItsOwnProperties) {
    const std::string path = ThreeLines(Columns({{1, " "}, {6, "1"}, {67, "2"}, {72, "3"}, {80, "0"}}));
    const int32_t h = Box();
    StartTrace();
    pa4.GetSlipOffset(h, path);
    EXPECT_EQ(Named(StopTrace(), {{h, "O"}}),
              (std::vector<std::string>{"GkSetDouble(O, 9027, 50.8)", "GkSetDouble(O, 9028, 76.19999999999999)"}));
}

TEST_F(Offsets, AZeroHandleStillGetsTheTwoCallsWithZeros) {
    const std::string path = ThreeLines(Columns({{1, " "}, {6, "0"}, {67, "10"}, {72, "20"}, {80, "0"}}));
    StartTrace();
    pa4.GetPalletOffset(0, path);
    EXPECT_EQ(StopTrace(), (std::vector<std::string>{"GkSetDouble(0, 9023, 0)", "GkSetDouble(0, 9024, 0)"}));
    EXPECT_NE(Module().LastKernelResult, 0);
}

struct FailureCase {
    const char* what;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }
    std::optional<std::string> bytes;  // no file when empty
    int number;
};

class OffsetFailures : public Offsets, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OffsetFailures, GoToTheCallerBeforeAnyPropertyIsWritten) {
    const FailureCase& c = GetParam();
    const std::string path = c.bytes ? WriteFile("f.pa4", *c.bytes) : folder_ + "missing.pa4";
    const int32_t h = Box();
    using Reader = std::function<void()>;
    const Reader readers[] = {[&] { pa4.GetPalletOffset(h, path); }, [&] { pa4.GetSlipOffset(h, path); },
                              [&] { pa4.SetSlipDimensions(h, path); }, [&] { pa4.PassPalletColour(path); }};
    for (const auto& read : readers) {
        StartTrace();
        try {
            read();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, c.number) << c.what;
        }
        EXPECT_TRUE(StopTrace().empty()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetFailures,
                         ::testing::Values(FailureCase{"missing file", std::nullopt, 53},
                                           FailureCase{"two lines", std::string("     2\r\n d\r\n"), 62},
                                           FailureCase{"empty file", std::string(), 62}));

TEST_F(Offsets, AUnitsColumnThatIsNoNumberIsAnErrorWhenTheFieldsAreRead) {
    const std::string path = ThreeLines(Columns({{1, " "}, {6, "x"}, {67, "10"}, {72, "20"}, {80, "0"}}));
    const int32_t h = Box();
    StartTrace();
    EXPECT_THROW(pa4.GetPalletOffset(h, path), SuiteError);
    EXPECT_TRUE(StopTrace().empty());
    // A short line never looks at column 6.
    const std::string short_path = ThreeLines(Columns({{1, " "}, {6, "x"}, {67, "10"}}), "s.pa4");
    pa4.GetPalletOffset(h, short_path);
    EXPECT_EQ(D(h, prop::kOffsetX), 0.0);
}

struct SlipCase {
    const char* what;
    friend void PrintTo(const SlipCase& c, std::ostream* os) { *os << c.what; }
    int units_digit;
    std::string s, t;  // fields at 77-81, 82-86
    int last_column;   // a "0" placed here lengthens the line (0: nothing)
    double module_scale;
    bool written;
    double expect_s, expect_t;
};

class SlipDimensionCases : public Offsets, public ::testing::WithParamInterface<SlipCase> {};

TEST_P(SlipDimensionCases, WritesLengthWidthAndSlipSizeOnlyWhenBothAreNonZero) {
    const SlipCase& c = GetParam();
    Module().ModuleScale = c.module_scale;
    std::vector<std::pair<int, std::string>> pieces = {{1, " "}, {6, std::to_string(c.units_digit)}};
    if (!c.s.empty()) pieces.emplace_back(77, c.s);
    if (!c.t.empty()) pieces.emplace_back(82, c.t);
    if (c.last_column) pieces.emplace_back(c.last_column, "0");
    const std::string path = ThreeLines(Columns(pieces));
    const int32_t h = Box();
    StartTrace();
    pa4.SetSlipDimensions(h, path);
    const auto trace = Named(StopTrace(), {{h, "O"}});
    if (!c.written) {
        EXPECT_TRUE(trace.empty()) << c.what;
        return;
    }
    ASSERT_EQ(trace.size(), 4u) << c.what;
    EXPECT_EQ(trace[0].rfind("GkSetDouble(O, 1001,", 0), 0u);
    EXPECT_EQ(trace[1].rfind("GkSetDouble(O, 1002,", 0), 0u);
    EXPECT_EQ(trace[2].rfind("GkSetDouble(O, 9029,", 0), 0u);
    EXPECT_EQ(trace[3].rfind("GkSetDouble(O, 9030,", 0), 0u);
    EXPECT_DOUBLE_EQ(D(h, prop::kLength), c.module_scale * c.expect_s);
    EXPECT_DOUBLE_EQ(D(h, prop::kWidth), c.module_scale * c.expect_t);
    EXPECT_DOUBLE_EQ(D(h, prop::kSlipLength), c.expect_s);
    EXPECT_DOUBLE_EQ(D(h, prop::kSlipWidth), c.expect_t);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlipDimensionCases,
                         ::testing::Values(
                             // t ends at column 84: trimmed length 79 > 77.
                             SlipCase{"metric sheet", 0, "1100", "900", 0, 1.0, true, 1100, 900},
                             SlipCase{"module scale 1000", 0, "1100", "900", 0, 1000.0, true, 1100, 900},
                             SlipCase{"inch sheet in a metric program", 1, "40", "  30", 0, 1.0, true, 1016, 762},
                             SlipCase{"blank width writes nothing", 0, "1100", "", 0, 1.0, false, 0, 0},
                             // Both fields end at column 82: trimmed length 77, not read.
                             SlipCase{"trimmed line of 77", 0, "1100", "9", 0, 1.0, false, 0, 0},
                             SlipCase{"trimmed line of 78", 0, "1100", "9", 83, 1.0, true, 1100, 90}));

struct ColourCase {
    const char* what;
    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.what; }
    std::string line3;
    int32_t colour;
};

class ColourCases : public Offsets, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourCases, ReadsColumns57To66WhenTheLineIsLongerThan56) {
    const ColourCase& c = GetParam();
    const std::string path = ThreeLines(c.line3);
    EXPECT_EQ(pa4.PassPalletColour(path), c.colour) << c.what;
    EXPECT_EQ(dvPA4TestAccess::ReadPA4Colour(pa4, path), c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColourCases,
    ::testing::Values(ColourCase{"exactly 56 characters", std::string(55, ' ') + "9", 0},
                      ColourCase{"255", Columns({{1, " "}, {6, "0"}, {57, "255"}}), 255},
                      ColourCase{"12.5 rounds to the even 12", Columns({{1, " "}, {57, "12.5"}}), 12},
                      ColourCase{"13.5 rounds to the even 14", Columns({{1, " "}, {57, "13.5"}}), 14},
                      ColourCase{"blank colour field, long line", Columns({{1, " "}, {67, "10"}}), 0},
                      ColourCase{"trailing blanks do not count", std::string(55, ' ') + "9" + std::string(20, ' '), 0},
                      ColourCase{"text gives 0", Columns({{1, " "}, {57, "blue"}}), 0}));

TEST_F(Offsets, ColourReaderLeavesLine3InTheBuffer) {
    const std::string line = Columns({{1, " "}, {57, "255"}});
    pa4.PassPalletColour(ThreeLines(line));
    EXPECT_EQ(Module().LineBuffer, line);
}

TEST_F(Offsets, SetPalletColourDoesNothingForColourZeroOrAnOuterWithoutInners) {
    const int32_t base = Box();
    const int32_t part = Box();
    GkOuterNewInner(base, 0, 0, 0, 0, part);
    const int32_t lone = Box();
    StartTrace();
    pa4.SetPalletColour(base, 0);
    pa4.SetPalletColour(lone, 255);
    EXPECT_EQ(Only(StopTrace(), {"GkSet"}), std::vector<std::string>{});
}

TEST_F(Offsets, SetPalletColourPaintsEachInnerOuterOfALayeredBase) {
    // A kind 7 base: the runner box placed twice, the deck once.
    const int32_t base = Box();
    const int32_t runner = Box();
    const int32_t deck = Box();
    GkOuterNewInner(base, 0, 0, 0, 0, runner);
    GkOuterNewInner(base, 0, 700, 0, 0, runner);
    GkOuterNewInner(base, 0, 0, 100, 0, deck);
    GkSetWord(base, prop::kPalletStyle, 3);
    StartTrace();
    pa4.SetPalletColour(base, 255);
    EXPECT_EQ(
        Only(Named(StopTrace(), {{base, "C"}, {runner, "B"}, {deck, "A"}}), {"GkSet"}),
        (std::vector<std::string>{"GkSetDWord(B, 2400, 255)", "GkSetDWord(B, 2401, 255)", "GkSetDWord(B, 2400, 255)",
                                  "GkSetDWord(B, 2401, 255)", "GkSetDWord(A, 2400, 255)", "GkSetDWord(A, 2401, 255)"}));
}

TEST_F(Offsets, SetPalletColourPaintsOnlyTheFaceOuterOfATrayBase) {
    for (uint16_t style : {6, 7}) {
        const int32_t container = Box();
        const int32_t pallet = Box();
        const int32_t face = GkLoadNewVTrayOuter(Load());
        GkInnerSetSequenceNo(GkOuterNewInner(container, 0, 0, 0, 0, pallet), 0);
        GkInnerSetSequenceNo(GkOuterNewInner(container, 0, 0, 100, 0, face), 1);
        GkSetWord(container, prop::kPalletStyle, style);
        StartTrace();
        pa4.SetPalletColour(container, 255);
        const auto sets = Only(Named(StopTrace(), {{container, "Y"}, {pallet, "P"}, {face, "O"}}), {"GkSet"});
        std::vector<std::string> expected = {"GkSetLong(O, 2382, 0)"};
        for (int f = 0; f < 6; ++f) expected.push_back("GkSetDWord(O, " + std::to_string(2100 + f) + ", 255)");
        for (int f = 0; f < 6; ++f) expected.push_back("GkSetDWord(O, " + std::to_string(2106 + f) + ", 16777215)");
        EXPECT_EQ(sets, expected) << style;
    }
}

struct TrueDimsCase {
    const char* what;
    friend void PrintTo(const TrueDimsCase& c, std::ostream* os) { *os << c.what; }
    int16_t kind;
    int units_digit;
    double length, width, height, weight;
    std::optional<std::string> load_space;
    int16_t units;
    float expect_length, expect_width, expect_height, expect_max, expect_weight;
};

class TrueDimsCases : public Offsets, public ::testing::WithParamInterface<TrueDimsCase> {};

TEST_P(TrueDimsCases, ConvertsLengthsNotWeight) {
    const TrueDimsCase& c = GetParam();
    Line3 l3 = MakeLine3(c.units_digit, c.length, c.width, c.height, c.weight);
    l3.load_space = c.load_space;
    WriteFile("t.pa4", PlainPalletFile(c.kind, "tray", l3));
    pa4.ReadPA4TrueDims("t.pa4", c.units);
    const PalletEntry& d = dvPA4TestAccess::TrueDims(pa4);
    EXPECT_EQ(d.Name, "t.pa4");
    EXPECT_EQ(d.Length, c.expect_length);
    EXPECT_EQ(d.Width, c.expect_width);
    EXPECT_EQ(d.Height, c.expect_height);
    EXPECT_EQ(d.MaxHeight, c.expect_max);
    EXPECT_EQ(d.Weight, c.expect_weight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrueDimsCases,
    ::testing::Values(TrueDimsCase{"inch file, metric program", -2, 1, 40, 48, 5.5, 60, std::nullopt, 0, 1016.0f,
                                   1219.2f, 139.7f, 0.0f, 60.0f},
                      TrueDimsCase{"metric file, English program", -2, 0, 1016, 1219.2, 127, 25, std::nullopt, 1,
                                   static_cast<float>(1016 / 25.4 + 0.000001),
                                   static_cast<float>(1219.2f / 25.4 + 0.000001), static_cast<float>(127 / 25.4), 0.0f,
                                   25.0f},
                      TrueDimsCase{"inch truck with load space", -6, 1, 480, 92, 1, 100, std::string("  102.0000"), 0,
                                   12192.0f, static_cast<float>(92 * 25.4 + 0.000001), 25.4f,
                                   static_cast<float>(102 * 25.4), 100.0f},
                      TrueDimsCase{"units agree", -2, 0, 1200, 800, 144, 20, std::nullopt, 0, 1200, 800, 144, 0, 20}));

TEST_F(Offsets, TrueDimsOfAMissingFileKeepsTheNameAndConvertsWhatItHas) {
    PalletEntry& d = dvPA4TestAccess::TrueDims(pa4);
    d = Entry(2, "old.pa4", "E", 10, 20, 30, 40);
    pa4.ReadPA4TrueDims("missing.pa4", 0);
    EXPECT_EQ(d.Name, "missing.pa4");
    EXPECT_EQ(d.Units, "E");
    EXPECT_EQ(d.Length, static_cast<float>(10 * 25.4 + 0.000001));
    EXPECT_EQ(d.Weight, 40.0f);
}

}  // namespace
}  // namespace dovo::pallet
