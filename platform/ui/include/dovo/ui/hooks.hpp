#pragma once
// Everything that waits for a person or ends the process goes through these hooks. Programs install the Qt host
// (qt_host.hpp) or, in windowless programs, a host that writes what a message box would show to their log; tests
// install a recorder that answers from a script (the test support's RecordingHost).
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dovo::ui {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Values as the classic message box returns them.
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;   // Windows-1252 bytes, as the programs hold texts
    std::string title;  // Windows-1252 bytes
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int default_button = 0;  // 0 = first button
};

// Mouse pointer codes as the forms number them; a host shows the nearest pointer it has for any other code.
enum PointerCode : int16_t {
    kPointerDefault = 0,
    kPointerCross = 2,
    kPointerSizeAll = 5,
    kPointerSizeNeSw = 6,
    kPointerSizeNs = 7,
    kPointerSizeNwSe = 8,
    kPointerSizeWe = 9,
    kPointerHourglass = 11,
};

// A moment of the local clock.
struct LocalDateTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalDateTime&) const = default;
};

// The system clock in local time (what the default host gives).
LocalDateTime SystemNow();

// --- Dialogs --------------------------------------------------------------------------------------------------------
// Results of a modal dialog, as the classic dialogs return them; a dialog may return numbers of its own.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

// A modal dialog that a host shows. The dialog is fully set up before the host sees it, so a recorder can look at
// what a person would see and answer for them.
class ModalDialog {
public:
    virtual ~ModalDialog() = default;
    // A name for recorders and logs ("About", "Layer Editor", ...).
    virtual std::string DialogName() const = 0;
    // Shows the dialog and waits until it is closed; its result.
    virtual int Exec() = 0;
};

// An open or save file dialog. Texts are Windows-1252 bytes; paths are the file system's bytes.
struct FileDialogRequest {
    enum class Mode { Open, Save };
    struct Filter {
        std::string description;  // "Load files"
        std::string patterns;     // "*.L01 *.L02"; "*" for every file
    };
    Mode mode = Mode::Open;
    std::string title;
    std::string folder;     // where the dialog starts ("" = the current folder)
    std::string file_name;  // proposed name
    std::vector<Filter> filters;
};

// Print settings as a print dialog shows and returns them.
struct PrintSettings {
    std::string printer_name;  // "" = the default printer
    std::string output_file;   // a PDF file in place of a printer ("" = print on the printer)
    bool landscape = false;
    int copies = 1;
    int min_page = 1, max_page = 1;  // the pages the document offers
    int from_page = 0, to_page = 0;  // the range chosen; 0 and 0 = all pages
};
// --- The screen -----------------------------------------------------------------------------------------------------
// A rectangle of pixels as the classic calls give it: right and bottom lie just outside.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

// The screen the program's windows open on. The task bar is what the desktop keeps for itself at one edge (a panel,
// a dock); its rectangle is in pixels from the screen's top-left corner. With nothing kept at any edge the bar counts
// as hidden automatically, and its rectangle is an empty strip along the bottom edge.
struct ScreenInfo {
    int left = 0, top = 0;           // where the screen lies on the desktop
    int width = 1024, height = 768;  // pixels
    int logical_dpi = 96;            // logical pixels per inch, horizontally
    int depth = 24;                  // bits per pixel
    PixelRect taskbar{0, 768, 1024, 768};
    bool taskbar_auto_hide = true;
    bool operator==(const ScreenInfo&) const = default;
};

// The screen for its whole rectangle and the part left to windows (both in desktop pixels): the task bar is the
// widest gap between them, on the side where it lies (ties: bottom, top, left, right), as thick as the gap.
ScreenInfo ScreenFromGeometry(const PixelRect& screen, const PixelRect& available, int logical_dpi, int depth);

// The frame a window manager puts round a window: its width on each side, in pixels.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FrameMargins&) const = default;
};

// A window's rectangle (inside its frame) made smaller and moved as far as it takes to keep it with its frame within
// the area; a window that fits stays where it is. An area with no room for the frame alone leaves it as it was.
PixelRect FitWithinArea(const PixelRect& window, const FrameMargins& frame, const PixelRect& area);

// A font as the font dialog shows and returns it: its name (Windows-1252 bytes), size in points and boldness.
struct FontChoice {
    std::string name;
    double point_size = 0;
    bool bold = false;
    bool operator==(const FontChoice&) const = default;
};

enum class PrintDialogKind {
    Print,  // choose a printer and the pages, then print
    Setup,  // choose a printer and the paper for later prints
};

// New hooks get a default here, so a host written before them still builds. The defaults of the dialog hooks act as
// if nobody were there to answer: the dialog is cancelled.
class Host {
public:
    virtual ~Host() = default;
    virtual MsgAnswer MessageBox(const MessageBoxRequest& request) = 0;
    virtual void Beep() = 0;
    // Ends the program with the exit code. Never returns (a test host throws EndProgramRequested).
    [[noreturn]] virtual void EndProgram(int exit_code) = 0;
    // The one mouse pointer of the program (PointerCode); 0 gives the normal pointer back. Default: nothing.
    virtual void SetPointer(int16_t code) { (void)code; }
    // Lets the window messages that are waiting run once. Default: nothing.
    virtual void RunPendingMessages() {}
    // The current local date and time. Default: the system clock.
    virtual LocalDateTime Now() { return SystemNow(); }
    // Shows a modal dialog and gives its result. Default: not shown, kDialogCancel.
    virtual int RunModal(ModalDialog& dialog) {
        (void)dialog;
        return kDialogCancel;
    }
    // The path chosen in a file dialog; std::nullopt when cancelled. Default: cancelled.
    virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) {
        (void)request;
        return std::nullopt;
    }
    // A print or print set-up dialog on the settings; true (and the settings changed) on OK. Default: cancelled.
    virtual bool ChoosePrinter(PrintDialogKind kind, PrintSettings& settings) {
        (void)kind;
        (void)settings;
        return false;
    }
    // Opens a file with the program the desktop names for it (help files, documents); false when that failed.
    // Default: false.
    virtual bool OpenWithDesktop(const std::string& path) {
        (void)path;
        return false;
    }
    // The screen the program's windows open on. Default: a 1024 x 768 screen at 96 dpi with no task bar showing.
    virtual ScreenInfo Screen() { return ScreenInfo{}; }
    // The font dialog, starting from the font given; the font chosen, std::nullopt when cancelled. Default:
    // cancelled.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& start) {
        (void)start;
        return std::nullopt;
    }
    // The colour dialog, starting from the colour given; the colour chosen, std::nullopt when cancelled. Colours are
    // 0x00BBGGRR, as the suite holds them. Default: cancelled.
    virtual std::optional<uint32_t> ChooseColour(uint32_t start) {
        (void)start;
        return std::nullopt;
    }
};

// The host in force; never null (the default host answers every box with its first button, beeps do nothing and
// EndProgram calls std::exit). SetHost(nullptr) restores the default.
Host& CurrentHost();
void SetHost(Host* host);

// Shorthands through the current host.
MsgAnswer ShowMessage(const std::string& text, const std::string& title = {}, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None);
void Beep();
[[noreturn]] void EndProgram(int exit_code);
void SetPointer(int16_t code);
void RunPendingMessages();
LocalDateTime Now();
int RunModal(ModalDialog& dialog);
std::optional<std::string> ChooseFile(const FileDialogRequest& request);
bool ChoosePrinter(PrintDialogKind kind, PrintSettings& settings);
bool OpenWithDesktop(const std::string& path);
ScreenInfo Screen();
// The part of the screen left to windows, in desktop pixels: the whole screen less a task bar that stays on it.
PixelRect GetWorkArea();
std::optional<FontChoice> ChooseFont(const FontChoice& start);
std::optional<uint32_t> ChooseColour(uint32_t start);

// Thrown by a test host's EndProgram so a test sees where the program would have ended.
struct EndProgramRequested : std::runtime_error {
    explicit EndProgramRequested(int code);
    int exit_code;
};

// The answer of a box that nobody answers: the first button of its set (Ok, Abort, Yes, Retry).
MsgAnswer FirstButton(MsgButtons buttons);

// Installs a host for the lifetime of a scope (tests).
class ScopedHost {
public:
    explicit ScopedHost(Host& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* previous_;
};

// Host for windowless programs: a message box's title and text go to the sink (their log) and it answers with the
// first button; a beep does nothing; EndProgram calls std::exit.
class LogHost : public Host {
public:
    explicit LogHost(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
    MsgAnswer MessageBox(const MessageBoxRequest& request) override;
    void Beep() override {}
    [[noreturn]] void EndProgram(int exit_code) override;

private:
    std::function<void(const std::string&)> sink_;
};

}  // namespace dovo::ui
