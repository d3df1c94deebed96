#include "dovo/viewer/ui/anno_frm.hpp"

#include <QPalette>

#include <array>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/forms.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/viewer/texts.hpp"

namespace dovo::viewer::ui {
namespace {

// Design geometry in pixels of the 640 x 480 layout: the text box across the top, the pool counter row, then two
// rows of four buttons.
constexpr QSize kFormSize(580, 264);
constexpr QRect kTextRect(8, 8, 564, 128);
constexpr QRect kPoolLabelRect(8, 144, 200, 32);
constexpr int kPoolRowTop = 148;
constexpr int kButtonTop[] = {184, 224};
constexpr int kButtonLeft = 8;
constexpr int kButtonWidth = 135;
constexpr int kButtonHeight = 32;
constexpr int kButtonGap = 8;

// The box holds Windows-1252 bytes with CR LF line ends; the widget holds Unicode with line feeds.
QString ToWidget(const std::string& cp1252) {
    QString text = dovo::ui::FromCp1252(cp1252);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string FromWidget(QString text) {
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return dovo::ui::ToCp1252(text);
}

QString DictText(int16_t id) { return ToWidget(dovo::shared::GetDictText(id)); }

QPushButton* Button(QWidget* parent, QRect geometry) {
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);  // Enter in the text box starts a new line, it presses no button
    button->setGeometry(geometry);
    return button;
}

QRect ButtonRect(int row, int column) {
    return QRect(kButtonLeft + column * (kButtonWidth + kButtonGap), kButtonTop[row], kButtonWidth, kButtonHeight);
}

}  // namespace

AnnoFrm::AnnoFrm(QWidget* parent) : QDialog(parent) {
    // A fixed border with a close box and neither a minimise nor a maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(kTextRect);
    Text1->setTabChangesFocus(true);
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setGeometry(kPoolLabelRect);
    CmdBack = Button(this, QRect(kPoolLabelRect.right() + 9, kPoolRowTop, 32, 24));
    lblcCount = new QLabel(this);
    lblcCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblcCount->setAlignment(Qt::AlignCenter);
    lblcCount->setGeometry(CmdBack->geometry().right() + 5, kPoolRowTop, 56, 24);
    CmdFwd = Button(this, QRect(lblcCount->geometry().right() + 5, kPoolRowTop, 32, 24));
    CmdOK = Button(this, ButtonRect(0, 0));
    CmdPlaceOldPos = Button(this, ButtonRect(0, 1));
    CmdCancel = Button(this, ButtonRect(0, 2));
    CmdDelete = Button(this, ButtonRect(0, 3));
    CmdcBkgColor = Button(this, ButtonRect(1, 0));
    CmdFont = Button(this, ButtonRect(1, 1));
    CmdcTextColor = Button(this, ButtonRect(1, 2));
    CmdcBrColor = Button(this, ButtonRect(1, 3));
    const std::pair<QWidget*, const char*> named[] = {{Text1, "Text1"},
                                                      {Label1, "Label1"},
                                                      {CmdBack, "CmdBack"},
                                                      {lblcCount, "lblcCount"},
                                                      {CmdFwd, "CmdFwd"},
                                                      {CmdOK, "CmdOK"},
                                                      {CmdPlaceOldPos, "CmdPlaceOldPos"},
                                                      {CmdCancel, "CmdCancel"},
                                                      {CmdDelete, "CmdDelete"},
                                                      {CmdcBkgColor, "CmdcBkgColor"},
                                                      {CmdFont, "CmdFont"},
                                                      {CmdcTextColor, "CmdcTextColor"},
                                                      {CmdcBrColor, "CmdcBrColor"}};
    for (const auto& [control, name] : named) {
        control->setObjectName(name);
    }

    connect(Text1, &QPlainTextEdit::textChanged, this,
            [this] { controller_.SetBoxText(FromWidget(Text1->toPlainText())); });
    const std::array<std::pair<QPushButton*, void (AnnoController::*)()>, 10> handlers{{
        {CmdOK, &AnnoController::CmdOK},
        {CmdPlaceOldPos, &AnnoController::CmdPlaceOldPos},
        {CmdCancel, &AnnoController::CmdCancel},
        {CmdDelete, &AnnoController::CmdDelete},
        {CmdcBkgColor, &AnnoController::CmdcBkgColor},
        {CmdFont, &AnnoController::CmdFont},
        {CmdcTextColor, &AnnoController::CmdcTextColor},
        {CmdcBrColor, &AnnoController::CmdcBrColor},
        {CmdBack, &AnnoController::CmdBack},
        {CmdFwd, &AnnoController::CmdFwd},
    }};
    for (const auto& [button, handler] : handlers) {
        connect(button, &QPushButton::clicked, this, [this, handler = handler] { (controller_.*handler)(); });
    }
    Load();
}

void AnnoFrm::Load() {
    setWindowTitle(DictText(kTxtAnnoCaption));
    Label1->setText(DictText(kTxtAnnoInPool));
    CmdBack->setText(QStringLiteral("<"));
    CmdFwd->setText(QStringLiteral(">"));
    CmdOK->setText(DictText(kTxtPlaceNewPos));
    CmdPlaceOldPos->setText(DictText(kTxtPlaceOldPos));
    CmdCancel->setText(DictText(kTxtCancel));
    CmdDelete->setText(DictText(kTxtDelete));
    CmdcBkgColor->setText(DictText(kTxtBackColour));
    CmdFont->setText(DictText(kTxtFont));
    CmdcTextColor->setText(DictText(kTxtTextColour));
    CmdcBrColor->setText(DictText(kTxtBorderColour));
    controller_.Load();
    setFixedSize(kFormSize);
    const auto& layout = dovo::shared::Shared().layout;
    if (layout.factor_x > 0 && layout.factor_y > 0) {  // a layout never set would shrink the form to nothing
        dovo::shared::ScaleFormControls(layout.factor_x, layout.factor_y, *this);
    }
    dovo::shared::CenterFormOnScreen(*this);
}

int AnnoFrm::ShowModal() {
    controller_.Showing();
    return dovo::ui::RunModal(*this);
}

void AnnoFrm::ShowBox(const TextBoxStyle& box) {
    {
        const QSignalBlocker block(Text1);
        Text1->setPlainText(ToWidget(box.text));
    }
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Text, dovo::ui::ColorFromRgb(box.text_colour));
    palette.setColor(QPalette::Base, dovo::ui::ColorFromRgb(box.back_colour));
    Text1->setPalette(palette);
    QFont font(ToWidget(box.font_name));
    if (box.point_size > 0) {
        font.setPointSizeF(box.point_size);
    }
    font.setBold(box.bold);
    Text1->setFont(font);
}

void AnnoFrm::ShowCounter(int16_t index) { lblcCount->setText(QString::number(index)); }

void AnnoFrm::EnablePlaceOldPos(bool on) { CmdPlaceOldPos->setEnabled(on); }

void AnnoFrm::EnablePoolButtons(bool on) {
    CmdBack->setEnabled(on);
    CmdFwd->setEnabled(on);
}

void AnnoFrm::FocusText() { Text1->setFocus(); }

void AnnoFrm::HideForm() { done(QDialog::Accepted); }

}  // namespace dovo::viewer::ui
