#include <gtest/gtest.h>

#include "dovo/win/paths.hpp"

using dovo::win::CommandTextFromArgs;

namespace {

// The programs take one raw command text. One argument (the form the suite's main program uses) is that text;
// several (the shell form) are joined with a double quote between them, which gives the same tokens.
TEST(CommandTextTest, FromArguments) {
    const struct {
        std::vector<const char*> args;  // without the program name
        const char* expected;
    } cases[] = {
        {{}, ""},
        {{"/EXPORTSTDPALLET\"/EXPORTFILE=out.xml\"/ENABLETHUMBNAIL"},
         "/EXPORTSTDPALLET\"/EXPORTFILE=out.xml\"/ENABLETHUMBNAIL"},
        {{"/EXPORTSTDPALLET", "/EXPORTFILE=out.xml", "/ENABLETHUMBNAIL"},
         "/EXPORTSTDPALLET\"/EXPORTFILE=out.xml\"/ENABLETHUMBNAIL"},
        {{"  spaced  text \"kept\" "}, "  spaced  text \"kept\" "},  // one argument is never touched
        {{"a b", "c"}, "a b\"c"},
        {{""}, ""},
        {{"", ""}, "\""},
        {{"caf\xE9"}, "caf\xE9"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv = {"skidbook"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(CommandTextFromArgs(static_cast<int>(argv.size()), argv.data()), c.expected);
    }
}

TEST(CommandTextTest, NoProgramNameGivesEmptyText) { EXPECT_EQ(CommandTextFromArgs(0, nullptr), ""); }

}  // namespace
