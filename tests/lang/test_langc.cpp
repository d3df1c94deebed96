// The dictionary compiler and the compiled dictionary of the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dovo/lang/language_file.hpp"
#include "scratch.hpp"

namespace fs = std::filesystem;
using dovo::lang::LanguageFile;
using dovo::lang::LookupStatus;

namespace {

class Compiler : public ::testing::Test {
protected:
    // Compiles source text; returns the tool's exit status.
    int Compile(const std::string& source, const std::string& out_name = "out.lan") {
        dovo::test_support::WriteAll(dir_ / "source.txt", source);
        const std::string command = std::string("\"") + DOVO_LANGC + "\" \"" + (dir_ / "source.txt").string() +
                                    "\" \"" + (dir_ / out_name).string() + "\" 2>/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out(const std::string& name = "out.lan") const { return (dir_ / name).string(); }
    dovo::test_support::ScratchFolder scratch_{"dovo_langc_"};
    const fs::path& dir_ = scratch_.path();
};

}  // namespace

TEST_F(Compiler, PlainQuotedAndConvertedTexts) {
    ASSERT_EQ(Compile("# comment\r\n"
                      "\n"
                      "5 &File  \r\n"
                      "2251 \"Axle \"\n"
                      "2252 \" carries \\\"too\\\" much\"\n"
                      "2201 \"&Print...\\tCtrl+P\"\n"
                      "10 0\xC2\xB0 and \xE2\x82\xAC\n"),  // UTF-8 degree sign and euro sign
              0);
    LanguageFile file;
    ASSERT_TRUE(file.Open(Out()));
    EXPECT_EQ(file.Find(5).text, "&File");
    EXPECT_EQ(file.Find(2251).text, "Axle ");
    EXPECT_EQ(file.Find(2252).text, " carries \"too\" much");
    EXPECT_EQ(file.Find(2201).text, "&Print...\tCtrl+P");
    EXPECT_EQ(file.Find(10).text, "0\xB0 and \x80");  // Windows-1252 bytes
    EXPECT_EQ(file.Find(6).status, LookupStatus::Absent);
}

TEST_F(Compiler, Windows1252SourceIsTakenAsItIs) {
    ASSERT_EQ(Compile("10 90\xB0\n"), 0);  // not valid UTF-8: already Windows-1252
    LanguageFile file;
    ASSERT_TRUE(file.Open(Out()));
    EXPECT_EQ(file.Find(10).text, "90\xB0");
}

TEST_F(Compiler, BadSourcesAreRefusedAndWriteNothing) {
    const char* bad[] = {
        "5 one\n5 two\n",             // id given twice
        "8000 beyond the last id\n",  // id out of range
        "abc no id\n",                // no id
        "12x glued\n",                // id not followed by a blank
        "5 \"unclosed\n",             // bad quotes
        "5 \"bad \\q escape\"\n",     // unknown escape
        "5 Greek \xCE\xA9 letter\n",  // a character Windows-1252 lacks
    };
    for (const char* source : bad) {
        fs::remove(Out());
        EXPECT_EQ(Compile(source), 1) << source;
        EXPECT_FALSE(fs::exists(Out())) << source;
    }
}

// Every text id that the load editor's menus, prompts, captions, messages and dialogs use.
TEST(CompiledDictionary, HoldsEveryTextOfTheLoadEditor) {
    LanguageFile file;
    ASSERT_TRUE(file.Open(DOVO_COMPILED_LANG_FILE));
    std::vector<int> ids = {5, 7, 2000, 2001, 2049, 2070, 2158, 2162, 2163, 2164, 2171, 2172, 2173, 2231, 2349, 6271};
    auto range = [&ids](int from, int to) {
        for (int i = from; i <= to; ++i) ids.push_back(i);
    };
    range(2021, 2024);  // layer view captions
    range(2026, 2042);  // dimension texts, restrictions, layer refusals
    range(2047, 2048);
    range(2052, 2056);  // save and exit questions
    range(2088, 2091);  // menu prompts
    range(2093, 2094);
    ids.insert(ids.end(), {2105, 2107, 2123});
    range(2137, 2140);
    range(2142, 2157);  // dialog captions and Layer Editor buttons
    range(2168, 2170);  // menu titles
    range(2174, 2183);
    range(2201, 2206);  // menu items
    range(2210, 2214);
    range(2216, 2219);
    ids.insert(ids.end(), {2222, 2223, 2225, 2227});
    range(2233, 2246);
    range(2249, 2252);
    ids.insert(ids.end(), {2324, 2326, 2327, 2328});
    range(2337, 2342);
    range(2500, 2517);  // print preview, progress, statistics
    for (int id : ids) EXPECT_EQ(file.Find(id).status, LookupStatus::Found) << "text " << id;
    // Texts that are glued to a digit keep their blanks.
    EXPECT_EQ(file.Find(2251).text.back(), ' ');
    EXPECT_EQ(file.Find(2252).text.front(), ' ');
    // The About box replaces the first "...." with the copyright sign.
    EXPECT_NE(file.Find(6271).text.find("...."), std::string::npos);
}
