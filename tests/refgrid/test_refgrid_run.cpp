// End to end: the real RefGrid program on temporary installations; the XML, the exchange file and the log are
// compared with expected files.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "refgrid_support.hpp"
#include "xml_check.hpp"

namespace {

using dovo::refgrid::test::Expected;
using dovo::test_support::ReadAll;
using dovo::test_support::RunProgram;
using dovo::test_support::WriteAll;
namespace fs = std::filesystem;

class RefGridRun : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::refgrid::test::CopySampleInstall(install);
        fs::create_directories(Out());
        install.Env().Set("LC_ALL", "C");
    }
    fs::path Out() const { return install.Root() / "out"; }
    std::string Home() const { return install.Home().string(); }
    std::string Grid() const { return (Out() / "grid.xml").string(); }
    int Run(const std::string& command) { return RunProgram(REFGRID_EXE, {command}); }
    // A file the run wrote, which must be well-formed XML.
    static std::string Written(const fs::path& path) {
        const std::string bytes = ReadAll(path);
        pugi::xml_document document;
        EXPECT_TRUE(dovo::test_support::ParseStrictXml(bytes, document)) << path;
        return bytes;
    }
    std::string Exchange() const { return ReadAll(install.WinDir() / "dvExt.ini"); }
    std::string Log() const { return ReadAll(install.Home() / "RefGrid.log"); }
    bool LogExists() const { return fs::exists(install.Home() / "RefGrid.log"); }
    // The exchange file after a run that got as far as the end of the run, successful or not.
    std::string ExchangeAfter(bool success) const {
        return "[general]\r\nActiveConnection=1\r\n[RefGridUtilityReturns]\r\nlogfile=" + Home() + "/RefGrid.log\r\n" +
               (success ? "success=1\r\n" : "") + "[SkidbookUtility]\r\nActiveCon=0\r\n";
    }

    dovo::test_support::TempInstall install;
};

TEST_F(RefGridRun, SampleInstallationExports) {
    ASSERT_EQ(Run("smp\"/EXPORTFILE=" + Grid() + "\""), 0);
    EXPECT_EQ(Written(Grid()), Expected("sample/ref_grid.xml"));
    EXPECT_EQ(Exchange(), ExchangeAfter(true));
    EXPECT_FALSE(LogExists());
}

TEST_F(RefGridRun, ShellFormOfTwoArgumentsGivesTheSameRun) {
    ASSERT_EQ(RunProgram(REFGRID_EXE, {"smp", "/EXPORTFILE=" + Grid()}), 0);
    EXPECT_EQ(Written(Grid()), Expected("sample/ref_grid.xml"));
}

TEST_F(RefGridRun, ExistingExportFileAndOldLogAreReplaced) {
    WriteAll(Grid(), std::string(50000, 'x'));
    WriteAll(install.Home() / "RefGrid.log", "an earlier failure\r\n");
    ASSERT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 0);
    EXPECT_EQ(Written(Grid()), Expected("sample/ref_grid.xml"));
    EXPECT_FALSE(LogExists());
}

TEST_F(RefGridRun, WithoutTheSwitchTheFileGoesToTheProgramFolder) {
    ASSERT_EQ(Run("smp\"grid.xml"), 0);
    EXPECT_EQ(Written(install.Home() / "DVRefGrid.xml"), Expected("sample/ref_grid.xml"));
}

TEST_F(RefGridRun, RegionalDecimalSign) {
    install.Env().Set("LC_ALL", "de_DE.UTF-8");
    ASSERT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 0);
    EXPECT_EQ(Written(Grid()), Expected("sample/ref_grid_comma.xml"));
}

TEST_F(RefGridRun, NumbersReadAndRoundedTheClassicWay) {
    // Inputs of their own: every shape folder gone but two, number texts that need the classic parsing rules.
    for (const char* folder : {"Bag", "Cylinder", "RectBottle", "GableEnd", "Oval", "Blister"}) {
        fs::remove_all(install.Home() / folder);
    }
    fs::remove_all(install.Home() / "VariableTray");
    fs::remove_all(install.Home() / "DisplayCase");
    WriteAll(install.Home() / "VariableTray" / "HALVES.DSF",
             "[Object]\r\nType=5\r\nName=Halves\r\nThickLength=2.5\r\nThickWidth=3.5\r\nThickHeight=  1.5e1\r\n");
    WriteAll(install.Home() / "DisplayCase" / "TEXTS.DSF",
             "[Object]\r\nType=6\r\nThickLength=7abc\r\nThickWidth=\r\nThickHeight=-0.5\r\n");
    // A caliper line: description in columns 1-20, caliper 21-30, weight 31-40.
    auto line = [](std::string description, std::string caliper, const std::string& weight) {
        description.resize(20, ' ');
        caliper.resize(10, ' ');
        return description + caliper + weight;
    };
    WriteAll(install.Home() / "Tutor" / "dvosmp.INI",
             "[Calipers-Metric]\r\nQuantity=3\r\n"  // the third line is missing
             "Pack1=" +
                 line("Kraft", "   0.150", "  1 2.5") + "\r\n" +
                 "Pack2=" + line("Pi board", "3.14159265", "1234567.8") + "\r\n" +
                 "[Calipers-English]\r\nQuantity=1\r\n"
                 "Pack1=" +
                 line("Tiny", "1E-5", "&H10") + "\r\n");
    ASSERT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 0);
    EXPECT_EQ(Written(Grid()), Expected("numbers/ref_grid.xml"));
}

TEST_F(RefGridRun, MissingShapeFoldersAndCalipersGiveEmptyLists) {
    WriteAll(install.Home() / "dvsetup.ini", "[Paths]\r\nTutor=" + Home() + "/Tutor/\r\nBagShape=/nowhere/Bag/\r\n");
    for (const char* folder :
         {"Bag", "Cylinder", "RectBottle", "GableEnd", "VariableTray", "DisplayCase", "Oval", "Blister"}) {
        fs::remove_all(install.Home() / folder);
    }
    WriteAll(install.Home() / "Tutor" / "dvosmp.INI", "");
    ASSERT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 0);
    EXPECT_EQ(Written(Grid()), Expected("empty/ref_grid.xml"));
}

struct FailureCase {
    const char* what;
    std::string command;  // "@" stands for the output folder
    std::string log;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

class RefGridFailures : public RefGridRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RefGridFailures, LoggedWithoutSuccessAndNoFileWritten) {
    std::string command = GetParam().command;
    if (const auto at = command.find('@'); at != std::string::npos) {
        command.replace(at, 1, Out().string());
    }
    EXPECT_EQ(Run(command), 1);
    EXPECT_EQ(Log(), GetParam().log);
    EXPECT_EQ(Exchange(), ExchangeAfter(false));
    EXPECT_TRUE(fs::is_empty(Out()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefGridFailures,
    ::testing::Values(FailureCase{"no command text", "", "Invalid Command Line specified.\r\n"},
                      FailureCase{"blank before the quote", "smp \"/EXPORTFILE=@/grid.xml", "UserId is not Valid\r\n"},
                      FailureCase{"unknown user", "zzz\"/EXPORTFILE=@/grid.xml", "UserId is not Valid\r\n"},
                      FailureCase{"export folder missing", "smp\"/EXPORTFILE=@/missing/grid.xml",
                                  "The Export file folder specified does not exist.\r\n"},
                      FailureCase{"nothing before the last separator", "smp\"/EXPORTFILE=/grid.xml",
                                  "No Export file Path Specified.\r\n"},
                      FailureCase{"switch alone",
                                  "smp\"/EXPORTFILE=", "Invalid Export file and path specified. '/EXPORTFILE= '\r\n"}));

TEST_F(RefGridRun, TutorPathMissing) {
    WriteAll(install.Home() / "dvsetup.ini", "[Paths]\r\nProgram=" + Home() + "/\r\n");
    EXPECT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 1);
    EXPECT_EQ(Log(), "Invalid Tutor Path. Run 'MENDO32.exe' to fix problem.\r\n");
    EXPECT_EQ(Exchange(), ExchangeAfter(false));
}

TEST_F(RefGridRun, TutorFolderMissing) {
    fs::remove_all(install.Home() / "Tutor");
    EXPECT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 1);
    EXPECT_EQ(Log(), "UserId is not Valid\r\n");
}

TEST_F(RefGridRun, NoSetupFileInvalidLocation) {
    fs::remove(install.Home() / "dvsetup.ini");
    EXPECT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 1);
    EXPECT_EQ(Log(), "RefGrid utility is in an invalid location\r\n");
}

TEST_F(RefGridRun, NoExchangeFile) {
    fs::remove(install.WinDir() / "dvExt.ini");
    EXPECT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 1);
    EXPECT_EQ(Log(),
              "RefGrid utility requires dovo pack to work. If you have dovo pack installed, open and close dovo pack "
              "to establish a link.\r\n");
    // Created in the user's suite folder by the end of the run, with nothing but ActiveCon.
    EXPECT_EQ(ReadAll(install.UserConfig() / "dovo pack" / "dvext.ini"), "[SkidbookUtility]\r\nActiveCon=0\r\n");
    EXPECT_FALSE(fs::exists(Grid()));
}

TEST_F(RefGridRun, ExchangeFileInTheUserSuiteFolderIsUsedWhenTheWindowsFolderHasNone) {
    fs::remove(install.WinDir() / "dvExt.ini");
    WriteAll(install.UserConfig() / "dovo pack" / "dvext.ini", "[general]\r\nActiveConnection=1\r\n");
    ASSERT_EQ(Run("smp\"/EXPORTFILE=" + Grid()), 0);
    EXPECT_EQ(ReadAll(install.UserConfig() / "dovo pack" / "dvext.ini"), ExchangeAfter(true));
}

struct HandlerCase {
    const char* what;
    std::string command;
    std::string log;
};

void PrintTo(const HandlerCase& c, std::ostream* os) { *os << dovo::test_support::SafeLabel(c.what); }

class RefGridFailureHandler : public RefGridRun, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(RefGridFailureHandler, OneErrorCodeLineNoSuccessNoActiveCon) {
    WriteAll(install.Home() / "Oval" / "HUGE.DSF", "[Object]\r\nType=7\r\nSections=40000\r\n");
    std::string command = GetParam().command;
    if (const auto at = command.find('@'); at != std::string::npos) {
        command.replace(at, 1, Out().string());
    }
    EXPECT_EQ(Run(command), 2);
    EXPECT_EQ(Log(), GetParam().log);
    EXPECT_EQ(Exchange(),
              "[general]\r\nActiveConnection=1\r\n[RefGridUtilityReturns]\r\nlogfile=" + Home() + "/RefGrid.log\r\n");
    EXPECT_TRUE(fs::is_empty(Out()));
}

INSTANTIATE_TEST_SUITE_P(Table, RefGridFailureHandler,
                         ::testing::Values(HandlerCase{"eleven tokens", "smp\"2\"3\"4\"5\"6\"7\"8\"9\"10\"11",
                                                       "Error Code=9 Subscript out of range\r\n"},
                                           HandlerCase{"a count beyond sixteen bits", "smp\"/EXPORTFILE=@/grid.xml",
                                                       "Error Code=6 Overflow\r\n"}));

}  // namespace
