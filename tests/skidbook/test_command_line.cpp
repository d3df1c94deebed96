// The command line of skidbook: the tokens the parser sees and what it takes from them.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dovo/skidbook/browse.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"

namespace {

using dovo::skidbook::Exporter;

struct ParseCase {
    const char* name;
    std::string text;
    bool standard_only;
    std::string export_file;
    bool thumbnails;
    std::optional<std::string> error;  // the recorded message, when the parser fails
};

const ParseCase kParseCases[] = {
    {"AllKinds", "/EXPORTFILE=/tmp/out.xml", false, "/tmp/out.xml", false, std::nullopt},
    {"StandardOnly", "/EXPORTSTDPALLET\"/EXPORTFILE=/tmp/out.xml", true, "/tmp/out.xml", false, std::nullopt},
    {"Thumbnails", "/EXPORTSTDPALLET\"/EXPORTFILE=/tmp/out.xml\"/ENABLETHUMBNAIL", true, "/tmp/out.xml", true,
     std::nullopt},
    // The suite quotes each argument: an empty token 1 and blanks around the switches.
    {"QuotedArguments", "\"/EXPORTFILE=/tmp/o.xml\" \"  /enablethumbnail \"", false, "/tmp/o.xml", false, std::nullopt},
    {"SwitchesIgnoreCasePathKeepsIt", "/exportStdPallet\"x /ExportFile=/Tmp/Out.XML\"/EnableThumbnail", true,
     "/Tmp/Out.XML", true, std::nullopt},
    // Everything after the switch is the file, blanks included; a token ended by a quote is not trimmed.
    {"PathNotTrimmed", "\"/EXPORTFILE= /tmp/a b.xml \"", false, " /tmp/a b.xml ", false, std::nullopt},
    // Without quotes everything is token 1: the export file is found, the standard switch is not.
    {"NoQuotes", "/EXPORTSTDPALLET /EXPORTFILE=/tmp/out.xml /ENABLETHUMBNAIL", false, "/tmp/out.xml /ENABLETHUMBNAIL",
     false, std::nullopt},
    // Token 2 is searched when it is not empty, so a switch in token 1 is then missed.
    {"SwitchOnlyInToken1", "/EXPORTFILE=/tmp/out.xml\"something", false, "", false,
     "No Export file argument specified."},
    {"Empty", "", false, "", false, "Invalid Command Line specified."},
    {"BlanksOnly", "   ", false, "", false, "Invalid Command Line specified."},
    {"TwoEmptyTokens", "\"\"/EXPORTFILE=/tmp/x.xml", false, "", false, "Invalid Command Line specified."},
    {"NoExportSwitch", "/EXPORTSTDPALLET\"/EXPORT=/tmp/x.xml", true, "", false, "No Export file argument specified."},
    {"SwitchAlone", "/EXPORTSTDPALLET\"/EXPORTFILE=", true, "", false,
     "Invalid Export file and path specified. '/EXPORTFILE= '"},
    {"SwitchAloneLowerCase", "/exportfile=", false, "", false,
     "Invalid Export file and path specified. '/exportfile= '"},
    // Longer than the switch but nothing after it: an empty export file, which the export-file check reports.
    {"NothingAfterSwitch", "x/EXPORTFILE=", false, "", false, std::nullopt},
    {"ThumbnailNotInToken3", "/EXPORTFILE=/tmp/o.xml\"\"x\"/ENABLETHUMBNAIL", false, "/tmp/o.xml", false, std::nullopt},
};

class ParseCommandLine : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLine, TakesSwitchesAndExportFile) {
    const ParseCase& c = GetParam();
    dovo::exportkit::ExportKit kit("skidbook.log");
    Exporter exporter(kit);
    exporter.command_text = c.text;
    dovo::skidbook::ParseCommandLine(exporter);
    if (c.error) {
        ASSERT_TRUE(kit.ErrorFlag);
        ASSERT_EQ(kit.ErrorList.size(), 2u);
        EXPECT_EQ(kit.ErrorList[1], *c.error);
    } else {
        EXPECT_FALSE(kit.ErrorFlag);
        EXPECT_EQ(kit.ErrorList.size(), 1u);
    }
    EXPECT_EQ(exporter.StandardOnly, c.standard_only);
    EXPECT_EQ(kit.ExportFile, c.export_file);
    EXPECT_EQ(exporter.EnableThumbnails, c.thumbnails);
}

INSTANTIATE_TEST_SUITE_P(Skidbook, ParseCommandLine, ::testing::ValuesIn(kParseCases),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseCommandLineTokens, TenTokensAreTakenAnEleventhThrows) {
    dovo::exportkit::ExportKit kit("skidbook.log");
    Exporter exporter(kit);
    exporter.command_text = "/EXPORTSTDPALLET\"/EXPORTFILE=/tmp/o.xml\"3\"4\"5\"6\"7\"8\"9\"10";
    dovo::skidbook::ParseCommandLine(exporter);
    EXPECT_FALSE(kit.ErrorFlag);
    EXPECT_EQ(kit.ExportFile, "/tmp/o.xml");

    exporter.command_text += "\"11";
    try {
        dovo::skidbook::ParseCommandLine(exporter);
        FAIL() << "an eleventh token must throw";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
    }
}

// The program's command text from argv: the shell's separate words give the suite's quoted form.
TEST(CommandTextFromArgs, SeveralArgumentsGiveTheSuiteForm) {
    const char* shell[] = {"skidbook", "/EXPORTSTDPALLET", "/EXPORTFILE=out.xml", "/ENABLETHUMBNAIL"};
    const char* suite[] = {"skidbook", "/EXPORTSTDPALLET\"/EXPORTFILE=out.xml\"/ENABLETHUMBNAIL"};
    EXPECT_EQ(dovo::win::CommandTextFromArgs(4, shell), dovo::win::CommandTextFromArgs(2, suite));

    dovo::exportkit::ExportKit kit("skidbook.log");
    Exporter exporter(kit);
    exporter.command_text = dovo::win::CommandTextFromArgs(4, shell);
    dovo::skidbook::ParseCommandLine(exporter);
    EXPECT_TRUE(exporter.StandardOnly);
    EXPECT_EQ(kit.ExportFile, "out.xml");
    EXPECT_TRUE(exporter.EnableThumbnails);
}

}  // namespace
