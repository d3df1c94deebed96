// How the editor ends on the sample installation, and what it refuses: a save that a violation or an empty load
// stops, a write that fails, the Exit question, and the start-ups that cannot go on, each with the status the program
// returns. No file is lost or half written on any of these roads.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTimer>

#include "dovo/editor_ui/ids.hpp"
#include "load_files.hpp"
#include "recording_host.hpp"
#include "stackpad_fixture.hpp"

namespace dovo::editor::test {
namespace {

// Every file of the sample installation's load folder with its bytes.
std::map<std::string, std::string> LoadFolder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = dovo::test_support::ReadAll(entry.path());
    }
    return files;
}

// A sample with a maximum gross weight of 100 kg: its check finds a violation.
void MakeTooHeavy(const std::string& path) {
    std::string bytes = dovo::test_support::ReadAll(path);
    dovo::test_support::LoadFileBuilder::PutFloat(bytes, 1653, 100);
    dovo::test_support::WriteAll(path, bytes);
}

TEST_F(StackpadTest, AViolationAnsweredNoWritesNothingAndTheEditorStays) {
    MakeTooHeavy(Loads() + "CASES.L01");
    const auto before = LoadFolder(Loads());
    ASSERT_TRUE(Start("CASES.L01"));
    for (const int save : {cmd::kSaveAndUpdate, cmd::kSaveAsNewLoad}) {
        host_.Answer(ui::MsgAnswer::No);
        EXPECT_TRUE(Run(save));
        EXPECT_EQ(Messages().back().find(DictText(text::kSaveViolation)), 0u) << Messages().back();
        EXPECT_FALSE(Ended());
        EXPECT_EQ(LoadFolder(Loads()), before);
    }
}

TEST_F(StackpadTest, AnEmptyLoadIsRefusedWithWhatStaysStored) {
    dovo::test_support::LoadFileBuilder empty;
    empty.Saved("EMPTY.L06", 6).LoadType(2).Outer(3, 1200, 800, 144, 1144).Limits(1300, 1500);
    empty.pallet_name = "EURO1208.pa4";
    empty.types = {dovo::test_support::CaseType(1, "CEREAL 500G", "CR5", 200, 160, 100, 3.2f, 2)};
    dovo::test_support::WriteAll(Loads() + "EMPTY.L06", empty.Bytes());
    const auto before = LoadFolder(Loads());
    ASSERT_TRUE(Start("EMPTY.L06"));
    EXPECT_TRUE(Run(cmd::kSaveAndUpdate));
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages().back().find(DictText(text::kSaveEmpty)), std::string::npos);
    EXPECT_NE(Messages().back().find(DictText(text::kSaveKeepsStored)), std::string::npos);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(LoadFolder(Loads()), before);
}

TEST_F(StackpadTest, AFailedWriteKeepsTheEditorOpenWithTheEdits) {
    ASSERT_TRUE(Start("TRUCK.L02", "missing/NEW.L02"));
    EXPECT_TRUE(Run(cmd::kCentreLength));
    const int32_t x0 = Doc().Model().layers[1]->blocks.front()->x0;
    const auto before = LoadFolder(Loads());
    EXPECT_TRUE(Run(cmd::kSaveAsNewLoad));
    EXPECT_FALSE(Messages().empty());
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().Model().layers[1]->blocks.front()->x0, x0);
    EXPECT_EQ(LoadFolder(Loads()), before);
}

TEST_F(StackpadTest, ExitAsksAndDeletesTheLoadOnlyWhenBothFieldsNameIt) {
    const struct {
        const char* new_load;
        ui::MsgAnswer answer;
        bool ends;
        bool load_kept;
    } cases[] = {
        {"NEW_CASES.L01", ui::MsgAnswer::Cancel, false, true},  // Cancel keeps everything
        {"NEW_CASES.L01", ui::MsgAnswer::Ok, true, true},       // OK ends without writing
        {"CASES.L01", ui::MsgAnswer::Ok, true, false},          // the same file in fields 1 and 2: deleted
    };
    for (const auto& c : cases) {
        const std::string original = Bytes("CASES.L01");
        dovo::test_support::WriteAll(Loads() + "CASES.L01", original);
        ASSERT_TRUE(Start("CASES.L01", c.new_load)) << c.new_load;
        auto before = LoadFolder(Loads());
        host_.Answer(c.answer);
        EXPECT_TRUE(Run(ui::cmd::kAppExit));
        EXPECT_EQ(Messages().back(), DictText(text::kExitQuestion));
        EXPECT_EQ(Ended(), c.ends) << c.new_load;
        if (!c.load_kept) {
            before.erase("CASES.L01");
        }
        EXPECT_EQ(LoadFolder(Loads()), before) << c.new_load;
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.load_kept) {
            dovo::test_support::WriteAll(Loads() + "CASES.L01", original);
        }
    }
}

// A broken installation: the editor says what is wrong, opens the load all the same and changes no file.
TEST_F(StackpadTest, ABrokenInstallationIsReportedAndTheLoadStillOpens) {
    const std::string settings = dovo::test_support::ReadAll(Settings());
    const std::string dictionary = (install_.Home() / "Tutor" / "DVLANG1.LAN").string();
    const std::string language = dovo::test_support::ReadAll(dictionary);
    const struct {
        const char* what;
        std::string settings;  // the settings file's text; empty: no settings file at all
        bool dictionary;       // whether the language file is there
        std::vector<std::string> messages;
    } cases[] = {
        {"no settings file", "", true, {"Error opening dictionary.", "Error: 2800"}},
        {"no language file", settings, false, {"Error Opening Dictionary"}},  // the settings file's own text
        {"a colour too few",
         dovo::test_support::ReplaceAll(settings, "NumColors=12", "NumColors=13"),
         true,
         {"Error: 2802"}},
        {"a colour in one piece",
         dovo::test_support::ReplaceAll(settings, "Color5=255   0 255   ; MAGENTA", "Color5=255,0,255"),
         true,
         {"Error: 2803"}},
    };
    for (const auto& c : cases) {
        host_ = ui::RecordingHost{};
        std::filesystem::remove(Settings());
        if (!c.settings.empty()) {
            dovo::test_support::WriteAll(Settings(), c.settings);
        }
        std::filesystem::remove(dictionary);
        if (c.dictionary) {
            dovo::test_support::WriteAll(dictionary, language);
        }
        const auto before = LoadFolder(Loads());
        ASSERT_TRUE(Start("CASES.L01")) << c.what;
        EXPECT_EQ(Messages(), c.messages) << c.what;
        EXPECT_EQ(Doc().Views().size(), 2u) << c.what;
        EXPECT_EQ(Doc().Model().CountLoadBoxes(), 300) << c.what;
        EXPECT_EQ(LoadFolder(Loads()), before) << c.what;
        EXPECT_EQ(std::filesystem::exists(Settings()), !c.settings.empty()) << c.what;
        app_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UnloadDictionary();
    }
}

// Exit with the same file in both fields, when the load cannot be deleted (a folder now stands at its path): the
// reason is shown and the editor stays with the load.
TEST_F(StackpadTest, AFailedDeleteOnExitSaysWhyAndTheEditorStays) {
    ASSERT_TRUE(Start("TRAYS.L04", "TRAYS.L04"));
    const std::string load = Loads() + "TRAYS.L04";
    std::filesystem::remove(load);
    dovo::test_support::WriteAll(load + "/inside", "x");
    host_.Answer(ui::MsgAnswer::Ok);
    EXPECT_TRUE(Run(ui::cmd::kAppExit));
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages().back().rfind("Cannot delete " + load, 0), 0u) << Messages().back();
    EXPECT_FALSE(Ended());
    EXPECT_EQ(Doc().Model().CountLoadBoxes(), 30);
    EXPECT_TRUE(std::filesystem::exists(load + "/inside"));
}

// The program as main runs it: the action runs once its window is up.
int RunProgram(const std::string& text, LoadPictures& pictures, const std::function<void()>& action = {}) {
    if (action) {
        QTimer::singleShot(0, action);
    }
    return StackpadMain(text, pictures);
}

TEST_F(StackpadTest, StartUpsThatCannotGoOnEndWithTheirStatus) {
    // No command text, and two fields: error 2700, no window.
    for (const std::string& text : {std::string(), Loads() + "CASES.L01\"" + Loads() + "NEW.L01"}) {
        const std::size_t before = Messages().size();
        EXPECT_EQ(RunProgram(text, *pictures_), kExitBadCommandLine) << text;
        ASSERT_EQ(Messages().size(), before + 1);
        EXPECT_NE(Messages().back().find("2700"), std::string::npos) << Messages().back();
        EXPECT_EQ(CKvDoc::Current(), nullptr);
    }
    // A truncated load: the archive's message, no view.
    const std::string cases = Bytes("CASES.L01");
    dovo::test_support::WriteAll(Loads() + "CUT.L01", cases.substr(0, cases.size() / 2));
    EXPECT_EQ(RunProgram(CommandText("CUT.L01", "NEW.L01"), *pictures_), kExitLoadDamaged);
    EXPECT_EQ(Messages().back().rfind("Archive Error:", 0), 0u) << Messages().back();
    EXPECT_EQ(Bytes("CUT.L01").size(), cases.size() / 2);  // left as it was
    // A missing load: "Can't open file.", the window with its own menu and no view.
    std::string menu_title;
    std::size_t children = 99;
    EXPECT_EQ(RunProgram(CommandText("NONE.L01", "NEW.L01"), *pictures_,
                         [&] {
                             ui::MainFrame* frame = ui::Application::Current()->MainWindow();
                             menu_title = frame->menuBar()->actions()[0]->text().toStdString();
                             children = frame->ChildFrames().size();
                             frame->ExecuteCommand(ui::cmd::kAppExit);
                         }),
              kExitLoadNotOpened);
    EXPECT_EQ(Messages().back(), "Can't open file.");
    EXPECT_EQ(menu_title, "&File");
    EXPECT_EQ(children, 0u);
    EXPECT_FALSE(std::filesystem::exists(Loads() + "NEW.L01"));
}

}  // namespace
}  // namespace dovo::editor::test
