#include <csignal>
#include <cstdint>
#include <functional>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "dovo/win/profile.hpp"
#include "scratch.hpp"

using namespace dovo::win;
using dovo::test_support::EntryNames;
using dovo::test_support::ReadAll;
using dovo::test_support::ScratchFolder;
using dovo::test_support::WriteAll;

namespace {

// One file that holds every reading rule. Written with the line end of the test parameter.
const char* const kReadFixture[] = {
    "; a header comment before the first section",
    "Stray=lines before the first section belong to no section",
    "[Colors]",
    "NumColors=3",
    "Color1=255   0   0   ; RED",  // only a ';' that starts a line is a comment
    "  Color2  =   0 255 0   ",    // blanks around key and value
    "Quoted=\"  spaced  \"",       // one pair of quotes removed, the blanks inside kept
    "Twice=\"\"x\"\"",             // only one pair
    "Half=\"open",                 // an unmatched quote stays
    "Single='gone'",               // single quotes go the same way
    "Mixed='x\"",                  // but only a matching pair
    "Dup=first",
    "DUP=second",  // the first of two equal keys wins
    "Empty=",
    "Blank=    ",
    "Num=12abc",
    "Neg=-3",
    "Hex=0x1F",
    "Words=abc",
    "Plus=+7",
    "NoEquals",
    "; Commented=1",
    "   ;Indented=1",
    "",
    "[colors]",
    "Later=a second section of the same name is never read",
    "[ Other ]",
    "Key=other",
};

struct StringCase {
    const char* section;
    const char* key;
    const char* default_value;
    const char* expected;
};

const StringCase kStringCases[] = {
    {"colors", "numcolors", "x", "3"},
    {"COLORS", "COLOR1", "x", "255   0   0   ; RED"},
    {"Colors", "Color2", "x", "0 255 0"},
    {"Colors", "Quoted", "x", "  spaced  "},
    {"Colors", "Twice", "x", "\"x\""},
    {"Colors", "Half", "x", "\"open"},
    {"Colors", "Single", "x", "gone"},
    {"Colors", "Mixed", "x", "'x\""},
    {"Colors", "dup", "x", "first"},
    {"Colors", "Empty", "x", ""},
    {"Colors", "Blank", "x", ""},
    {"Colors", "NoEquals", "x", ""},
    {"Colors", "Missing", "fallback", "fallback"},
    {"Colors", "Missing", "fallback   ", "fallback"},  // the default loses its trailing blanks
    {"Colors", "Missing", "  lead", "  lead"},
    {"Colors", "Stray", "x", "x"},  // lines before the first section are ignored
    {"Colors", "; Commented", "x", "x"},
    {"Colors", ";Indented", "x", "x"},
    {"Colors", "Later", "x", "x"},
    {"Other", "key", "x", "other"},  // section name trimmed inside the brackets
    {"Nowhere", "Key", "x", "x"},
};

struct IntCase {
    const char* key;
    int default_value;
    int expected;
};

const IntCase kIntCases[] = {
    {"NumColors", 9, 3}, {"Num", 9, 12},                      // "12abc": the leading digits
    {"Neg", 9, -3},      {"Hex", 9, 31},    {"Words", 9, 0},  // no digits at all
    {"Plus", 9, 7},      {"Empty", 9, 9},                     // a blank value gives the default
    {"Blank", 9, 9},     {"Missing", 9, 9}, {"Missing", -4, -4}, {"Color1", 9, 255},
};

class ProfileReadTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string bytes;
        for (const char* line : kReadFixture) {
            bytes += std::string(line) + GetParam();
        }
        WriteAll(path_, bytes);
    }
    ScratchFolder dir_;
    std::string path_ = dir_ / "settings.ini";
};

TEST_P(ProfileReadTest, StringReads) {
    for (const auto& c : kStringCases) {
        EXPECT_EQ(GetProfileString(c.section, c.key, c.default_value, path_), c.expected)
            << "[" << c.section << "] " << c.key;
    }
}

TEST_P(ProfileReadTest, IntegerReads) {
    for (const auto& c : kIntCases) {
        EXPECT_EQ(GetProfileInt("colors", c.key, c.default_value, path_), c.expected) << c.key;
    }
}

TEST_P(ProfileReadTest, FindTellsMissingFromEmpty) {
    EXPECT_EQ(FindProfileString("Colors", "Empty", path_), std::optional<std::string>(""));
    EXPECT_EQ(FindProfileString("Colors", "Missing", path_), std::nullopt);
    EXPECT_EQ(FindProfileString("Missing", "Empty", path_), std::nullopt);
}

TEST_P(ProfileReadTest, WholeSectionAndSectionNames) {
    const std::vector<std::string> expected = {
        "NumColors=3",     "Color1=255   0   0   ; RED",
        "Color2=0 255 0",  "Quoted=\"  spaced  \"",
        "Twice=\"\"x\"\"", "Half=\"open",
        "Single='gone'",   "Mixed='x\"",
        "Dup=first",       "DUP=second",
        "Empty=",          "Blank=",
        "Num=12abc",       "Neg=-3",
        "Hex=0x1F",        "Words=abc",
        "Plus=+7",         "NoEquals",
    };
    EXPECT_EQ(GetProfileSection("COLORS", path_), expected);
    EXPECT_EQ(GetProfileSection("Other", path_), std::vector<std::string>{"Key=other"});
    EXPECT_TRUE(GetProfileSection("Missing", path_).empty());
    EXPECT_EQ(GetProfileSectionNames(path_), (std::vector<std::string>{"Colors", "colors", "Other"}));
}

TEST_P(ProfileReadTest, SizeLimitCutsValueAndDefault) {
    EXPECT_EQ(GetProfileString("Colors", "Color2", "", path_, 4), "0 2");  // at most limit - 1 bytes
    EXPECT_EQ(GetProfileString("Colors", "Color2", "", path_, 1), "");
    EXPECT_EQ(GetProfileString("Colors", "Color2", "", path_, 0), "0 255 0");
    EXPECT_EQ(GetProfileString("Colors", "Color2", "", path_, 8), "0 255 0");
    EXPECT_EQ(GetProfileString("Colors", "Missing", "abcdef", path_, 3), "ab");
}

TEST_P(ProfileReadTest, SectionReaderAnswersAsTheSingleReads) {
    for (const auto& c : kStringCases) {
        const ProfileSectionReader section(c.section, path_);
        EXPECT_EQ(section.GetString(c.key, c.default_value), c.expected) << "[" << c.section << "] " << c.key;
        EXPECT_EQ(section.Find(c.key), FindProfileString(c.section, c.key, path_)) << c.key;
    }
    const ProfileSectionReader colors("colors", path_);
    for (const auto& c : kIntCases) {
        EXPECT_EQ(colors.GetInt(c.key, c.default_value), c.expected) << c.key;
    }
    EXPECT_EQ(colors.GetString("Color2", "", 4), "0 2");
    EXPECT_EQ(colors.GetString("Missing", "abcdef", 3), "ab");
    const ProfileSectionReader missing_file("Colors", dir_ / "missing.ini");
    EXPECT_EQ(missing_file.Find("NumColors"), std::nullopt);
    EXPECT_EQ(missing_file.GetInt("NumColors", 5), 5);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ProfileReadTest, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) { return std::string(info.param) == "\n" ? "LF" : "CRLF"; });

TEST(ProfileIntTest, ParsesAsWindowsDoes) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},           {"42", 42},
        {"  42", 42},      {"\t-42x", -42},
        {"- 4", 0},        {"0x10", 16},
        {"0xfF", 255},     {"-0x10", -16},
        {"0x", 0},         {"0b101", 5},
        {"0o17", 15},      {"09", 9},
        {"4294967297", 1}, {"2147483648", INT32_MIN},
        {"0X10", 0},       {"0B101", 0},
        {"0O17", 0},  // upper-case prefixes are no prefix
        {"12.9", 12},      {"1e3", 1},
        {"abc", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseProfileInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ProfileTest, ReadsOfMissingFileGiveDefaultsAndCreateNothing) {
    ScratchFolder dir;
    const std::string path = dir / "absent.ini";
    EXPECT_EQ(GetProfileString("S", "K", "def", path), "def");
    EXPECT_EQ(GetProfileInt("S", "K", 5, path), 5);
    EXPECT_TRUE(GetProfileSection("S", path).empty());
    EXPECT_TRUE(GetProfileSectionNames(path).empty());
    // Deleting from a file that is not there succeeds and still creates nothing.
    EXPECT_TRUE(DeleteProfileKey("S", "K", path));
    EXPECT_TRUE(DeleteProfileSection("S", path));
    EXPECT_TRUE(WriteProfileString("S", "K", std::nullopt, path));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ProfileTest, NamesOfTheFileIgnoreCase) {
    ScratchFolder dir;
    WriteAll(dir.path() / "Tutor" / "dvExt.ini", "[SkidbookUtility]\r\nActiveCon=1\r\n");
    EXPECT_EQ(GetProfileString("skidbookutility", "activecon", "", dir / "tutor/DVEXT.INI"), "1");
    ASSERT_TRUE(WriteProfileString("SkidbookUtility", "ActiveCon", "0", dir / "tutor/dvext.ini"));
    // The existing file was changed; no second spelling was created (its lock file bears its own spelling).
    EXPECT_EQ(ReadAll(dir.path() / "Tutor" / "dvExt.ini"), "[SkidbookUtility]\r\nActiveCon=0\r\n");
    EXPECT_EQ(EntryNames(dir.path() / "Tutor"), (std::vector<std::string>{"dvExt.ini", "dvExt.ini.lock"}));
}

// A file with a preamble, comments, blank lines and LF line ends: every write keeps all other lines as they are.
const std::string kWriteFixture = "preamble line\n"
                                  "[First]\n"
                                  "; comment in First\n"
                                  "alpha = 1\n"
                                  "Beta=2\n"
                                  "\n"
                                  "[Second]\n"
                                  "gamma=3\n";

TEST(ProfileWriteTest, ChangesOnlyWhatItWrites) {
    const struct {
        const char* what;
        std::function<bool(const std::string&)> write;
        std::string expected;
    } cases[] = {
        {"replace a value, key keeps its spelling",
         [](const std::string& p) { return WriteProfileString("FIRST", "ALPHA", "  new ", p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha=  new \r\nBeta=2\r\n\r\n[Second]\r\ngamma=3\r\n"},
        {"new key at the end of its section, before the blank line",
         [](const std::string& p) { return WriteProfileString("first", "Delta", "4", p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\nBeta=2\r\nDelta=4\r\n\r\n[Second]\r\n"
         "gamma=3\r\n"},
        {"new key in the last section",
         [](const std::string& p) { return WriteProfileString("Second", "Eps", "5", p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\nBeta=2\r\n\r\n[Second]\r\ngamma=3\r\n"
         "Eps=5\r\n"},
        {"new section at the end of the file",
         [](const std::string& p) { return WriteProfileString("Third", "Zeta", "6", p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\nBeta=2\r\n\r\n[Second]\r\ngamma=3\r\n"
         "[Third]\r\nZeta=6\r\n"},
        {"missing value deletes the key",
         [](const std::string& p) { return WriteProfileString("First", "beta", std::nullopt, p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\n\r\n[Second]\r\ngamma=3\r\n"},
        {"delete a key", [](const std::string& p) { return DeleteProfileKey("second", "GAMMA", p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\nBeta=2\r\n\r\n[Second]\r\n"},
        {"delete a section with all its lines", [](const std::string& p) { return DeleteProfileSection("first", p); },
         "preamble line\r\n[Second]\r\ngamma=3\r\n"},
        {"replace a whole section, its closing blank line stays",
         [](const std::string& p) {
             return WriteProfileSection("First", {"x=1", "y=2"}, p);
         },
         "preamble line\r\n[First]\r\nx=1\r\ny=2\r\n\r\n[Second]\r\ngamma=3\r\n"},
        {"write a whole new section", [](const std::string& p) { return WriteProfileSection("New", {"k=v"}, p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\nBeta=2\r\n\r\n[Second]\r\ngamma=3\r\n"
         "[New]\r\nk=v\r\n"},
        {"empty a section", [](const std::string& p) { return WriteProfileSection("Second", {}, p); },
         "preamble line\r\n[First]\r\n; comment in First\r\nalpha = 1\r\nBeta=2\r\n\r\n[Second]\r\n"},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        const std::string path = dir / "w.ini";
        WriteAll(path, kWriteFixture);
        EXPECT_TRUE(c.write(path)) << c.what;
        EXPECT_EQ(ReadAll(path), c.expected) << c.what;
    }
}

// A batch gives the bytes the same writes give one after the other, in one write of the file.
TEST(ProfileWriteTest, ABatchIsTheWritesOneAfterTheOther) {
    const std::vector<ProfileWrite> writes = {
        {"FIRST", "ALPHA", "  new "}, {"first", "Delta", "4"},           {"Third", "Zeta", "6"},
        {"third", "Eta", "7"},        {"Second", "gamma", std::nullopt}, {"Second", "absent", std::nullopt},
        {"first", "delta", "5"},
    };
    ScratchFolder dir;
    const std::string one_by_one = dir / "one.ini";
    const std::string batch = dir / "batch.ini";
    WriteAll(one_by_one, kWriteFixture);
    WriteAll(batch, kWriteFixture);
    for (const auto& w : writes) {
        ASSERT_TRUE(WriteProfileString(w.section, w.key, w.value, one_by_one));
    }
    ASSERT_TRUE(WriteProfileStrings(writes, batch));
    EXPECT_EQ(ReadAll(batch), ReadAll(one_by_one));
    EXPECT_EQ(ReadAll(batch), "preamble line\r\n[First]\r\n; comment in First\r\nalpha=  new \r\nBeta=2\r\nDelta=5\r\n"
                              "\r\n[Second]\r\n[Third]\r\nZeta=6\r\nEta=7\r\n");

    // Nothing to change: the file is not touched; a file that cannot be written takes none of the writes.
    const std::string untouched = dir / "untouched.ini";
    WriteAll(untouched, kWriteFixture);
    EXPECT_TRUE(WriteProfileStrings({{"First", "absent", std::nullopt}}, untouched));
    EXPECT_EQ(ReadAll(untouched), kWriteFixture);
    EXPECT_FALSE(WriteProfileStrings(writes, dir / "no/such/folder/a.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));
}

TEST(ProfileWriteTest, FirstOfTwoEqualKeysIsTheOneChanged) {
    ScratchFolder dir;
    const std::string path = dir / "dup.ini";
    WriteAll(path, "[S]\r\nk=1\r\nK=2\r\n[s]\r\nk=3\r\n");
    ASSERT_TRUE(WriteProfileString("s", "k", "9", path));
    EXPECT_EQ(ReadAll(path), "[S]\r\nk=9\r\nK=2\r\n[s]\r\nk=3\r\n");
    ASSERT_TRUE(DeleteProfileKey("S", "K", path));
    EXPECT_EQ(GetProfileString("S", "k", "", path), "2");
    // Deleting a section removes every section of that name.
    ASSERT_TRUE(DeleteProfileSection("S", path));
    EXPECT_EQ(ReadAll(path), "");
}

TEST(ProfileWriteTest, NewFileIsCreatedWithCrLf) {
    ScratchFolder dir;
    const std::string path = dir / "New.ini";
    ASSERT_TRUE(WriteProfileString("Sec", "Key", "value", path));
    ASSERT_TRUE(WriteProfileString("Sec", "Other", "", path));
    EXPECT_EQ(ReadAll(path), "[Sec]\r\nKey=value\r\nOther=\r\n");
    // Bytes above 127 (Windows-1252 text) pass through unchanged.
    ASSERT_TRUE(WriteProfileString("Sec", "Key", "caf\xE9", path));
    EXPECT_EQ(GetProfileString("sec", "key", "", path), "caf\xE9");
}

TEST(ProfileWriteTest, UnchangedDeleteLeavesFileBytesAlone) {
    ScratchFolder dir;
    const std::string path = dir / "lf.ini";
    WriteAll(path, kWriteFixture);
    EXPECT_TRUE(DeleteProfileKey("First", "absent", path));
    EXPECT_TRUE(DeleteProfileSection("Absent", path));
    EXPECT_EQ(ReadAll(path), kWriteFixture);
}

TEST(ProfileWriteTest, FailedWritesReportFalseAndLoseNothing) {
    ScratchFolder dir;
    // The folder of the file is missing: nothing is created.
    EXPECT_FALSE(WriteProfileString("S", "K", "v", dir / "no/such/folder/a.ini"));
    EXPECT_FALSE(WriteProfileSection("S", {"K=v"}, dir / "no/such/folder/a.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no"));

    // The profile path names a folder: the folder and what it holds stay.
    const auto folder = dir.path() / "folder.ini";
    WriteAll(folder / "inside.txt", "keep");
    EXPECT_FALSE(WriteProfileString("S", "K", "v", folder.string()));
    EXPECT_FALSE(DeleteProfileSection("S", folder.string()));
    EXPECT_EQ(ReadAll(folder / "inside.txt"), "keep");
    EXPECT_EQ(GetProfileString("S", "K", "def", folder.string()), "def");
}

// Writing stops half-way (the file size limit of the process is hit): the old file must be left whole and no
// temporary file may stay behind.
TEST(ProfileWriteTest, WriteThatFailsHalfWayLeavesOldFileIntact) {
    ScratchFolder dir;
    const std::string path = dir / "big.ini";
    WriteAll(path, kWriteFixture);

    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteProfileString("First", "Huge", std::string(64 * 1024, 'x'), path);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadAll(path), kWriteFixture);
    EXPECT_EQ(EntryNames(dir.path()), (std::vector<std::string>{"big.ini", "big.ini.lock"}));  // no temporary file
}

}  // namespace
