// The message dialogs: what each one shows and where, and the answer it leaves, with a host that looks at the form
// while it is open and presses a button or closes it as a person would.
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dovo/lang/lang.hpp"
#include "dovo/lang/language_file.hpp"
#include "dovo/shared/dialogs.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_host.hpp"
#include "qt_app.hpp"
#include "recording_host.hpp"
#include "scratch.hpp"

namespace dovo::shared::test {
namespace {

using dovo::ui::ModalDialog;
using dovo::ui::RecordingHost;

constexpr const char* kBuiltInQuestion =
    "The pallet of this load has restrictions of its own. Do you want to apply them to the load?";

// Every id the dialogs fetch below 8000; the stub dictionary's text n is "T<n>".
const std::vector<int> kDialogTextIds = {1,    2,    30,   31,   384,  385,  386,  387,  397,  400,
                                         617,  618,  619,  1246, 1247, 1248, 1249, 1250, 1263, 1264,
                                         1265, 1266, 1267, 1268, 3253, 3254, 3255, 5188};

// What a person sees on the form while it is open, and the owner's answer at that moment.
struct Seen {
    std::string caption;
    std::string message;
    bool message_plain = false;        // shown as it stands, never read as markup
    std::vector<std::string> buttons;  // captions of the buttons shown, "" for a hidden one
    int default_button = -1;           // the one Enter presses
    bool question_icon = false;
    bool caution_icon = false;
    std::string check_caption;
    bool checked = false;
    QSize form_twips;
    QSize form_pixels;
    TwipRect icon;  // of the icon shown
    TwipRect message_rect;
    std::vector<std::optional<TwipRect>> button_rects;  // of the buttons shown
    TwipRect check_rect;
    int return_code_while_open = -1;
    bool pixels_follow_twips = true;  // every control stands at its twips / 15
};

std::string Utf8(const QString& text) { return text.toStdString(); }

Seen Look(FrmCheckSolns& form) {
    Seen s;
    s.caption = Utf8(form.windowTitle());
    s.message = Utf8(form.lblcWord->text());
    s.message_plain = form.lblcWord->textFormat() == Qt::PlainText;
    for (QPushButton* b : form.CmdOpn) {
        if (b->isDefault()) {
            s.default_button = static_cast<int>(s.buttons.size());
        }
        const bool shown = !b->isHidden();
        s.buttons.push_back(shown ? Utf8(b->text()) : "");
        s.button_rects.push_back(shown ? std::optional<TwipRect>(form.Twips(*b)) : std::nullopt);
    }
    s.question_icon = !form.ImgQn->isHidden();
    s.caution_icon = !form.ImgCaution->isHidden();
    s.icon = form.Twips(s.question_icon ? *form.ImgQn : *form.ImgCaution);
    s.check_caption = Utf8(form.ChkShow->text());
    s.checked = form.ChkShow->isChecked();
    s.form_twips = form.FormTwips();
    s.form_pixels = form.size();
    s.message_rect = form.Twips(*form.lblcWord);
    s.check_rect = form.Twips(*form.ChkShow);
    s.return_code_while_open = form.partnerInstance != nullptr ? form.partnerInstance->ReturnCode : -1;
    std::vector<QWidget*> controls = {form.ImgQn, form.ImgCaution, form.lblcWord, form.ChkShow};
    controls.insert(controls.end(), form.CmdOpn.begin(), form.CmdOpn.end());
    for (QWidget* c : controls) {
        const TwipRect t = form.Twips(*c);
        const QRect expected(TwipsToPixels(t.left), TwipsToPixels(t.top), TwipsToPixels(t.width),
                             TwipsToPixels(t.height));
        s.pixels_follow_twips = s.pixels_follow_twips && c->geometry() == expected;
    }
    return s;
}

// What the person does once they have looked.
enum class Act { Button0, Button1, Button2, CloseBox, Escape, Enter, Nothing };

void Do(FrmCheckSolns& form, Act act) {
    switch (act) {
    case Act::Button0: form.CmdOpn[0]->click(); break;
    case Act::Button1: form.CmdOpn[1]->click(); break;
    case Act::Button2: form.CmdOpn[2]->click(); break;
    case Act::CloseBox: form.close(); break;
    case Act::Escape: {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
        break;
    }
    case Act::Enter: {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&form, &enter);
        break;
    }
    case Act::Nothing: break;
    }
}

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        dovo::test_support::QtApp();
        std::map<int, std::string> texts;
        for (int id : kDialogTextIds) {
            texts[id] = "T" + std::to_string(id);
        }
        EXPECT_NE(dovo::lang::SetLangFile(scratch_.Write("stub.lan", dovo::lang::BuildLanguageFile(texts))), 0);
    }

    // Scripts the next modal dialog: look at it, then act. The look is stored in `seen`.
    void Answer(Seen& seen, Act act, std::function<void(FrmCheckSolns&)> before = {}) {
        host_.AnswerModal([&seen, act, before](ModalDialog& dialog) {
            auto& form = dynamic_cast<FrmCheckSolns&>(dialog);
            seen = Look(form);
            if (before) {
                before(form);
            }
            Do(form, act);
            return form.result();
        });
    }

    dovo::test_support::ScratchFolder scratch_;
    dovo::lang::ScopedLangFile lang_file_;
    RecordingHost host_;
    dovo::ui::ScopedHost scope_{host_};
};

// ---- What each dialog shows ---------------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    std::function<void(dvDialogs&)> show;
    std::string caption;
    std::string message;
    std::vector<std::string> buttons;
    bool question_icon;
    std::string check_caption;
    QSize form_twips;
    TwipRect icon;
    TwipRect message_rect;
    std::vector<std::optional<TwipRect>> button_rects;
    TwipRect check_rect;
    int preset;
};

const std::string kAlert1Message = "T1246\nT1247\n\nT1248\nT1249";
const std::string kAlert2Message = "T1263\nT1264\n\nT1265\n\nT1266 T1249";
std::string SaveMessage(const std::string& name) {
    return "T386 (" + name + ") T387 (" + name + "), T397 T400\n\nT617\n         T618\n         T619";
}
constexpr TwipRect kAlert2Button0{1080, 2400, 1440, 420};
constexpr TwipRect kAlert2Button1{3300, 2400, 1440, 420};
constexpr TwipRect kAlert2Button2{5280, 2400, 1440, 420};
constexpr TwipRect kQuestionButton0{2040, 1320, 1125, 345};
constexpr TwipRect kQuestionButton1{3600, 1320, 1125, 345};

LayoutCase Alert2Case(const char* name, uint8_t type) {
    return {name,
            [type](dvDialogs& d) { d.showAlert(type); },
            "T1267",
            kAlert2Message,
            {"T31", "T30", "T2"},
            false,
            "T1268",
            QSize(7000, 4200),
            {200, 240, 480, 480},
            {1080, 240, 5655, 1935},
            {kAlert2Button0, kAlert2Button1, kAlert2Button2},
            {1080, 3240, 5655, 375},
            3};
}

LayoutCase SaveCase(const char* name, const std::string& file, const std::string& shown_file) {
    return {name,
            [file](dvDialogs& d) { d.showInputSave(file); },
            "T384",
            SaveMessage(shown_file),
            {"T385", "T5188", "T2"},
            false,
            "T1268",
            QSize(7845, 3915),
            {245, 270, 480, 480},
            {1125, 270, 5865, 1800},
            {TwipRect{345, 2295, 2925, 420}, TwipRect{3765, 2295, 1440, 420}, TwipRect{5550, 2295, 1440, 420}},
            {345, 3000, 6735, 375},
            3};
}

TEST_F(DialogsTest, EachDialogShowsItsTextsButtonsAndLayout) {
    const LayoutCase cases[] = {
        {"alert type 1",
         [](dvDialogs& d) { d.showAlert(1); },
         "T1250",
         kAlert1Message,
         {"", "T1", "T2"},  // the first button is neither captioned nor shown: hidden
         false,
         "T1268",
         QSize(7000, 3405),
         {270, 240, 480, 480},
         {850, 270, 5655, 1300},
         {std::nullopt, TwipRect{3385, 1750, 1440, 420}, TwipRect{5065, 1750, 1440, 420}},
         {850, 2280, 5655, 375},
         3},
        Alert2Case("alert type 0", 0),
        Alert2Case("alert type 2", 2),
        Alert2Case("alert type 255", 255),
        SaveCase("save", "LOAD1.DLF", "LOAD1.DLF"),
        SaveCase("save without a name: empty parentheses in both places", "", ""),
        // Windows-1252 bytes shown as their characters; markup in a name is shown as it stands.
        SaveCase("save, a name with an accent and markup", "caf\xE9 <b>1</b>.dlf", "caf\xC3\xA9 <b>1</b>.dlf"),
        {"pnc",
         [](dvDialogs& d) { EXPECT_EQ(d.showPnc(), 1); },
         "T3255",
         "T3253\n\nT3254",
         {"T30", "T31", ""},
         true,
         "T1268",
         QSize(6690, 3015),
         {450, 285, 480, 480},
         {1080, 240, 5055, 850},
         {kQuestionButton0, kQuestionButton1, std::nullopt},
         {1080, 1920, 5055, 375},
         1},
        // Ids 8269 to 8271 lie beyond the language file: the dictionary library's own texts, even over the stub.
        {"pallet restrictions",
         [](dvDialogs& d) { EXPECT_EQ(d.showPalletRestrictions(), 1); },
         "Pallet Restrictions",
         kBuiltInQuestion,
         {"T30", "T31", ""},
         true,
         "Do not ask again",
         QSize(6690, 3015),
         {450, 285, 480, 480},
         {1080, 240, 5055, 850},
         {kQuestionButton0, kQuestionButton1, std::nullopt},
         {1080, 1920, 5055, 375},
         1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        dvDialogs dialogs;
        dialogs.ReturnCode = 77;  // an answer from before: the preset replaces it
        dialogs.check_box_checked = true;
        Seen seen;
        Answer(seen, Act::CloseBox);
        c.show(dialogs);

        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.message, c.message);
        EXPECT_TRUE(seen.message_plain);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.question_icon, c.question_icon);
        EXPECT_EQ(seen.caution_icon, !c.question_icon);
        EXPECT_EQ(seen.check_caption, c.check_caption);
        EXPECT_FALSE(seen.checked);
        EXPECT_EQ(seen.form_twips, c.form_twips);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.message_rect, c.message_rect);
        EXPECT_EQ(seen.button_rects, c.button_rects);
        EXPECT_EQ(seen.check_rect, c.check_rect);
        EXPECT_TRUE(seen.pixels_follow_twips);
        EXPECT_EQ(seen.return_code_while_open, c.preset);
        EXPECT_EQ(seen.default_button, c.preset - 1);  // Enter gives the preset too
        EXPECT_EQ(dialogs.ReturnCode, c.preset);       // the close box leaves the preset
        EXPECT_FALSE(dialogs.check_box_checked);
    }
    EXPECT_EQ(host_.ModalNames(), std::vector<std::string>(std::size(cases), "FrmCheckSolns"));
}

TEST_F(DialogsTest, TwipsBecomePixelsAtFifteenToOne) {
    Seen seen;
    Answer(seen, Act::Nothing);
    dvDialogs dialogs;
    dialogs.showAlert(1);
    EXPECT_EQ(seen.form_pixels, QSize(467, 227));  // 7000 and 3405 twips: 466.7 and 227 pixels
    EXPECT_EQ(TwipsToPixels(850), 57);
    EXPECT_EQ(TwipsToPixels(1125), 75);
    EXPECT_EQ(TwipsToPixels(345), 23);
    EXPECT_EQ(TwipsToPixels(22), 1);  // halves to even
    EXPECT_EQ(TwipsToPixels(7), 0);
}

// ---- The answer -------------------------------------------------------------------------------------------------

TEST_F(DialogsTest, EachButtonGivesItsNumberAndClosingWithoutOneLeavesThePreset) {
    using Show = std::function<void(dvDialogs&)>;
    const Show alert1 = [](dvDialogs& d) { d.showAlert(1); };
    const Show alert2 = [](dvDialogs& d) { d.showAlert(2); };
    const Show save = [](dvDialogs& d) { d.showInputSave("A.DLF"); };
    const Show pnc = [](dvDialogs& d) { d.showPnc(); };
    const Show pallet = [](dvDialogs& d) { d.showPalletRestrictions(); };
    const struct {
        const char* name;
        Show show;
        Act act;
        int expected;
    } cases[] = {
        {"alert 1, second button", alert1, Act::Button1, 2}, {"alert 1, third button", alert1, Act::Button2, 3},
        {"alert 1, close box", alert1, Act::CloseBox, 3},    {"alert 2, first button", alert2, Act::Button0, 1},
        {"alert 2, second button", alert2, Act::Button1, 2}, {"alert 2, third button", alert2, Act::Button2, 3},
        {"alert 2, Escape", alert2, Act::Escape, 3},         {"alert 2, Enter", alert2, Act::Enter, 3},
        {"save, first button", save, Act::Button0, 1},       {"save, second button", save, Act::Button1, 2},
        {"save, third button", save, Act::Button2, 3},       {"save, close box", save, Act::CloseBox, 3},
        {"pnc, first button", pnc, Act::Button0, 1},         {"pnc, second button", pnc, Act::Button1, 2},
        {"pnc, close box", pnc, Act::CloseBox, 1},           {"pnc, Enter", pnc, Act::Enter, 1},
        {"pnc, nobody there", pnc, Act::Nothing, 1},         {"pallet, first button", pallet, Act::Button0, 1},
        {"pallet, second button", pallet, Act::Button1, 2},  {"pallet, close box", pallet, Act::CloseBox, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dvDialogs dialogs;
        Seen seen;
        bool open_after_act = true;
        host_.AnswerModal([&](ModalDialog& dialog) {
            auto& form = dynamic_cast<FrmCheckSolns&>(dialog);
            form.show();
            seen = Look(form);
            Do(form, c.act);
            open_after_act = form.isVisible();
            return form.result();
        });
        c.show(dialogs);
        EXPECT_EQ(dialogs.ReturnCode, c.expected);
        EXPECT_EQ(open_after_act, c.act == Act::Nothing);  // a button and the close box both close the form
    }
}

TEST_F(DialogsTest, TheReadDialogsGiveTheAnswerAndTheNextDialogPresetsAgain) {
    dvDialogs dialogs;
    Seen first;
    Seen second;
    Answer(first, Act::Button1);
    EXPECT_EQ(dialogs.showPalletRestrictions(), 2);
    EXPECT_EQ(dialogs.ReturnCode, 2);  // kept until the next dialog of the object
    Answer(second, Act::Button2);
    dialogs.showInputSave("B.DLF");
    EXPECT_EQ(second.return_code_while_open, 3);
    EXPECT_EQ(dialogs.ReturnCode, 3);
}

TEST_F(DialogsTest, AnAlertOfType1AfterAPncDialogShowsNoFirstButtonAndNoQuestionIcon) {
    dvDialogs dialogs;
    Seen pnc;
    Seen alert;
    Answer(pnc, Act::Button0, [](FrmCheckSolns& form) { form.ChkShow->setChecked(true); });
    dialogs.showPnc();
    ASSERT_EQ(pnc.buttons[0], "T30");
    Answer(alert, Act::Button1);
    dialogs.showAlert(1);
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"", "T1", "T2"}));
    EXPECT_FALSE(alert.question_icon);
    EXPECT_TRUE(alert.caution_icon);
    EXPECT_FALSE(alert.checked);  // nor the check of the pnc dialog
    EXPECT_EQ(dialogs.ReturnCode, 2);
}

TEST_F(DialogsTest, TheCheckBoxStateIsKeptAfterTheFormCloses) {
    dvDialogs dialogs;
    Seen seen;
    Answer(seen, Act::Button0, [](FrmCheckSolns& form) { form.ChkShow->click(); });
    dialogs.showPnc();
    EXPECT_TRUE(dialogs.check_box_checked);
    EXPECT_EQ(dialogs.ReturnCode, 1);

    // Ticked and unticked again before closing: the last state is kept.
    Answer(seen, Act::CloseBox, [](FrmCheckSolns& form) {
        form.ChkShow->click();
        form.ChkShow->click();
    });
    dialogs.showAlert(2);
    EXPECT_FALSE(dialogs.check_box_checked);
}

TEST_F(DialogsTest, WithTheSuiteDictionaryThePalletQuestionShowsTheBuiltInTexts) {
    ASSERT_NE(dovo::lang::SetLangFile(DOVO_COMPILED_LANG_FILE), 0);
    dvDialogs dialogs;
    Seen seen;
    Answer(seen, Act::Button1);
    EXPECT_EQ(dialogs.showPalletRestrictions(), 2);
    EXPECT_EQ(seen.caption, "Pallet Restrictions");
    EXPECT_EQ(seen.message, kBuiltInQuestion);
    EXPECT_EQ(seen.check_caption, "Do not ask again");
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Yes", "No", ""}));
}

TEST_F(DialogsTest, TheSuiteDictionaryHoldsEveryTextOfTheDialogs) {
    ASSERT_NE(dovo::lang::SetLangFile(DOVO_COMPILED_LANG_FILE), 0);
    for (int id : kDialogTextIds) {
        EXPECT_NE(dovo::lang::MessageString(id), "***") << id;
    }
}

// A windowless program has no widget application: no form is made, and each dialog gives its preset.
TEST(DialogsWithoutWidgets, GiveThePresetWithoutAForm) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, in which no test made the application
    EXPECT_EXIT(
        {
            RecordingHost host;
            dovo::ui::ScopedHost scope(host);
            dvDialogs dialogs;
            dialogs.showAlert(2);
            const int alert = dialogs.ReturnCode;
            const int pnc = dialogs.showPnc();
            std::exit(alert * 10 + pnc + (host.ModalNames().empty() ? 0 : 100));
        },
        ::testing::ExitedWithCode(31), "");
}

// ---- On the Qt host: the form's own modal loop ------------------------------------------------------------------

TEST_F(DialogsTest, OnTheQtHostAButtonOrTheCloseBoxEndsTheModalLoop) {
    dovo::ui::QtHost qt_host;
    dovo::ui::ScopedHost scope(qt_host);
    const struct {
        Act act;
        int expected;
    } cases[] = {{Act::Button1, 2}, {Act::CloseBox, 1}};
    for (const auto& c : cases) {
        dvDialogs dialogs;
        bool acted = false;
        QTimer::singleShot(0, [&] {
            if (auto* form = dynamic_cast<FrmCheckSolns*>(QApplication::activeModalWidget())) {
                acted = true;
                EXPECT_EQ(dialogs.ReturnCode, 1);
                Do(*form, c.act);
            }
        });
        EXPECT_EQ(dialogs.showPnc(), c.expected);
        EXPECT_TRUE(acted);
    }
}

}  // namespace
}  // namespace dovo::shared::test
