// The document/view framework: command routing and update rules, menus built from data, closing through the system
// command, tiling, views that draw into their backing image, hints to all views, printing to PDF and the preview's
// buttons, dialogs. Offscreen, with a recording host.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>

#include <filesystem>
#include <functional>
#include <memory>

#include "dovo/ui/framework/framework.hpp"
#include "dovo/ui/framework/printing.hpp"
#include "mdi_tiling.hpp"
#include "qt_app.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"

using namespace dovo::ui;

namespace {

QApplication& App() { return dovo::test_support::QtApp(); }

// A view that fills its client area with one colour and counts what it was told.
class ColourView : public View {
public:
    explicit ColourView(QColor colour) : colour_(colour) {}
    void SetColour(QColor colour) { colour_ = colour; }
    void OnDraw(QPainter& painter) override {
        ++draws;
        painter.fillRect(QRect(2, 2, 10, 10), colour_);
    }
    void OnUpdate(View* sender, long hint, void* object) override {
        hints.push_back(hint);
        View::OnUpdate(sender, hint, object);
    }
    void OnSize(int cx, int cy) override { sizes.push_back(QSize(cx, cy)); }
    bool OnPreparePrinting(PrintInfo& info) override {
        info.max_page = pages;
        return DoPreparePrinting(info);
    }
    void OnPrint(QPainter& painter, PrintInfo& info) override {
        printed.push_back(info.current_page);
        painter.fillRect(info.draw_rect.adjusted(10, 10, -10, -10), Qt::black);
    }
    void OnEndPrinting(PrintInfo&) override { ++ends; }

    int pages = 1;
    int draws = 0;
    int ends = 0;
    std::vector<long> hints;
    std::vector<QSize> sizes;
    std::vector<int> printed;

private:
    QColor colour_;
};

class TestFrame : public MainFrame {
public:
    using MainFrame::MainFrame;
    void OnSysCommand(int command) override {
        sys_commands.push_back(command);
        if (pass_on) {
            MainFrame::OnSysCommand(command);
        }
    }
    std::vector<int> sys_commands;
    bool pass_on = false;
};

class TestChild : public ChildFrame {
public:
    using ChildFrame::ChildFrame;
    void OnSysCommand(int command) override { sys_commands.push_back(command); }
    std::vector<int> sys_commands;
};

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest() {
        App();
        frame_ = new TestFrame(app_);
        app_.SetMainWindow(frame_);
        EXPECT_TRUE(frame_->LoadFrame());
        frame_->resize(800, 600);
    }

    // A document with two views in two child frames.
    Document& OpenTwoViews() {
        Document& doc = app_.AddDocument(std::make_unique<Document>());
        for (QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
            auto* view = new ColourView(colour);
            view->SetDocument(&doc);
            frame_->AddChildFrame(new TestChild(*frame_, view));
            views_.push_back(view);
        }
        return doc;
    }

    RecordingHost host_;
    ScopedHost scope_{host_};
    Application app_{""};
    TestFrame* frame_ = nullptr;
    std::vector<ColourView*> views_;
};

}  // namespace

TEST(CommandTableTest, HandlersRulesAndMissingEntries) {
    CommandTable table;
    int runs = 0;
    table.Add(1, [&runs] { ++runs; });
    table.Add(
        2, [&runs] { runs += 10; }, [](CommandState& s) { s.checked = true; });
    table.AddUpdate(3, [](CommandState& s) { s.enabled = false; });
    CommandState state{false, true};
    EXPECT_TRUE(table.Update(1, state));
    EXPECT_TRUE(state.enabled);
    EXPECT_FALSE(state.checked);
    EXPECT_TRUE(table.Update(2, state));
    EXPECT_TRUE(state.checked);
    EXPECT_TRUE(table.Update(3, state));
    EXPECT_FALSE(state.enabled);
    EXPECT_FALSE(table.Update(4, state));
    EXPECT_TRUE(table.Execute(1));
    EXPECT_TRUE(table.Execute(2));
    EXPECT_FALSE(table.Execute(3));  // a rule without a handler runs nothing
    EXPECT_FALSE(table.Execute(4));
    EXPECT_EQ(runs, 11);
}

TEST_F(FrameworkTest, CommandsGoToViewDocumentChildFrameAppInThatOrder) {
    Document& doc = OpenTwoViews();
    std::vector<std::string> ran;
    const int kId = 4000;
    app_.Commands().Add(kId, [&] { ran.push_back("app"); });
    frame_->Commands().Add(kId, [&] { ran.push_back("frame"); });
    auto* child = dynamic_cast<ChildFrame*>(frame_->ActiveChildFrame());
    ASSERT_NE(child, nullptr);
    child->Commands().Add(kId, [&] { ran.push_back("child"); });
    doc.Commands().Add(kId, [&] { ran.push_back("document"); });
    child->GetView()->Commands().Add(kId, [&] { ran.push_back("view"); });

    EXPECT_TRUE(frame_->ExecuteCommand(kId));
    child->GetView()->Commands() = CommandTable{};
    EXPECT_TRUE(frame_->ExecuteCommand(kId));
    doc.Commands() = CommandTable{};
    EXPECT_TRUE(frame_->ExecuteCommand(kId));
    child->Commands() = CommandTable{};
    EXPECT_TRUE(frame_->ExecuteCommand(kId));
    frame_->Commands() = CommandTable{};
    EXPECT_TRUE(frame_->ExecuteCommand(kId));
    EXPECT_EQ(ran, (std::vector<std::string>{"view", "document", "child", "frame", "app"}));

    // Nobody handles it: disabled and not run. Disabled by its rule: not run either.
    EXPECT_FALSE(frame_->ExecuteCommand(4001));
    EXPECT_FALSE(frame_->CommandStateOf(4001).enabled);
    app_.Commands().Add(
        4002, [&] { ran.push_back("disabled"); }, [](CommandState& s) { s.enabled = false; });
    EXPECT_FALSE(frame_->ExecuteCommand(4002));
    EXPECT_EQ(ran.size(), 5u);
}

TEST_F(FrameworkTest, MenuBarIsBuiltFromTheSpecAndSwitchesWithTheChildFrames) {
    frame_->SetDefaultMenu({MenuItem::Popup("&File", {MenuItem::Command(57601, "&Open...\tCtrl+O"),
                                                      MenuItem::Separator(), MenuItem::Command(57665, "E&xit")})});
    frame_->SetDocumentMenu(
        {MenuItem::Popup("&Layout", {MenuItem::Command(1, "&Clear"),
                                     MenuItem::Popup("C&entre \xE9", {MenuItem::Command(2, "&Length")})})});
    ASSERT_EQ(frame_->menuBar()->actions().size(), 1);
    QMenu* file = frame_->menuBar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions()[0]->data().toInt(), 57601);
    EXPECT_EQ(file->actions()[0]->text(), QStringLiteral("&Open...\tCtrl+O"));
    EXPECT_TRUE(file->actions()[1]->isSeparator());

    OpenTwoViews();
    EXPECT_EQ(&frame_->ShownMenu(), &frame_->DocumentMenu());
    QMenu* layout = frame_->menuBar()->actions()[0]->menu();
    ASSERT_EQ(layout->actions().size(), 2);
    QMenu* centre = layout->actions()[1]->menu();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->title(), QString::fromUtf8("C&entre é"));
    EXPECT_EQ(centre->actions()[0]->data().toInt(), 2);
}

TEST_F(FrameworkTest, MenuItemsShowTheirCommandsStateAndTheWindowMenuListsTheChildren) {
    OpenTwoViews();
    bool on = true;
    app_.Commands().Add(
        7, [] {}, [&on](CommandState& s) { s.checked = on; });
    frame_->SetDocumentMenu({MenuItem::Popup("&Window", {MenuItem::Command(7, "&Auto"), MenuItem::Command(8, "&None"),
                                                         MenuItem::Command(cmd::kWindowCascade, "&Cascade")})});
    QMenu* menu = frame_->menuBar()->actions()[0]->menu();
    emit menu->aboutToShow();
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 6);  // three commands, a separator and the two child windows
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[1]->isEnabled());  // no handler anywhere
    EXPECT_TRUE(actions[2]->isEnabled());   // the frame's own cascade
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[4]->data().toInt(), cmd::kFirstMdiChild);
    EXPECT_EQ(actions[5]->data().toInt(), cmd::kFirstMdiChild + 1);
    on = false;
    emit menu->aboutToShow();
    EXPECT_EQ(menu->actions().size(), 6);  // the child entries are made again, not added twice
    EXPECT_FALSE(menu->actions()[0]->isChecked());
}

TEST_F(FrameworkTest, AcceleratorsSendTheirCommands) {
    int runs = 0;
    app_.Commands().Add(9, [&runs] { ++runs; });
    frame_->SetAccelerators({{QKeyCombination(Qt::ControlModifier, Qt::Key_P), 9}});
    ASSERT_EQ(frame_->Accelerators().size(), 1u);
    // The shortcut is the frame's; activating it as the key would runs the command through the route.
    const QList<QShortcut*> shortcuts = frame_->findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_P)));
    emit shortcuts[0]->activated();
    EXPECT_EQ(runs, 1);
}

TEST_F(FrameworkTest, CloseRequestsOfEveryWindowArriveAsTheCloseSystemCommand) {
    OpenTwoViews();
    frame_->show();
    EXPECT_FALSE(frame_->close());
    EXPECT_EQ(frame_->sys_commands, (std::vector<int>{sc::kClose}));
    EXPECT_TRUE(frame_->isVisible());
    auto* child = static_cast<TestChild*>(frame_->ChildFrames()[0]);
    EXPECT_FALSE(child->close());
    EXPECT_EQ(child->sys_commands, (std::vector<int>{sc::kClose}));
    views_[0]->OnSysCommand(sc::kClose);  // a view hands it to its frame
    EXPECT_EQ(child->sys_commands, (std::vector<int>{sc::kClose, sc::kClose}));
    EXPECT_EQ(frame_->ChildFrames().size(), 2u);

    // The base closes for real.
    frame_->pass_on = true;
    QPointer<MainFrame> alive(frame_);
    EXPECT_TRUE(frame_->close() || frame_->IsDestroying());
    EXPECT_TRUE(frame_->IsDestroying());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(FrameworkTest, TilingSideBySideOrOneAboveTheOther) {
    OpenTwoViews();
    frame_->show();
    QApplication::processEvents();
    const QRect area = frame_->MdiArea()->viewport()->rect();
    ASSERT_GT(area.width(), 100);
    const std::vector<ChildFrame*> children = frame_->ChildFrames();
    frame_->TileChildren(Tile::Vertical);
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(children[1]->geometry().left(), area.width() / 2);
    EXPECT_EQ(children[1]->geometry().right(), area.width() - 1);
    frame_->TileChildren(Tile::Horizontal);
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(children[1]->geometry().top(), area.height() / 2);
    EXPECT_EQ(children[1]->geometry().bottom(), area.height() - 1);
}

// A kept tiling follows the main window's size, as a window manager changes it after the window shows (its
// maximise arrives late), until the person arranges a child himself; then the children stay where he put them.
TEST_F(FrameworkTest, AKeptTilingFollowsTheWindowUntilThePersonArrangesTheChildren) {
    const struct {
        const char* what;
        std::function<void(MainFrame&, ChildFrame&)> act;
    } cases[] = {
        {"moves a child", [](MainFrame&, ChildFrame& c) { c.move(c.pos() + QPoint(30, 20)); }},
        {"resizes a child", [](MainFrame&, ChildFrame& c) { c.resize(c.size() - QSize(40, 30)); }},
        {"minimises a child", [](MainFrame&, ChildFrame& c) { c.showMinimized(); }},
        {"maximises a child", [](MainFrame&, ChildFrame& c) { c.showMaximized(); }},
        {"tiles", [](MainFrame& f, ChildFrame&) { f.ExecuteCommand(cmd::kWindowTileHorz); }},
        {"cascades", [](MainFrame& f, ChildFrame&) { f.ExecuteCommand(cmd::kWindowCascade); }},
    };
    OpenTwoViews();
    frame_->show();
    QApplication::processEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (ChildFrame* child : frame_->ChildFrames()) child->showNormal();
        frame_->resize(640, 480);
        QApplication::processEvents();
        frame_->KeepTiled(Tile::Vertical);
        EXPECT_TRUE(frame_->KeepsTiled());
        EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(*frame_, Tile::Vertical));
        // Larger and smaller again, as a window manager would.
        for (const QSize size : {QSize(900, 700), QSize(500, 350)}) {
            frame_->resize(size);
            QApplication::processEvents();
            EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(*frame_, Tile::Vertical)) << size.width();
        }
        ChildFrame& child = *frame_->ChildFrames()[0];
        c.act(*frame_, child);
        QApplication::processEvents();
        EXPECT_FALSE(frame_->KeepsTiled());
        const QRect placed = child.geometry();
        const Qt::WindowStates state = child.windowState();
        frame_->resize(800, 600);
        QApplication::processEvents();
        EXPECT_EQ(child.windowState(), state);
        if (state == Qt::WindowNoState) {
            EXPECT_EQ(dovo::test_support::DescribeRect(child.geometry()), dovo::test_support::DescribeRect(placed));
        }
    }
}

// A child added while the tiling is kept takes its share of the area.
TEST_F(FrameworkTest, AChildAddedToAKeptTilingJoinsIt) {
    frame_->show();
    QApplication::processEvents();
    frame_->KeepTiled(Tile::Horizontal);
    OpenTwoViews();
    QApplication::processEvents();
    EXPECT_TRUE(frame_->KeepsTiled());
    EXPECT_TRUE(dovo::test_support::TiledOverTheWholeArea(*frame_, Tile::Horizontal));
}

// A window chosen from the Window menu's list comes back from the minimised ones where it was, and is active.
TEST_F(FrameworkTest, AMinimisedChildChosenFromTheWindowMenuIsRestoredAndActivated) {
    OpenTwoViews();
    frame_->SetDocumentMenu({MenuItem::Popup("&Window", {MenuItem::Command(cmd::kWindowCascade, "&Cascade")})});
    frame_->show();
    QApplication::processEvents();
    frame_->TileChildren(Tile::Vertical);
    const std::vector<ChildFrame*> children = frame_->ChildFrames();
    const QRect normal = children[0]->geometry();
    children[0]->showMinimized();
    frame_->MdiArea()->setActiveSubWindow(children[1]);
    ASSERT_TRUE(children[0]->isMinimized());
    QMenu* menu = frame_->menuBar()->actions()[0]->menu();
    emit menu->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == cmd::kFirstMdiChild) entry = action;
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(children[0]->isMinimized());
    EXPECT_EQ(children[0]->geometry(), normal);
    EXPECT_EQ(frame_->ActiveChildFrame(), children[0]);
    EXPECT_EQ(frame_->MdiArea()->activeSubWindow(), children[0]);
}

TEST_F(FrameworkTest, ViewsDrawIntoTheirBackingImageAndHintsSkipTheSender) {
    Document& doc = OpenTwoViews();
    frame_->show();
    views_[0]->resize(40, 30);
    const QImage& image = views_[0]->Render();
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20), View::BackgroundColor());
    EXPECT_EQ(views_[0]->sizes.back(), QSize(40, 30));
    const int draws = views_[0]->draws;
    views_[0]->Render();
    EXPECT_EQ(views_[0]->draws, draws);  // up to date: not drawn again

    doc.UpdateAllViews(views_[0], 6);
    doc.UpdateAllViews(nullptr, 9);
    EXPECT_EQ(views_[0]->hints, (std::vector<long>{9}));
    EXPECT_EQ(views_[1]->hints, (std::vector<long>{6, 9}));
    views_[0]->Render();
    EXPECT_EQ(views_[0]->draws, draws + 1);  // the hint made it out of date
}

// A part marked out of date is drawn again, clipped to it; the rest of the image stays as it was.
TEST_F(FrameworkTest, AnInvalidatedPartIsDrawnAgainAndTheRestIsKept) {
    OpenTwoViews();
    frame_->show();
    ColourView& view = *views_[0];
    view.resize(40, 30);
    view.Render();
    view.SetColour(Qt::blue);
    view.InvalidateRect(QRect(0, 0, 6, 6));
    const QImage& image = view.Render();
    EXPECT_EQ(image.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(9, 9), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20), View::BackgroundColor());
    // A part marked while the whole image is out of date is taken in by the whole drawing.
    view.SetColour(Qt::green);
    view.Invalidate();
    view.InvalidateRect(QRect(0, 0, 6, 6));
    EXPECT_EQ(view.Render().pixelColor(9, 9), QColor(Qt::green));
    const int draws = view.draws;
    view.Render();
    EXPECT_EQ(view.draws, draws);
}

TEST_F(FrameworkTest, ClosingADocumentTakesItsFramesAndViews) {
    Document& doc = OpenTwoViews();
    EXPECT_EQ(doc.Views().size(), 2u);
    QPointer<ColourView> view(views_[0]);
    app_.CloseDocument(doc);
    EXPECT_TRUE(app_.Documents().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
    EXPECT_TRUE(frame_->ChildFrames().empty());
    EXPECT_EQ(&frame_->ShownMenu(), &frame_->DefaultMenu());
}

TEST_F(FrameworkTest, StatusBarMessagePaneAndItsCommand) {
    EXPECT_FALSE(frame_->HasMessageBar());
    EXPECT_FALSE(frame_->CommandStateOf(cmd::kViewStatusBar).enabled);
    ASSERT_TRUE(frame_->CreateStatusBar());
    frame_->show();
    frame_->SetMessageText("Gr\xFC\xDF"
                           "e",
                           true);
    EXPECT_EQ(frame_->MessageText(), "Gr\xFC\xDF"
                                     "e");
    EXPECT_TRUE(frame_->CommandStateOf(cmd::kViewStatusBar).checked);
    EXPECT_TRUE(frame_->ExecuteCommand(cmd::kViewStatusBar));
    EXPECT_FALSE(frame_->statusBar()->isVisible());
    EXPECT_FALSE(frame_->CommandStateOf(cmd::kViewStatusBar).checked);
    EXPECT_FALSE(frame_->CommandStateOf(cmd::kViewToolbar).enabled);  // no toolbar is ever made
}

TEST_F(FrameworkTest, PrintingGoesToThePdfTheDialogChoseOnePagePerPrintCall) {
    dovo::test_support::ScratchFolder scratch;
    OpenTwoViews();
    views_[0]->pages = 3;
    PrintSettings chosen;
    chosen.output_file = scratch / "out.pdf";
    chosen.from_page = 2;
    chosen.to_page = 3;
    host_.AnswerPrint(chosen);
    EXPECT_TRUE(app_.Printing().Print(*views_[0]));
    EXPECT_EQ(views_[0]->printed, (std::vector<int>{2, 3}));
    EXPECT_EQ(views_[0]->ends, 1);
    const std::string pdf = dovo::test_support::ReadAll(scratch / "out.pdf");
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    ASSERT_EQ(host_.Calls().back().kind, RecordingHost::Call::PrintDialog);
    EXPECT_EQ(host_.Calls().back().print.max_page, 3);  // the dialog was offered the document's pages

    // The printer chosen stays for the next print; cancelled, nothing is printed.
    EXPECT_EQ(app_.Printing().Settings().output_file, chosen.output_file);
    EXPECT_EQ(app_.Printing().Settings().from_page, 0);
    EXPECT_FALSE(app_.Printing().Print(*views_[0]));
    EXPECT_EQ(views_[0]->printed.size(), 2u);
}

TEST_F(FrameworkTest, PrintSetupKeepsThePrinterForLaterPrints) {
    PrintSettings chosen;
    chosen.output_file = "/tmp/setup.pdf";
    chosen.landscape = true;
    host_.AnswerPrint(chosen);
    EXPECT_TRUE(app_.Printing().PrintSetup());
    EXPECT_EQ(host_.Calls().back().print_kind, PrintDialogKind::Setup);
    EXPECT_TRUE(app_.Printing().Settings().landscape);
    EXPECT_FALSE(app_.Printing().PrintSetup());  // cancelled: kept
    EXPECT_TRUE(app_.Printing().Settings().landscape);
}

TEST_F(FrameworkTest, PreviewButtonsFollowTheStandardRules) {
    OpenTwoViews();
    frame_->show();
    struct Case {
        int pages;
        bool next, prev, num_page;
    } cases[] = {
        {1, false, false, false},
        {3, true, false, true},
    };
    for (const Case& c : cases) {
        views_[0]->pages = c.pages;
        ASSERT_TRUE(
            views_[0]->DoPrintPreview([](MainFrame& frame, View& view, PrintService& printing, const PrintInfo& info) {
                return std::make_unique<PreviewView>(frame, view, printing, info);
            }));
        PreviewView* preview = frame_->Preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(frame_->menuBar()->isVisible());
        EXPECT_EQ(preview->ButtonOf(PreviewView::kPreviewNext)->isEnabled(), c.next) << c.pages;
        EXPECT_EQ(preview->ButtonOf(PreviewView::kPreviewPrev)->isEnabled(), c.prev) << c.pages;
        EXPECT_EQ(preview->ButtonOf(PreviewView::kPreviewNumPage)->isEnabled(), c.num_page) << c.pages;
        EXPECT_FALSE(preview->ButtonOf(PreviewView::kPreviewZoomOut)->isEnabled());
        EXPECT_TRUE(preview->ButtonOf(PreviewView::kPreviewZoomIn)->isEnabled());
        EXPECT_EQ(preview->ButtonOf(PreviewView::kPreviewNumPage)->text(), QStringLiteral("&Two Page"));
        if (c.pages == 3) {
            preview->ButtonOf(PreviewView::kPreviewNext)->click();
            EXPECT_EQ(preview->CurrentPage(), 2);
            EXPECT_TRUE(preview->ButtonOf(PreviewView::kPreviewPrev)->isEnabled());
            preview->ButtonOf(PreviewView::kPreviewNumPage)->click();
            EXPECT_EQ(preview->PagesShown(), 2);
            EXPECT_FALSE(preview->ButtonOf(PreviewView::kPreviewNext)->isEnabled());  // pages 2 and 3 shown
            EXPECT_EQ(preview->ButtonOf(PreviewView::kPreviewNumPage)->text(), QStringLiteral("&One Page"));
            preview->ButtonOf(PreviewView::kPreviewZoomIn)->click();
            EXPECT_FALSE(preview->ButtonOf(PreviewView::kPreviewNumPage)->isEnabled());
            preview->ButtonOf(PreviewView::kPreviewZoomIn)->click();
            EXPECT_FALSE(preview->ButtonOf(PreviewView::kPreviewZoomIn)->isEnabled());
            EXPECT_TRUE(preview->ButtonOf(PreviewView::kPreviewZoomOut)->isEnabled());
        }
        // A page of the preview is what the view prints, on white paper.
        const QImage page = preview->RenderPage(1, 20);
        EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white));
        EXPECT_EQ(page.pixelColor(page.width() / 2, page.height() / 2), QColor(Qt::black));
        const int ends = views_[0]->ends;
        preview->ButtonOf(PreviewView::kPreviewClose)->click();
        EXPECT_EQ(frame_->Preview(), nullptr);
        EXPECT_EQ(views_[0]->ends, ends + 1);
        EXPECT_TRUE(frame_->menuBar()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

class TextDialog : public Dialog {
public:
    TextDialog() : Dialog("Text") { label = new QLabel(this); }
    bool OnInitDialog() override {
        label->setText(QStringLiteral("set up"));
        return true;
    }
    QLabel* label;
};

}  // namespace

TEST_F(FrameworkTest, DialogsAreSetUpBeforeTheHostShowsThemInTheProgramsColours) {
    ScopedDialogColors colours(QColor(192, 192, 192), QColor(0, 0, 0));
    TextDialog dialog;
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(0, 0, 0));
    QString seen;
    host_.AnswerModal([&seen](ModalDialog& d) {
        seen = static_cast<TextDialog&>(d).label->text();
        return kDialogOk;
    });
    EXPECT_EQ(dialog.DoModal(), kDialogOk);
    EXPECT_EQ(seen, QStringLiteral("set up"));
    EXPECT_EQ(host_.ModalNames(), (std::vector<std::string>{"Text"}));
    const QRect r = dialog.MapDialogRect(4, 8, 40, 16);
    EXPECT_GT(r.width(), r.x());
    EXPECT_EQ(r.height(), 2 * r.y());
}

TEST(DialogColorsTest, TheScopeRestoresTheColoursBefore) {
    const QColor before = DialogBackground();
    {
        ScopedDialogColors colours(QColor(1, 2, 3), QColor(4, 5, 6));
        EXPECT_EQ(DialogBackground(), QColor(1, 2, 3));
        EXPECT_EQ(DialogText(), QColor(4, 5, 6));
    }
    EXPECT_EQ(DialogBackground(), before);
}

namespace {

// An application that counts the help it was asked for.
class HelpCountingApp : public Application {
public:
    HelpCountingApp() : Application("") {}
    void WinHelp() override { ++helps; }
    int helps = 0;
};

}  // namespace

// Shift+F1, then a click: help once, and the mode ends with the click that asked for it (the sanitizers see any use
// of what the mode left behind). Escape ends the mode without help; clicks after the mode ask for nothing.
TEST(HelpModeTest, AClickAsksForHelpOnceAndEndsTheModeEscapeEndsItWithout) {
    App();
    RecordingHost host;
    ScopedHost scope(host);
    HelpCountingApp app;
    QWidget target;
    const auto click = [&target] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
    };
    app.SetHelpMode(true);
    ASSERT_TRUE(app.InHelpMode());
    click();
    EXPECT_EQ(app.helps, 1);
    EXPECT_FALSE(app.InHelpMode());
    click();
    EXPECT_EQ(app.helps, 1);

    app.SetHelpMode(true);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &escape);
    EXPECT_FALSE(app.InHelpMode());
    click();
    EXPECT_EQ(app.helps, 1);
}

// Cascade lays the children over each other, each one a caption's height further down and right, all of one size
// that takes most of the area, the last one in front.
TEST_F(FrameworkTest, CascadeOverlapsTheChildrenAtAUsableSize) {
    OpenTwoViews();
    frame_->show();
    QApplication::processEvents();
    const QRect area = frame_->MdiArea()->viewport()->rect();
    ASSERT_GT(area.height(), 300);
    const std::vector<ChildFrame*> children = frame_->ChildFrames();
    frame_->TileChildren(Tile::Vertical);
    frame_->CascadeChildren();
    QApplication::processEvents();
    const QRect first = children[0]->geometry(), second = children[1]->geometry();
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    EXPECT_GT(second.left(), first.left());
    EXPECT_EQ(second.top() - first.top(), second.left() - first.left());
    EXPECT_LT(second.top() - first.top(), area.height() / 8);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_GE(first.width(), area.width() * 3 / 4);
    EXPECT_GE(first.height(), area.height() * 3 / 4);
    EXPECT_TRUE(area.contains(second));
    EXPECT_TRUE(first.intersects(second));
    EXPECT_EQ(frame_->ActiveChildFrame(), children[1]);
    for (ChildFrame* child : children) {
        EXPECT_GT(child->GetView()->height(), area.height() / 2) << "the view inside shows its picture";
    }
}
