// The shared module's text and path helpers, the fixed message boxes, the kernel log and the kernel-load helpers.
#include <gtest/gtest.h>

#include <functional>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/properties.hpp"
#include "dovo/gk/trace.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/texts.hpp"
#include "recording_host.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

using dovo::ui::MsgButtons;
using dovo::ui::MsgIcon;
using dovo::win::SuiteError;

TEST(TextHelpers, StripBackslashRemovesOneSeparator) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"C:\\dovo\\\\", "C:\\dovo\\"},  // two at the end: only the last goes
        {"C:\\dovo\\", "C:\\dovo"},     {"/opt/dovo/", "/opt/dovo"}, {"/opt/dovo", "/opt/dovo"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripBackslash(c.in), c.out) << c.in;
        std::string in_place = c.in;
        StripBackslashInPlace(in_place);
        EXPECT_EQ(in_place, c.out) << c.in;
    }
}

TEST(TextHelpers, FirstLineEndsAtTheFirstCarriageReturn) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"one", "one"},
        {"\rafter", ""},
        {"ab\rcd\re", "ab"},
        {"ab\ncd", "ab\ncd"},  // a line feed alone does not end the line
        {" lead\rx", " lead"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstLine(c.in), c.out) << dovo::test_support::SafeLabel(c.in);
    }
}

TEST(TextHelpers, FindLastCharIgnoresCaseAndWantsOneCharacter) {
    const struct {
        std::string text;
        std::string character;
        int16_t position;
    } cases[] = {
        {"load.backup.dlf", ".", 12},  // two dots: the second
        {"ABCb", "B", 4},
        {"ABCa", "b", 2},
        {"abc", "bc", 0},  // two characters
        {"abc", "", 0},
        {"", "a", 0},
        {"abc", "x", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindLastChar(c.text, c.character), c.position) << c.text << " " << c.character;
    }
}

TEST(TextHelpers, BlanksInTheFolderAndTheShareName) {
    const struct {
        std::string path;
        bool folder_blank;
        bool share_blank;
    } cases[] = {
        {"C:\\My Loads\\load.dlf", true, false},
        {"C:\\Loads\\my load.dlf", false, false},  // the blank is in the file name
        {"my load.dlf", false, false},             // no separator at all
        {"", false, false},
        {"/home/my loads/load.dlf", true, false},
        {"/home/loads/my load.dlf", false, false},
        {"\\\\server\\my share\\load.dlf", true, true},
        {"\\\\server\\share\\my load.dlf", false, false},
        {"\\\\server\\my share", false, false},  // no separator after the share name
        {"//server/my share/load.dlf", true, true},
        {"\\\\server", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderHasBlank(c.path), c.folder_blank) << c.path;
        EXPECT_EQ(ShareNameHasBlank(c.path), c.share_blank) << c.path;
    }
}

TEST(TextHelpers, LanguageNumberOfAFileName) {
    const struct {
        std::string name;
        int16_t number;
    } cases[] = {
        {"dvlang3.lan", 3},
        {"DVLANG3.LAN", 3},
        {"  DvLang5.lan  ", 5},
        {"dvlang3", 1},      // seven characters
        {"xxlang3.lan", 1},  // another start
        {"dvlangX.lan", 0},  // the 7th character is no digit
        {"", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetLanguageNumber(c.name), c.number) << c.name;
    }
}

TEST(TextHelpers, ShortenLoadPathForDisplay) {
    const std::string long_name = "pallet_load_number_0001.DLF";  // 27 characters
    const struct {
        std::string path;
        std::string shown;
    } cases[] = {
        {"C:\\loads\\load.txt", ""},
        {"C:\\a.DL", ""},
        {"C:\\dovo\\loads\\pallet_12.DLF", "C:\\dovo\\loads\\pallet_12.DLF"},  // 28 characters: whole
        {"C:\\dovo\\loads\\pallet_1234.dl2", "C:\\...\\pallet_1234.dl2"},
        {"C:\\dovo pack\\loads\\2024\\" + long_name, "C:\\...\\...ad_number_0001.DLF"},  // 18 last characters
        {"C:\\loads\\pallet_load_nr_12.DLF", "C:\\...\\pallet_load_nr_12.DLF"},          // 21: kept whole
        {"\\\\server\\share\\loads\\pallet_123.DLF", "\\\\...\\pallet_123.DLF"},
        {"/home/user/dovo/loads/pallet_123.DLF", "//.../pallet_123.DLF"},  // the separator the path uses
        {"/home/user/dovo/loads/" + long_name, "//.../...ad_number_0001.DLF"},
        {"C:/dovo/pack/loads/pallet_123.dlf", "C:/.../pallet_123.dlf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenLoadPath(c.path), c.shown) << c.path;
    }
}

class FolderHelpers : public SharedTest {};

TEST_F(FolderHelpers, ShortFolderPathKeepsTheSpellingOnDiskAndTrimsTheRest) {
    fs::create_directories(install_.Root() / "Shapes" / "Bag");
    const std::string root = install_.Root().string();
    const struct {
        std::string asked;
        std::string result;
    } cases[] = {
        {"  " + root + "/shapes/BAG  ", root + "/Shapes/Bag/"},
        {root + "\\SHAPES\\bag\\", root + "/Shapes/Bag/"},
        {root + "/Shapes/Missing\\Sub", root + "/Shapes/Missing\\Sub/"},  // missing: as given
        {root + "/Shapes/MISSING/", root + "/Shapes/MISSING/"},
        {"", ""},
        {"    ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortFolderPath(c.asked), c.result) << c.asked;
        EXPECT_EQ(GetUniversalPath(c.asked), c.asked);
    }
}

// checkSamePath writes a probe named after the clock into the first folder and looks for it in the second.
class SamePath : public SharedTest {
protected:
    void SetUp() override {
        UseStubDictionary({2061, 5908});
        fs::create_directories(install_.Root() / "One");
        fs::create_directories(install_.Root() / "Two");
        one_ = (install_.Root() / "One").string();
        two_ = (install_.Root() / "Two").string();
        probe_ = "dv" + SamePathProbeNumber(host_.Now()) + ".txt";
    }
    // No probe is left in either folder.
    void ExpectNoProbeLeft() {
        for (const auto& folder : {one_, two_}) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                EXPECT_NE(entry.path().filename().string().rfind("dv", 0), 0u) << entry.path();
            }
        }
    }
    std::string one_;
    std::string two_;
    std::string probe_;
};

TEST_F(SamePath, BlankOrMissingFoldersDecideWithoutAProbe) {
    const std::string missing = install_.Root().string() + "/Nowhere";
    const struct {
        std::string first;
        std::string second;
        bool same;
    } cases[] = {
        {one_, "", false},  // an empty second folder: false even with a valid first
        {one_, "   ", false},  {one_, missing, false},
        {"", two_, true},  // an empty first folder with a valid second: true
        {missing, two_, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkSamePath(c.first, c.second), c.same) << c.first << " | " << c.second;
    }
    EXPECT_EQ(host_.PendingMessageRuns(), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SamePath, OneFolderUnderTwoSpellingsIsTheSameAndTwoFoldersAreNot) {
    const std::string root = install_.Root().string();
    EXPECT_TRUE(checkSamePath(one_, one_));
    EXPECT_TRUE(checkSamePath(one_ + "/", root + "\\ONE\\"));  // its other spelling and separators
    EXPECT_TRUE(checkSamePath(root + "/one", ShortFolderPath(one_)));
    EXPECT_FALSE(checkSamePath(one_, two_));
    EXPECT_TRUE(Messages().empty());
    ExpectNoProbeLeft();
    EXPECT_EQ(host_.PendingMessageRuns(), 3 * 2000 + 1000);  // 1000 after writing, 1000 after reading a probe
}

TEST_F(SamePath, AFileOfTheProbesNameInTheSecondFolderIsNotTouched) {
    WriteAll(install_.Root() / "Two" / probe_, "somebody's notes\r\n");
    EXPECT_FALSE(checkSamePath(one_, two_));
    EXPECT_EQ(ReadAll(install_.Root() / "Two" / probe_), "somebody's notes\r\n");
    EXPECT_FALSE(fs::exists(install_.Root() / "One" / probe_));
}

TEST_F(SamePath, AProbeThatCannotBeWrittenIsReportedAndGivesFalse) {
    Shared().folders.ProgramFolder = Home();
    fs::create_directories(install_.Root() / "One" / probe_);  // a folder where the probe would go
    EXPECT_FALSE(checkSamePath(one_, one_));
    ASSERT_EQ(Messages().size(), 1u);
    const auto& box = host_.Calls().back().request;
    EXPECT_EQ(box.title, "T5908");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.text.rfind("T2061 #75\n", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("\n(checkSamePath)\nTo fix error, make sure your dovo pack folder (" + Home() +
                            ") has security permission/Rights 'Modify' for the current user profile, usually 'users' "
                            "or 'authenticated users'."),
              std::string::npos)
        << box.text;
    EXPECT_TRUE(fs::is_directory(install_.Root() / "One" / probe_));  // what was there stays
}

TEST(SamePathProbe, TheClockDecidesTheNumber) {
    const dovo::ui::LocalDateTime a{2024, 3, 5, 14, 30, 15, 0};
    const dovo::ui::LocalDateTime b{2024, 3, 5, 14, 30, 15, 1};
    EXPECT_EQ(SamePathProbeNumber(a), SamePathProbeNumber(a));
    EXPECT_NE(SamePathProbeNumber(a), SamePathProbeNumber(b));
    for (int ms = 0; ms < 200; ++ms) {
        const std::string n = SamePathProbeNumber({2024, 1, 1, 0, 0, 0, ms});
        ASSERT_FALSE(n.empty());
        EXPECT_LE(n.size(), 3u) << n;
        EXPECT_EQ(n.find_first_not_of("0123456789"), std::string::npos) << n;
    }
}

// ---- Fixed message boxes ------------------------------------------------------------------------------------------

class MessageBoxes : public SharedTest {
protected:
    void SetUp() override { UseStubDictionary({48, 80, 81, 1245, 2061, 4195, 5014, 5908, 6189}); }
};

TEST_F(MessageBoxes, EachBoxWithItsTextsTitleAndIconAfterABeep) {
    const SuiteError printer(482, "Printer error");
    const SuiteError access(75, "Path/File access error");
    const struct {
        const char* what;
        std::function<void()> show;
        std::string text;
        std::string title;
        MsgIcon icon;
    } cases[] = {
        {"print error", [&] { ShowPrintError(printer); }, "T2061 #482\nPrinter error", "T5908", MsgIcon::Critical},
        {"error", [&] { ShowErrorMessage(access); }, "T5014\nT6189 #75\nPath/File access error", "T5908",
         MsgIcon::Critical},
        {"notice", [] { ShowNoticeMessage(); }, "T4195", "T48 T1245", MsgIcon::Information},
        {"stop", [] { ShowStopMessage(); }, "T80\nT81", "T48", MsgIcon::Critical},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        c.show();
        ASSERT_EQ(host.Calls().size(), 2u) << c.what;
        EXPECT_EQ(host.Calls()[0].kind, RecordingHost::Call::BeepCall) << c.what;
        const auto& box = host.Calls()[1].request;
        EXPECT_EQ(box.text, c.text) << c.what;
        EXPECT_EQ(box.title, c.title) << c.what;
        EXPECT_EQ(box.icon, c.icon) << c.what;
        EXPECT_EQ(box.buttons, MsgButtons::Ok) << c.what;
    }
}

class Dictionary : public SharedTest {};

TEST_F(Dictionary, GetDictTextTrimsBlanksAndTakesAtMost511Characters) {
    const fs::path file = install_.Root() / "texts.lan";
    WriteAll(file, dovo::lang::BuildLanguageFile({{7, "  padded text  "}, {8, std::string(600, 'x')}, {9, "\tTab "}}));
    ASSERT_NE(dovo::lang::SetLangFile(file.string()), 0);
    EXPECT_EQ(GetDictText(7), "padded text");
    EXPECT_EQ(GetDictText(8), std::string(511, 'x'));
    EXPECT_EQ(GetDictText(9), "\tTab");  // only blanks are trimmed
    EXPECT_EQ(GetDictText(10), "***");   // an id the file lacks
    EXPECT_EQ(GetDictText(8270), "Pallet Restrictions");
}

// ---- Kernel log and loads -----------------------------------------------------------------------------------------

class KernelHelpers : public SharedTest {
protected:
    void SetUp() override { Shared().folders.ProgramFolder = Home(); }
};

TEST_F(KernelHelpers, StartKernelLogBeginsANewLogAndEachLineIsStamped) {
    Put("DOVOPACK.LOG", "old run\r\n");  // the old log, in another case
    StartKernelLog();
    EXPECT_FALSE(fs::exists(install_.Home() / "DOVOPACK.LOG"));
    WriteKernelLogLine("");  // writes nothing
    WriteKernelLogLine("opened PALLET.DLF");
    host_.SetNow({2025, 11, 30, 9, 5, 7, 250});
    WriteKernelLogLine("closed");
    EXPECT_EQ(ReadAll(install_.Home() / "dovopack.log"),
              "*** Start Log Block *** \r\n"
              "(testprog) (2.5.17) Date/Time : 2024-03-05 14:30:15     opened PALLET.DLF\r\n"
              "(testprog) (2.5.17) Date/Time : 2025-11-30 09:05:07     closed\r\n");
}

TEST_F(KernelHelpers, LoadKernelFileLeavesNoKernelFileWhenThereIsNoLoad) {
    using namespace dovo::gk;
    const std::string with_load = HomePath("one.DLF");
    const std::string without_load = HomePath("empty.DLF");
    int32_t f = GkNewFile();
    GkFileNewLoad(f);
    ASSERT_EQ(GkFileSave(f, with_load), kGkOk);
    GkDeleteFile(f);
    f = GkNewFile();
    ASSERT_EQ(GkFileSave(f, without_load), kGkOk);
    GkDeleteFile(f);

    const struct {
        std::string path;
        bool loads;
    } cases[] = {{with_load, true}, {without_load, false}, {HomePath("missing.DLF"), false}};
    for (const auto& c : cases) {
        int32_t file = -1;
        ScopedTrace trace;
        const int32_t load = LoadKernelFile(c.path, file);
        const auto calls = trace.Stop();
        int deletes = 0;
        for (const auto& call : calls) {
            deletes += call.rfind("GkDeleteFile(", 0) == 0 ? 1 : 0;
        }
        if (c.loads) {
            EXPECT_NE(load, 0) << c.path;
            EXPECT_NE(file, 0) << c.path;
            EXPECT_EQ(GkFileGetLoad(file, 0), load) << c.path;
            EXPECT_EQ(deletes, 0) << c.path;
            GkDeleteFile(file);
        } else {
            EXPECT_EQ(load, 0) << c.path;
            EXPECT_EQ(file, 0) << c.path;
            EXPECT_EQ(deletes, 1) << c.path;
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.front(), "GkNewFile()");
        }
    }
}

TEST_F(KernelHelpers, SetImageScaleKeepsOneScaleOuter) {
    using namespace dovo::gk;
    const int32_t file = GkNewFile();
    const int32_t load = GkFileNewLoad(file);
    SetImageScale(load, 120.4);
    const int32_t first = GkLoadFindOuterByName(load, "dv3DiScale");
    ASSERT_NE(first, 0);
    uint16_t word = 0;
    EXPECT_EQ(GkGetWord(first, dovo::gk::prop::kImageScale, word), kGkOk);
    EXPECT_EQ(word, 120);

    SetImageScale(load, 80);
    const int32_t second = GkLoadFindOuterByName(load, "dv3DiScale");
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_NE(GkGetWord(first, dovo::gk::prop::kImageScale, word), kGkOk);  // the old one is gone
    EXPECT_EQ(GkGetWord(second, dovo::gk::prop::kImageScale, word), kGkOk);
    EXPECT_EQ(word, 80);

    // A value beyond 16 bits is refused before the load changes.
    EXPECT_THROW(SetImageScale(load, 40000), SuiteError);
    EXPECT_EQ(GkLoadFindOuterByName(load, "dv3DiScale"), second);
    EXPECT_EQ(Shared().LastKernelResult, 0);
    GkDeleteFile(file);
}

}  // namespace
}  // namespace dovo::shared::test
