// Number and field formats of pallet files.
#include <gtest/gtest.h>

#include <string>

#include "dovo/pallet_file/format.hpp"

using namespace dovo::pallet_file;

namespace {

struct FixedCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(FormatFixedNumber, CutsOrPadsToThePatternLength) {
    const FixedCase cases[] = {
        {5.5, "0.0000", "5.5000"},
        {48, "0.0000", "48.000"},
        {1219.2, "0.0000", "1219.2"},
        {0, "0.0000", "0.0000"},
        {1200, "0.0000", "1200.0"},
        {123456, "0.0000", "123456"},
        {1234567, "0.0000", "123456"},
        {-5.5, "0.0000", "-5.500"},
        {0.00004, "0.0000", "0.0000"},
        {0.00005, "0.0000", "0.0001"},  // half away from zero
        {1.005, "0.00", "1.01"},        // on the 15 significant digits, not the binary value
        {2.5, "0", "3"},
        {-2.5, "#0", "-3"},
        {-2.5, "0", "-"},               // cut to the pattern length
        {9.99995, "0.0000", "10.000"},  // the carry adds a digit
        {1200, "00000.0000", "01200.0000"},
        {13600.5, "00000.0000", "13600.5000"},
        {7, "0.0", "7.0"},
        {12.5, "0.##", "12.5"},
        {0.001, "0.0000", "0.0010"},
        {5, "000000.0000", "000005.0000"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(FormatFixedNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(FormatFixedNumber, ShortTextIsRightAligned) {
    EXPECT_EQ(FormatFixedNumber(5, "#0.0000"), " 5.0000");
    EXPECT_EQ(FormatFixedNumber(0.5, "#.00"), " .50");
}

struct MeasureCase {
    double value;
    const char* expected;
};

TEST(FormatMeasure, ExamplesOfTheFormat) {
    const MeasureCase cases[] = {
        {800, "  800.0000"},    {12.5, "   12.5000"},    {1016.25, " 1016.2000"}, {12345.6, "12345.0000"},
        {123456, "    123456"}, {1234567, "    123456"}, {0, "    0.0000"},       {1219.2, " 1219.2000"},
        {-5.5, "   -5.5000"},   {4.75, "    4.7500"},    {99999.9, "99999.0000"}, {1, "    1.0000"},
    };
    for (const MeasureCase& c : cases) EXPECT_EQ(FormatMeasure(c.value), c.expected) << c.value;
}

struct FieldCase {
    const char* text;
    int16_t width, align, decimals;
    const char* expected;
};

TEST(FormatField, PadsAndNeverCuts) {
    const std::string thirty = "A description of thirty chars.";
    ASSERT_EQ(thirty.size(), 30u);
    const FieldCase cases[] = {
        {"12.5", 10, 1, 1, "   12.5000"},
        {"123456", 10, 1, 1, "    123456"},  // no "." and nothing appended
        {thirty.c_str(), 25, 2, 0, thirty.c_str()},
        {"  ab ", 5, 2, 0, "ab   "},
        {"  ab ", 5, 1, 0, "   ab"},
        {"ab", 5, 0, 0, "ab   "},             // any align but 1 pads on the right
        {"1.23456", 10, 1, 1, "   1.23456"},  // four or more decimals stay
        {"1.", 10, 1, 1, "    1.0000"},
        {"1.5.5", 10, 1, 1, "    1.5.50"},  // counted after the first "."
        {"12.5", 10, 1, 0, "      12.5"},   // flag 0: no zeros
        {"", 5, 1, 0, "     "},
        {"abcdef", 3, 1, 0, "abcdef"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(FormatField(c.text, c.width, c.align, c.decimals), c.expected) << '"' << c.text << '"';
}

TEST(GeneralNumber, GeneralForm) {
    EXPECT_EQ(GeneralNumber(12.5), "12.5");
    EXPECT_EQ(GeneralNumber(30), "30");
    EXPECT_EQ(GeneralNumber(0.5), "0.5");
    EXPECT_EQ(GeneralNumber(-2), "-2");
    EXPECT_EQ(GeneralNumber(0), "0");
    EXPECT_EQ(GeneralNumber(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(GeneralNumber(0.0001), "0.0001");
    EXPECT_EQ(GeneralNumber(0.00001), "1E-05");
    EXPECT_EQ(GeneralNumber(1e16), "1E+16");
    EXPECT_EQ(GeneralNumber(123456789012345.0), "123456789012345");
    EXPECT_EQ(GeneralNumber(static_cast<float>(1219.2), 7), "1219.2");
    EXPECT_EQ(GeneralNumber(121 / 25.4, 7), "4.76378");
    EXPECT_EQ(GeneralNumber(12345678, 7), "1.234568E+07");
}

TEST(GeneralNumber, NoMoreDigitsThanADoubleHolds) {
    // 17 digits show every double exactly; a larger count (up to any 8-bit count, far beyond the digit buffer) gives
    // the same text, and a count below 1 counts as 1.
    EXPECT_EQ(GeneralNumber(0.1, 17), "0.10000000000000001");
    EXPECT_EQ(GeneralNumber(1.0 / 3, 17), "0.33333333333333331");
    for (double v : {0.1, 1.0 / 3, -2.5e-300, 1e20, 1.7976931348623157e308, 123456789.125}) {
        for (int digits : {18, 58, 59, 60, 255, 100000}) EXPECT_EQ(GeneralNumber(v, digits), GeneralNumber(v, 17)) << v;
        EXPECT_EQ(GeneralNumber(v, 0), GeneralNumber(v, 1)) << v;
    }
    EXPECT_EQ(GeneralNumber(1e20, 255), "1E+20");
    EXPECT_EQ(GeneralNumber(-2.5e-300, 60), "-2.5E-300");
}

TEST(PlainAndTwoDecimal, CutToTheirColumns) {
    EXPECT_EQ(FormatPlain(30, 5), "30   ");
    EXPECT_EQ(FormatPlain(123456.5, 5), "12345");
    EXPECT_EQ(FormatPlain(1200, 10), "1200      ");
    EXPECT_EQ(FormatTwoDecimal(25), "25.00");
    EXPECT_EQ(FormatTwoDecimal(12.345), "12.35");
    EXPECT_EQ(FormatTwoDecimal(1234.5), "1234.");
    EXPECT_EQ(FormatTwoDecimal(-3), "-3.00");
    EXPECT_EQ(FormatTwoDecimal(0), "0.00 ");
    EXPECT_EQ(FixedDecimals(47.24, 1), "47.2");
    EXPECT_EQ(FixedDecimals(0.25, 1), "0.3");
    EXPECT_EQ(FormatColour(0), "");
    EXPECT_EQ(FormatColour(8894686), "8894686   ");
    EXPECT_EQ(FormatCount(-2), "   -2");
    EXPECT_EQ(FormatCount(123456), "123456");
}

struct ReadCase {
    const char* field;
    double expected;
};

TEST(ReadNumberField, LeadingNumberOfAField) {
    const ReadCase cases[] = {
        {"  800.0000", 800},
        {" 1 2", 12},
        {"abc", 0},
        {"", 0},
        {"-5.5x", -5.5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"1e3", 1000},
        {"1E", 1},
        {"1e999", 0},
        {"12.5.3", 12.5},
        {"+7", 7},
        {"-", 0},
        {"  2\r\n", 2},
        {"3D2", 300},
        {"    -2", -2},
        {"12345.0000", 12345},
    };
    for (const ReadCase& c : cases) EXPECT_DOUBLE_EQ(ReadNumberField(c.field), c.expected) << '"' << c.field << '"';
}

TEST(RoundHalfEven, HalvesToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2}, {2.5, 2}, {-1.5, -2},
                                               {-2.5, -2}, {2.4, 2}, {2.6, 3}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Columns, CountsFromOneAndStopsAtTheLineEnd) {
    EXPECT_EQ(Columns(" 12345", 2, 5), "12345");
    EXPECT_EQ(Columns(" 12", 2, 5), "12");
    EXPECT_EQ(Columns(" 12", 7, 5), "");
    EXPECT_TRUE(IsBlankField(Columns(" 12", 7, 5)));
    EXPECT_TRUE(IsBlankField("     "));
    EXPECT_FALSE(IsBlankField("  0  "));
}

}  // namespace
