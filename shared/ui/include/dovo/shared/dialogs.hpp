#pragma once
// The suite's larger message dialogs: questions and warnings with up to three buttons and a check box. Every dialog
// of dvDialogs lays out a fresh FrmCheckSolns (sizes, positions, captions and visibility of its controls), presets
// the answer, hands the form a pointer to itself and shows it modally through the modal-dialog hook; a button of
// the form writes its answer back into the object's ReturnCode.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSize>

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "dovo/ui/hooks.hpp"

namespace dovo::shared {

class dvDialogs;

// A control's place in twips (15 to a pixel), as the dialogs lay the form out.
struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

// The pixels of a length in twips (halves to even).
int TwipsToPixels(int twips);

// The shared form of the dialogs. The controls keep the names the dialogs find them by. The twip rectangle of each
// control (and the form's twip size) is kept as the dialog set it, or as the form's design gives it where the dialog
// sets nothing; the widgets stand at those twips in pixels.
class FrmCheckSolns : public QDialog, public dovo::ui::ModalDialog {
    Q_OBJECT
public:
    explicit FrmCheckSolns(QWidget* parent = nullptr);

    std::string DialogName() const override { return "FrmCheckSolns"; }
    int Exec() override { return exec(); }

    // The form's size (the area inside its frame) and a control's rectangle, in twips.
    void SetFormTwips(int width, int height);
    QSize FormTwips() const { return form_twips_; }
    void SetTwips(QWidget& control, const TwipRect& rect);
    // Moves a control, keeping its size (the icons are as large as their pictures).
    void MoveTwips(QWidget& control, int left, int top);
    TwipRect Twips(const QWidget& control) const;

    QLabel* ImgQn;       // question icon
    QLabel* ImgCaution;  // caution icon
    QLabel* lblcWord;    // the message, several lines, shown as plain text
    std::array<QPushButton*, 3> CmdOpn{};
    QCheckBox* ChkShow;
    // The dialog object the buttons answer to; none leaves every answer unrecorded.
    dvDialogs* partnerInstance = nullptr;

private:
    void PressButton(int index);

    QSize form_twips_;
    std::map<const QWidget*, TwipRect> twips_;
};

// One object per use, created by the caller. Each dialog returns when its form closes; ReturnCode then holds the
// answer: 1, 2 or 3 for the first, second or third button, or the dialog's preset when the form was closed without
// one (its close box, Escape, or no person there to answer).
class dvDialogs {
public:
    // The answer: preset by each dialog, set by the form's buttons; kept until the next dialog of this object.
    uint8_t ReturnCode = 0;
    // Whether the form's check box is ticked: cleared as each dialog is laid out, kept after the form closes.
    bool check_box_checked = false;

    // The caution dialog of type iType: type 1 has two buttons, every other type three.
    void showAlert(uint8_t iType);
    // The save question for a file (the name stands in the message twice).
    void showInputSave(const std::string& sFileName);
    // The pnc question and the pallet-restrictions question (two buttons each); both give ReturnCode.
    uint8_t showPnc();
    uint8_t showPalletRestrictions();

private:
    // The layouts behind showPnc and showPalletRestrictions.
    void ShowPncDialog();
    void ShowPalletRestrictions();
};

}  // namespace dovo::shared
