// The install language and site names, the external-link flag files, name.map, program.rel and the two keys of the
// user's settings file.
#include <gtest/gtest.h>

#include "dovo/shared/settings_files.hpp"
#include "dovo/win/folders.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

class LinkFiles : public SharedTest {
protected:
    void SetUp() override {
        Shared().folders.ProgramFolder = Home();
        Shared().folders.BinFolder = Home();
        Shared().user.UserSettingsFile = Put("tutor/dvoabc.ini", "");
        host_.SetNow({2026, 3, 7, 9, 5, 4});
    }
    std::string SuiteFolder() const { return dovo::win::GetUserSuiteFolder(); }
    fs::path WinFile(const std::string& name) const { return install_.WinDir() / name; }
};

TEST_F(LinkFiles, LanguageAndSiteNames) {
    const struct {
        std::string duf;
        std::string language;
        int16_t site;
        std::string site_name;
    } cases[] = {
        {"", "Earlier Version/None", 0, "<none set>"},
        {"[InstallType]\r\nlang=1\r\nSite=1\r\n", "American English", 1, "Dovo Pack Harbour Office"},
        {"[InstallType]\r\nlang=9\r\nSite=2\r\n", "Japanese", 2, "Dovo Pack Valley Office"},
        {"[InstallType]\r\nlang=12\r\nSite=3\r\n", "European English", 0, "<none set>"},  // 12 counts as 2
        {"[InstallType]\r\nlang=-1\r\nSite=-1\r\n", "", 0, "<none set>"},                 // outside 0 to 9
        {"[InstallType]\r\nlang=7\r\nSite=99999999\r\n", "Italiano", 0, "<none set>"},    // no overflow
    };
    for (const auto& c : cases) {
        fs::remove(install_.Home() / "dvsetup.duf");
        if (!c.duf.empty()) {
            Put("dvsetup.duf", c.duf);
        }
        EXPECT_EQ(GetInstallLanguageName(), c.language) << c.duf;
        EXPECT_EQ(GetInstallSite(), c.site) << c.duf;
        EXPECT_EQ(GetSiteName(), c.site_name) << c.duf;
    }
}

TEST_F(LinkFiles, ExtLinkFlags) {
    const struct {
        std::string general;
        bool active;
        int16_t kartolo;
        int16_t cad_suspended;
    } cases[] = {
        {"", false, 0, 0},
        {"ActiveConnection=0\r\nkartolo=1\r\nACAD-SUSPEND-LINK=1\r\n", false, 0, 0},
        {"ActiveConnection=1\r\n", true, 0, 0},
        {"ActiveConnection=1\r\nkartolo=1\r\nACAD-SUSPEND-LINK=1\r\n", true, 1, 0},  // kartolo wins
        {"activeconnection=1\r\nACAD-SUSPEND-LINK=1\r\n", true, 0, 1},
    };
    for (const auto& c : cases) {
        WriteAll(WinFile("dvext.ini"), "[General]\r\n" + c.general);
        Shared().links.KartoloLink = 1;
        Shared().links.CadLinkSuspended = 1;
        EXPECT_EQ(ReadExtLinkFlags(), c.active) << c.general;
        EXPECT_EQ(Shared().links.KartoloLink, c.kartolo) << c.general;
        EXPECT_EQ(Shared().links.CadLinkSuspended, c.cad_suspended) << c.general;
    }
}

TEST_F(LinkFiles, TheUsersExchangeFileComesFirstAndAloneIsCleared) {
    const std::string both = "[general]\r\nActiveConnection=1\r\nkartolo=1\r\n";
    WriteAll(WinFile("dvExt.ini"), "[general]\r\nActiveConnection=0\r\n");
    Shared().links.ExtLinkActive = 1;
    ResetExtLinkFlags();  // only the Windows folder's file: that one is cleared
    EXPECT_EQ(ReadAll(WinFile("dvExt.ini")), "[general]\r\nActiveConnection=0\r\nkartolo=0\r\n");

    WriteAll(WinFile("dvExt.ini"), both);
    WriteAll(fs::path(SuiteFolder()) / "DVEXT.INI", both);
    EXPECT_TRUE(ReadExtLinkFlags());
    WriteAll(fs::path(SuiteFolder()) / "DVEXT.INI", "[general]\r\nActiveConnection=0\r\n");
    EXPECT_FALSE(ReadExtLinkFlags());  // the user's file, chosen again

    Shared().links.ExtLinkActive = 0;
    WriteAll(fs::path(SuiteFolder()) / "DVEXT.INI", both);
    ResetExtLinkFlags();  // not active: nothing written
    EXPECT_EQ(ReadAll(fs::path(SuiteFolder()) / "DVEXT.INI"), both);
    Shared().links.ExtLinkActive = 1;
    ResetExtLinkFlags();
    EXPECT_EQ(ReadAll(fs::path(SuiteFolder()) / "DVEXT.INI"), "[general]\r\nActiveConnection=0\r\nkartolo=0\r\n");
    EXPECT_EQ(ReadAll(WinFile("dvExt.ini")), both);
}

TEST_F(LinkFiles, HalvorLink) {
    EXPECT_FALSE(IsHalvorLinkActive());
    WriteAll(WinFile("halvordovo.ini"), "[general]\r\nActiveConnection=1\r\n");
    EXPECT_TRUE(IsHalvorLinkActive());
    ResetHalvorLink();  // the flag is not set: nothing written
    EXPECT_TRUE(IsHalvorLinkActive());
    Shared().links.HalvorLinkActive = 1;
    ResetHalvorLink();
    EXPECT_FALSE(IsHalvorLinkActive());
    EXPECT_EQ(ReadAll(WinFile("halvordovo.ini")), "[general]\r\nActiveConnection=0\r\n");
}

TEST_F(LinkFiles, NameMapRoundTrip) {
    std::string name = "left";
    EXPECT_EQ(ReadNameMapUser(Home(), name), -1);  // no name.map
    EXPECT_EQ(name, "");

    Shared().user.UserName = "Ann Example";
    Shared().user.UserCode = "abc";
    WriteNameMap("Cartons 2026", Home());
    EXPECT_EQ(ReadAll(install_.Home() / "name.map"),
              "[connected]\r\nname=Ann Example\r\ncatalogname=Cartons 2026\r\nuserid=abc\r\ndate=2026-03-07\r\n"
              "time=09:05:04\r\n[general]\r\ntype=3\r\n");
    EXPECT_EQ(ReadNameMapUser(Home(), name), 0);
    EXPECT_EQ(name, "Ann Example");

    ClearNameMap(Home());
    EXPECT_EQ(ReadAll(install_.Home() / "name.map"), "[general]\r\ntype=3\r\n");
    EXPECT_EQ(ReadNameMapUser(Home(), name), -1);

    Put("name.map", "[connected]\r\nuserid=abc\r\n");
    EXPECT_EQ(ReadNameMapUser(Home(), name), 0);
    EXPECT_EQ(name, "Unknown User");
}

TEST_F(LinkFiles, ProgramReleaseHelpPathAndDifPrompt) {
    EXPECT_EQ(GetProgramRelease(), "Unknown");  // no program.rel
    Put("program.rel", "[program release]\r\nrelease=\r\n");
    EXPECT_EQ(GetProgramRelease(), "Unknown");
    Put("program.rel", "[Program Release]\r\nRelease=7.2 build 40\r\n");
    EXPECT_EQ(GetProgramRelease(), "7.2 build 40");

    Shared().folders.HelpFolder = "/opt/help/";
    ReadHelpPath();
    EXPECT_EQ(Shared().folders.HelpFolder, "/opt/help/");  // not set: kept
    const struct {
        std::string value;
        int16_t prompt;
    } cases[] = {{"", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}, {"99999999", 0}, {"x", 0}};
    for (const auto& c : cases) {
        Put("tutor/dvoabc.ini", "[DOVO_HELP]\r\nPath=/srv/help\r\n[Main-Viewer]\r\nDifPrompt=" + c.value + "\r\n");
        EXPECT_EQ(ReadDifPrompt(), c.prompt) << c.value;
    }
    ReadHelpPath();
    EXPECT_EQ(Shared().folders.HelpFolder, "/srv/help");  // as read, no separator added
}

}  // namespace
}  // namespace dovo::shared::test
