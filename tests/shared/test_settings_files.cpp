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

}  // namespace
}  // namespace dovo::shared::test
