// The environment helpers: the regional check, the screen layout and the task bar, the print dialogs on the selected
// printer, help and the small machine queries. Screens, locales and dialog answers are injected.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/profile.hpp"
#include "recording_host.hpp"
#include "shared_test_support.hpp"

namespace dovo::shared::test {
namespace {

using dovo::ui::GetWorkArea;
using dovo::ui::MsgButtons;
using dovo::ui::MsgIcon;
using dovo::ui::PixelRect;
using dovo::ui::ScreenFromGeometry;
using dovo::ui::ScreenInfo;
using dovo::win::SuiteError;

class FixedSigns : public dovo::win::LocaleProvider {
public:
    FixedSigns(char decimal, char thousands) : signs_{decimal, thousands} {}
    dovo::win::NumberSigns Signs() const override { return signs_; }

private:
    dovo::win::NumberSigns signs_;
};

// A screen of the size with a task bar of the thickness on one side ('b', 't', 'l', 'r'; ' ' for none).
ScreenInfo ScreenWithBar(int width, int height, char side, int thickness, int dpi = 96) {
    PixelRect available{0, 0, width, height};
    switch (side) {
    case 'b': available.bottom -= thickness; break;
    case 't': available.top += thickness; break;
    case 'l': available.left += thickness; break;
    case 'r': available.right -= thickness; break;
    default: break;
    }
    return ScreenFromGeometry(PixelRect{0, 0, width, height}, available, dpi, 24);
}

class EnvironmentTest : public SharedTest {
protected:
    EnvironmentTest() { Shared().folders.TutorFolder = Home() + "Tutor/"; }
    // The user's settings file, made with the given bytes.
    std::string UserFile(const std::string& bytes) { return Put("Tutor/dvoabc.ini", bytes); }
};

// ---- Screen layout ------------------------------------------------------------------------------------------------

TEST_F(EnvironmentTest, ScreenModeFromTheUserFileOrTheScreen) {
    const struct {
        const char* name;
        const char* user_code;            // "" = no user named
        std::optional<std::string> file;  // dvoabc.ini; nullopt = none
        int screen_width;
        int16_t mode;
        const char* file_after;  // what dvoabc.ini holds afterwards ("" also when there is none)
    } cases[] = {
        {"no user: no file is read", "", "[Resolution]\r\nScreenMode=5\r\n", 1024, 2,
         "[Resolution]\r\nScreenMode=5\r\n"},
        {"mode 9 is out of the table", "abc", "[Resolution]\r\nScreenMode=9\r\n", 1024, 1,
         "[Resolution]\r\nScreenMode=9\r\n"},
        {"mode -1 is out of the table", "abc", "[Resolution]\r\nScreenMode=-1\r\n", 1024, 1,
         "[Resolution]\r\nScreenMode=-1\r\n"},
        {"the user's mode", "abc", "[Resolution]\r\nScreenMode=6\r\n", 640, 6, "[Resolution]\r\nScreenMode=6\r\n"},
        {"no mode, wide screen: 2, written back", "abc", "[Other]\r\nx=1\r\n", 1024, 2,
         "[Other]\r\nx=1\r\n[Resolution]\r\nScreenMode=2\r\n"},
        {"no mode, no file: 2, no file made", "abc", std::nullopt, 1024, 2, ""},
        {"no mode, 800 wide: 2", "abc", "", 800, 2, "[Resolution]\r\nScreenMode=2\r\n"},
        {"no mode, narrow screen: 1, nothing written", "abc", "", 799, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shared().user.UserCode = c.user_code;
        Put("Tutor/dvo.ini", "[Resolution]\r\nScreenMode=5\r\n");  // what a blank user code would name
        std::filesystem::remove(HomePath("Tutor/dvoabc.ini"));
        if (c.file) {
            UserFile(*c.file);
        }
        host_.SetScreen(ScreenWithBar(c.screen_width, 600, ' ', 0));

        SetScreenLayout();

        const ScreenLayout& layout = Shared().layout;
        const ScreenModeRow row = ScreenModeTable(c.mode);
        EXPECT_EQ(layout.screen_mode, c.mode);
        // The mode's size, cut to a smaller screen (the user's mode 6 on a 640 x 600 screen).
        const int width = std::min<int>(row.width, c.screen_width);
        const int height = std::min<int>(row.height, 600);
        EXPECT_EQ(layout.design_width, width);
        EXPECT_EQ(layout.design_height, height);
        EXPECT_EQ(layout.twips_per_pixel_x, 15);
        EXPECT_EQ(layout.twips_per_pixel_y, 15);
        EXPECT_FLOAT_EQ(layout.factor_x, width / 640.0F);
        EXPECT_FLOAT_EQ(layout.factor_y, height / 480.0F);
        EXPECT_EQ(layout.reset_word, 0);
        const std::string after = std::filesystem::exists(HomePath("Tutor/dvoabc.ini"))
                                      ? ReadAll(HomePath("Tutor/dvoabc.ini"))
                                      : std::string();
        EXPECT_EQ(after, c.file_after);
        EXPECT_EQ(ReadAll(HomePath("Tutor/dvo.ini")), "[Resolution]\r\nScreenMode=5\r\n");
    }
}

TEST(ScreenModeTableTest, EveryModeAndTheFallback) {
    const struct {
        int16_t mode;
        ScreenModeRow row;
    } cases[] = {
        {1, {640, 480, 480}},  {2, {800, 600, 600}},    {3, {1024, 768, 768}}, {4, {1152, 864, 864}},
        {5, {1280, 768, 768}}, {6, {1280, 1024, 1024}}, {7, {1366, 768, 768}}, {8, {1600, 1200, 1200}},
        {0, {640, 480, 480}},  {9, {640, 480, 480}},
    };
    for (const auto& c : cases) {
        const ScreenModeRow row = ScreenModeTable(c.mode);
        EXPECT_EQ(row.width, c.row.width) << c.mode;
        EXPECT_EQ(row.height, c.row.height) << c.mode;
        EXPECT_EQ(row.table_height, c.row.table_height) << c.mode;
    }
}

TEST_F(EnvironmentTest, TheLayoutKeepsClearOfAVisibleTaskBar) {
    Shared().user.UserCode = "abc";
    const struct {
        const char* name;
        int mode;
        ScreenInfo screen;
        int16_t width, height;
        float factor_x, factor_y;
        int16_t side;
        bool fills;
    } cases[] = {
        // The worked example: a 1024 x 768 screen at 96 dpi with a 30 pixel bar at the bottom.
        {"bottom bar", 3, ScreenWithBar(1024, 768, 'b', 30), 1024, 738, 1.6F, 1.5375F, kTaskbarBottom, true},
        {"top bar", 3, ScreenWithBar(1024, 768, 't', 30), 1024, 738, 1.6F, 1.5375F, kTaskbarTop, true},
        {"right bar", 3, ScreenWithBar(1024, 768, 'r', 40), 984, 768, 1.5375F, 1.6F, kTaskbarRight, true},
        {"left bar", 3, ScreenWithBar(1024, 768, 'l', 40), 984, 768, 1.5375F, 1.6F, kTaskbarLeft, true},
        {"auto-hide", 3, ScreenWithBar(1024, 768, ' ', 0), 1024, 768, 1.6F, 1.6F, kTaskbarBottom, true},
        {"mode 7", 7, ScreenWithBar(1366, 768, 'b', 40), 1366, 728, 1366 / 640.0F, 728 / 480.0F, kTaskbarBottom, true},
        // The layout is smaller than the screen: the bar is not in the way.
        {"smaller layout", 2, ScreenWithBar(1024, 768, 'b', 30), 800, 600, 1.25F, 1.25F, kTaskbarBottom, false},
        // 120 dpi: the screen's 960 pixels are 768 logical ones.
        {"120 dpi", 3, ScreenWithBar(1280, 960, 'b', 30, 120), 1024, 738, 1.6F, 1.5375F, kTaskbarBottom, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserFile("[Resolution]\r\nScreenMode=" + std::to_string(c.mode) + "\r\n");
        host_.SetScreen(c.screen);

        SetScreenLayout();

        const ScreenLayout& layout = Shared().layout;
        EXPECT_EQ(layout.screen_mode, c.mode);
        EXPECT_EQ(layout.design_width, c.width);
        EXPECT_EQ(layout.design_height, c.height);
        EXPECT_FLOAT_EQ(layout.factor_x, c.factor_x);
        EXPECT_FLOAT_EQ(layout.factor_y, c.factor_y);
        EXPECT_EQ(GetTaskbarSide(), c.side);
        EXPECT_EQ(LayoutFillsScreen(), c.fills);
    }
}

TEST_F(EnvironmentTest, TheLayoutStaysWithinTheWorkArea) {
    const struct {
        const char* name;
        const char* user_code;  // "" = no user named: the mode comes from the screen's width
        int mode;               // the user's mode
        ScreenInfo screen;
        PixelRect work_area;
        int16_t width, height;
        bool fills;
    } cases[] = {
        // A 1280 x 800 screen at a scale factor of 2 is 640 x 400 pixels of the layout: mode 1 is cut to it.
        {"scale factor 2", "", 0, ScreenWithBar(640, 400, ' ', 0), {0, 0, 640, 400}, 640, 400, true},
        {"scale factor 2, bottom bar", "", 0, ScreenWithBar(640, 400, 'b', 24), {0, 0, 640, 376}, 640, 376, true},
        {"scale factor 2, left bar", "", 0, ScreenWithBar(640, 400, 'l', 30), {30, 0, 640, 400}, 610, 400, true},
        // A user's mode for a larger screen.
        {"mode 6 on 1024 x 768", "abc", 6, ScreenWithBar(1024, 768, 'b', 30), {0, 0, 1024, 738}, 1024, 738, true},
        {"mode 5 on 1280 x 720, top bar",
         "abc",
         5,
         ScreenWithBar(1280, 720, 't', 20),
         {0, 20, 1280, 720},
         1280,
         700,
         true},
        // Room enough: the mode's own size.
        {"mode 2 on 1280 x 800", "", 0, ScreenWithBar(1280, 800, 'b', 30), {0, 0, 1280, 770}, 800, 600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shared().user.UserCode = c.user_code;
        UserFile("[Resolution]\r\nScreenMode=" + std::to_string(c.mode) + "\r\n");
        host_.SetScreen(c.screen);

        SetScreenLayout();

        EXPECT_EQ(GetWorkArea(), c.work_area);
        const ScreenLayout& layout = Shared().layout;
        EXPECT_EQ(layout.design_width, c.width);
        EXPECT_EQ(layout.design_height, c.height);
        EXPECT_FLOAT_EQ(layout.factor_x, c.width / 640.0F);
        EXPECT_FLOAT_EQ(layout.factor_y, c.height / 480.0F);
        EXPECT_EQ(LayoutFillsScreen(), c.fills);
    }
}

TEST_F(EnvironmentTest, TaskbarSideAgainstTheDesignSize) {
    const struct {
        const char* name;
        int16_t design_width, design_height;
        PixelRect bar;
        int16_t side;
    } cases[] = {
        {"bottom", 1024, 768, {0, 738, 1024, 768}, kTaskbarBottom},
        {"top", 1024, 768, {0, 0, 1024, 30}, kTaskbarTop},
        {"left", 1024, 768, {0, 0, 40, 768}, kTaskbarLeft},
        {"right", 1024, 768, {984, 0, 1024, 768}, kTaskbarRight},
        {"right of a smaller design", 800, 600, {984, 0, 1024, 768}, kTaskbarRight},
        {"no design", 0, 0, {0, 738, 1024, 768}, kTaskbarNoDesign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shared().layout.design_width = c.design_width;
        Shared().layout.design_height = c.design_height;
        ScreenInfo screen;
        screen.taskbar = c.bar;
        screen.taskbar_auto_hide = false;
        host_.SetScreen(screen);
        EXPECT_EQ(GetTaskbarSide(), c.side);
        EXPECT_EQ(GetTaskbarRect(), c.bar);
        EXPECT_TRUE(TaskbarNotAutoHide());
    }
}

TEST_F(EnvironmentTest, LayoutFillsScreenWantsAModeAndAHeight) {
    host_.SetScreen(ScreenWithBar(1024, 768, ' ', 0));
    Shared().layout = ScreenLayout{};
    EXPECT_FALSE(LayoutFillsScreen());  // no mode
    Shared().layout.screen_mode = 3;
    EXPECT_FALSE(LayoutFillsScreen());  // no design height
    Shared().layout.design_height = 768;
    EXPECT_TRUE(LayoutFillsScreen());
    host_.SetScreen(ScreenWithBar(1024, 800, ' ', 0));
    EXPECT_FALSE(LayoutFillsScreen());
    Shared().layout.screen_mode = 7;
    EXPECT_TRUE(LayoutFillsScreen());
}

TEST_F(EnvironmentTest, DpiFactorRoundsToTwoDecimals) {
    const struct {
        int dpi;
        float factor;
    } cases[] = {{96, 1.0F}, {120, 1.25F}, {144, 1.5F}, {100, 1.04F}, {110, 1.15F}, {0, 1.0F}, {-20, 1.0F}};
    for (const auto& c : cases) {
        ScreenInfo screen;
        screen.logical_dpi = c.dpi;
        host_.SetScreen(screen);
        EXPECT_FLOAT_EQ(GetDpiFactor(), c.factor) << c.dpi;
    }
}

TEST(ScreenFromGeometryTest, TheWidestGapIsTheTaskBar) {
    const struct {
        const char* name;
        PixelRect screen;
        PixelRect available;
        PixelRect bar;
        bool auto_hide;
    } cases[] = {
        {"bottom", {0, 0, 1024, 768}, {0, 0, 1024, 738}, {0, 738, 1024, 768}, false},
        {"top", {0, 0, 1024, 768}, {0, 27, 1024, 768}, {0, 0, 1024, 27}, false},
        {"left", {0, 0, 1024, 768}, {48, 0, 1024, 768}, {0, 0, 48, 768}, false},
        {"right", {0, 0, 1024, 768}, {0, 0, 980, 768}, {980, 0, 1024, 768}, false},
        {"a second screen: coordinates of its own",
         {1920, 0, 2944, 768},
         {1920, 0, 2944, 740},
         {0, 740, 1024, 768},
         false},
        {"a panel at the top and a wider dock at the left",
         {0, 0, 1024, 768},
         {64, 32, 1024, 768},
         {0, 0, 64, 768},
         false},
        {"nothing kept: hidden", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {0, 768, 1024, 768}, true},
    };
    for (const auto& c : cases) {
        const ScreenInfo info = ScreenFromGeometry(c.screen, c.available, 96, 32);
        EXPECT_EQ(info.taskbar, c.bar) << c.name;
        EXPECT_EQ(info.taskbar_auto_hide, c.auto_hide) << c.name;
        EXPECT_EQ(info.left, c.screen.left) << c.name;
        EXPECT_EQ(info.width, 1024) << c.name;
        EXPECT_EQ(info.height, 768) << c.name;
        EXPECT_EQ(info.depth, 32) << c.name;
    }
}

// ---- Regional settings --------------------------------------------------------------------------------------------

const char* const kEqualSignsPrompt =
    "Your Digit grouping Symbol and Decimal Symbol cannot be the same.\n"
    "Go to the Regional settings under Control Panel then change the Number and Currency Formats.\n"
    "Your current Digit grouping Symbol is .\n"
    "Your current Decimal Symbol is .\n"
    "Do you want to proceed ?\n"
    "Press 'Yes' to Continue or Press 'No' to end program.";
const char* const kUnreadablePrompt =
    "dovo pack can not read your Windows decimal symbol and/or your group/Thousand digit symbol.\n"
    "dovo pack would shutdown. Please contact your local dovo pack Technical support.";
const char* const kNullDecimalPrompt =
    "Your Decimal Symbol was detected to be null or space.\ndovo pack will change it to '.'";

TEST_F(EnvironmentTest, RegionalCheckOverTheLocale) {
    const struct {
        const char* name;
        char decimal, thousands;
        std::optional<MsgAnswer> answer;
        const char* prompt;  // "" = no box
        MsgButtons buttons;
        int end_code;  // -1 = goes on
        const char* decimal_symbol;
        const char* thousand_symbol;
    } cases[] = {
        {"English", '.', ',', std::nullopt, "", MsgButtons::Ok, -1, ".", ","},
        {"German", ',', '.', std::nullopt, "", MsgButtons::Ok, -1, ",", "."},
        {"equal signs, Yes", '.', '.', MsgAnswer::Yes, kEqualSignsPrompt, MsgButtons::YesNo, -1, ".", "."},
        {"equal signs, No", '.', '.', MsgAnswer::No, kEqualSignsPrompt, MsgButtons::YesNo, 1, ".", "."},
        {"unreadable decimal sign", '%', ',', std::nullopt, kUnreadablePrompt, MsgButtons::Ok, 1, "%", ","},
        {"unreadable thousand sign", ',', '%', std::nullopt, kUnreadablePrompt, MsgButtons::Ok, 1, ",", "%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        if (c.answer) {
            host.Answer(*c.answer);
        }
        const FixedSigns signs(c.decimal, c.thousands);
        const dovo::win::ScopedLocaleProvider locale(signs);
        int end_code = -1;
        try {
            CheckRegionalSettings();
        } catch (const EndProgramRequested& e) {
            end_code = e.exit_code;
        }
        EXPECT_EQ(end_code, c.end_code);
        EXPECT_EQ(Shared().DecimalSymbol, c.decimal_symbol);
        EXPECT_EQ(Shared().ThousandSymbol, c.thousand_symbol);
        if (std::string(c.prompt).empty()) {
            EXPECT_TRUE(host.MessageTexts().empty());
            continue;
        }
        ASSERT_EQ(host.MessageTexts().size(), 1u);
        const auto& box = host.Calls()[1].request;  // after its beep
        EXPECT_EQ(box.text, c.prompt);
        EXPECT_EQ(box.title, "Test Program");
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(host.BeepCount(), 1);
    }
}

TEST_F(EnvironmentTest, RegionalCheckOfTheWindows95FamilyReadsWinIni) {
    const ScopedWindowsFamily family(1);
    ASSERT_EQ(GetWindowsFamily(), 1);
    const struct {
        const char* name;
        std::optional<std::string> win_ini;
        bool null_box;
        const char* decimal_symbol;
        const char* thousand_symbol;
    } cases[] = {
        {"both signs", "[intl]\r\nsDecimal= , \r\nsThousand=.\r\n", false, ",", "."},
        {"a blank decimal sign", "[INTL]\r\nsDecimal=\" \"\r\nsThousand=,\r\n", true, ".", ","},
        {"no win.ini", std::nullopt, true, ".", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        const std::filesystem::path win_ini = install_.WinDir() / "WIN.INI";
        std::filesystem::remove(win_ini);
        if (c.win_ini) {
            WriteAll(win_ini, *c.win_ini);
        }
        CheckRegionalSettings();
        EXPECT_EQ(Shared().DecimalSymbol, c.decimal_symbol);
        EXPECT_EQ(Shared().ThousandSymbol, c.thousand_symbol);
        if (c.null_box) {
            ASSERT_EQ(host.MessageTexts(), std::vector<std::string>{kNullDecimalPrompt});
            EXPECT_EQ(host.Calls()[1].request.icon, MsgIcon::Information);
            EXPECT_EQ(host.Calls()[1].request.title, "Test Program");
        } else {
            EXPECT_TRUE(host.MessageTexts().empty());
        }
    }
}

TEST_F(EnvironmentTest, LocaleSignsAsTexts) {
    EXPECT_EQ(GetWindowsFamily(), 2);
    const FixedSigns german(',', '.');
    const dovo::win::ScopedLocaleProvider locale(german);
    EXPECT_EQ(GetLocaleDecimalSymbol(), ",");
    EXPECT_EQ(GetLocaleThousandSymbol(), ".");
    const FixedSigns none('.', '\0');
    const dovo::win::ScopedLocaleProvider broken(none);
    EXPECT_EQ(GetLocaleThousandSymbol(), "%");
}

TEST_F(EnvironmentTest, TextToSingleReadsWithTheRegionalSigns) {
    const struct {
        char decimal, thousands;
        const char* decimal_symbol;
        const char* text;
        std::optional<float> value;
        int error;  // when no value
    } cases[] = {
        {'.', ',', ".", "1.5", 1.5F, 0},
        {'.', ',', ".", "", 0.0F, 0},
        {'.', ',', ".", "   ", 0.0F, 0},
        {'.', ',', ".", " -2.5E2 ", -250.0F, 0},
        {'.', ',', ".", "1,234.5", 1234.5F, 0},
        {'.', ',', ".", "+.5", 0.5F, 0},
        {'.', ',', ".", "1e-400", 0.0F, 0},
        {',', '.', ",", "1.5", 1.5F, 0},  // the form's "." becomes the regional decimal sign
        {',', '.', ",", "1,5", 1.5F, 0},  // already regional
        {',', '.', ",", "1.234,5", std::nullopt, dovo::win::kTypeMismatch},  // only the first "." is the form's
        {'.', ',', ".", "abc", std::nullopt, dovo::win::kTypeMismatch},
        {'.', ',', ".", "1.5x", std::nullopt, dovo::win::kTypeMismatch},
        {'.', ',', ".", "1e", std::nullopt, dovo::win::kTypeMismatch},
        {'.', ',', ".", "-", std::nullopt, dovo::win::kTypeMismatch},
        {'.', ',', ".", "1e39", std::nullopt, dovo::win::kOverflow},
        {'.', ',', ".", "1e400", std::nullopt, dovo::win::kOverflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FixedSigns signs(c.decimal, c.thousands);
        const dovo::win::ScopedLocaleProvider locale(signs);
        Shared().DecimalSymbol = c.decimal_symbol;
        if (c.value) {
            EXPECT_FLOAT_EQ(TextToSingle(c.text), *c.value);
            continue;
        }
        try {
            TextToSingle(c.text);
            ADD_FAILURE() << "no error";
        } catch (const SuiteError& e) {
            EXPECT_EQ(e.number, c.error);
        }
    }
}

// ---- Printing -----------------------------------------------------------------------------------------------------

// The viewer's record for a report whose pages run from `from` to `to`.
PrintSettings Pages(int16_t from, int16_t to, int16_t copies = 1) {
    PrintSettings settings;
    settings.copies = copies;
    settings.from_page = from;
    settings.to_page = to;
    return settings;
}

dovo::ui::PrintSettings Chosen(const std::string& printer, int from, int to, int copies = 1, bool landscape = false) {
    dovo::ui::PrintSettings settings;
    settings.printer_name = printer;
    settings.from_page = from;
    settings.to_page = to;
    settings.copies = copies;
    settings.landscape = landscape;
    return settings;
}

TEST_F(EnvironmentTest, PrintDialogStartsFromTheRecordAndWritesThePagesBack) {
    const struct {
        const char* name;
        PrintSettings record;
        std::optional<dovo::ui::PrintSettings> answer;
        int16_t result;
        // What the dialog was offered.
        int offered_min, offered_max, offered_from, offered_to, offered_copies;
        // The record afterwards.
        int16_t from_after, to_after;
    } cases[] = {
        {"cancel", Pages(1, 5), std::nullopt, -1, 1, 5, 1, 5, 1, 1, 5},
        {"pages 2 to 3", Pages(1, 5), Chosen("P", 2, 3), 0, 1, 5, 1, 5, 1, 2, 3},
        {"all pages", Pages(1, 5), Chosen("P", 0, 0), 0, 1, 5, 1, 5, 1, 1, 5},
        {"no range set", Pages(-1, 4), Chosen("P", 2, 3), 0, 1, 1, 0, 0, 1, -1, 4},
        {"a report of page 0 only", Pages(1, 0), Chosen("P", 0, 0), 0, 1, 1, 0, 0, 1, 1, 0},
        {"three copies asked", Pages(1, 2, 3), Chosen("P", 0, 0, 3), 0, 1, 2, 1, 2, 3, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        host.AnswerPrint(c.answer);
        Shared().selected_printer = Chosen("Office", 0, 0, 1, false);
        PrintSettings record = c.record;

        EXPECT_EQ(ShowPrintDialog(kViewerPrintFlags, record), c.result);

        ASSERT_EQ(host.Calls().size(), 1u);
        const auto& offered = host.Calls()[0].print;
        EXPECT_EQ(host.Calls()[0].print_kind, dovo::ui::PrintDialogKind::Print);
        EXPECT_EQ(offered.printer_name, "Office");
        EXPECT_EQ(offered.min_page, c.offered_min);
        EXPECT_EQ(offered.max_page, c.offered_max);
        EXPECT_EQ(offered.from_page, c.offered_from);
        EXPECT_EQ(offered.to_page, c.offered_to);
        EXPECT_EQ(offered.copies, c.offered_copies);
        EXPECT_EQ(record.from_page, c.from_after);
        EXPECT_EQ(record.to_page, c.to_after);
        EXPECT_EQ(record.copies, c.record.copies);
        // The printer chosen is selected; its copies and orientation stay the selected printer's.
        EXPECT_EQ(Shared().selected_printer.printer_name, c.answer ? "P" : "Office");
        EXPECT_EQ(Shared().selected_printer.copies, 1);
        EXPECT_FALSE(Shared().selected_printer.landscape);
        EXPECT_EQ(host.PendingMessageRuns(), c.answer ? 1 : 0);
    }
}

TEST_F(EnvironmentTest, PrintDialogSelectsALongPrinterNameExactly) {
    const std::string name = "Accounting Floor 3 Colour Laser Printer1";  // 40 characters
    ASSERT_EQ(name.size(), 40u);
    host_.AnswerPrint(Chosen(name, 0, 0));
    Shared().selected_printer.printer_name = "Accounting Floor 3 Colour Laser Printer12";
    PrintSettings record = Pages(1, 1);
    EXPECT_EQ(ShowPrintDialog(kViewerPrintFlags, record), 0);
    EXPECT_EQ(Shared().selected_printer.printer_name, name);
}

TEST_F(EnvironmentTest, PrinterSetupOffersOneCopyAndTakesTheChoice) {
    const struct {
        int16_t mode;
        dovo::ui::PrintDialogKind kind;
        int min, max, from, to;
    } cases[] = {
        {1, dovo::ui::PrintDialogKind::Setup, 1, 99, 1, 1},
        {0, dovo::ui::PrintDialogKind::Print, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        host.AnswerPrint(Chosen("Plotter", 0, 0, 2, true));
        Shared().selected_printer = Chosen("Office", 0, 0, 4);
        ShowPrinterSetup(c.mode);
        const auto& offered = host.Calls().at(0).print;
        EXPECT_EQ(host.Calls()[0].print_kind, c.kind);
        EXPECT_EQ(offered.printer_name, "Office");
        EXPECT_EQ(offered.copies, 1);
        EXPECT_EQ(offered.min_page, c.min);
        EXPECT_EQ(offered.max_page, c.max);
        EXPECT_EQ(offered.from_page, c.from);
        EXPECT_EQ(offered.to_page, c.to);
        EXPECT_EQ(Shared().selected_printer.printer_name, "Plotter");
        EXPECT_EQ(Shared().selected_printer.copies, 2);
        EXPECT_TRUE(Shared().selected_printer.landscape);
    }
}

TEST_F(EnvironmentTest, PrinterSetupCancelledIsAnError) {
    Shared().selected_printer = Chosen("Office", 0, 0);
    try {
        ShowPrinterSetup(1);
        FAIL() << "no error";
    } catch (const SuiteError& e) {
        EXPECT_EQ(e.number, 32755);
        EXPECT_EQ(e.description, "Cancel was selected.");
    }
    EXPECT_EQ(Shared().selected_printer.printer_name, "Office");
}

// ---- Help ---------------------------------------------------------------------------------------------------------

TEST_F(EnvironmentTest, HelpOpensTheFileWithTheDesktopsHandler) {
    const std::string file = Put("Help/DVSP1.chm", "help");
    const struct {
        const char* name;
        std::function<void()> call;
        bool opens;
    } cases[] = {
        {"html help, contents", [] { ShowHtmlHelp(1); }, true},
        {"html help, topic", [] { ShowHtmlHelp(3); }, true},
        {"help by shell", [] { ShowHelpByShell(); }, true},
        {"win help, contents", [] { ShowWinHelp(kHelpContents); }, true},
        {"win help, finder", [] { ShowWinHelp(kHelpFinder); }, true},
        {"win help, quit", [] { ShowWinHelp(kHelpQuit); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        dovo::ui::ScopedHost scope(host);
        Shared().help_file = HomePath("help/dvsp1.CHM");  // spelled otherwise than on disk
        c.call();
        // The file itself is all that is handed over: no command, no shell.
        EXPECT_EQ(host.DesktopOpens(), c.opens ? std::vector<std::string>{file} : std::vector<std::string>{});
        EXPECT_TRUE(host.MessageTexts().empty());
    }
}

TEST_F(EnvironmentTest, AMissingHelpFileIsSaidAndNothingOpens) {
    UseStubDictionary({48, 626});
    const std::function<void()> calls[] = {[] { ShowHtmlHelp(1); }, [] { ShowHelpByShell(); },
                                           [] { ShowWinHelp(kHelpContents); }};
    for (const std::string& help_file : {std::string(""), HomePath("missing.chm"), Home()}) {
        for (const auto& call : calls) {
            RecordingHost host;
            dovo::ui::ScopedHost scope(host);
            Shared().help_file = help_file;
            call();
            EXPECT_TRUE(host.DesktopOpens().empty()) << help_file;
            ASSERT_EQ(host.MessageTexts(), std::vector<std::string>{"T626"}) << help_file;
            EXPECT_EQ(host.Calls()[1].request.title, "T48");
            EXPECT_EQ(host.Calls()[1].request.icon, MsgIcon::Information);
            EXPECT_EQ(host.BeepCount(), 1);
        }
    }
}

// ---- Small machine queries ----------------------------------------------------------------------------------------

TEST_F(EnvironmentTest, ColourCountAndHost) {
    const struct {
        int depth;
        float colours;
    } cases[] = {{24, 16777216.0F}, {8, 256.0F}, {1, 2.0F}, {32, 4294967296.0F}};
    for (const auto& c : cases) {
        ScreenInfo screen;
        screen.depth = c.depth;
        host_.SetScreen(screen);
        EXPECT_FLOAT_EQ(GetDeviceColourCount(), c.colours) << c.depth;
    }
    EXPECT_FALSE(IsWow64Host());
}

}  // namespace
}  // namespace dovo::shared::test
