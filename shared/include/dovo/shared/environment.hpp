#pragma once
// How the suite's windowed programs adapt to the machine they run on, without touching a widget: the regional
// number signs checked at start, the screen layout (a design resolution per user, its scale factors, the task bar),
// the print dialogs on the selected printer, help, and small number and machine queries. The screen, the dialogs
// and the desktop come through the dovo::ui hooks; the number signs from the platform's locale provider. The
// routines on forms and controls are in dovo/shared/forms.hpp (dovo_shared_ui).
#include <cstdint>
#include <string>

#include "dovo/ui/hooks.hpp"

namespace dovo::shared {

// ---- Regional settings --------------------------------------------------------------------------------------------
// Reads DecimalSymbol and ThousandSymbol. A sign that cannot be read ("%") shows a stop box and ends the program
// (status 1); equal signs ask whether to go on, and No ends the program (status 1).
void CheckRegionalSettings();
// 1 for the Windows 95 family, else 2. Always 2 here, unless a test injects another family (ScopedWindowsFamily):
// family 1 reads the signs from win.ini of the Windows folder.
int16_t GetWindowsFamily();
// The decimal and thousand signs of the user's locale (the platform's locale provider); "%" when a sign cannot be
// read (the provider answers '%' or NUL for it).
std::string GetLocaleDecimalSymbol();
std::string GetLocaleThousandSymbol();
// A number text as the suite's forms hold it ("." as the decimal sign): a blank text counts as "0"; its first "."
// becomes DecimalSymbol; the result is read with the locale's signs (thousand signs skipped). SuiteError 13 for a
// text that is no number, 6 beyond single precision.
float TextToSingle(const std::string& text);

// Makes GetWindowsFamily give `family` for the lifetime of a scope (tests); the one before comes back at its end.
class ScopedWindowsFamily {
public:
    explicit ScopedWindowsFamily(int16_t family);
    ~ScopedWindowsFamily();
    ScopedWindowsFamily(const ScopedWindowsFamily&) = delete;
    ScopedWindowsFamily& operator=(const ScopedWindowsFamily&) = delete;

private:
    int16_t previous_;
};

// ---- Screen layout ------------------------------------------------------------------------------------------------
// Task bar sides as GetTaskbarSide gives them.
inline constexpr int16_t kTaskbarNoDesign = 0;
inline constexpr int16_t kTaskbarBottom = 1;
inline constexpr int16_t kTaskbarTop = 2;
inline constexpr int16_t kTaskbarLeft = 3;
inline constexpr int16_t kTaskbarRight = 4;

// The forms' design size in pixels, and the twips of one pixel in the layout.
inline constexpr int kFormDesignWidth = 640;
inline constexpr int kFormDesignHeight = 480;
inline constexpr int16_t kTwipsPerPixel = 15;

// One row of the mode table: the design resolution of a screen mode and the height LayoutFillsScreen compares with.
struct ScreenModeRow {
    int16_t width;
    int16_t height;
    int16_t table_height;
};
// The row of a mode from 1 to 8; any other mode gives the row of mode 1.
ScreenModeRow ScreenModeTable(int16_t mode);

// Fills Shared().layout: the user's [Resolution] ScreenMode (only when a user code is set), else a mode from the
// screen width (written back into the user's file when it exists); the design size less the task bar when the
// layout fills the screen and the bar stays visible; then no larger than the work area.
void SetScreenLayout();
// Whether the layout is as high as the screen (or the task bar correction was made, or the mode is 7).
bool LayoutFillsScreen();
// The side of the task bar (the codes above) against the layout's design size.
int16_t GetTaskbarSide();
// The task bar's rectangle in pixels of the screen (ours: callers place their windows by it).
dovo::ui::PixelRect GetTaskbarRect();
// False when the task bar hides itself.
bool TaskbarNotAutoHide();
// The screen's logical pixels per inch / 96, rounded to two decimals (0 or less counts as 96).
float GetDpiFactor();
// 2 to the power of the screen's bits per pixel.
float GetDeviceColourCount();
// A 32-bit program on a 64-bit system: never here.
bool IsWow64Host();

// ---- Printing -----------------------------------------------------------------------------------------------------
// The report viewer's print record, shared by its forms and handed to ShowPrintDialog by reference.
struct PrintSettings {
    int16_t copies = 0;
    float page_x_offset = 0.0F;
    float page_y_offset = 0.0F;
    int16_t extra_blank_print = 0;  // -1: one empty line before the document
    int16_t from_page = 0;          // -1: no page range is set
    int16_t to_page = 0;
};

// Print dialog flags, as the classic print dialog numbers them.
inline constexpr int32_t kPdNoSelection = 0x4;
inline constexpr int32_t kPdPageNums = 0x2;
inline constexpr int32_t kPdNoPageNums = 0x8;
inline constexpr int32_t kPdPrintSetup = 0x40;
inline constexpr int32_t kPdReturnDc = 0x100;
inline constexpr int32_t kPdUseDevModeCopiesAndCollate = 0x40000;
// What the report viewer passes.
inline constexpr int32_t kViewerPrintFlags = kPdUseDevModeCopiesAndCollate | kPdReturnDc | kPdNoSelection | kPdPageNums;

// The print dialog on the selected printer, starting with the settings' copies and, unless from_page is -1, their
// page range. OK (0): the printer chosen becomes the selected printer (its own copies, orientation and paper stay
// as they were) and the pages chosen go into from_page and to_page ("all pages" gives the range offered). Cancel or
// a dialog that cannot be shown: -1, and nothing changes. The dialog's owner is the active window.
int16_t ShowPrintDialog(int32_t flags, PrintSettings& settings);
// The printer set-up (mode 1) or the print dialog without pages (any other mode), one copy offered; on OK the
// choice becomes the selected printer. Cancel: SuiteError 32755.
void ShowPrinterSetup(int16_t mode);

// ---- Help ---------------------------------------------------------------------------------------------------------
// Help commands of the classic help calls.
inline constexpr int16_t kHelpContents = 3;
inline constexpr int16_t kHelpFinder = 261;
inline constexpr int16_t kHelpQuit = 2;

// Help opens the program's help file (SharedModule::help_file) with the desktop's handler for it: the file is the
// only argument, and nothing goes through a shell. A missing file says so (text 626) and opens nothing.
// Every command but quit opens the help file (a topic or key cannot be looked up in another program's viewer);
// quit leaves the viewer to the person reading it.
void ShowWinHelp(int16_t command);
// Table of contents (1), index (2) and topic (3) all open the help file.
void ShowHtmlHelp(int16_t command);
void ShowHelpByShell();

}  // namespace dovo::shared
