// ParseRefGridCommandLine: the user id, the export file and its fallbacks to DVRefGrid.xml in the program folder.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "dovo/exportkit/kit.hpp"
#include "dovo/refgrid/refgrid.hpp"
#include "dovo/win/error.hpp"
#include "temp_install.hpp"

namespace {

using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

struct CommandCase {
    const char* what;
    std::string command;      // "@" stands for the scratch folder
    std::string export_file;  // expected ExportFile; "%" stands for the program folder (no trailing '/')
    std::string message;      // expected failure, "" for none
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

std::string Expand(std::string text, const std::string& root, const std::string& home) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.size())) {
        text.replace(at, 1, root);
    }
    for (auto at = text.find('%'); at != std::string::npos; at = text.find('%', at + home.size())) {
        text.replace(at, 1, home);
    }
    return text;
}

class CommandLineCases : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override {
        tutor = install.Home() / "Tutor";
        WriteAll(tutor / "dvoabc.INI", "[Calipers-Metric]\r\nQuantity=0\r\n");
        // Files an id with a dot or a separator would reach: the id rule, not a missing file, must refuse them.
        WriteAll(tutor / "dvoa.b.INI", "");
        WriteAll(tutor / "dvoa" / "b.INI", "");
        WriteAll(tutor / "dvoa\\b.INI", "");
    }

    dovo::test_support::TempInstall install;
    fs::path tutor;
};

TEST_P(CommandLineCases, UserIdAndExportFile) {
    const CommandCase& c = GetParam();
    const std::string root = install.Root().string();
    const std::string home = install.Home().string();
    dovo::exportkit::ExportKit kit("RefGrid.log");
    dovo::refgrid::RefGridModule module;
    module.TutorPath = tutor.string() + "/";
    dovo::refgrid::ParseRefGridCommandLine(kit, module, Expand(c.command, root, home));
    if (c.message.empty()) {
        EXPECT_FALSE(kit.ErrorFlag) << c.what << ": " << (kit.ErrorList.size() > 1 ? kit.ErrorList[1] : "");
        EXPECT_EQ(kit.ExportFile, Expand(c.export_file, root, home)) << c.what;
        EXPECT_EQ(module.UserIniFile, module.TutorPath + "dvo" + module.UserId + ".INI");
    } else {
        EXPECT_EQ(kit.ErrorList, (std::vector<std::string>{"", c.message})) << c.what;
        EXPECT_TRUE(kit.ErrorFlag);
    }
}

const std::string kBadId = "UserId is not Valid";

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(
        CommandCase{"id quote switch path quote", "abc\"/EXPORTFILE=@/out/grid.xml\"", "@/out/grid.xml", ""},
        CommandCase{"no closing quote", "abc\"/EXPORTFILE=@/out/grid.xml", "@/out/grid.xml", ""},
        CommandCase{"switch in lower case keeps the path case", "abc\"/exportfile=@/Out/Grid.XML", "@/Out/Grid.XML",
                    ""},
        CommandCase{"Windows path taken unchanged", "abc\"/EXPORTFILE=C:\\out\\grid.xml", "C:\\out\\grid.xml", ""},
        CommandCase{"text before the switch", "abc\"x /EXPORTFILE=@/g.xml1", "@/g.xml1", ""},
        CommandCase{"id in upper case finds its file ignoring case", "ABC\"/EXPORTFILE=@/grid.xml", "@/grid.xml", ""},
        CommandCase{"blank before the quote", "abc \"/EXPORTFILE=@/out/grid.xml\"", "", kBadId},
        CommandCase{"id of two characters", "ab\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"id of four characters", "abcd\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"empty id", "\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"no user file", "xyz\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"id with a dot", "a.b\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"id with a slash", "a/b\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"id with a backslash", "a\\b\"/EXPORTFILE=@/grid.xml", "", kBadId},
        CommandCase{"no command text", "", "", "Invalid Command Line specified."},
        CommandCase{"blanks only", "   ", "", "Invalid Command Line specified."},
        CommandCase{"id alone", "abc", "%/DVRefGrid.xml", ""},
        CommandCase{"token 2 without the switch", "abc\"grid.xml", "%/DVRefGrid.xml", ""},
        CommandCase{"switch alone", "abc\"/EXPORTFILE=", "", "Invalid Export file and path specified. '/EXPORTFILE= '"},
        // " /EXPORTFILE=" ended by a quote is 13 characters: it passes the length test; the empty path then has no
        // separator, and the program folder joined to it has no dot.
        CommandCase{"switch alone with a blank", "abc\" /EXPORTFILE=\"", "%/DVRefGrid.xml", ""},
        CommandCase{"bare name with a dot goes to the program folder", "abc\"/EXPORTFILE=grid.xml", "%/grid.xml", ""},
        CommandCase{"bare name without a dot", "abc\"/EXPORTFILE=grid", "%/DVRefGrid.xml", ""},
        CommandCase{"file part shorter than five", "abc\"/EXPORTFILE=C:\\out\\a.x", "%/DVRefGrid.xml", ""},
        CommandCase{"file part without a dot", "abc\"/EXPORTFILE=@/out/gridxml", "%/DVRefGrid.xml", ""},
        CommandCase{"no file part", "abc\"/EXPORTFILE=@/out/", "%/DVRefGrid.xml", ""},
        CommandCase{"five characters are enough", "abc\"/EXPORTFILE=@/out/a.xml", "@/out/a.xml", ""}));

TEST(CommandLine, BareNameInAProgramFolderWithADotKeepsTheName) {
    dovo::test_support::TempInstall install;
    const fs::path home = install.Root() / "dovo.pack";
    install.Env().Set("DOVO_HOME", home.string());
    WriteAll(home / "Tutor" / "dvoabc.INI", "");
    dovo::exportkit::ExportKit kit("RefGrid.log");
    dovo::refgrid::RefGridModule module;
    module.TutorPath = (home / "Tutor").string() + "/";
    dovo::refgrid::ParseRefGridCommandLine(kit, module, "abc\"/EXPORTFILE=grid");
    EXPECT_FALSE(kit.ErrorFlag);
    EXPECT_EQ(kit.ExportFile, home.string() + "/grid");
}

TEST(CommandLine, ElevenTokensThrowSubscriptOutOfRange) {
    dovo::exportkit::ExportKit kit("RefGrid.log");
    dovo::refgrid::RefGridModule module;
    try {
        dovo::refgrid::ParseRefGridCommandLine(kit, module, "abc\"2\"3\"4\"5\"6\"7\"8\"9\"10\"11");
        FAIL() << "no failure";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kSubscriptOutOfRange);
    }
}

}  // namespace
