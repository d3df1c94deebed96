// The load editor's frames: the menu bars and accelerators, the prompts in the status bar, the About box, help, the
// print preview's buttons, tiling by load type, and closing from every window through the Exit question.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <functional>

#include "dovo/editor_ui/about_dlg.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/editor_ui/menus.hpp"
#include "dovo/win/text.hpp"
#include "editor_ui_support.hpp"
#include "mdi_tiling.hpp"
#include "recording_host.hpp"

namespace dovo::editor::test {
namespace {

using Kind = ui::MenuItem::Kind;

MenuEntry C(int id, int text) { return MenuEntry{Kind::Command, id, text, {}}; }
MenuEntry S() { return MenuEntry{Kind::Separator, 0, 0, {}}; }
MenuEntry P(int text, std::vector<MenuEntry> items) { return MenuEntry{Kind::Popup, 0, text, items}; }

TEST(MenuTablesTest, TheRunTimeMenuBarIsTheEditorsTable) {
    const std::vector<MenuEntry> expected = {
        P(5,
          {C(57607, 2201), C(57609, 2202), C(57606, 2203), S(), C(32769, 2204), C(32768, 2205), S(), C(57665, 2157)}),
        P(2168, {C(32774, 2210), C(32775, 2211), C(32770, 2212), C(32771, 2213),
                 P(2214, {C(4018, 2241), C(4019, 2242), C(4020, 2243)}),
                 P(2236, {C(4014, 2237), C(4015, 2238), C(4016, 2239), C(4017, 2240)})}),
        P(2169, {C(32780, 2216), C(59393, 2217), C(32777, 2218), C(32779, 2219), C(32778, 2171)}),
        P(2170, {C(57650, 2222), C(57652, 2223)}),
        P(7, {C(57666, 2225), S(), C(57664, 2227)}),
    };
    EXPECT_EQ(RunTimeMenuTable(), expected);
    // Built again, the Exit item takes text 2206.
    std::vector<MenuEntry> rebuilt = expected;
    rebuilt[0].items.back().text_id = 2206;
    EXPECT_EQ(RunTimeMenuTable(2206), rebuilt);
}

TEST(MenuTablesTest, TheMainFramesOwnMenuAndKeys) {
    using ui::MenuItem;
    const ui::MenuBarLayout expected = {
        MenuItem::Popup("&File", {MenuItem::Command(57601, "&Open...\tCtrl+O"), MenuItem::Separator(),
                                  MenuItem::Command(57606, "P&rint Setup..."), MenuItem::Separator(),
                                  MenuItem::Command(57616, "Recent File"), MenuItem::Separator(),
                                  MenuItem::Command(57665, "E&xit")}),
        MenuItem::Popup("&View", {MenuItem::Command(59392, "&Toolbar"), MenuItem::Command(59393, "&Status Bar")}),
        MenuItem::Popup("&Help", {MenuItem::Command(57666, "&Index"), MenuItem::Command(57668, "&Using Help"),
                                  MenuItem::Separator(), MenuItem::Command(57664, "&About KV...")}),
    };
    EXPECT_EQ(MainFrameMenu(), expected);
    const auto key = [](QKeyCombination k, int id) { return ui::Accelerator{k, id}; };
    const std::vector<ui::Accelerator> keys = {
        key(Qt::ControlModifier | Qt::Key_P, 57607),      key(Qt::ControlModifier | Qt::Key_Z, 57643),
        key(Qt::AltModifier | Qt::Key_Backspace, 57643),  key(Qt::ControlModifier | Qt::Key_X, 57635),
        key(Qt::ShiftModifier | Qt::Key_Delete, 57635),   key(Qt::ControlModifier | Qt::Key_C, 57634),
        key(Qt::ControlModifier | Qt::Key_Insert, 57634), key(Qt::ControlModifier | Qt::Key_V, 57637),
        key(Qt::ShiftModifier | Qt::Key_Insert, 57637),   key(QKeyCombination(Qt::Key_F6), 57680),
        key(Qt::ShiftModifier | Qt::Key_F6, 57681),       key(Qt::ShiftModifier | Qt::Key_F1, 57669),
        key(QKeyCombination(Qt::Key_F1), 57670),
    };
    EXPECT_EQ(MainFrameAccelerators(), keys);
}

class FramesTest : public EditorTest {
protected:
    CMainFrame& Frame() { return *app_->MainFrame(); }
    std::string Pane() { return Frame().MessageText(); }
};

TEST_F(FramesTest, TheMenuBarShowsTheDictionaryTextsAndTheDisabledCommandsOfTheLaterParts) {
    StartOn(2);
    QMenuBar* bar = Frame().menuBar();
    ASSERT_EQ(bar->actions().size(), 5);
    EXPECT_EQ(bar->actions()[1]->text(), QString::fromStdString(win::Cp1252ToUtf8(DictText(2168))));
    QMenu* file = bar->actions()[0]->menu();
    emit file->aboutToShow();
    EXPECT_EQ(file->actions()[0]->text(), QStringLiteral("&Print...\tCtrl+P"));
    EXPECT_TRUE(file->actions()[7]->isEnabled());  // Exit
    QMenu* view = bar->actions()[2]->menu();
    emit view->aboutToShow();
    EXPECT_TRUE(view->actions()[1]->isChecked());  // the status bar is shown
    app_->BuildMenus();
    EXPECT_EQ(Frame().menuBar()->actions()[0]->menu()->actions()[7]->text().toStdString(),
              win::Cp1252ToUtf8(DictText(2206)));
}

TEST_F(FramesTest, PromptsOfTheTableGoToTheMessagePaneOthersLeaveItEmpty) {
    StartOn(1);
    EXPECT_EQ(Pane(), DictText(2182));  // the idle prompt after start-up
    const struct {
        int id, text;
    } prompts[] = {
        {4018, 2244},  {4019, 2245},  {4020, 2246},  {32768, 2175}, {32769, 2174}, {32770, 2139}, {32771, 2140},
        {32772, 2177}, {32773, 2178}, {32774, 2179}, {32775, 2142}, {32776, 2180}, {32777, 2138}, {32778, 2181},
        {32779, 2143}, {32780, 2137}, {32784, 2233}, {32785, 2234}, {32786, 2235}, {57345, 2182}, {57606, 2088},
        {57607, 2089}, {57609, 2090}, {57650, 2105}, {57652, 2107}, {57664, 2091}, {57665, 2176}, {57666, 2093},
        {57668, 2094}, {59393, 2123}, {61215, 2183},
    };
    int previous = 57345;
    for (const auto& p : prompts) {
        EXPECT_EQ(Frame().OnSetMessageString(p.id), previous) << p.id;
        EXPECT_EQ(Pane(), DictText(p.text)) << p.id;
        EXPECT_EQ(Frame().TrackedId(), p.id);
        previous = p.id;
    }
    Frame().OnSetMessageString(57601);  // no prompt of its own
    EXPECT_EQ(Pane(), "");
    Frame().OnSetMessageString(57346);
    EXPECT_EQ(Pane(), "Select an object on which to get Help");
}

TEST_F(FramesTest, MenuSelectionsTrackTheirPromptAndShowItWhenTheMenuGoesIdle) {
    StartOn(1);
    const struct {
        int item;
        unsigned flags;
        int tracked;
    } cases[] = {
        {32769, 0, 32769},
        {0, 0, 0},
        {4000, ui::mf::kPopup, 0},
        {4000, ui::mf::kSeparator, 0},
        {4000, ui::mf::kMenuBreak, 0},
        {0xF060, ui::mf::kSysMenu, 0xEF06},  // a system command
        {0xF000, ui::mf::kSysMenu, 0xEF00},
        {0xFF01, 0, 61215},  // a child window's entry
        {0xFEFF, 0, 0xFEFF},
    };
    for (const auto& c : cases) {
        Frame().OnMenuSelect(c.item, c.flags);
        EXPECT_EQ(Frame().TrackedId(), c.tracked) << c.item;
    }
    Frame().OnMenuSelect(32779, 0);
    Frame().OnEnterIdle(ui::kIdleForDialog);
    EXPECT_EQ(Pane(), DictText(2182));  // not for a dialog
    Frame().OnEnterIdle(ui::kIdleForMenu);
    EXPECT_EQ(Pane(), DictText(2143));
    Frame().OnMenuSelect(0, ui::mf::kClosed);
    EXPECT_EQ(Pane(), DictText(2182));
    app_->SetHelpMode(true);
    Frame().OnMenuSelect(0, ui::mf::kClosed);
    EXPECT_EQ(Frame().TrackedId(), 57346);
    app_->SetHelpMode(false);
}

TEST_F(FramesTest, HoveringAMenuItemShowsItsPrompt) {
    StartOn(1);
    QMenu* layout = Frame().menuBar()->actions()[1]->menu();
    emit layout->hovered(layout->actions()[0]);  // Clear All Boxes
    EXPECT_EQ(Pane(), DictText(2179));
    emit layout->hovered(layout->actions()[4]);  // the Centre submenu
    EXPECT_EQ(Pane(), "");
}

TEST(AboutTextTest, OnlyTheFirstFourDotsBecomeTheCopyrightSign) {
    EXPECT_EQ(WithCopyrightSign("Copyright .... Dovo ...."), "Copyright \xA9 Dovo ....");
    EXPECT_EQ(WithCopyrightSign("......"), "\xA9..");
    EXPECT_EQ(WithCopyrightSign("no dots..."), "no dots...");
}

TEST_F(FramesTest, AboutShowsTheDictionaryTexts) {
    StartOn(1);
    std::string caption, version, copyright;
    host_.AnswerModal([&](ui::ModalDialog& dialog) {
        auto& about = dynamic_cast<CAboutDlg&>(dialog);
        caption = win::Utf8ToCp1252(about.windowTitle().toStdString());
        version = win::Utf8ToCp1252(about.VersionText()->text().toStdString());
        copyright = win::Utf8ToCp1252(about.CopyrightText()->text().toStdString());
        return ui::kDialogOk;
    });
    EXPECT_TRUE(Frame().ExecuteCommand(cmd::kAppAbout));
    EXPECT_EQ(host_.ModalNames(), (std::vector<std::string>{"About"}));
    EXPECT_EQ(caption, DictText(2163));
    EXPECT_EQ(version, DictText(2164));
    EXPECT_EQ(copyright, WithCopyrightSign(DictText(6271)));
    EXPECT_NE(copyright.find('\xA9'), std::string::npos);
}

TEST_F(FramesTest, HelpOpensTheProgramFoldersHelpFileOrSaysItIsMissing) {
    dovo::test_support::EnvGuard env;
    const std::string program = (scratch_ / "program") + "/";
    env.Set("DOVO_HOME", program);
    StartOn(1);
    // One in the current folder does not count.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
    scratch_.Write("stackpad.chm", "planted");
    Frame().ExecuteCommand(cmd::kHelp);
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(host_.DesktopOpens().empty());
    EXPECT_EQ(Messages().back(), "The help file " + program + "stackpad.chm is missing.");

    scratch_.Write("program/STACKPAD.CHM", "help");  // names match ignoring case
    for (const int id : {cmd::kHelpIndex, cmd::kHelp}) {
        Frame().ExecuteCommand(id);
    }
    EXPECT_EQ(host_.DesktopOpens(), (std::vector<std::string>{program + "STACKPAD.CHM", program + "STACKPAD.CHM"}));
    host_.SetDesktopOpenResult(false);
    Frame().ExecuteCommand(cmd::kHelpIndex);
    EXPECT_EQ(Messages().back(), "The help file " + program + "STACKPAD.CHM cannot be opened.");
}

TEST_F(FramesTest, ThePreviewBarHasTheDictionaryTextsAndForOnePageNoPaging) {
    StartOn(1);
    CKvView& view = ViewOf(ViewRole::Layer);
    ASSERT_TRUE(view.DoPrintPreview(
        [](ui::MainFrame& frame, ui::View& v, ui::PrintService& printing, const ui::PrintInfo& info) {
            return std::make_unique<CPrintPreview>(frame, v, printing, info);
        }));
    ui::PreviewView* preview = Frame().Preview();
    ASSERT_NE(preview, nullptr);
    const struct {
        int id, text;
        bool enabled;
    } buttons[] = {
        {58116, 2500, true}, {58114, 2501, false}, {58115, 2502, false}, {58113, 2503, false},
        {58117, 2504, true}, {58118, 2505, false}, {58112, 2506, true},
    };
    for (const auto& b : buttons) {
        QPushButton* button = preview->ButtonOf(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(win::Utf8ToCp1252(button->text().toStdString()), DictText(b.text)) << b.id;
        EXPECT_EQ(button->isEnabled(), b.enabled) << b.id;
    }
    preview->ButtonOf(58117)->click();  // zoomed in: zoom out on, zoom in still (one step left)
    EXPECT_TRUE(preview->ButtonOf(58118)->isEnabled());
    preview->ButtonOf(58112)->click();
    EXPECT_EQ(Frame().Preview(), nullptr);
}

// The preview's page counts its progress in the status bar and leaves it empty; once the preview closes, the idle
// prompt shows again as after any other command, also when it closes to print.
TEST_F(FramesTest, TheIdlePromptShowsAgainOnceThePreviewCloses) {
    for (const int button : {58112, 58116}) {
        SCOPED_TRACE(button);
        StartOn(1);
        host_.AnswerPrint(std::nullopt);  // the print button's print dialog is cancelled
        ASSERT_TRUE(Frame().ExecuteCommand(cmd::kFilePrintPreview));
        ui::PreviewView* preview = Frame().Preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(Pane(), "");
        preview->ButtonOf(button)->click();
        EXPECT_EQ(Frame().Preview(), nullptr);
        EXPECT_EQ(Pane(), DictText(2182));
    }
}

TEST_F(FramesTest, PreviewOfTwoPagesOffersTwoPagesThenOnePage) {
    StartOn(1);
    ui::PrintInfo info;
    info.max_page = 2;
    CPrintPreview preview(Frame(), ViewOf(ViewRole::Layer), app_->Printing(), info);
    preview.UpdateButtons();
    EXPECT_TRUE(preview.ButtonOf(58113)->isEnabled());
    EXPECT_TRUE(preview.ButtonOf(58114)->isEnabled());
    preview.OnNumPageChange();
    EXPECT_EQ(win::Utf8ToCp1252(preview.ButtonOf(58113)->text().toStdString()), DictText(2507));
    EXPECT_FALSE(preview.ButtonOf(58114)->isEnabled());
}

TEST_F(FramesTest, ChildWindowsAreTiledOneAboveTheOtherForAVehicleLoadElseSideBySide) {
    for (const int type : {1, 2, 3, 4, 0}) {
        StartOn(type);
        const std::vector<ui::ChildFrame*> children = Frame().ChildFrames();
        ASSERT_EQ(children.size(), 2u);
        const QRect area = Frame().MdiArea()->viewport()->rect();
        const QRect first = children[0]->geometry();
        const QRect second = children[1]->geometry();
        if (type == kLoadTypeVehicle) {
            EXPECT_EQ(first, QRect(0, 0, area.width(), area.height() / 2)) << type;
            EXPECT_EQ(second.top(), area.height() / 2) << type;
        } else {
            EXPECT_EQ(first, QRect(0, 0, area.width() / 2, area.height())) << type;
            EXPECT_EQ(second.left(), area.width() / 2) << type;
        }
        // The Window menu's Tile follows the same rule; Cascade overlaps them.
        Frame().ExecuteCommand(cmd::kWindowCascade);
        EXPECT_NE(children[0]->geometry(), first);
        Frame().ExecuteCommand(cmd::kWindowTileHorz);
        EXPECT_EQ(children[0]->geometry(), first) << type;
        app_.reset();
    }
}

// A window manager sizes the main window after it shows: a maximise that arrives late, a size the person drags. The
// two views fill the area the window then has, without scroll bars, until the person arranges them himself.
TEST_F(FramesTest, TheStartLayoutFillsTheMainWindowAsAWindowManagerSizesIt) {
    for (const int type : {1, 4}) {
        StartOn(type);
        const ui::Tile how = type == kLoadTypeVehicle ? ui::Tile::Horizontal : ui::Tile::Vertical;
        EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(Frame(), how)) << type;
        const struct {
            const char* what;
            std::function<void(CMainFrame&)> size;
        } sizes[] = {
            {"before its maximise", [](CMainFrame& f) { f.showNormal(), f.setGeometry(40, 30, 700, 450); }},
            {"maximised", [](CMainFrame& f) { f.showMaximized(); }},
            {"the person's size", [](CMainFrame& f) { f.showNormal(), f.resize(900, 560); }},
        };
        for (const auto& s : sizes) {
            s.size(Frame());
            QCoreApplication::processEvents();
            EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(Frame(), how)) << type << " " << s.what;
        }
        // Cascaded by the person, the views stay as Cascade put them.
        Frame().ExecuteCommand(cmd::kWindowCascade);
        const QRect cascaded = Frame().ChildFrames()[0]->geometry();
        Frame().resize(640, 480);
        QCoreApplication::processEvents();
        EXPECT_EQ(Frame().ChildFrames()[0]->geometry(), cascaded) << type;
        app_.reset();
    }
}

TEST_F(FramesTest, ACloseRequestFromEveryWindowAsksTheExitQuestion) {
    CKvDoc& doc = StartOn(2);
    host_.Answer(ui::MsgAnswer::Cancel);
    host_.Answer(ui::MsgAnswer::Cancel);
    host_.Answer(ui::MsgAnswer::Cancel);
    host_.Answer(ui::MsgAnswer::Cancel);
    EXPECT_FALSE(Frame().close());
    for (ui::ChildFrame* child : Frame().ChildFrames()) {
        EXPECT_FALSE(child->close());
    }
    ViewOf(ViewRole::Layer).OnSysCommand(ui::sc::kClose);
    const std::vector<std::string> question(4, DictText(2056));
    EXPECT_EQ(Messages(), question);
    const ui::RecordingHost::Call& call = host_.Calls().back();
    EXPECT_EQ(call.request.title, DictText(2070));
    EXPECT_EQ(call.request.buttons, ui::MsgButtons::OkCancel);
    EXPECT_EQ(call.request.icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(CKvDoc::Current(), &doc);  // Cancel: nothing happened
    EXPECT_EQ(Frame().ChildFrames().size(), 2u);
    // Other system commands act on the window.
    Frame().ChildFrames()[0]->showNormal();
    dynamic_cast<CKvViewFrame&>(*Frame().ChildFrames()[0]).OnSysCommand(ui::sc::kMaximize);
    EXPECT_TRUE(Frame().ChildFrames()[0]->isMaximized());
}

TEST_F(FramesTest, ExitOnOkClosesEverythingAndDeletesTheLoadOnlyWhenBothPathsAreTheSame) {
    for (const bool same : {false, true}) {
        const std::string load = WriteLoad("E.L01", SmallLoad(1));
        const std::string new_load = same ? load : scratch_ / "NEW.L01";
        ASSERT_TRUE(Start(load + "\"" + new_load + "\"" + settings_));
        QPointer<ui::MainFrame> frame(app_->MainWindow());
        Frame().ExecuteCommand(cmd::kAppExit);
        EXPECT_TRUE(frame->IsDestroying());
        EXPECT_TRUE(app_->Documents().empty());
        EXPECT_EQ(std::filesystem::exists(load), !same);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(frame.isNull());
        app_.reset();
    }
}

}  // namespace
}  // namespace dovo::editor::test
