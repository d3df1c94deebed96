// Start-up of the load editor: the command line, the settings file as profile, the dictionary and colour table,
// the main window, the load opened in its two views, and every way the start can fail with the exit status the
// program then returns.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "dovo/editor_ui/ids.hpp"
#include "dovo/win/paths.hpp"
#include "editor_ui_support.hpp"
#include "fifo_guard.hpp"
#include "mdi_tiling.hpp"
#include "recording_host.hpp"

namespace dovo::editor::test {
namespace {

TEST(SplitCommandFieldsTest, RunsBetweenDoubleQuotes) {
    const struct {
        std::string text;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {}},
        {"a\"b\"c", {"a", "b", "c"}},
        {"\"a\"\"b\"\"c\"", {"a", "b", "c"}},              // each value in its own quotes, nothing between
        {"\"\"a\"b", {"a", "b"}},                          // leading quotes skipped, runs of quotes are one separator
        {"\"a\" \"b\" \"c\"", {"a", " ", "b", " ", "c"}},  // blanks between the quoted values are fields
        {"a b\"c", {"a b", "c"}},                          // blanks inside a field stay
        {"a\"b\"c\"-E\"x\"y", {"a", "b", "c", "-E", "x", "y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandFields(c.text), c.fields) << c.text;
    }
}

TEST(SplitCommandFieldsTest, SeveralArgumentsJoinAsTheSuiteWouldPassThem) {
    const char* argv[] = {"stackpad", "/l/A.L01", "/l/B.L01", "/l/dvsetup.ini", "-M"};
    EXPECT_EQ(SplitCommandFields(win::CommandTextFromArgs(5, argv)),
              (std::vector<std::string>{"/l/A.L01", "/l/B.L01", "/l/dvsetup.ini", "-M"}));
    const char* one[] = {"stackpad", "\"/l/A.L01\"\"/l/B.L01\"\"/l/dvsetup.ini\""};
    EXPECT_EQ(SplitCommandFields(win::CommandTextFromArgs(2, one)).size(), 3u);
}

class StartupTest : public EditorTest {};

// A command line the editor refuses: error 2700, no window, exit status 2.
TEST_F(StartupTest, TooFewFieldsOrALongSettingsPathAreRefusedWith2700) {
    const std::string load = WriteLoad("A.L01", SmallLoad(1));
    const std::string long_settings = "/" + std::string(255, 's');
    const std::string cases[] = {
        "",
        load + "\"" + settings_,                    // two fields
        "\"" + load + "\"\"\"" + settings_ + "\"",  // an empty value between quotes gives two fields
        load + "\"" + load + "\"" + long_settings,  // field 3 of 256 characters
    };
    for (const std::string& text : cases) {
        host_ = ui::RecordingHost{};
        EXPECT_EQ(StackpadMain(text, pictures_), kExitBadCommandLine) << text;
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Error: 2700"})) << text;
    }
    EXPECT_EQ(CKvDoc::Current(), nullptr);
    EXPECT_EQ(ui::Application::Current(), nullptr);
}

TEST_F(StartupTest, ThreeFieldsOpenTheLoadAndFurtherFieldsAfterTheFourthAreIgnored) {
    const std::string load = WriteLoad("A.L01", SmallLoad(1));
    ASSERT_TRUE(Start(load + "\"" + (scratch_ / "B.L01") + "\"" + settings_ + "\"-E\"x\"y"));
    EXPECT_EQ(app_->LoadPath(), load);
    EXPECT_EQ(app_->NewLoadPath(), scratch_ / "B.L01");
    EXPECT_EQ(app_->SettingsPath(), settings_);
    EXPECT_EQ(ProfileFile(), settings_);
    EXPECT_EQ(app_->ProfileName(), settings_);
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(CKvDoc::Current(), nullptr);
    EXPECT_TRUE(CKvDoc::Current()->Model().header.english);
    EXPECT_TRUE(app_->MainWindow()->isVisible());
    app_.reset();
    EXPECT_EQ(CKvDoc::Current(), nullptr);
    EXPECT_TRUE(ProfileFile().empty());  // the editor's settings end with it
}

TEST_F(StartupTest, TheFourthFieldForcesTheUnitsOnlyWhenItIsExactly) {
    const struct {
        bool english_file;
        std::string units;
        bool english;
    } cases[] = {
        {false, "", false},  {true, "", true},     {false, "-E", true},
        {true, "-M", false}, {false, "-e", false}, {true, "-m", true},
    };
    for (const auto& c : cases) {
        dovo::test_support::LoadFileBuilder b = SmallLoad(2);
        b.english = c.english_file;
        ASSERT_TRUE(Start(CommandText(WriteLoad("U.L01", b), c.units))) << c.units;
        EXPECT_EQ(CKvDoc::Current()->Model().header.english, c.english) << c.units << c.english_file;
        app_.reset();
    }
}

TEST_F(StartupTest, AMissingSettingsFileGivesTheDefaultsStarredTextsAndAnOffColourTable) {
    const std::string load = WriteLoad("A.L01", SmallLoad(1));
    ASSERT_TRUE(Start(load + "\"" + (scratch_ / "B.L01") + "\"" + (scratch_ / "missing.ini")));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Error opening dictionary.", "Error: 2800"}));
    EXPECT_EQ(DictText(2049), "***");
    EXPECT_EQ(app_->MainWindow()->Title(), "*** ");
    EXPECT_EQ(ColorFromIndex(1), kPureRed);
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "missing.ini"));
}

TEST_F(StartupTest, ColourTableErrorsAreShownAndEveryIndexedColourIsPureRed) {
    const struct {
        std::string colours;
        std::string message;
    } cases[] = {
        {"NumColors=0", "Error: 2800"},
        {"NumColors=256", "Error: 2801"},
        {"NumColors=3", "Error: 2802"},  // only two colours follow
        {"NumColors=1\r\nColor1=1,2,3", "Error: 2803"},
    };
    const std::string load = WriteLoad("A.L01", SmallLoad(1));
    for (const auto& c : cases) {
        host_ = ui::RecordingHost{};
        const std::string settings =
            scratch_.Write("colours.ini", dovo::test_support::ReplaceAll(SettingsText(), "[Colors]\r\n",
                                                                         "[Colors]\r\n" + c.colours + "\r\n"));
        ASSERT_TRUE(Start(load + "\"" + (scratch_ / "B.L01") + "\"" + settings));
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(ColorFromIndex(1), kPureRed) << c.message;
        app_.reset();
    }
    EXPECT_EQ(CurrentColorTable(), nullptr);  // the table goes with the application
}

TEST_F(StartupTest, StartingWritesNoFile) {
    const std::string load = WriteLoad("A.L01", SmallLoad(2));
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
        before[entry.path().string()] = dovo::test_support::ReadAll(entry.path());
    }
    ASSERT_TRUE(Start(CommandText(load)));
    app_.reset();
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.path())) {
        after[entry.path().string()] = dovo::test_support::ReadAll(entry.path());
    }
    EXPECT_EQ(after, before);
}

// Runs the program in process; the action runs once its window is up, as a person would act.
int RunWith(const std::string& text, LoadPictures& pictures, std::function<void()> action) {
    QTimer::singleShot(0, [action] { action(); });
    return StackpadMain(text, pictures);
}

TEST_F(StartupTest, ALoadThatCannotBeOpenedShowsTheWindowWithItsOwnMenuAndEndsWithStatus4) {
    const std::string missing = scratch_ / "NONE.L01";
    std::string menu_title;
    std::size_t children = 99;
    const int status = RunWith(CommandText(missing), pictures_, [&] {
        ui::MainFrame* frame = ui::Application::Current()->MainWindow();
        menu_title = frame->menuBar()->actions()[0]->text().toStdString();
        children = frame->ChildFrames().size();
        frame->close();  // with no document the close request does nothing
        frame->ExecuteCommand(cmd::kAppExit);
    });
    EXPECT_EQ(status, kExitLoadNotOpened);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot open the load file " + missing + ": there is no such file.",
                                                    "Can't open file."}));
    EXPECT_EQ(menu_title, "&File");
    EXPECT_EQ(children, 0u);
}

TEST_F(StartupTest, TheOpenFailureSaysWhy) {
    std::filesystem::create_directories(scratch_.path() / "FOLDER.L01");
    ASSERT_TRUE(Start(CommandText(scratch_ / "FOLDER.L01")));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Cannot open the load file " + (scratch_ / "FOLDER.L01") + ": it is a folder.",
                                        "Can't open file."}));
    EXPECT_EQ(app_->StartupStatus(), kExitLoadNotOpened);
    EXPECT_TRUE(app_->MainWindow()->isVisible());
    EXPECT_EQ(CKvDoc::Current(), nullptr);
}

// A FIFO or a device as the load is refused at once, as a file that cannot be opened, saying why.
TEST_F(StartupTest, AFifoOrADeviceAsTheLoadIsNotARegularFile) {
    dovo::test_support::FifoGuard fifos;
    for (const std::string& load : {fifos.Make(scratch_ / "PIPE.L01"), std::string("/dev/zero")}) {
        host_ = ui::RecordingHost{};
        ASSERT_TRUE(Start(CommandText(load))) << load;
        EXPECT_EQ(Messages(),
                  (std::vector<std::string>{"Cannot open the load file " + load + ": it is not a regular file.",
                                            "Can't open file."}));
        EXPECT_EQ(app_->StartupStatus(), kExitLoadNotOpened);
        EXPECT_TRUE(app_->MainWindow()->isVisible());
        EXPECT_EQ(CKvDoc::Current(), nullptr);
        app_.reset();
    }
}

TEST_F(StartupTest, ADamagedLoadShowsItsReadErrorAndEndsBeforeAnyWindowWithStatus5) {
    std::string bytes = SmallLoad(2).Bytes();
    bytes.resize(bytes.size() - 30);  // cut inside the trailing records
    const std::string load = scratch_.Write("CUT.L01", bytes);
    EXPECT_EQ(StackpadMain(CommandText(load), pictures_), kExitLoadDamaged);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Archive Error:", 0), 0u);
    EXPECT_EQ(CKvDoc::Current(), nullptr);
}

// What the read met is told at once, while the wait pointer of the open is up; the load opens without those boxes.
TEST_F(StartupTest, TheReadsMessagesAreToldWhileTheLoadOpens) {
    dovo::test_support::LoadFileBuilder b = SmallLoad(2);
    b.boxes.push_back({9, 1, 0, 30000, 0});  // two boxes of a type the load does not hold
    b.boxes.push_back({9, 1, 40000, 30000, 0});
    ASSERT_TRUE(Start(CommandText(WriteLoad("MISS.L01", b))));
    const std::vector<std::string> calls = MessagesAndPointers();
    const std::vector<std::string> open = {"pointer 11", "InnerType 9 Not Found.", "InnerType 9 Not Found.",
                                           "pointer 0"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), open.begin(), open.end()), calls.end());
    EXPECT_EQ(Messages().size(), 2u);
    ASSERT_NE(CKvDoc::Current(), nullptr);
    EXPECT_EQ(CKvDoc::Current()->Model().CountLoadBoxes(), 2);
}

TEST_F(StartupTest, ANormalRunEndsWithStatus0AfterTheExitQuestion) {
    const std::string load = WriteLoad("A.L01", SmallLoad(2));
    const int status = RunWith(CommandText(load), pictures_, [] {
        ui::Application::Current()->MainWindow()->close();  // the Exit question, answered OK
    });
    EXPECT_EQ(status, kExitOk);
    EXPECT_EQ(Messages(), (std::vector<std::string>{DictText(2056)}));
    EXPECT_TRUE(std::filesystem::exists(load));  // different paths: nothing deleted
}

TEST_F(StartupTest, TheLoadOpensInALayerViewThenA3DViewAndCountsAsChanged) {
    CKvDoc& doc = StartOn(2);
    ASSERT_EQ(doc.Views().size(), 2u);
    EXPECT_EQ(dynamic_cast<CKvView&>(*doc.Views()[0]).Role(), ViewRole::Layer);
    EXPECT_EQ(dynamic_cast<CKvView&>(*doc.Views()[1]).Role(), ViewRole::ThreeD);
    // Each role is a class of its own: the layer view edits, the 3D view has no editing and no stack combo.
    const auto* layer = dynamic_cast<CLayerView*>(doc.Views()[0]);
    const auto* three_d = dynamic_cast<C3dView*>(doc.Views()[1]);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(three_d, nullptr);
    EXPECT_EQ(layer->PictureOf(), kPictureLayer);
    EXPECT_EQ(three_d->PictureOf(), kPicture3D);
    EXPECT_NE(layer->Controller(), nullptr);
    EXPECT_EQ(three_d->Controller(), nullptr);
    EXPECT_NE(layer->GetStackCombo(), nullptr);
    EXPECT_EQ(three_d->GetStackCombo(), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.Model().owner_document, &doc);
    EXPECT_EQ(host_.Pointers(), (std::vector<int16_t>{ui::kPointerHourglass, ui::kPointerDefault}));  // while reading
    EXPECT_EQ(app_->MainWindow()->Title(), DictText(2049) + " ");
    EXPECT_EQ(&app_->MainWindow()->ShownMenu(), &app_->MainWindow()->DocumentMenu());
}

// Opened from the main window's own menu, a load still gets both views; it saves to the command line's files.
TEST_F(StartupTest, ALoadOpenedFromTheMenuGetsBothViews) {
    ASSERT_TRUE(Start(CommandText(scratch_ / "NONE.L01")));
    const std::string other = WriteLoad("OTHER.L01", SmallLoad(1));
    host_.AnswerFile(other);
    EXPECT_TRUE(app_->MainWindow()->ExecuteCommand(cmd::kFileOpen));
    ASSERT_NE(CKvDoc::Current(), nullptr);
    ASSERT_EQ(CKvDoc::Current()->Views().size(), 2u);
    EXPECT_NE(dynamic_cast<CLayerView*>(CKvDoc::Current()->Views()[0]), nullptr);
    EXPECT_NE(dynamic_cast<C3dView*>(CKvDoc::Current()->Views()[1]), nullptr);
    EXPECT_EQ(app_->LoadPath(), scratch_ / "NONE.L01");
    EXPECT_EQ(app_->StartupStatus(), kExitLoadNotOpened);
}

// After a failed start, a load opened from the menu gets the layout of the start: its two views tiled over the main
// window (not shown the size of their captions), and kept so while the window changes size.
TEST_F(StartupTest, ALoadOpenedFromTheMenuGetsTheStartLayout) {
    for (const int type : {1, 4}) {
        ASSERT_TRUE(Start(CommandText(scratch_ / "NONE.L01")));
        host_.AnswerFile(WriteLoad("OTHER.L01", SmallLoad(type)));
        ui::MainFrame& frame = *app_->MainWindow();
        EXPECT_TRUE(frame.ExecuteCommand(cmd::kFileOpen));
        QCoreApplication::processEvents();
        const ui::Tile how = type == kLoadTypeVehicle ? ui::Tile::Horizontal : ui::Tile::Vertical;
        EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(frame, how)) << type;
        frame.showNormal();
        frame.setGeometry(60, 40, 720, 480);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(frame, how)) << type;
        app_.reset();
    }
}

// The editor starts maximised. Un-maximised, as the window manager's button or a double click on the title bar does,
// the window with its frame fills the part of the screen left to windows and no more: the offscreen platform frames
// its windows and gives them back their size from before they were maximised, as a window manager does. The work area
// is the screen less a bar of 40 pixels at its bottom. A window the person moves partly off the screen stays there.
TEST_F(StartupTest, UnMaximisedTheWindowWithItsFrameFillsTheWorkArea) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect work_area = screen.adjusted(0, 0, 0, -40);
    const auto rect_of = [](const QRect& r) { return ui::PixelRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; };
    host_.SetScreen(ui::ScreenFromGeometry(rect_of(screen), rect_of(work_area), 96, 24));
    StartOn(1);
    ui::MainFrame& frame = *app_->MainWindow();
    EXPECT_TRUE(frame.isMaximized());
    ASSERT_NE(ui::FrameMarginsOf(frame), ui::FrameMargins{});
    for (int round = 0; round < 2; ++round) {
        frame.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.frameGeometry(), work_area) << round;
        frame.showMaximized();
        QCoreApplication::processEvents();
    }
    frame.showNormal();
    QCoreApplication::processEvents();
    frame.move(-100, work_area.top() + 300);
    QCoreApplication::processEvents();
    EXPECT_LT(frame.frameGeometry().left(), work_area.left());
    EXPECT_GT(frame.frameGeometry().bottom(), work_area.bottom());
}

}  // namespace
}  // namespace dovo::editor::test

namespace dovo::editor::test {
namespace {

TEST_F(StartupTest, TheDocumentStoresAndReadsItsLoadThroughTheArchive) {
    CKvDoc& doc = StartOn(2);
    CArchive store(CArchive::kStore);
    doc.Serialize(store);
    ASSERT_GT(store.Bytes().size(), std::size_t(kHeaderSize));
    const CLoadModel* before = &doc.Model();
    app_->MainWindow()->SetTitle("x");
    CArchive load(CArchive::kLoad, store.Bytes());
    doc.Serialize(load);
    EXPECT_NE(&doc.Model(), before);
    EXPECT_EQ(doc.Model().owner_document, &doc);
    EXPECT_EQ(doc.Model().CountLoadBoxes(), 2);
    EXPECT_EQ(app_->MainWindow()->Title(), DictText(2049) + " ");
    // A failed read leaves the model shown.
    CArchive cut(CArchive::kLoad, store.Bytes().substr(0, 100));
    const CLoadModel* kept = &doc.Model();
    EXPECT_THROW(doc.Serialize(cut), CArchiveException);
    EXPECT_EQ(&doc.Model(), kept);
}

}  // namespace
}  // namespace dovo::editor::test
