#pragma once
// The small document/view framework of the load editor (and of the other windowed programs where they need a
// piece of it): an application object, a main frame with an MDI area, status bar and menus built at run time, child
// frames, documents with their views, views that draw into a backing image, and dialogs.
//
// Commands travel as in the classic framework: the active child frame's view, that view's document, the child frame,
// then the main frame and last the application; the first target whose table has the id runs it. A command nobody
// handles shows disabled.
//
// Closing: a close request of the main frame or of a child frame (close box, Alt+F4, Ctrl+F4, the system menu)
// arrives as the system command sc::kClose, which the programs may turn into a question; DestroyWindow closes for
// real.
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dovo/ui/framework/commands.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_host.hpp"

class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QPainter;
class QShortcut;
class QStackedWidget;

namespace dovo::ui {

class Application;
class ChildFrame;
class Document;
class MainFrame;
class PreviewView;
class PrintService;
struct PrintInfo;
class View;

// --- Documents -------------------------------------------------------------------------------------------------------
class Document {
public:
    Document();
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    const std::string& PathName() const { return path_; }
    void SetPathName(std::string path) { path_ = std::move(path); }

    // The views, in the order they were attached.
    const std::vector<View*>& Views() const { return views_; }
    // Tells every view but the sender what changed (OnUpdate with the hint).
    void UpdateAllViews(View* sender, long hint = 0, void* object = nullptr);

    // A new, empty document; the base clears the modified flag and succeeds.
    virtual bool OnNewDocument();

    CommandTable& Commands() { return commands_; }
    const CommandTable& Commands() const { return commands_; }

private:
    friend class View;
    void AttachView(View& view);
    void DetachView(View& view);

    bool modified_ = false;
    std::string path_;
    std::vector<View*> views_;
    CommandTable commands_;
};

// --- Views -----------------------------------------------------------------------------------------------------------
// A view draws into a backing image the size of its client area and paints by copying it, so drawing works outside
// paint events and tests can look at the pixels without a display. OnDraw draws the whole view; Invalidate marks the
// image out of date and asks for a paint; InvalidateRect marks only a part, and the next drawing is clipped to the
// parts marked (a dragged outline redraws that much, not the whole view).
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    Document* GetDocument() const { return document_; }
    // Attaches the view to a document (and detaches it from the one before).
    void SetDocument(Document* document);
    ChildFrame* ParentFrame() const;

    // After the view is attached and its frame made: the base sends OnUpdate(nullptr, 0).
    virtual void OnInitialUpdate();
    // The document changed; the base redraws everything.
    virtual void OnUpdate(View* sender, long hint, void* object);
    // Draws the view (or a printed page, through OnPrint) with the painter.
    virtual void OnDraw(QPainter& painter) = 0;
    // The client area got this size (pixels).
    virtual void OnSize(int cx, int cy);
    // System commands that reach the view; the base hands them to its frame.
    virtual void OnSysCommand(int command);

    // Printing: OnPreparePrinting sets the pages and asks for the printer (DoPreparePrinting); then for a print or
    // a preview OnBeginPrinting, OnPrint for each page, OnEndPrinting; a preview ends with OnEndPrintPreview.
    virtual bool OnPreparePrinting(PrintInfo& info);
    virtual void OnBeginPrinting(PrintInfo& info);
    virtual void OnPrint(QPainter& painter, PrintInfo& info);
    virtual void OnEndPrinting(PrintInfo& info);
    virtual void OnEndPrintPreview(PrintInfo& info);
    // A preview asks for no printer; a print shows the print dialog (false when cancelled).
    bool DoPreparePrinting(PrintInfo& info);
    // Starts a print preview of this view in its main frame with the preview the factory makes; false when it
    // cannot start (no main frame, or OnPreparePrinting refused).
    using PreviewFactory =
        std::function<std::unique_ptr<PreviewView>(MainFrame&, View&, PrintService&, const PrintInfo&)>;
    bool DoPrintPreview(const PreviewFactory& make);

    void Invalidate();
    void InvalidateRect(const QRect& rect);
    // The backing image, drawn now when it is out of date.
    const QImage& Render();
    const QImage& BackingImage() const { return backing_; }
    // The colour the backing image starts from before OnDraw (the window colour: white).
    static QColor BackgroundColor() { return QColor(255, 255, 255); }

    CommandTable& Commands() { return commands_; }
    const CommandTable& Commands() const { return commands_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class Document;
    Document* document_ = nullptr;
    QImage backing_;
    bool dirty_ = true;    // the whole image is out of date
    QRegion dirty_parts_;  // else these parts of it
    CommandTable commands_;
};

// --- Child frames ----------------------------------------------------------------------------------------------------
class ChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    // The frame takes the view (Qt ownership) and shows it as its client area.
    ChildFrame(MainFrame& main_frame, View* view);
    ~ChildFrame() override;

    View* GetView() const { return view_; }
    MainFrame& Main() const { return main_; }
    // Caption (Windows-1252); set only by the program, never from the document's name.
    void SetTitle(const std::string& title);
    std::string Title() const;

    // The close box, Ctrl+F4 and the system menu's Close arrive as sc::kClose. The base closes for real; minimise,
    // maximise and restore act on the frame.
    virtual void OnSysCommand(int command);
    // Closes the frame for real (its view goes with it, after the current event).
    void DestroyWindow();

    CommandTable& Commands() { return commands_; }
    const CommandTable& Commands() const { return commands_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MainFrame;
    MainFrame& main_;
    View* view_;
    bool destroying_ = false;
    QRect arranged_;  // the place the main frame's tiling or cascading gave it last
    CommandTable commands_;
};

// How the children are tiled: one above the other (horizontal strips) or side by side (vertical strips).
enum class Tile { Horizontal, Vertical };

// --- The main frame --------------------------------------------------------------------------------------------------
class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(Application& app);
    ~MainFrame() override;

    Application& App() const { return app_; }

    // Creates the frame's windows: the MDI area, then OnCreate. False (the frame is unusable) when OnCreate fails.
    bool LoadFrame();
    // Derived frames create their bars here; false makes the creation fail.
    virtual bool OnCreate();

    // --- status bar
    // The status bar with its message pane (the frame's status bar id is cmd::kViewStatusBar).
    bool CreateStatusBar();
    bool HasMessageBar() const { return message_pane_ != nullptr; }
    // The message pane's text (Windows-1252); repaint draws it at once.
    void SetMessageText(const std::string& text, bool repaint = false);
    std::string MessageText() const;

    // --- prompts for menu items
    // Shows the prompt of a command in the message pane; gives the id shown before. The base shows PromptText(id).
    virtual int OnSetMessageString(int id);
    // A menu item was selected (flags mf::...), or the menu closed (flags mf::kClosed). The base tracks the id.
    virtual void OnMenuSelect(int item, unsigned flags);
    // The frame's owner is idle while a dialog or menu is open (kIdleForMenu).
    virtual void OnEnterIdle(int reason);
    // The prompt of the framework's own strings ("" for an id without one).
    virtual std::string PromptText(int id) const;
    int TrackedId() const { return tracked_id_; }
    int LastShownId() const { return last_shown_id_; }
    void SetTrackedId(int id) { tracked_id_ = id; }
    void SetLastShownId(int id) { last_shown_id_ = id; }

    // --- menus and accelerators
    // The menu shown while no child frame exists, and the one shown while one does.
    void SetDefaultMenu(MenuBarLayout menu);
    void SetDocumentMenu(MenuBarLayout menu);
    const MenuBarLayout& DefaultMenu() const { return default_menu_; }
    const MenuBarLayout& DocumentMenu() const { return document_menu_; }
    // The layout of the menu bar shown now.
    const MenuBarLayout& ShownMenu() const { return showing_document_menu_ ? document_menu_ : default_menu_; }
    // Builds the menu bar for the current state (document menu while a child frame exists).
    void RefreshMenuBar();
    // Keys valid in every window of the program.
    void SetAccelerators(const std::vector<Accelerator>& table);
    const std::vector<Accelerator>& Accelerators() const { return accelerators_; }

    // --- commands
    // Runs the command on the first target of the route that has it, when it is enabled; false otherwise.
    bool ExecuteCommand(int id);
    // The command's state as a menu item shows it (disabled when no target has it).
    CommandState CommandStateOf(int id) const;
    CommandTable& Commands() { return commands_; }
    const CommandTable& Commands() const { return commands_; }

    // --- closing
    // The close box, Alt+F4 and the system menu's Close arrive as sc::kClose. The base closes for real.
    virtual void OnSysCommand(int command);
    // Closes the main window for real; the message loop ends with it.
    void DestroyWindow();
    bool IsDestroying() const { return destroying_; }

    // --- child frames
    QMdiArea* MdiArea() const { return mdi_area_; }
    // Adds a frame (shown); the first frame turns the document menu on.
    void AddChildFrame(ChildFrame* frame);
    std::vector<ChildFrame*> ChildFrames() const;
    ChildFrame* ActiveChildFrame() const;
    // Window > Tile and Window > Cascade: the person arranges the children, which ends a kept tiling.
    void TileChildren(Tile how);
    void CascadeChildren();
    // Tiles the children now and again whenever the MDI area changes size, until the person arranges them: moves or
    // resizes one (minimising and maximising included), or chooses Tile or Cascade. A window manager gives the main
    // window its final size only after it shows (its maximise comes later), so children tiled once at the start would
    // keep the size of a window that is gone. A child added meanwhile joins the tiling.
    void KeepTiled(Tile how);
    bool KeepsTiled() const { return kept_tiling_.has_value(); }

    // --- caption (Windows-1252)
    void SetTitle(const std::string& title);
    std::string Title() const;

    // --- print preview
    // Puts the preview in place of the MDI area (the frame owns it until EndPreview), or takes it away and shows the
    // idle prompt again.
    void BeginPreview(std::unique_ptr<PreviewView> preview);
    void EndPreview();
    PreviewView* Preview() const { return preview_.get(); }
    // The frame enters or leaves preview mode; the base hides the menu bar while a preview is shown.
    virtual void OnSetPreviewMode(bool preview);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Out of the maximised state, and whenever the window manager frames it anew, the window with its frame keeps
    // within the part of the screen left to windows: a window manager gives it back its size from before it was
    // maximised, which may be the whole screen without the frame.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ChildFrame;
    std::vector<const CommandTable*> CommandRoute() const;
    void BuildMenuBar(const MenuBarLayout& layout);
    void FillMenu(QMenu* menu, const std::vector<MenuItem>& items);
    void UpdateMenu(QMenu* menu);
    void AddChildEntries(QMenu* menu);
    void MenuClosing();
    void ChildFrameGone(ChildFrame* frame);
    // A child's place changed: unless the frame itself gave it that place, the person moved it.
    void ChildFrameMoved(ChildFrame& frame);
    void Tiling(Tile how);
    void TileAgain();

    Application& app_;
    QStackedWidget* stack_ = nullptr;
    QMdiArea* mdi_area_ = nullptr;
    QLabel* message_pane_ = nullptr;
    int tracked_id_ = 0;
    int last_shown_id_ = 0;
    MenuBarLayout default_menu_;
    MenuBarLayout document_menu_;
    bool showing_document_menu_ = false;
    std::vector<Accelerator> accelerators_;
    std::vector<QShortcut*> shortcuts_;
    std::vector<ChildFrame*> children_;
    std::unique_ptr<PreviewView> preview_;
    bool destroying_ = false;
    bool arranging_ = false;  // the frame itself is placing its children
    std::optional<Tile> kept_tiling_;
    WorkAreaKeeper work_area_{*this};
    CommandTable commands_;
};

// --- The application -------------------------------------------------------------------------------------------------
class Application {
public:
    // The raw command text (after the program name), as the programs take it.
    explicit Application(std::string command_text);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object that exists (one at a time), or null.
    static Application* Current();

    const std::string& CommandLine() const { return command_text_; }
    // The settings file every profile read and write of the program goes to.
    const std::string& ProfileName() const { return profile_name_; }
    void SetProfileName(std::string path) { profile_name_ = std::move(path); }

    virtual bool InitInstance();
    virtual int ExitInstance();
    // Called while no message waits, with a count from 0 for each idle period; true asks for another call. The base
    // lets the main frame show the prompt it tracks and gives false.
    virtual bool OnIdle(long count);
    // Opens a document from a file; null when it cannot be opened. The base opens nothing.
    virtual Document* OpenDocumentFile(const std::string& path);
    // Every help request ends here.
    virtual void WinHelp();

    // The message loop: runs until the main window is gone, then gives ExitInstance's result.
    int Run();

    MainFrame* MainWindow() const { return main_window_.data(); }
    // The application takes the frame; it is deleted with the application when still there.
    void SetMainWindow(MainFrame* frame);

    // Documents: the application owns them. Closing one destroys its frames (and views) and the document.
    Document& AddDocument(std::unique_ptr<Document> document);
    void CloseDocument(Document& document);
    std::vector<Document*> Documents() const;

    PrintService& Printing() { return *printing_; }
    CommandTable& Commands() { return commands_; }
    const CommandTable& Commands() const { return commands_; }

    // Context help mode (Shift+F1): the next click asks for help, Escape leaves it.
    bool InHelpMode() const { return help_mode_; }
    void SetHelpMode(bool on);

protected:
    // Destroys every document (a derived application's destructor does, while what they use still exists).
    void DestroyDocuments();

    // The standard handlers a program may put into its command table.
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    void OnContextHelp();
    void OnHelp();

private:
    class HelpModeFilter;

    std::string command_text_;
    std::string profile_name_;
    QPointer<MainFrame> main_window_;
    std::vector<std::unique_ptr<Document>> documents_;
    std::vector<std::unique_ptr<Document>> closed_documents_;  // destroyed once the current event is over
    std::unique_ptr<PrintService> printing_;
    std::unique_ptr<HelpModeFilter> help_filter_;
    bool help_mode_ = false;
    CommandTable commands_;
};

// --- Dialogs ---------------------------------------------------------------------------------------------------------
// The colours of every dialog's background and text (the program sets them once at start-up).
void SetDialogColors(QColor background, QColor text);
QColor DialogBackground();
QColor DialogText();

// Sets the dialog colours for the lifetime of a scope and then restores the ones before.
class ScopedDialogColors {
public:
    ScopedDialogColors(QColor background, QColor text);
    ~ScopedDialogColors();
    ScopedDialogColors(const ScopedDialogColors&) = delete;
    ScopedDialogColors& operator=(const ScopedDialogColors&) = delete;

private:
    QColor background_;
    QColor text_;
};

// A dialog laid out in dialog units of its font, in the program's dialog colours. DoModal sets it up (OnInitDialog)
// and hands it to the host, which shows it and gives its result; Create shows it modeless.
class Dialog : public QDialog, public ModalDialog {
    Q_OBJECT
public:
    Dialog(std::string name, QWidget* parent = nullptr);

    int DoModal();
    void Create();
    // Set-up before the dialog shows; the base does nothing and gives true.
    virtual bool OnInitDialog();

    std::string DialogName() const override { return name_; }
    int Exec() override { return exec(); }

    // A rectangle in dialog units (x, y, width, height) in pixels of the dialog's font.
    QRect MapDialogRect(int x, int y, int width, int height) const;

private:
    std::string name_;
};

}  // namespace dovo::ui
