// The regional check, the screen layout, the print dialogs on the selected printer, help and the small machine
// queries of the shared module.
#include "dovo/shared/environment.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/folders.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

using dovo::win::SuiteError;

namespace {

constexpr int16_t kNoButtons = 0;
constexpr int16_t kYesNo = 4;
constexpr int16_t kStopIcon = 16;
constexpr int16_t kInformationIcon = 64;
constexpr int16_t kAnswerNo = 7;

// What a sign that cannot be read comes back as.
constexpr const char* kUnreadableSign = "%";

// The family GetWindowsFamily gives; 0 = the machine's own.
int16_t g_windows_family = 0;

const std::string& Title() { return Shared().program.title; }

[[noreturn]] void EndForRegionalSettings() { dovo::ui::EndProgram(detail::kStartFailedStatus); }

// A sign of the locale as text: "%" for a sign that cannot be read.
std::string SignText(char sign) { return sign == '\0' || sign == '%' ? kUnreadableSign : std::string(1, sign); }

// The Windows 95 family keeps the signs in win.ini.
void ReadSignsFromWindowsProfile() {
    SharedModule& m = Shared();
    const std::string win_ini = dovo::win::GetWindowsFolder() + "win.ini";
    constexpr std::size_t kBuffer = 255;
    std::string decimal = dovo::win::Trim(dovo::win::GetProfileString("INTL", "sDecimal", " ", win_ini, kBuffer));
    m.ThousandSymbol = dovo::win::Trim(dovo::win::GetProfileString("INTL", "sThousand", " ", win_ini, kBuffer));
    if (decimal.empty() || decimal[0] == '\0') {
        BeepMessage("Your Decimal Symbol was detected to be null or space.\ndovo pack will change it to '.'",
                    kNoButtons, kInformationIcon, Title());
        decimal = ".";
    }
    m.DecimalSymbol = decimal;
}

// The decimal exponent of the first significant digit of a plain number ("123.4e5" gives 7); a very large
// exponent is held at a bound, which keeps the sign that matters.
long long DecimalExponent(const std::string& plain) {
    const std::size_t e = plain.find('e');
    const std::string mantissa = plain.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const char* first = plain.data() + e + 1;
        const char* last = plain.data() + plain.size();
        const bool negative = first != last && *first == '-';
        if (first != last && (*first == '-' || *first == '+')) {
            ++first;
        }
        constexpr long long kBound = 1'000'000'000;
        for (; first != last && exponent < kBound; ++first) {
            exponent = exponent * 10 + (*first - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t whole_end = point == std::string::npos ? mantissa.size() : point;
    const std::size_t first_digit = mantissa.find_first_of("123456789");
    if (first_digit == std::string::npos) {
        return exponent;
    }
    const long long position = first_digit < whole_end ? static_cast<long long>(whole_end - first_digit - 1)
                                                       : -static_cast<long long>(first_digit - whole_end);
    return position + exponent;
}

// The number a text holds, read with the locale's signs: blanks at the ends, a sign, digits with thousand signs
// among them, the decimal sign and its digits, an exponent. std::nullopt for anything else.
std::optional<double> ParseLocaleNumber(std::string_view text, const dovo::win::NumberSigns& signs) {
    text = dovo::win::TrimView(text);
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            plain += '-';
        }
        ++i;
    }
    bool digits = false;
    bool decimal = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            digits = true;
        } else if (c == signs.decimal && !decimal) {
            plain += '.';
            decimal = true;
        } else if (c == signs.thousands && signs.thousands != '\0' && !decimal && digits) {
            // a thousand sign between the digits of the whole part says nothing about the value
        } else {
            break;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain += text[i++];
        }
        const std::size_t exponent_start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            plain += text[i];
        }
        if (i == exponent_start) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large for a double is too large for a single (an overflow later); too small is zero.
        return DecimalExponent(plain) > 0 ? HUGE_VAL : 0.0;
    }
    if (ec != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    return value;
}

// The program's help file as it lies on disk, or nothing (after saying so) when it is missing.
std::optional<std::string> ExistingHelpFile() {
    const std::string& help_file = Shared().help_file;
    if (!dovo::win::Trim(help_file).empty()) {
        if (const auto found = dovo::win::ResolvePath(help_file)) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(*found, ec)) {
                return found->string();
            }
        }
    }
    BeepMessage(GetDictText(kMsgHelpFileMissing), kNoButtons, kInformationIcon, GetDictText(kMsgSuiteTitle));
    return std::nullopt;
}

// Opens the help file with the desktop's handler; a handler that fails leaves nothing to do.
void OpenHelpFile() {
    if (const auto file = ExistingHelpFile()) {
        dovo::ui::OpenWithDesktop(*file);
    }
}

}  // namespace

// ---- Regional settings --------------------------------------------------------------------------------------------

int16_t GetWindowsFamily() { return g_windows_family != 0 ? g_windows_family : 2; }

ScopedWindowsFamily::ScopedWindowsFamily(int16_t family) : previous_(g_windows_family) { g_windows_family = family; }

ScopedWindowsFamily::~ScopedWindowsFamily() { g_windows_family = previous_; }

std::string GetLocaleDecimalSymbol() { return SignText(dovo::win::CurrentLocale().Signs().decimal); }

std::string GetLocaleThousandSymbol() { return SignText(dovo::win::CurrentLocale().Signs().thousands); }

void CheckRegionalSettings() {
    SharedModule& m = Shared();
    if (GetWindowsFamily() == 1) {
        ReadSignsFromWindowsProfile();
    } else {
        m.DecimalSymbol = GetLocaleDecimalSymbol();
        m.ThousandSymbol = GetLocaleThousandSymbol();
    }
    if (m.DecimalSymbol == kUnreadableSign || m.ThousandSymbol == kUnreadableSign) {
        BeepMessage("dovo pack can not read your Windows decimal symbol and/or your group/Thousand digit symbol.\n"
                    "dovo pack would shutdown. Please contact your local dovo pack Technical support.",
                    kNoButtons, kStopIcon, Title());
        EndForRegionalSettings();
    }
    if (m.DecimalSymbol == m.ThousandSymbol) {
        const std::string prompt = "Your Digit grouping Symbol and Decimal Symbol cannot be the same.\n"
                                   "Go to the Regional settings under Control Panel then change the Number and "
                                   "Currency Formats.\n"
                                   "Your current Digit grouping Symbol is " +
                                   m.ThousandSymbol +
                                   "\n"
                                   "Your current Decimal Symbol is " +
                                   m.DecimalSymbol +
                                   "\n"
                                   "Do you want to proceed ?\n"
                                   "Press 'Yes' to Continue or Press 'No' to end program.";
        if (BeepMessage(prompt, kYesNo, kStopIcon, Title()) == kAnswerNo) {
            EndForRegionalSettings();
        }
    }
}

float TextToSingle(const std::string& text) {
    std::string number = dovo::win::Trim(text).empty() ? std::string("0") : text;
    if (const std::size_t dot = number.find('.'); dot != std::string::npos) {
        number.replace(dot, 1, Shared().DecimalSymbol);
    }
    const std::optional<double> value = ParseLocaleNumber(number, dovo::win::CurrentLocale().Signs());
    if (!value) {
        throw SuiteError(dovo::win::kTypeMismatch, dovo::win::ErrorDescription(dovo::win::kTypeMismatch));
    }
    return dovo::win::CSng(*value);
}

// ---- Screen layout ------------------------------------------------------------------------------------------------

ScreenModeRow ScreenModeTable(int16_t mode) {
    static constexpr std::array<ScreenModeRow, 8> kModes = {{
        {640, 480, 480},
        {800, 600, 600},
        {1024, 768, 768},
        {1152, 864, 864},
        {1280, 768, 768},
        {1280, 1024, 1024},
        {1366, 768, 768},
        {1600, 1200, 1200},
    }};
    return mode >= 1 && mode <= 8 ? kModes[static_cast<std::size_t>(mode - 1)] : kModes[0];
}

void SetScreenLayout() {
    SharedModule& m = Shared();
    constexpr const char* kSection = "Resolution";
    constexpr const char* kKey = "ScreenMode";
    // Only a user named on a suite command line has a settings file; without one nothing is read.
    std::string user_file;
    int mode = 0;
    if (!m.user.UserCode.empty()) {
        user_file = m.folders.TutorFolder + "dvo" + m.user.UserCode + ".ini";
        mode = dovo::win::GetProfileInt(kSection, kKey, 0, user_file);
    }
    if (mode == 0) {
        constexpr int kWideScreen = 800;
        if (dovo::ui::Screen().width >= kWideScreen) {
            mode = 2;
            if (!user_file.empty() && dovo::win::FileExists(user_file)) {
                dovo::win::WriteProfileString(kSection, kKey, std::string("2"), user_file);
            }
        } else {
            mode = 1;
        }
    }
    if (mode < 1 || mode > 8) {
        mode = 1;
    }

    ScreenLayout& layout = m.layout;
    const ScreenModeRow row = ScreenModeTable(static_cast<int16_t>(mode));
    layout.screen_mode = static_cast<int16_t>(mode);
    layout.design_width = row.width;
    layout.design_height = row.height;
    layout.twips_per_pixel_x = kTwipsPerPixel;
    layout.twips_per_pixel_y = kTwipsPerPixel;
    layout.factor_x = static_cast<float>(static_cast<double>(layout.design_width) / kFormDesignWidth);
    layout.factor_y = static_cast<float>(static_cast<double>(layout.design_height) / kFormDesignHeight);

    if (LayoutFillsScreen() && TaskbarNotAutoHide()) {
        // The forms keep clear of a task bar that stays on the screen.
        const dovo::ui::PixelRect bar = GetTaskbarRect();
        const int16_t side = GetTaskbarSide();
        if (side == kTaskbarBottom || side == kTaskbarTop) {
            layout.design_height = static_cast<int16_t>(layout.design_height - bar.Height());
            layout.factor_y = static_cast<float>(static_cast<double>(layout.design_height) / kFormDesignHeight);
        } else {
            layout.design_width = static_cast<int16_t>(layout.design_width - bar.Width());
            layout.factor_x = static_cast<float>(static_cast<double>(layout.design_width) / kFormDesignWidth);
        }
    }
    // A layout larger than the part of the screen left to windows (a small screen, a screen at a high scale factor,
    // a user's mode for a larger screen) would put the forms' bottoms and right edges off the screen.
    const dovo::ui::PixelRect area = dovo::ui::GetWorkArea();
    if (area.Width() > 0 && layout.design_width > area.Width()) {
        layout.design_width = static_cast<int16_t>(area.Width());
        layout.factor_x = static_cast<float>(static_cast<double>(layout.design_width) / kFormDesignWidth);
    }
    if (area.Height() > 0 && layout.design_height > area.Height()) {
        layout.design_height = static_cast<int16_t>(area.Height());
        layout.factor_y = static_cast<float>(static_cast<double>(layout.design_height) / kFormDesignHeight);
    }
    layout.reset_word = 0;
}

bool LayoutFillsScreen() {
    const ScreenLayout& layout = Shared().layout;
    if (layout.screen_mode == 0 || layout.design_height == 0) {
        return false;
    }
    const double height = dovo::win::RoundHalfEven(dovo::ui::Screen().height / static_cast<double>(GetDpiFactor()));
    constexpr int16_t kWideMode = 7;
    return layout.screen_mode == kWideMode || height == layout.design_height ||
           layout.design_height < ScreenModeTable(layout.screen_mode).table_height;
}

dovo::ui::PixelRect GetTaskbarRect() { return dovo::ui::Screen().taskbar; }

int16_t GetTaskbarSide() {
    const ScreenLayout& layout = Shared().layout;
    if (layout.design_width == 0 && layout.design_height == 0) {
        return kTaskbarNoDesign;
    }
    const dovo::ui::PixelRect bar = GetTaskbarRect();
    if (bar.Width() < layout.design_width) {
        return bar.right < layout.design_width ? kTaskbarLeft : kTaskbarRight;
    }
    return bar.bottom < layout.design_height ? kTaskbarTop : kTaskbarBottom;
}

bool TaskbarNotAutoHide() { return !dovo::ui::Screen().taskbar_auto_hide; }

float GetDpiFactor() {
    constexpr int kBaseDpi = 96;
    const int dpi = dovo::ui::Screen().logical_dpi;
    const double factor = static_cast<double>(dpi > 0 ? dpi : kBaseDpi) / kBaseDpi;
    return static_cast<float>(dovo::win::RoundHalfEven(factor * 100.0) / 100.0);
}

float GetDeviceColourCount() {
    // One colour plane; a depth beyond a float's range is no screen.
    const int depth = dovo::ui::Screen().depth;
    return depth >= 0 && depth < 128 ? std::ldexp(1.0F, depth) : 0.0F;
}

bool IsWow64Host() { return false; }

// ---- Printing -----------------------------------------------------------------------------------------------------

int16_t ShowPrintDialog(int32_t flags, PrintSettings& settings) {
    SharedModule& m = Shared();
    dovo::ui::PrintSettings dialog = m.selected_printer;
    dialog.copies = settings.copies;
    dialog.min_page = dialog.max_page = 1;
    dialog.from_page = dialog.to_page = 0;
    const bool range = settings.from_page != -1;
    // A range whose end lies before its start (a report of one page 0) is not offered: the dialog shows all pages.
    if (range && (flags & kPdNoPageNums) == 0 && settings.to_page >= settings.from_page) {
        dialog.min_page = dialog.from_page = settings.from_page;
        dialog.max_page = dialog.to_page = settings.to_page;
    }
    const dovo::ui::PrintDialogKind kind =
        (flags & kPdPrintSetup) != 0 ? dovo::ui::PrintDialogKind::Setup : dovo::ui::PrintDialogKind::Print;
    if (!dovo::ui::ChoosePrinter(kind, dialog)) {
        return -1;
    }
    // The printer is taken by its exact name; its own copies, orientation and paper are not changed by the dialog.
    m.selected_printer.printer_name = dialog.printer_name;
    m.selected_printer.output_file = dialog.output_file;
    dovo::ui::RunPendingMessages();
    if (range) {
        const bool all_pages = dialog.from_page == 0 && dialog.to_page == 0;
        if (!all_pages) {
            settings.from_page = static_cast<int16_t>(dialog.from_page);
            settings.to_page = static_cast<int16_t>(dialog.to_page);
        }
        // All pages: the range offered stands.
    }
    return 0;
}

void ShowPrinterSetup(int16_t mode) {
    SharedModule& m = Shared();
    dovo::ui::PrintSettings dialog = m.selected_printer;
    dialog.copies = 1;
    dovo::ui::PrintDialogKind kind = dovo::ui::PrintDialogKind::Setup;
    if (mode == 1) {
        dialog.min_page = 1;
        dialog.max_page = 99;
        dialog.from_page = dialog.to_page = 1;
    } else {
        // The print dialog without page numbers.
        kind = dovo::ui::PrintDialogKind::Print;
        dialog.min_page = dialog.max_page = 1;
        dialog.from_page = dialog.to_page = 0;
    }
    if (!dovo::ui::ChoosePrinter(kind, dialog)) {
        throw SuiteError(dovo::win::kCancel, dovo::win::ErrorDescription(dovo::win::kCancel));
    }
    dialog.min_page = dialog.max_page = 1;
    dialog.from_page = dialog.to_page = 0;
    m.selected_printer = dialog;
}

// ---- Help ---------------------------------------------------------------------------------------------------------

void ShowWinHelp(int16_t command) {
    // Quitting the help of this file: the desktop's viewer is closed by the person who reads it.
    if (command == kHelpQuit) {
        return;
    }
    OpenHelpFile();
}

void ShowHtmlHelp(int16_t command) {
    // The desktop's handler opens the file at its start, whatever part (contents, index, topic) was asked for.
    (void)command;
    OpenHelpFile();
}

void ShowHelpByShell() { OpenHelpFile(); }

}  // namespace dovo::shared
