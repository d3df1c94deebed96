// The help-file table, the install language and the user texts copied from dvsetup.duf.
#include <gtest/gtest.h>

#include "dovo/shared/settings_files.hpp"
#include "dovo/win/error.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

class SettingsFiles : public SharedTest {
protected:
    void SetUp() override { Shared().folders.ProgramFolder = Home(); }
};

TEST_F(SettingsFiles, HelpFilesFromTheirKeysOrTheDefaults) {
    Put("dvsetup.ini", "[HelpFiles]\r\nHELP1=Start.chm\r\nhelp28=never.chm\r\nHELP30=Thirty.chm\r\nHELP47=\r\n");
    ReadHelpFiles();
    const HelpFileList& table = Shared().HelpFileTable;
    EXPECT_EQ(table[0], "Start.chm");
    EXPECT_EQ(table[4], "DVSP5.chm");    // HELP5 missing
    EXPECT_EQ(table[26], "DVSP27.chm");  // the last before the gap
    EXPECT_EQ(table[27], "Thirty.chm");  // HELP30 follows HELP27: 28 and 29 have no key
    EXPECT_EQ(table[30], "DVSP33.chm");
    EXPECT_EQ(table[31], "DVSP34.CHM");  // from 34 on the extension is upper case
    EXPECT_EQ(table[44], "");            // present and empty
}

TEST_F(SettingsFiles, InstallLanguage) {
    const struct {
        std::string duf;  // "" for no dvsetup.duf
        int16_t language;
    } cases[] = {
        {"", 0},
        {"[InstallType]\r\nlang=3\r\n", 3},
        {"[InstallType]\r\nLANG = 9\r\n", 9},
        {"[InstallType]\r\nlang=12\r\n", 2},  // 10 and above count as 2
        {"[InstallType]\r\nlang=99999999\r\n", 2},
        {"[InstallType]\r\nlang=-3\r\n", -3},
        {"[InstallType]\r\nlang=fr\r\n", 0},
    };
    for (const auto& c : cases) {
        fs::remove(install_.Home() / "dvsetup.duf");
        if (!c.duf.empty()) {
            Put("dvsetup.duf", c.duf);
        }
        EXPECT_EQ(GetInstallLanguage(), c.language) << c.duf;
    }
    Put("dvsetup.duf", "[InstallType]\r\nlang=-99999\r\n");
    EXPECT_THROW(GetInstallLanguage(), dovo::win::SuiteError);  // below the 16-bit range
}

// dvsetup.duf holds texts in usertext1, usertext3, usertext7, userfield2 and userfield7.
class UserTexts : public SettingsFiles {
protected:
    void SetUp() override {
        SettingsFiles::SetUp();
        duf_ = "[usertext1]\r\ntext1=Customer\r\ntext6=Order\r\n[usertext3]\r\ntext2=Line\r\n[usertext7]\r\ntext1="
               "Seven\r\n"
               "[userfield2]\r\nfield4=Width\r\n[userfield7]\r\nfield1=F7\r\n";
    }
    std::string duf_;
};

TEST_F(UserTexts, EmptySectionsOfTheTargetAreFilledKeyByKey) {
    const std::string texts = "text1=Customer\r\ntext2=\r\ntext3=\r\ntext4=\r\ntext5=\r\ntext6=Order\r\n";
    const std::string empty_texts = "text1=\r\ntext2=\r\ntext3=\r\ntext4=\r\ntext5=\r\ntext6=\r\n";
    const std::string empty_fields = "field1=\r\nfield2=\r\nfield3=\r\nfield4=\r\n";
    const struct {
        const char* language;
        std::string expected;
    } cases[] = {
        // Languages 0 to 7: usertext1 to 5 and 7, then userfield1 to 5 and 7. The target's own usertext3 stays.
        {"1", "[usertext3]\r\nmine=kept\r\n[usertext1]\r\n" + texts + "[usertext2]\r\n" + empty_texts +
                  "[usertext4]\r\n" + empty_texts + "[usertext5]\r\n" + empty_texts +
                  "[usertext7]\r\ntext1=Seven\r\ntext2=\r\ntext3=\r\ntext4=\r\ntext5=\r\ntext6=\r\n"
                  "[userfield1]\r\n" +
                  empty_fields + "[userfield2]\r\nfield1=\r\nfield2=\r\nfield3=\r\nfield4=Width\r\n[userfield3]\r\n" +
                  empty_fields + "[userfield4]\r\n" + empty_fields + "[userfield5]\r\n" + empty_fields +
                  "[userfield7]\r\nfield1=F7\r\nfield2=\r\nfield3=\r\nfield4=\r\n"},
        // 8 and 9: only the first two of each.
        {"8", "[usertext3]\r\nmine=kept\r\n[usertext1]\r\n" + texts + "[usertext2]\r\n" + empty_texts +
                  "[userfield1]\r\n" + empty_fields +
                  "[userfield2]\r\nfield1=\r\nfield2=\r\nfield3=\r\nfield4=Width\r\n"},
        // Any other code copies nothing.
        {"-1", "[usertext3]\r\nmine=kept\r\n"},
    };
    for (const auto& c : cases) {
        Put("dvsetup.duf", "[InstallType]\r\nlang=" + std::string(c.language) + "\r\n" + duf_);
        const std::string target = Put("target.ini", "[usertext3]\r\nmine=kept\r\n");
        CopyUserTextSections(target);
        EXPECT_EQ(ReadAll(target), c.expected) << c.language;
    }
}

TEST_F(UserTexts, TextsAreCutTo100Characters) {
    Put("dvsetup.duf", "[InstallType]\r\nlang=9\r\n[usertext2]\r\ntext3=" + std::string(150, 'a') + "\r\n");
    const std::string target = Put("target.ini", "");
    CopyUserTextSections(target);
    EXPECT_NE(ReadAll(target).find("text3=" + std::string(100, 'a') + "\r\n"), std::string::npos);
    EXPECT_EQ(ReadAll(target).find(std::string(101, 'a')), std::string::npos);
}

TEST_F(SettingsFiles, InstallLanguageNamesAndSites) {
    const struct {
        const char* lang;
        const char* name;
    } languages[] = {
        {"0", "Earlier Version/None"},
        {"1", "American English"},
        {"2", "European English"},
        {"3", "French"},
        {"4", "German"},
        {"5", "Spanish"},
        {"6", "Swedish"},
        {"7", "Italiano"},
        {"8", "Polski"},
        {"9", "Japanese"},
        {"12", "European English"},
        {"-1", ""},
    };
    for (const auto& c : languages) {
        Put("dvsetup.duf", "[InstallType]\r\nlang=" + std::string(c.lang) + "\r\n");
        EXPECT_EQ(GetInstallLanguageName(), c.name) << c.lang;
    }
    const struct {
        const char* duf;
        int16_t site;
        const char* name;
    } sites[] = {
        {"", 0, "<none set>"},
        {"[InstallType]\r\nSite=0\r\n", 0, "<none set>"},
        {"[installtype]\r\nsite=1\r\n", 1, "Dovo pack Americas"},
        {"[InstallType]\r\nSite=2\r\n", 2, "Dovo pack Europe"},
        {"[InstallType]\r\nSite=3\r\n", 0, "<none set>"},
        {"[InstallType]\r\nSite=-99999999\r\n", 0, "<none set>"},
    };
    for (const auto& c : sites) {
        Put("dvsetup.duf", c.duf);
        EXPECT_EQ(GetInstallSite(), c.site) << c.duf;
        EXPECT_EQ(GetSiteName(), c.name) << c.duf;
    }
}

TEST_F(SettingsFiles, KeysOfTheUsersSettingsFile) {
    Shared().folders.HelpFolder = "/opt/help/";
    ReadHelpPath();  // no user: nothing is read
    EXPECT_EQ(Shared().folders.HelpFolder, "/opt/help/");
    EXPECT_EQ(ReadDifPrompt(), 0);

    Shared().user.UserSettingsFile = HomePath("Tutor/dvoabc.ini");
    const struct {
        const char* file;
        const char* help_folder;
        int16_t dif_prompt;
    } cases[] = {
        {"", "/opt/help/", 0},
        {"[DOVO_HELP]\r\nPath=\r\n[Main-Viewer]\r\nDifPrompt=2\r\n", "/opt/help/", 2},
        {"[dovo_help]\r\npath=/srv/help\r\n[Main-Viewer]\r\nDifPrompt=1\r\n", "/srv/help", 1},  // no '/' added
        {"[Main-Viewer]\r\nDifPrompt=3\r\n", "/opt/help/", 0},
        {"[Main-Viewer]\r\nDifPrompt=-1\r\n", "/opt/help/", 0},
        {"[Main-Viewer]\r\nDifPrompt=12345\r\n", "/opt/help/", 0},
        // Five characters are read, no more: "00001" is 1, "000001" is read as "00000".
        {"[Main-Viewer]\r\nDifPrompt=00001\r\n", "/opt/help/", 1},
        {"[Main-Viewer]\r\nDifPrompt=000001\r\n", "/opt/help/", 0},
    };
    for (const auto& c : cases) {
        Shared().folders.HelpFolder = "/opt/help/";
        Put("Tutor/dvoabc.ini", c.file);
        ReadHelpPath();
        EXPECT_EQ(Shared().folders.HelpFolder, c.help_folder) << c.file;
        EXPECT_EQ(ReadDifPrompt(), c.dif_prompt) << c.file;
    }
    // A help folder of 512 characters is read whole; a longer one is cut there.
    const std::string folder = "/" + std::string(510, 'h') + "/";
    for (const std::string& stored : {folder, folder + "more"}) {
        Put("Tutor/dvoabc.ini", "[DOVO_HELP]\r\nPath=" + stored + "\r\n");
        ReadHelpPath();
        EXPECT_EQ(Shared().folders.HelpFolder, folder);
    }
}

TEST_F(SettingsFiles, ProgramRelease) {
    Shared().folders.BinFolder = Home() + "bin/";
    EXPECT_EQ(GetProgramRelease(), "Unknown");  // no program.rel
    Put("bin/Program.rel", "[Program Release]\r\nrelease=\r\n");
    EXPECT_EQ(GetProgramRelease(), "Unknown");
    Put("bin/Program.rel", "[Program Release]\r\nrelease= 8.2.1 \r\n");
    EXPECT_EQ(GetProgramRelease(), "8.2.1");
}

// The exchange file in the user's suite folder and in the Windows folder.
class LinkFlags : public SettingsFiles {
protected:
    fs::path UserExt() const { return install_.UserConfig() / "dovo pack" / "dvExt.ini"; }
    fs::path WindowsExt() const { return install_.WinDir() / "dvext.ini"; }
};

TEST_F(LinkFlags, FlagsOfTheExchangeFile) {
    const struct {
        const char* name;
        const char* general;
        bool active;
        int16_t kartolo;
        int16_t cad_suspended;
    } cases[] = {
        {"no link", "ActiveConnection=0\r\nkartolo=1\r\nACAD-SUSPEND-LINK=1\r\n", false, 0, 0},
        {"link", "ActiveConnection=1\r\n", true, 0, 0},
        {"kartolo: the CAD flag is not read", "ActiveConnection=1\r\nkartolo=1\r\nACAD-SUSPEND-LINK=1\r\n", true, -1,
         0},
        {"CAD link suspended", "activeconnection=1\r\nKARTOLO=0\r\nacad-suspend-link=1\r\n", true, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(WindowsExt(), "[General]\r\n" + std::string(c.general));
        Shared().KartoloLink = -1;
        Shared().CadLinkSuspended = -1;
        EXPECT_EQ(ReadExtLinkFlags(), c.active);
        EXPECT_EQ(Shared().KartoloLink, c.kartolo);
        EXPECT_EQ(Shared().CadLinkSuspended, c.cad_suspended);
    }
}

TEST_F(LinkFlags, OnlyTheUsersExchangeFileIsReadAndClearedWhenItIsThere) {
    const std::string active = "[general]\r\nActiveConnection=1\r\nkartolo=1\r\n";
    WriteAll(WindowsExt(), active);
    EXPECT_TRUE(ReadExtLinkFlags());
    WriteAll(UserExt(), "[general]\r\nActiveConnection=0\r\n");
    EXPECT_EQ(ExchangeFileForLinks(), UserExt().string());
    EXPECT_FALSE(ReadExtLinkFlags());

    WriteAll(UserExt(), active);
    Shared().ExtLinkActive = 0;
    ResetExtLinkFlags();  // no link was active: nothing is written
    EXPECT_EQ(ReadAll(UserExt()), active);
    Shared().ExtLinkActive = -1;
    ResetExtLinkFlags();
    EXPECT_EQ(ReadAll(UserExt()), "[general]\r\nActiveConnection=0\r\nkartolo=0\r\n");
    EXPECT_EQ(ReadAll(WindowsExt()), active);
}

TEST_F(LinkFlags, HalvorLink) {
    const fs::path file = install_.WinDir() / "HalvorDovo.ini";
    EXPECT_FALSE(IsHalvorLinkActive());  // no file
    Shared().HalvorLinkActive = -1;
    ResetHalvorLink();  // writes the cleared flag, as into any file
    EXPECT_EQ(ReadAll(install_.WinDir() / "halvordovo.ini"), "[general]\r\nActiveConnection=0\r\n");
    fs::remove(install_.WinDir() / "halvordovo.ini");
    WriteAll(file, "[general]\r\nActiveConnection=1\r\n");
    EXPECT_TRUE(IsHalvorLinkActive());
    Shared().HalvorLinkActive = 0;
    ResetHalvorLink();
    EXPECT_TRUE(IsHalvorLinkActive());
    Shared().HalvorLinkActive = -1;
    ResetHalvorLink();
    EXPECT_FALSE(IsHalvorLinkActive());
    EXPECT_EQ(ReadAll(file), "[general]\r\nActiveConnection=0\r\n");
}

TEST_F(SettingsFiles, NameMapRoundTrip) {
    Shared().user.UserName = "Ann Smith";
    Shared().user.UserCode = "ann";
    const std::string folder = Home() + "link/";
    fs::create_directories(install_.Home() / "link");
    std::string name = "before";
    EXPECT_EQ(ReadNameMapUser(folder, name), -1);  // no name.map
    EXPECT_EQ(name, "");
    ClearNameMap(folder);
    EXPECT_FALSE(fs::exists(folder + "name.map"));

    WriteNameMap("Catalogue 7", folder);
    EXPECT_EQ(ReadAll(folder + "name.map"),
              "[connected]\r\nname=Ann Smith\r\ncatalogname=Catalogue 7\r\nuserid=ann\r\ndate=2024-03-05\r\n"
              "time=14:30:15\r\n[general]\r\ntype=3\r\n");
    EXPECT_EQ(ReadNameMapUser(folder, name), 0);
    EXPECT_EQ(name, "Ann Smith");

    ClearNameMap(folder);
    EXPECT_EQ(ReadAll(folder + "name.map"), "[general]\r\ntype=3\r\n");
    EXPECT_EQ(ReadNameMapUser(folder, name), -1);

    Put("link/name.map", "[Connected]\r\nuserid=ann\r\n");
    EXPECT_EQ(ReadNameMapUser(folder, name), 0);
    EXPECT_EQ(name, "Unknown User");
}

}  // namespace
}  // namespace dovo::shared::test
