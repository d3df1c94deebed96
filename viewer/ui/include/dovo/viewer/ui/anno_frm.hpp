#pragma once
// The annotation editor: one annotation's text, colours, font and boldness, and the buttons of the annotation pool.
// The logic is the AnnoController's; this is the widgets around it. The form keeps its state while hidden; the review
// window deletes it when it unloads it.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dovo/ui/hooks.hpp"
#include "dovo/viewer/anno_editor.hpp"

namespace dovo::viewer::ui {

class AnnoFrm : public QDialog, public dovo::ui::ModalDialog, public AnnoFormHost {
    Q_OBJECT
public:
    explicit AnnoFrm(QWidget* parent = nullptr);

    // The steps of each showing, then the form modally through the modal runner.
    int ShowModal();

    std::string DialogName() const override { return "Enter text for annotation"; }
    int Exec() override { return exec(); }

    void ShowBox(const TextBoxStyle& box) override;
    void ShowCounter(int16_t index) override;
    void EnablePlaceOldPos(bool on) override;
    void EnablePoolButtons(bool on) override;
    void FocusText() override;
    void HideForm() override;

    AnnoController& Controller() { return controller_; }

private:
    void Load();

    // The controls keep the names of the form's controls as their object names, by which tests find them.
    QPlainTextEdit* Text1;
    QLabel* Label1;
    QPushButton* CmdBack;
    QLabel* lblcCount;
    QPushButton* CmdFwd;
    QPushButton* CmdOK;
    QPushButton* CmdPlaceOldPos;
    QPushButton* CmdCancel;
    QPushButton* CmdDelete;
    QPushButton* CmdcBkgColor;
    QPushButton* CmdFont;
    QPushButton* CmdcTextColor;
    QPushButton* CmdcBrColor;

    AnnoController controller_{*this};
};

}  // namespace dovo::viewer::ui
