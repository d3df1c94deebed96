// The message dialogs and their shared form.
//
// The dialogs themselves say what each one shows: its caption, message, buttons, check box, preset answer and the
// twips of every control. The rest is the form's own:
// - every dialog lays out a fresh form, so nothing of an earlier dialog (a caption, a button shown, a check) is
//   left on it;
// - a button that a dialog neither captions nor shows is hidden, and so is the icon it does not show;
// - a button sets its owner's ReturnCode to its index + 1 and closes the form: the first gives 1, the second 2, the
//   third 3, which is the preset of the dialogs that have a third button (their Cancel);
// - closing the form without a button (its close box, Escape) leaves the preset;
// - the button that gives the preset is the default, so Enter answers as the close box does;
// - the check box's state is kept in the owner (dvDialogs::check_box_checked), for the caller to read afterwards.
#include "dovo/shared/dialogs.hpp"

#include <QApplication>
#include <QFont>
#include <QStyle>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/forms.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/win/numbers.hpp"

namespace dovo::shared {

namespace {

std::string Dict(int16_t id) { return GetDictText(id); }

// The icons are as large as the pictures the style gives for message boxes: 32 pixels.
constexpr int kIconTwips = 32 * kTwipsPerPixel;
constexpr int kButtonCount = 3;

// ---- What each dialog shows ---------------------------------------------------------------------------------------

enum class Icon { Question, Caution };

struct ButtonLayout {
    int16_t text = 0;  // 0: neither captioned nor shown by the dialog, so hidden
    TwipRect rect{};
};

struct TwipSize {
    int width;
    int height;
};

struct TwipPoint {
    int left;
    int top;
};

struct DialogLayout {
    TwipSize form;
    Icon icon;
    TwipPoint icon_at;
    TwipRect message;
    std::array<ButtonLayout, kButtonCount> buttons;
    int16_t check_text;
    TwipRect check;
    uint8_t preset;  // ReturnCode until a button is pressed
};

constexpr DialogLayout kAlertType1{
    .form = {7000, 3405},
    .icon = Icon::Caution,
    .icon_at = {270, 240},
    .message = {850, 270, 5655, 1300},
    .buttons = {{{}, {kMsgButtonOk, {3385, 1750, 1440, 420}}, {kMsgButtonCancel, {5065, 1750, 1440, 420}}}},
    .check_text = kMsgDoNotShowAgain,
    .check = {850, 2280, 5655, 375},
    .preset = 3,
};

constexpr DialogLayout kAlertOther{
    .form = {7000, 4200},
    .icon = Icon::Caution,
    .icon_at = {200, 240},
    .message = {1080, 240, 5655, 1935},
    .buttons = {{{kMsgButtonNo, {1080, 2400, 1440, 420}},
                 {kMsgButtonYes, {3300, 2400, 1440, 420}},
                 {kMsgButtonCancel, {5280, 2400, 1440, 420}}}},
    .check_text = kMsgDoNotShowAgain,
    .check = {1080, 3240, 5655, 375},
    .preset = 3,
};

constexpr DialogLayout kInputSave{
    .form = {7845, 3915},
    .icon = Icon::Caution,
    .icon_at = {245, 270},
    .message = {1125, 270, 5865, 1800},
    .buttons = {{{kMsgSaveFirstButton, {345, 2295, 2925, 420}},
                 {kMsgSaveSecondButton, {3765, 2295, 1440, 420}},
                 {kMsgButtonCancel, {5550, 2295, 1440, 420}}}},
    .check_text = kMsgDoNotShowAgain,
    .check = {345, 3000, 6735, 375},
    .preset = 3,
};

constexpr DialogLayout kPnc{
    .form = {6690, 3015},
    .icon = Icon::Question,
    .icon_at = {450, 285},
    .message = {1080, 240, 5055, 850},
    .buttons = {{{kMsgButtonYes, {2040, 1320, 1125, 345}}, {kMsgButtonNo, {3600, 1320, 1125, 345}}, {}}},
    .check_text = kMsgDoNotShowAgain,
    .check = {1080, 1920, 5055, 375},
    .preset = 1,
};

// The pnc layout with a check box of its own.
constexpr DialogLayout kPalletRestrictions = [] {
    DialogLayout layout = kPnc;
    layout.check_text = kMsgPalletRestrictionsCheck;
    return layout;
}();

// Lays a fresh form out as the dialog says, presets the answer and shows the form modally; returns when it closes.
void RunDialog(dvDialogs& owner, const DialogLayout& layout, const std::string& caption, const std::string& message) {
    owner.ReturnCode = layout.preset;
    owner.check_box_checked = false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        // No widget application (a windowless program): no form can be made and nobody can answer.
        return;
    }
    FrmCheckSolns form;
    form.SetFormTwips(layout.form.width, layout.form.height);
    form.setWindowTitle(dovo::ui::FromCp1252(caption));

    QLabel* icon = layout.icon == Icon::Question ? form.ImgQn : form.ImgCaution;
    QLabel* other_icon = layout.icon == Icon::Question ? form.ImgCaution : form.ImgQn;
    form.MoveTwips(*icon, layout.icon_at.left, layout.icon_at.top);
    other_icon->hide();

    form.lblcWord->setText(dovo::ui::FromCp1252(message));
    form.SetTwips(*form.lblcWord, layout.message);

    for (int i = 0; i < kButtonCount; ++i) {
        const ButtonLayout& b = layout.buttons[static_cast<std::size_t>(i)];
        QPushButton* button = form.CmdOpn[static_cast<std::size_t>(i)];
        if (b.text == 0) {
            button->hide();
            continue;
        }
        button->setText(dovo::ui::FromCp1252(Dict(b.text)));
        form.SetTwips(*button, b.rect);
    }

    form.ChkShow->setText(dovo::ui::FromCp1252(Dict(layout.check_text)));
    form.SetTwips(*form.ChkShow, layout.check);
    form.ChkShow->setChecked(false);

    // The button that gives the preset has the focus and is the default: Enter answers as the close box does.
    QPushButton* preset_button = form.CmdOpn[static_cast<std::size_t>(layout.preset - 1)];
    preset_button->setDefault(true);
    preset_button->setFocus();

    form.partnerInstance = &owner;
    CenterFormOnScreen(form);
    dovo::ui::RunModal(form);
}

constexpr const char* kIndent = "         ";  // nine blanks before each choice of the save question

}  // namespace

int TwipsToPixels(int twips) {
    return static_cast<int>(dovo::win::RoundHalfEven(static_cast<double>(twips) / kTwipsPerPixel));
}

// ---- FrmCheckSolns ----------------------------------------------------------------------------------------------

FrmCheckSolns::FrmCheckSolns(QWidget* parent)
    : QDialog(parent), ImgQn(new QLabel(this)), ImgCaution(new QLabel(this)), lblcWord(new QLabel(this)),
      ChkShow(new QCheckBox(this)) {
    setObjectName(QStringLiteral("FrmCheckSolns"));
    // The classic dialog font size: the messages' line counts fit the label heights the dialogs give.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    ImgQn->setObjectName(QStringLiteral("ImgQn"));
    ImgCaution->setObjectName(QStringLiteral("ImgCaution"));
    const int icon_pixels = TwipsToPixels(kIconTwips);
    const QSize icon_size(icon_pixels, icon_pixels);
    ImgQn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(icon_size, devicePixelRatioF()));
    ImgCaution->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon_size, devicePixelRatioF()));

    lblcWord->setObjectName(QStringLiteral("lblcWord"));
    lblcWord->setTextFormat(Qt::PlainText);  // a file name in the message is never taken for markup
    lblcWord->setWordWrap(true);
    lblcWord->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ChkShow->setObjectName(QStringLiteral("ChkShow"));
    connect(ChkShow, &QCheckBox::toggled, this, [this](bool checked) {
        if (partnerInstance != nullptr) {
            partnerInstance->check_box_checked = checked;
        }
    });

    for (int i = 0; i < kButtonCount; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("CmdOpn%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { PressButton(i); });
        CmdOpn[static_cast<std::size_t>(i)] = button;
    }
    setTabOrder(CmdOpn[2], ChkShow);  // the buttons first, then the check box

    // The design: the layout of the first alert, with a first button left of the other two. Each dialog moves what
    // it uses.
    SetFormTwips(7000, 3405);
    SetTwips(*ImgQn, {270, 240, kIconTwips, kIconTwips});
    SetTwips(*ImgCaution, {270, 240, kIconTwips, kIconTwips});
    SetTwips(*lblcWord, {850, 270, 5655, 1300});
    SetTwips(*CmdOpn[0], {1705, 1750, 1440, 420});
    SetTwips(*CmdOpn[1], {3385, 1750, 1440, 420});
    SetTwips(*CmdOpn[2], {5065, 1750, 1440, 420});
    SetTwips(*ChkShow, {850, 2280, 5655, 375});
}

void FrmCheckSolns::SetFormTwips(int width, int height) {
    form_twips_ = QSize(width, height);
    setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

void FrmCheckSolns::SetTwips(QWidget& control, const TwipRect& rect) {
    twips_[&control] = rect;
    control.setGeometry(TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
                        TwipsToPixels(rect.height));
}

void FrmCheckSolns::MoveTwips(QWidget& control, int left, int top) {
    TwipRect rect = Twips(control);
    rect.left = left;
    rect.top = top;
    SetTwips(control, rect);
}

TwipRect FrmCheckSolns::Twips(const QWidget& control) const {
    const auto found = twips_.find(&control);
    return found == twips_.end() ? TwipRect{} : found->second;
}

void FrmCheckSolns::PressButton(int index) {
    if (partnerInstance != nullptr) {
        partnerInstance->ReturnCode = static_cast<uint8_t>(index + 1);
    }
    done(index + 1);
}

// ---- dvDialogs ----------------------------------------------------------------------------------------------------

void dvDialogs::showAlert(uint8_t iType) {
    if (iType == 1) {
        RunDialog(*this, kAlertType1, Dict(kMsgAlertTitle),
                  Dict(kMsgAlertLine1) + "\n" + Dict(kMsgAlertLine2) + "\n\n" + Dict(kMsgAlertLine3) + "\n" +
                      Dict(kMsgAlertGoOn));
        return;
    }
    RunDialog(*this, kAlertOther, Dict(kMsgAlert2Title),
              Dict(kMsgAlert2Line1) + "\n" + Dict(kMsgAlert2Line2) + "\n\n" + Dict(kMsgAlert2Line3) + "\n\n" +
                  Dict(kMsgAlert2Line4) + " " + Dict(kMsgAlertGoOn));
}

void dvDialogs::showInputSave(const std::string& sFileName) {
    RunDialog(*this, kInputSave, Dict(kMsgSaveTitle),
              Dict(kMsgSaveText1) + " (" + sFileName + ") " + Dict(kMsgSaveText2) + " (" + sFileName + "), " +
                  Dict(kMsgSaveText3) + " " + Dict(kMsgSaveText4) + "\n\n" + Dict(kMsgSaveChoices) + "\n" + kIndent +
                  Dict(kMsgSaveChoice1) + "\n" + kIndent + Dict(kMsgSaveChoice2));
}

uint8_t dvDialogs::showPnc() {
    ShowPncDialog();
    return ReturnCode;
}

uint8_t dvDialogs::showPalletRestrictions() {
    ShowPalletRestrictions();
    return ReturnCode;
}

void dvDialogs::ShowPncDialog() {
    RunDialog(*this, kPnc, Dict(kMsgPncTitle), Dict(kMsgPncLine1) + "\n\n" + Dict(kMsgPncLine2));
}

void dvDialogs::ShowPalletRestrictions() {
    RunDialog(*this, kPalletRestrictions, Dict(kMsgPalletRestrictionsTitle), Dict(kMsgPalletRestrictions));
}

}  // namespace dovo::shared
