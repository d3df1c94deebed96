#include "dovo/ui/framework/framework.hpp"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "dovo/ui/framework/printing.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::ui {

namespace {

// The command id a menu action carries (0 for none).
int IdOf(const QAction* action) { return action != nullptr ? action->data().toInt() : 0; }

// Marks the Window menu's entries for the child windows, which are rebuilt each time the menu opens.
constexpr const char* kChildEntryProperty = "dovo_child_entry";

Application* g_application = nullptr;

// A frame's system commands: close goes to its own destruction, the others resize the window.
template <typename Frame>
void ApplySysCommand(Frame& frame, int command) {
    switch (command) {
    case sc::kClose: frame.DestroyWindow(); break;
    case sc::kMinimize: frame.showMinimized(); break;
    case sc::kMaximize: frame.showMaximized(); break;
    case sc::kRestore: frame.showNormal(); break;
    default: break;
    }
}

struct DialogColors {
    QColor background;
    QColor text;
};
DialogColors& Colors() {
    static DialogColors colors;
    return colors;
}

}  // namespace

// --- Command tables
// ----------------------------------------------------------------------------------------------------
void CommandTable::Add(int id, Handler handler, UpdateRule update) {
    entries_[id] = Entry{std::move(handler), std::move(update)};
}

void CommandTable::AddUpdate(int id, UpdateRule update) { entries_[id].update = std::move(update); }

bool CommandTable::Execute(int id) const {
    const auto it = entries_.find(id);
    if (it == entries_.end() || !it->second.handler) {
        return false;
    }
    it->second.handler();
    return true;
}

bool CommandTable::Update(int id, CommandState& state) const {
    const auto it = entries_.find(id);
    if (it == entries_.end()) {
        return false;
    }
    state = CommandState{};
    if (it->second.update) {
        it->second.update(state);
    }
    return true;
}

MenuItem MenuItem::Command(int id, std::string text) {
    MenuItem item;
    item.kind = Kind::Command;
    item.id = id;
    item.text = std::move(text);
    return item;
}

MenuItem MenuItem::Separator() {
    MenuItem item;
    item.kind = Kind::Separator;
    return item;
}

MenuItem MenuItem::Popup(std::string text, std::vector<MenuItem> items) {
    MenuItem item;
    item.kind = Kind::Popup;
    item.text = std::move(text);
    item.items = std::move(items);
    return item;
}

// --- Documents -------------------------------------------------------------------------------------------------------
Document::Document() = default;

Document::~Document() {
    for (View* view : views_) {
        view->document_ = nullptr;
    }
}

void Document::UpdateAllViews(View* sender, long hint, void* object) {
    // A copy: a view may go away while it updates.
    const std::vector<View*> views = views_;
    for (View* view : views) {
        if (view != sender) {
            view->OnUpdate(sender, hint, object);
        }
    }
}

bool Document::OnNewDocument() {
    SetModifiedFlag(false);
    return true;
}

void Document::AttachView(View& view) {
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) {
        views_.push_back(&view);
    }
}

void Document::DetachView(View& view) { std::erase(views_, &view); }

// --- Views -----------------------------------------------------------------------------------------------------------
View::View(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

View::~View() {
    if (document_ != nullptr) {
        document_->DetachView(*this);
    }
}

void View::SetDocument(Document* document) {
    if (document_ != nullptr) {
        document_->DetachView(*this);
    }
    document_ = document;
    if (document_ != nullptr) {
        document_->AttachView(*this);
    }
}

ChildFrame* View::ParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<ChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

void View::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void View::OnUpdate(View*, long, void*) { Invalidate(); }

void View::OnSize(int, int) {}

void View::OnSysCommand(int command) {
    if (ChildFrame* frame = ParentFrame()) {
        frame->OnSysCommand(command);
    }
}

bool View::OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }
void View::OnBeginPrinting(PrintInfo&) {}
void View::OnPrint(QPainter& painter, PrintInfo&) { OnDraw(painter); }
void View::OnEndPrinting(PrintInfo&) {}
void View::OnEndPrintPreview(PrintInfo& info) { OnEndPrinting(info); }

bool View::DoPreparePrinting(PrintInfo& info) {
    Application* app = Application::Current();
    if (info.preview || info.direct) {
        if (app != nullptr) {
            info.settings = app->Printing().Settings();
        }
        info.from_page = info.min_page;
        info.to_page = info.max_page;
        return true;
    }
    return app != nullptr && app->Printing().ChoosePrinterFor(info);
}

bool View::DoPrintPreview(const PreviewFactory& make) {
    Application* app = Application::Current();
    ChildFrame* frame = ParentFrame();
    if (app == nullptr || frame == nullptr || !make) {
        return false;
    }
    PrintInfo info;
    info.preview = true;
    if (!OnPreparePrinting(info)) {
        return false;
    }
    std::unique_ptr<PreviewView> preview = make(frame->Main(), *this, app->Printing(), info);
    if (!preview) {
        return false;
    }
    frame->Main().BeginPreview(std::move(preview));
    return true;
}

void View::Invalidate() {
    dirty_ = true;
    dirty_parts_ = QRegion();
    update();
}

void View::InvalidateRect(const QRect& rect) {
    if (!dirty_) {
        dirty_parts_ += rect;
    }
    update(rect);
}

// The image holds the device's pixels (two to a pixel on a screen scaled by 2); painters on it work in the view's own
// pixels, so OnDraw draws the same at any scale, only sharper.
const QImage& View::Render() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio).toSize();
    if (backing_.size() != pixels || backing_.devicePixelRatio() != ratio) {
        backing_ = QImage(pixels, QImage::Format_RGB32);
        backing_.setDevicePixelRatio(ratio);
        dirty_ = true;
    }
    if (dirty_) {
        dirty_ = false;  // before drawing: whatever the drawing invalidates is drawn next time
        dirty_parts_ = QRegion();
        backing_.fill(BackgroundColor());
        QPainter painter(&backing_);
        OnDraw(painter);
    } else if (!dirty_parts_.isEmpty()) {
        const QRegion parts = dirty_parts_ & QRegion(rect());
        dirty_parts_ = QRegion();
        QPainter painter(&backing_);
        painter.setClipRegion(parts);
        for (const QRect& part : parts) {
            painter.fillRect(part, BackgroundColor());
        }
        OnDraw(painter);
    }
    return backing_;
}

void View::paintEvent(QPaintEvent* event) {
    Render();
    QPainter painter(this);
    const QRect part = event->rect();
    const qreal ratio = backing_.devicePixelRatio();
    painter.drawImage(QRectF(part), backing_,
                      QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio, part.height() * ratio));
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    dirty_ = true;
    OnSize(width(), height());
}

// --- Child frames ----------------------------------------------------------------------------------------------------
ChildFrame::ChildFrame(MainFrame& main_frame, View* view) : main_(main_frame), view_(view) {
    setWidget(view);
    // No icon of the toolkit's own in the caption.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
}

ChildFrame::~ChildFrame() { main_.ChildFrameGone(this); }

void ChildFrame::SetTitle(const std::string& title) { setWindowTitle(ui::FromCp1252(title)); }

std::string ChildFrame::Title() const { return ToCp1252(windowTitle()); }

void ChildFrame::OnSysCommand(int command) { ApplySysCommand(*this, command); }

void ChildFrame::DestroyWindow() {
    if (destroying_) {
        return;
    }
    destroying_ = true;
    setAttribute(Qt::WA_DeleteOnClose);
    close();
}

void ChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    main_.ChildFrameMoved(*this);
}

void ChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    main_.ChildFrameMoved(*this);
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    if (destroying_ || main_.IsDestroying()) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    event->ignore();
    OnSysCommand(sc::kClose);
}

// --- Main frame ------------------------------------------------------------------------------------------------------
MainFrame::MainFrame(Application& app) : app_(app) {
    commands_.Add(
        cmd::kViewStatusBar,
        [this] {
            if (message_pane_ != nullptr) {
                statusBar()->setVisible(!statusBar()->isVisible());
            }
        },
        [this](CommandState& s) {
            s.enabled = message_pane_ != nullptr;
            s.checked = message_pane_ != nullptr && statusBar()->isVisible();
        });
    // No toolbar is ever made, so its command stays off.
    commands_.AddUpdate(cmd::kViewToolbar, [](CommandState& s) { s.enabled = false; });
    commands_.Add(cmd::kWindowCascade, [this] { CascadeChildren(); });
    commands_.Add(cmd::kWindowTileHorz, [this] { TileChildren(Tile::Horizontal); });
}

MainFrame::~MainFrame() {
    destroying_ = true;
    // The child frames go first, while the frame's members they report to still exist.
    const std::vector<ChildFrame*> children = children_;
    for (ChildFrame* child : children) {
        delete child;
    }
    for (QShortcut* shortcut : shortcuts_) {
        delete shortcut;
    }
}

bool MainFrame::LoadFrame() {
    stack_ = new QStackedWidget(this);
    mdi_area_ = new QMdiArea(stack_);
    mdi_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_area_->viewport()->installEventFilter(this);  // a kept tiling follows the area's size
    stack_->addWidget(mdi_area_);
    setCentralWidget(stack_);
    return OnCreate();
}

bool MainFrame::OnCreate() { return true; }

bool MainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return false;
    }
    bar->setObjectName(QString::number(cmd::kViewStatusBar));
    bar->setSizeGripEnabled(true);
    message_pane_ = new QLabel(bar);
    message_pane_->setObjectName(QStringLiteral("message_pane"));
    message_pane_->setTextFormat(Qt::PlainText);
    bar->addWidget(message_pane_, 1);
    bar->show();
    return true;
}

void MainFrame::SetMessageText(const std::string& text, bool repaint) {
    if (message_pane_ == nullptr) {
        return;
    }
    message_pane_->setText(ui::FromCp1252(text));
    if (repaint) {
        message_pane_->repaint();
    }
}

std::string MainFrame::MessageText() const { return message_pane_ != nullptr ? ToCp1252(message_pane_->text()) : ""; }

int MainFrame::OnSetMessageString(int id) {
    const int previous = last_shown_id_;
    SetMessageText(PromptText(id));
    last_shown_id_ = id;
    tracked_id_ = id;
    return previous;
}

void MainFrame::OnMenuSelect(int item, unsigned flags) {
    if (flags == mf::kClosed) {
        tracked_id_ = app_.InHelpMode() ? cmd::kHelpModeMessage : cmd::kIdleMessage;
        OnSetMessageString(tracked_id_);
        return;
    }
    tracked_id_ = (flags & (mf::kPopup | mf::kSeparator)) != 0 ? 0 : item;
}

void MainFrame::OnEnterIdle(int reason) {
    if (reason == kIdleForMenu && tracked_id_ != last_shown_id_) {
        OnSetMessageString(tracked_id_);
    }
}

std::string MainFrame::PromptText(int id) const {
    switch (id) {
    case cmd::kIdleMessage: return "Ready";
    case cmd::kHelpModeMessage: return "Select an object on which to get Help";
    default: return "";
    }
}

void MainFrame::SetDefaultMenu(MenuBarLayout menu) {
    default_menu_ = std::move(menu);
    RefreshMenuBar();
}

void MainFrame::SetDocumentMenu(MenuBarLayout menu) {
    document_menu_ = std::move(menu);
    RefreshMenuBar();
}

void MainFrame::RefreshMenuBar() {
    if (destroying_) {
        return;
    }
    showing_document_menu_ = !children_.empty();
    BuildMenuBar(ShownMenu());
}

void MainFrame::BuildMenuBar(const MenuBarLayout& layout) {
    auto* bar = new QMenuBar(this);
    for (const MenuItem& item : layout) {
        if (item.kind != MenuItem::Kind::Popup) {
            continue;  // a menu bar holds popups only
        }
        QMenu* menu = bar->addMenu(ui::FromCp1252(item.text));
        FillMenu(menu, item.items);
    }
    setMenuBar(bar);  // deletes the bar before
    if (preview_) {
        bar->hide();
    }
}

void MainFrame::FillMenu(QMenu* menu, const std::vector<MenuItem>& items) {
    menu->setToolTipsVisible(false);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateMenu(menu); });
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [this] { QTimer::singleShot(0, this, [this] { MenuClosing(); }); });
    QObject::connect(menu, &QMenu::hovered, menu, [this](QAction* action) {
        unsigned flags = 0;
        if (action->isSeparator()) {
            flags |= mf::kSeparator;
        }
        if (action->menu() != nullptr) {
            flags |= mf::kPopup;
        }
        OnMenuSelect(IdOf(action), flags);
        OnEnterIdle(kIdleForMenu);  // the menu's loop goes idle right after a selection
    });
    for (const MenuItem& item : items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator: menu->addSeparator(); break;
        case MenuItem::Kind::Popup: FillMenu(menu->addMenu(ui::FromCp1252(item.text)), item.items); break;
        case MenuItem::Kind::Command: {
            QAction* action = menu->addAction(ui::FromCp1252(item.text));
            action->setData(item.id);
            const int id = item.id;
            QObject::connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
            break;
        }
        }
    }
}

void MainFrame::UpdateMenu(QMenu* menu) {
    bool window_menu = false;
    for (QAction* action : menu->actions()) {
        const int id = IdOf(action);
        if (action->menu() != nullptr || action->isSeparator() || action->property(kChildEntryProperty).toBool()) {
            continue;
        }
        window_menu = window_menu || id == cmd::kWindowCascade || id == cmd::kWindowTileHorz;
        const CommandState state = CommandStateOf(id);
        action->setEnabled(state.enabled);
        action->setCheckable(state.checked);
        action->setChecked(state.checked);
    }
    if (window_menu) {
        AddChildEntries(menu);
    }
}

// The Window menu lists the child windows after a separator, as "&1 caption", "&2 caption", ...
void MainFrame::AddChildEntries(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->property(kChildEntryProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const std::vector<ChildFrame*> children = ChildFrames();
    if (children.empty()) {
        return;
    }
    QAction* separator = menu->addSeparator();
    separator->setProperty(kChildEntryProperty, true);
    ChildFrame* active = ActiveChildFrame();
    for (std::size_t i = 0; i < children.size() && i < 9; ++i) {
        ChildFrame* child = children[i];
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle()));
        action->setProperty(kChildEntryProperty, true);
        action->setData(cmd::kFirstMdiChild + static_cast<int>(i));
        action->setCheckable(child == active);
        action->setChecked(child == active);
        QPointer<ChildFrame> target(child);
        QObject::connect(action, &QAction::triggered, this, [this, target] {
            if (target) {
                // As a desktop's window list does: a minimised window comes back before it is activated.
                if (target->isMinimized()) {
                    target->showNormal();
                }
                mdi_area_->setActiveSubWindow(target);
            }
        });
    }
}

void MainFrame::MenuClosing() {
    if (QApplication::activePopupWidget() == nullptr && !destroying_) {
        OnMenuSelect(0, mf::kClosed);
    }
}

void MainFrame::SetAccelerators(const std::vector<Accelerator>& table) {
    for (QShortcut* shortcut : shortcuts_) {
        delete shortcut;
    }
    shortcuts_.clear();
    accelerators_ = table;
    for (const Accelerator& accelerator : accelerators_) {
        auto* shortcut = new QShortcut(QKeySequence(accelerator.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = accelerator.command;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, id] { ExecuteCommand(id); });
        shortcuts_.push_back(shortcut);
    }
}

std::vector<const CommandTable*> MainFrame::CommandRoute() const {
    std::vector<const CommandTable*> route;
    if (ChildFrame* child = ActiveChildFrame()) {
        if (View* view = child->GetView()) {
            route.push_back(&view->Commands());
            if (Document* document = view->GetDocument()) {
                route.push_back(&document->Commands());
            }
        }
        route.push_back(&child->Commands());
    }
    route.push_back(&commands_);
    route.push_back(&app_.Commands());
    return route;
}

bool MainFrame::ExecuteCommand(int id) {
    for (const CommandTable* table : CommandRoute()) {
        if (!table->Handles(id)) {
            continue;
        }
        CommandState state;
        table->Update(id, state);
        if (!state.enabled) {
            return false;
        }
        if (table->Execute(id)) {
            return true;
        }
    }
    return false;
}

CommandState MainFrame::CommandStateOf(int id) const {
    for (const CommandTable* table : CommandRoute()) {
        CommandState state;
        if (table->Update(id, state)) {
            return state;
        }
    }
    return CommandState{false, false};
}

void MainFrame::OnSysCommand(int command) { ApplySysCommand(*this, command); }

void MainFrame::DestroyWindow() {
    if (destroying_) {
        return;
    }
    destroying_ = true;
    close();
    deleteLater();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    if (destroying_) {
        event->accept();
        return;
    }
    event->ignore();
    OnSysCommand(sc::kClose);
}

void MainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        work_area_.Keep();
    }
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    work_area_.Follow();
}

void MainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    work_area_.Follow();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    work_area_.Follow();
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && mdi_area_ != nullptr && watched == mdi_area_->viewport() && kept_tiling_ &&
        !arranging_ && !destroying_) {
        TileAgain();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::AddChildFrame(ChildFrame* frame) {
    children_.push_back(frame);
    {
        // Where the MDI area puts a new child is not the person's doing.
        const bool arranging = std::exchange(arranging_, true);
        mdi_area_->addSubWindow(frame);
        frame->show();
        arranging_ = arranging;
    }
    if (kept_tiling_) {
        TileAgain();
    }
    if (!showing_document_menu_) {
        RefreshMenuBar();
    }
}

void MainFrame::ChildFrameMoved(ChildFrame& frame) {
    // A child that was never arranged has no place of the frame's to compare with; the person has not touched it.
    if (arranging_ || !kept_tiling_ || destroying_ || frame.arranged_.isNull()) {
        return;
    }
    // Qt may deliver the events of a place given while the window was hidden only when it shows: the place then
    // is still the one the frame gave.
    if (frame.geometry() != frame.arranged_) {
        kept_tiling_.reset();
    }
}

void MainFrame::ChildFrameGone(ChildFrame* frame) {
    std::erase(children_, frame);
    if (children_.empty() && showing_document_menu_) {
        RefreshMenuBar();
    }
}

std::vector<ChildFrame*> MainFrame::ChildFrames() const { return children_; }

ChildFrame* MainFrame::ActiveChildFrame() const {
    if (mdi_area_ != nullptr) {
        if (auto* current = dynamic_cast<ChildFrame*>(mdi_area_->currentSubWindow())) {
            return current;
        }
    }
    return children_.empty() ? nullptr : children_.back();
}

namespace {

// The children that Tile and Cascade arrange: those shown and not minimised.
std::vector<ChildFrame*> Arranged(const std::vector<ChildFrame*>& children) {
    std::vector<ChildFrame*> arranged;
    for (ChildFrame* child : children) {
        if (!child->isMinimized() && !child->isHidden()) {
            arranged.push_back(child);
        }
    }
    return arranged;
}

}  // namespace

void MainFrame::TileChildren(Tile how) {
    kept_tiling_.reset();
    Tiling(how);
}

void MainFrame::KeepTiled(Tile how) {
    kept_tiling_ = how;
    TileAgain();
}

// Until the area's size stays: the tiling may take the scroll bars away, and the area grows by them.
void MainFrame::TileAgain() {
    if (mdi_area_ == nullptr || !kept_tiling_) {
        return;
    }
    for (int round = 0; round < 3; ++round) {
        const QSize area = mdi_area_->viewport()->size();
        Tiling(*kept_tiling_);
        if (mdi_area_->viewport()->size() == area) {
            break;
        }
    }
}

void MainFrame::Tiling(Tile how) {
    const std::vector<ChildFrame*> tiled = Arranged(children_);
    if (tiled.empty() || mdi_area_ == nullptr) {
        return;
    }
    const QRect area = mdi_area_->viewport()->rect();
    const int n = static_cast<int>(tiled.size());
    const bool arranging = std::exchange(arranging_, true);
    for (int i = 0; i < n; ++i) {
        ChildFrame* child = tiled[static_cast<std::size_t>(i)];
        if (child->isMaximized()) {
            child->showNormal();
        }
        if (how == Tile::Vertical) {
            const int left = area.width() * i / n;
            const int right = area.width() * (i + 1) / n;
            child->setGeometry(left, 0, right - left, area.height());
        } else {
            const int top = area.height() * i / n;
            const int bottom = area.height() * (i + 1) / n;
            child->setGeometry(0, top, area.width(), bottom - top);
        }
        child->arranged_ = child->geometry();
    }
    arranging_ = arranging;
}

// As a desktop's Cascade does: each child a caption further down and right than the one before, all of one size that
// fills the area from the last one's corner, the last one in front and active.
void MainFrame::CascadeChildren() {
    kept_tiling_.reset();
    const std::vector<ChildFrame*> cascaded = Arranged(children_);
    if (cascaded.empty() || mdi_area_ == nullptr) {
        return;
    }
    const QRect area = mdi_area_->viewport()->rect();
    const QStyle* style = cascaded.front()->style();
    const int step = std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, cascaded.front()) +
                                     style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, cascaded.front()));
    const int n = static_cast<int>(cascaded.size());
    // However many children there are, each keeps at least half the area.
    const int width = std::max(area.width() - (n - 1) * step, area.width() / 2);
    const int height = std::max(area.height() - (n - 1) * step, area.height() / 2);
    const bool arranging = std::exchange(arranging_, true);
    for (int i = 0; i < n; ++i) {
        ChildFrame* child = cascaded[static_cast<std::size_t>(i)];
        if (child->isMaximized()) {
            child->showNormal();
        }
        const int offset = std::min(i * step, std::min(area.width() - width, area.height() - height));
        child->setGeometry(offset, offset, width, height);
        child->arranged_ = child->geometry();
        child->raise();
    }
    arranging_ = arranging;
    mdi_area_->setActiveSubWindow(cascaded.back());
}

void MainFrame::SetTitle(const std::string& title) { setWindowTitle(ui::FromCp1252(title)); }

std::string MainFrame::Title() const { return ToCp1252(windowTitle()); }

void MainFrame::BeginPreview(std::unique_ptr<PreviewView> preview) {
    if (preview_ || !preview || stack_ == nullptr) {
        return;
    }
    preview_ = std::move(preview);
    stack_->addWidget(preview_.get());
    stack_->setCurrentWidget(preview_.get());
    OnSetPreviewMode(true);
    preview_->UpdateButtons();
}

void MainFrame::EndPreview() {
    if (!preview_) {
        return;
    }
    PreviewView* preview = preview_.release();
    stack_->setCurrentWidget(mdi_area_);
    stack_->removeWidget(preview);
    preview->hide();
    OnSetPreviewMode(false);
    PrintInfo info = preview->Info();
    preview->PrintingView().OnEndPrintPreview(info);
    // The page's drawing wrote its progress into the status bar and left it empty.
    OnSetMessageString(cmd::kIdleMessage);
    preview->deleteLater();  // the end may come from one of its own buttons
}

void MainFrame::OnSetPreviewMode(bool preview) {
    if (QMenuBar* bar = menuBar()) {
        bar->setVisible(!preview);
    }
}

// --- Application -----------------------------------------------------------------------------------------------------
// Context help: the next click anywhere asks for help, Escape leaves the mode.
class Application::HelpModeFilter : public QObject {
    Q_OBJECT
public:
    explicit HelpModeFilter(Application& app) : app_(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            // Leaving the mode destroys this filter: nothing of it may be used after that.
            Application& app = app_;
            app.SetHelpMode(false);
            app.WinHelp();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            app_.SetHelpMode(false);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Application& app_;
};

Application::Application(std::string command_text)
    : command_text_(std::move(command_text)), printing_(std::make_unique<PrintService>()) {
    g_application = this;
    commands_.Add(cmd::kAppExit, [this] { OnAppExit(); });
}

Application::~Application() {
    SetHelpMode(false);
    delete main_window_.data();  // its views go before the documents they show
    DestroyDocuments();
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::Current() { return g_application; }

bool Application::InitInstance() { return true; }

int Application::ExitInstance() { return 0; }

bool Application::OnIdle(long count) {
    if (count == 0) {
        closed_documents_.clear();
        if (MainFrame* frame = MainWindow(); frame != nullptr && !frame->IsDestroying()) {
            if (QApplication::activePopupWidget() == nullptr && frame->TrackedId() != frame->LastShownId() &&
                frame->TrackedId() != 0) {
                frame->OnSetMessageString(frame->TrackedId());
            }
        }
    }
    return false;
}

Document* Application::OpenDocumentFile(const std::string&) { return nullptr; }

void Application::WinHelp() {}

int Application::Run() {
    if (main_window_ && QCoreApplication::instance() != nullptr) {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QMetaObject::Connection idle;
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
                long count = 0;
                while (OnIdle(count++)) {}
            });
        }
        QCoreApplication::exec();
        QObject::disconnect(idle);
    }
    return ExitInstance();
}

void Application::SetMainWindow(MainFrame* frame) {
    main_window_ = frame;
    if (frame != nullptr) {
        // The program ends when its main window is gone.
        QObject::connect(frame, &QObject::destroyed, [] { QCoreApplication::exit(0); });
    }
}

Document& Application::AddDocument(std::unique_ptr<Document> document) {
    documents_.push_back(std::move(document));
    return *documents_.back();
}

void Application::CloseDocument(Document& document) {
    const std::vector<View*> views = document.Views();
    for (View* view : views) {
        if (ChildFrame* frame = view->ParentFrame()) {
            frame->DestroyWindow();
        }
        view->SetDocument(nullptr);
    }
    for (auto it = documents_.begin(); it != documents_.end(); ++it) {
        if (it->get() == &document) {
            // Kept until the current event is over: the close may come from the document's own command.
            closed_documents_.push_back(std::move(*it));
            documents_.erase(it);
            break;
        }
    }
}

void Application::DestroyDocuments() {
    documents_.clear();
    closed_documents_.clear();
}

std::vector<Document*> Application::Documents() const {
    std::vector<Document*> documents;
    for (const auto& document : documents_) {
        documents.push_back(document.get());
    }
    return documents;
}

void Application::SetHelpMode(bool on) {
    if (on == help_mode_) {
        return;
    }
    help_mode_ = on;
    if (on) {
        help_filter_ = std::make_unique<HelpModeFilter>(*this);
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->installEventFilter(help_filter_.get());
        }
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            QApplication::setOverrideCursor(QCursor(Qt::WhatsThisCursor));
        }
    } else {
        help_filter_.reset();
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
            QApplication::restoreOverrideCursor();
        }
    }
    if (MainFrame* frame = MainWindow(); frame != nullptr && !frame->IsDestroying()) {
        frame->OnSetMessageString(on ? cmd::kHelpModeMessage : cmd::kIdleMessage);
    }
}

void Application::OnFileOpen() {
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = "Open";
    request.filters = {{"All Files", "*"}};
    if (const std::optional<std::string> path = ChooseFile(request)) {
        OpenDocumentFile(*path);
    }
}

void Application::OnFilePrintSetup() { printing_->PrintSetup(); }

void Application::OnAppExit() {
    if (MainFrame* frame = MainWindow()) {
        frame->DestroyWindow();
    }
}

void Application::OnContextHelp() { SetHelpMode(true); }

void Application::OnHelp() { WinHelp(); }

// --- Dialogs ---------------------------------------------------------------------------------------------------------
void SetDialogColors(QColor background, QColor text) { Colors() = DialogColors{background, text}; }
QColor DialogBackground() { return Colors().background; }
QColor DialogText() { return Colors().text; }

ScopedDialogColors::ScopedDialogColors(QColor background, QColor text)
    : background_(DialogBackground()), text_(DialogText()) {
    SetDialogColors(background, text);
}

ScopedDialogColors::~ScopedDialogColors() { SetDialogColors(background_, text_); }

Dialog::Dialog(std::string name, QWidget* parent) : QDialog(parent), name_(std::move(name)) {
    QPalette palette = this->palette();
    if (DialogBackground().isValid()) {
        palette.setColor(QPalette::Window, DialogBackground());
        setAutoFillBackground(true);
    }
    if (DialogText().isValid()) {
        palette.setColor(QPalette::WindowText, DialogText());
    }
    setPalette(palette);
}

int Dialog::DoModal() {
    OnInitDialog();
    return RunModal(*this);
}

void Dialog::Create() {
    OnInitDialog();
    show();
}

bool Dialog::OnInitDialog() { return true; }

QRect Dialog::MapDialogRect(int x, int y, int width, int height) const {
    const QFontMetrics metrics(font());
    // The classic base units: the average width of the letters and the font's height.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int base_x = std::max(1, (metrics.horizontalAdvance(letters) / 26 + 1) / 2);
    const int base_y = std::max(1, metrics.height());
    return QRect(x * base_x / 4, y * base_y / 8, width * base_x / 4, height * base_y / 8);
}

}  // namespace dovo::ui

#include "framework.moc"
