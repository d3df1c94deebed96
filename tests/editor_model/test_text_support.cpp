// Text support: dictionary look-ups, fixed fields, the text-line reader and the colour table. What the dictionary and
// the colour table have to say comes back as messages (their words and boxes: tests/editor_ui/test_messages.cpp).
#include <gtest/gtest.h>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/lang/language_file.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using dovo::test_support::ScratchFolder;

namespace {

// Installs a dictionary for one test and removes it afterwards.
class WithDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        std::map<int, std::string> texts = {
            {2070, "Caption"}, {2054, "Second line."}, {2055, "First line."},       {2056, "Third line."},
            {100, ""},         {7999, "Last"},         {300, std::string(600, 'x')}};
        path_ = dir_.Write("kvus.lan", dovo::lang::BuildLanguageFile(texts));
        ASSERT_EQ(LoadDictionaryIndex(path_), 1);
    }
    void TearDown() override { UnloadDictionary(); }
    ScratchFolder dir_;
    std::string path_;
};

}  // namespace

TEST_F(WithDictionary, LookUpsFollowTheIdLimits) {
    struct Case {
        int id;
        int result;
        std::string text;
    };
    const Case cases[] = {
        {7999, 1, "Last"}, {2055, 1, "First line."}, {100, 1, "***"},  // empty second string
        {101, 0, "***"},   {8000, 0, "***"},         {-1, 0, "***"},  {65536 + 2055, 1, "First line."},
    };
    for (const Case& c : cases) {
        std::string buffer = "old";
        EXPECT_EQ(GetDictionaryText(c.id, &buffer), c.result) << c.id;
        EXPECT_EQ(buffer, c.text) << c.id;
    }
    EXPECT_EQ(GetDictionaryText(2055, nullptr), 0);
    EXPECT_EQ(DictText(300), std::string(511, 'x'));  // cut to the 512-byte buffer
}

TEST_F(WithDictionary, TextsBeyondTheLimitNeverOpenTheFile) {
    std::filesystem::remove(path_);
    EXPECT_EQ(DictText(8000), "***");
    EXPECT_EQ(DictText(2055), "***");  // the file is opened again for every look-up
}

TEST(Dictionary, WithoutADictionaryEveryTextIsStars) {
    UnloadDictionary();
    EXPECT_EQ(DictText(2055), "***");
    EXPECT_EQ(DictionaryPath(), "");
    EXPECT_EQ(LoadDictionaryIndex("/nonexistent/kvus.lan"), 0);
    EXPECT_EQ(DictionaryPath(), "");
}

TEST(Dictionary, LoadDictionaryTakesPathAndFileFromTheProfile) {
    ScratchFolder dir;
    dir.Write("lang/KVUS.LAN", dovo::lang::BuildLanguageFile({{2070, "Caption"}}));
    struct Case {
        std::string profile;
        bool loaded;
        std::string message;  // empty: nothing to say
    };
    const Case cases[] = {
        {"[Dictionary]\r\nDictPath=" + (dir / "lang/") + "\r\nLangFile=kvus.lan\r\n", true, ""},
        {"[Dictionary]\r\nDictPath=" + (dir / "lang/") + "\r\n", true, ""},  // default file name kvus.lan
        {"[Dictionary]\r\nDictPath=" + (dir / "none/") + "\r\n", false, "Error opening dictionary."},
        {"[Dictionary]\r\nDictPath=" + (dir / "none/") + "\r\nErrorMsg=No dictionary\r\n", false, "No dictionary"},
    };
    for (const Case& c : cases) {
        ScopedProfileFile profile(dir.Write("setup.ini", c.profile));
        const ModelMessages said = LoadDictionary();
        EXPECT_EQ(DictText(2070), c.loaded ? "Caption" : "***") << c.profile;
        ModelMessages expected;
        if (!c.message.empty()) expected.push_back({ModelMessage::Id::kDictionaryNotOpened, {}, c.message});
        EXPECT_EQ(said, expected) << c.profile;
        UnloadDictionary();
    }
}

TEST(Dictionary, CompiledDictionaryReadsBack) {
    ASSERT_EQ(LoadDictionaryIndex(DOVO_COMPILED_LANG_FILE), 1);
    EXPECT_NE(DictText(2070), "***");
    EXPECT_EQ(DictText(2251).back(), ' ');
    UnloadDictionary();
}

TEST(FixedFields, StringsKeepInnerBlanks) {
    EXPECT_EQ(FixedFieldString("AB  C   ", 8), "AB  C");
    EXPECT_EQ(FixedFieldString("        ", 8), "");
    EXPECT_EQ(FixedFieldString("ABCDEFGHIJ", 4), "ABCD");
    EXPECT_EQ(FixedFieldString("AB\0CD", 5), "AB");       // cut at a NUL
    EXPECT_EQ(FixedFieldString("\tA \t ", 5), "\tA \t");  // only the blank is trimmed
}

TEST(FixedFields, IntegersTakeBlanksSignAndLeadingDigits) {
    struct Case {
        const char* text;
        std::size_t width;
        int value;
    };
    const Case cases[] = {
        {"  123", 5, 123}, {"-12  ", 5, -12}, {"+7", 2, 7},  {"12345", 3, 123}, {"12a4", 4, 12},
        {"abc", 3, 0},     {"     ", 5, 0},   {"- 5", 3, 0}, {"", 0, 0},        {"99999999999", 11, 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(FixedFieldInt(c.text, c.width), c.value) << c.text;
}

TEST(TextLineReader, FieldsAtFixedColumns) {
    ScratchFolder dir;
    const std::string path = dir.Write("p.pa4", "    -2\r\n 12345    7\r\nshort\n" + std::string(300, '1') + "\nlast");
    CTextLineReader reader(path);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(reader.GetIntField(1, 10), -2);
    EXPECT_EQ(std::string(reader.Line()), "    -2\n");  // CR LF read as a newline
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(reader.GetIntField(1, 5), 12345);
    EXPECT_EQ(reader.GetIntField(6, 5), 7);
    EXPECT_EQ(reader.GetIntField(1, 30), 12345);
    EXPECT_EQ(reader.GetIntField(1, 31), 0);   // wider than 30
    EXPECT_EQ(reader.GetIntField(250, 6), 0);  // beyond 255
    EXPECT_EQ(reader.GetIntField(249, 6), 0);  // ends exactly at 255: allowed, but blank
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(reader.GetIntField(6, 5), 0);  // beyond this short line: not the 7 of the line before
    ASSERT_TRUE(reader.ReadLine());          // a long line comes in pieces of 253 characters
    EXPECT_EQ(std::string(reader.Line()).size(), 253u);
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(std::string(reader.Line()), std::string(47, '1') + "\n");
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(std::string(reader.Line()), "last");
    EXPECT_FALSE(reader.ReadLine());
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetIntField(0, 4), 0);
}

TEST(TextLineReader, MissingFileReadsNothing) {
    CTextLineReader reader("/nonexistent/folder/p.pa4");
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.ReadLine());
    EXPECT_EQ(reader.GetIntField(1, 5), 0);
}

namespace {

struct ColorCase {
    const char* name;
    std::string colors;  // the [Colors] section's lines
    int error;           // the error number the table gives back, 0 for none
    int count;
    int deck, board;
};

class ColorTableCases : public ::testing::TestWithParam<ColorCase> {};

}  // namespace

TEST_P(ColorTableCases, ReadProfileGivesCountIndicesAndErrors) {
    const ColorCase& c = GetParam();
    ScratchFolder dir;
    ScopedProfileFile profile(dir.Write("setup.ini", "[Colors]\r\n" + c.colors));
    CColorTable table;
    const ModelMessages expected =
        c.error ? ModelMessages{{ModelMessage::Id::kErrorNumber, {c.error, 0}, {}}} : ModelMessages{};
    EXPECT_EQ(table.ReadProfile(), expected);
    EXPECT_EQ(table.Count(), c.count);
    EXPECT_EQ(table.DeckIndex(), c.deck);
    EXPECT_EQ(table.BoardIndex(), c.board);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ColorTableCases,
    ::testing::Values(
        ColorCase{"NoSection", "", 2800, 0, 0, 0}, ColorCase{"Negative", "NumColors=-3\r\n", 2800, 0, 0, 0},
        ColorCase{"TooMany", "NumColors=256\r\n", 2801, 0, 0, 0},
        ColorCase{"MissingColor", "NumColors=2\r\nColor1=1 2 3\r\nPalletDeckIndex=1\r\nPalletBoardIndex=2\r\n", 2802, 0,
                  0, 0},
        ColorCase{"Commas", "NumColors=1\r\nColor1=255,0,0\r\nPalletDeckIndex=1\r\nPalletBoardIndex=1\r\n", 2803, 0, 0,
                  0},
        ColorCase{"Good",
                  "NumColors=3\r\nColor1=255   0   0   ; RED\r\nColor2=0 255 0\r\nColor3=0 0 255\r\n"
                  "PalletDeckIndex=2\r\nPalletBoardIndex=3\r\n",
                  0, 3, 2, 3},
        ColorCase{"DeckIndexZero", "NumColors=1\r\nColor1=1 2 3\r\nPalletBoardIndex=1\r\n", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColorTable, IndicesWrapAroundTheCount) {
    ScratchFolder dir;
    ScopedProfileFile profile(dir.Write("setup.ini", "[Colors]\r\nNumColors=3\r\nColor1=255   0   0   ; RED\r\n"
                                                     "Color2=0 255 0\r\nColor3=1 2 259\r\nPalletDeckIndex=2\r\n"
                                                     "PalletBoardIndex=3\r\n"));
    CColorTable table;
    table.ReadProfile();
    EXPECT_EQ(table.GetColor(1), Rgb(255, 0, 0));
    EXPECT_EQ(table.GetColor(5), Rgb(0, 255, 0));  // colour 2
    EXPECT_EQ(table.GetColor(3), Rgb(1, 2, 3));    // low byte of 259
    EXPECT_EQ(table.GetColor(0), kPureRed);
    EXPECT_EQ(table.GetColor(257), kPureRed);
    {
        ScopedColorTable colors(&table);
        EXPECT_EQ(ColorFromIndex(2), Rgb(0, 255, 0));
        EXPECT_EQ(ColorFromIndex(17), 17u);  // above 16: already an RGB value
        EXPECT_EQ(GetDeckColorIndex(), 2);
        EXPECT_EQ(GetBoardColorIndex(), 3);
    }
    EXPECT_EQ(ColorFromIndex(2), kPureRed);  // no table once the scope ends
    EXPECT_EQ(GetBoardColorIndex(), 0);
}
