// Opening the message dictionary: the settings from dvsetup.ini or the user's settings file, the three failures,
// the language number and the phrase language.
#include <gtest/gtest.h>

#include "dovo/shared/helpers.hpp"
#include "dovo/win/error.hpp"
#include "recording_host.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

using dovo::ui::MsgIcon;

// An installation whose tutor folder holds a language file dvlang3.lan (text 5: "Open").
class OpenDictionaryTest : public SharedTest {
protected:
    void SetUp() override {
        Shared().folders.ProgramFolder = Home();
        Shared().folders.TutorFolder = Home() + "Tutor/";
        Put("Tutor/dvlang3.lan", dovo::lang::BuildLanguageFile({{5, "Open"}}));
        Put("Tutor/dvlang4.lan", dovo::lang::BuildLanguageFile({{5, "Offen"}}));
        Put("Other/readme.txt", "x");
    }
    std::string Settings(const std::string& dictionary_section) {
        return Put("dvsetup.ini", "[Paths]\r\nProgram=" + Home() + "\r\n[Dictionary]\r\n" + dictionary_section);
    }
    const std::string suite_section_ = "DictPath=" + Home() +
                                       "Tutor/\r\nLangFile=dvlang3.lan\r\nErrorMsg=Cannot open\r\n"
                                       "ErrorMsg1=No dictionary\r\nErrorMsg2=No dictionary folder\r\n";
};

TEST_F(OpenDictionaryTest, WithoutAUserTheSuiteSettingsAreReadAndNoFileIsWritten) {
    const std::string settings = Settings(suite_section_);
    OpenDictionary();
    const DictionarySettings& d = Shared().dictionary;
    EXPECT_EQ(d.DictFileName, "dvlang3.lan");
    EXPECT_EQ(d.DictFolder, Home() + "Tutor/");
    EXPECT_EQ(d.DictNotFoundText, "No dictionary (dvlang3.lan)");
    EXPECT_EQ(d.DictPathNotFoundText, "No dictionary folder (" + Home() + "Tutor/)");
    EXPECT_EQ(d.DictOpenErrorText, "Cannot open");
    EXPECT_EQ(d.PhraseLanguage, 3);  // PhraseLang missing: the 7th character of the file name
    EXPECT_EQ(d.LanguageNumber, 3);
    EXPECT_EQ(GetDictText(5), "Open");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(host_.PendingMessageRuns(), 2);
    EXPECT_EQ(ReadAll(settings), "[Paths]\r\nProgram=" + Home() + "\r\n[Dictionary]\r\n" + suite_section_);
}

TEST_F(OpenDictionaryTest, DefaultsWhenTheSectionIsMissing) {
    Settings("");
    Put("Tutor/DVLANG1.LAN", dovo::lang::BuildLanguageFile({{5, "Eins"}}));
    OpenDictionary();
    const DictionarySettings& d = Shared().dictionary;
    EXPECT_EQ(d.DictFileName, "DVLANG1.LAN");
    EXPECT_EQ(d.DictFolder, Home() + "Tutor/");  // the tutor folder
    EXPECT_EQ(d.DictNotFoundText, "Dictionary Not Found (DVLANG1.LAN)");
    EXPECT_EQ(d.DictPathNotFoundText, "Dictionary Path Not Found (" + Home() + "Tutor/)");
    EXPECT_EQ(d.DictOpenErrorText, "Error Opening Dictionary");
    EXPECT_EQ(d.PhraseLanguage, 1);
    EXPECT_EQ(GetDictText(5), "Eins");
}

TEST_F(OpenDictionaryTest, PhraseLanguageFromItsKeyOrTheFileName) {
    const struct {
        std::string section;
        uint8_t phrase;
        int16_t language;
    } cases[] = {
        {"LangFile=dvlang3.lan\r\nPhraseLang=4\r\n", 4, 3},
        {"LangFile=dvlang3.lan\r\nPhraseLang=0\r\n", 3, 3},
        {"LangFile=kvus.lan\r\n", 0, 1},  // "kvus.lan": no digit at the 7th place, not a "dvlang" name
    };
    Put("Tutor/kvus.lan", dovo::lang::BuildLanguageFile({{5, "Open"}}));
    for (const auto& c : cases) {
        Settings(c.section);
        OpenDictionary();
        EXPECT_EQ(Shared().dictionary.PhraseLanguage, c.phrase) << c.section;
        EXPECT_EQ(Shared().dictionary.LanguageNumber, c.language) << c.section;
    }
    Settings("LangFile=dvlang3.lan\r\nPhraseLang=300\r\n");  // beyond a byte: to the caller
    try {
        OpenDictionary();
        ADD_FAILURE() << "no error";
    } catch (const dovo::win::SuiteError& e) {
        EXPECT_EQ(e.number, dovo::win::kOverflow);
    }
}

TEST_F(OpenDictionaryTest, EachFailureShowsItsStopBoxAndEndsTheProgram) {
    Put("Tutor/short.lan", "too short for an index");
    const struct {
        const char* what;
        std::string section;
        std::string text;
    } cases[] = {
        {"missing folder", "DictPath=" + Home() + "Gone/\r\nLangFile=dvlang3.lan\r\nErrorMsg2=No dictionary folder\r\n",
         "No dictionary folder (" + Home() + "Gone/)\n(Dictionary path= " + Home() + "Gone/)"},
        {"missing file", "LangFile=dvlang9.lan\r\nErrorMsg1=No dictionary\r\n",
         "No dictionary (dvlang9.lan)\n(Dictionary FileName= " + Home() + "Tutor/dvlang9.lan)"},
        {"refused file", "LangFile=short.lan\r\nErrorMsg=Cannot open\r\n", "Cannot open"},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        const std::string settings = Settings(c.section);
        const std::string before = ReadAll(settings);
        EXPECT_THROW(OpenDictionary(), EndProgramRequested) << c.what;
        ASSERT_EQ(host.Calls().size(), 4u) << c.what;  // pointer, beep, box, end
        EXPECT_EQ(host.Calls()[0].kind, RecordingHost::Call::Pointer);
        EXPECT_EQ(host.Calls()[0].pointer, dovo::ui::kPointerDefault);
        const auto& box = host.Calls()[2].request;
        EXPECT_EQ(box.text, c.text) << c.what;
        EXPECT_EQ(box.title, "Test Program");
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(host.Calls()[3].exit_code, 1);
        EXPECT_EQ(ReadAll(settings), before) << c.what;
    }
}

// With a user: the user's [Dictionary] section is replaced by the suite's when it names another folder or is
// empty, and then read.
TEST_F(OpenDictionaryTest, TheUsersSectionIsReplacedWhenItNamesAnotherFolderOrIsEmpty) {
    Settings(suite_section_);
    Shared().dictionary.DictFolder = Home() + "Tutor/";
    const std::string copied = "[Dictionary]\r\n" + suite_section_;
    const struct {
        const char* what;
        std::string user_file;
        std::string after;
        std::string lang_file;
    } cases[] = {
        {"another folder", "[Dictionary]\r\nDictPath=" + Home() + "Other/\r\nLangFile=dvlang4.lan\r\n", copied,
         "dvlang3.lan"},
        {"a folder that is gone", "[Dictionary]\r\nDictPath=" + Home() + "Gone/\r\nLangFile=dvlang4.lan\r\n", copied,
         "dvlang3.lan"},
        {"an empty section", "[Main Menu]\r\nConnected=1\r\n[Dictionary]\r\n",
         "[Main Menu]\r\nConnected=1\r\n" + copied, "dvlang3.lan"},
        {"no section", "[Main Menu]\r\nConnected=1\r\n", "[Main Menu]\r\nConnected=1\r\n" + copied, "dvlang3.lan"},
        {"the same folder in another spelling",
         "[Dictionary]\r\nDictPath=" + install_.Home().string() + "\\TUTOR\r\nLangFile=dvlang4.lan\r\n",
         "[Dictionary]\r\nDictPath=" + install_.Home().string() + "\\TUTOR\r\nLangFile=dvlang4.lan\r\n", "dvlang4.lan"},
    };
    for (const auto& c : cases) {
        const std::string user = Put("Tutor/dvosmp.ini", c.user_file);
        Shared().user.UserSettingsFile = user;
        OpenDictionary();
        EXPECT_EQ(ReadAll(user), c.after) << c.what;
        EXPECT_EQ(Shared().dictionary.DictFileName, c.lang_file) << c.what;
    }
    EXPECT_EQ(GetDictText(5), "Offen");  // the last case kept the user's own language file
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OpenDictionaryTest, AFailureMarksTheUserAsNotConnectedButTheSuiteDictionaryLeavesTheFileAlone) {
    Settings("LangFile=dvlang9.lan\r\n");
    Shared().dictionary.DictFolder = Home() + "Tutor/";
    const std::string user_text =
        "[Main Menu]\r\nConnected=1\r\n[Dictionary]\r\nDictPath=" + Home() + "Tutor/\r\nLangFile=dvlang9.lan\r\n";
    const std::string user = Put("Tutor/dvosmp.ini", user_text);
    Shared().user.UserSettingsFile = user;

    EXPECT_THROW(OpenSuiteDictionary(), EndProgramRequested);
    EXPECT_EQ(ReadAll(user), user_text);  // the refusal left the user's file as it was

    EXPECT_THROW(OpenDictionary(), EndProgramRequested);
    EXPECT_EQ(ReadAll(user), "[Main Menu]\r\nConnected=0\r\n[Dictionary]\r\nDictPath=" + Home() +
                                 "Tutor/\r\nLangFile=dvlang9.lan\r\n");
    EXPECT_EQ(EndCode(), 1);
}

TEST_F(OpenDictionaryTest, SetDictionaryFileOpensTheSettingsAsTheyStand) {
    DictionarySettings& d = Shared().dictionary;
    d.DictFolder = HomePath("TUTOR/");
    d.DictFileName = "DVLANG4.LAN";
    SetDictionaryFile();
    EXPECT_EQ(d.LanguageNumber, 4);
    EXPECT_EQ(GetDictText(5), "Offen");
    EXPECT_FALSE(fs::exists(install_.Home() / "dvsetup.ini"));
}

}  // namespace
}  // namespace dovo::shared::test
