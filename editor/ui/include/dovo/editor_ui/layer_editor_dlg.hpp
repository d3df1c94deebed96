#pragma once
// The Layer Editor of a load of load type 2: the layer list (top layer first), new, copy, up, down and delete, the
// flips and centring of the current layer, and its pad. An uneven layer (boxes off its floor or tops that differ)
// may not be left, copied or moved: those refusals beep and change nothing.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <optional>
#include <string>

#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {

class EditorDocument;

// The thickness a text gives: its leading number ("." as decimal sign), 0 when it starts with none; nothing when
// the number is not finite (the old thickness stays).
std::optional<double> ThicknessFromText(const std::string& text);

class CLayerEditorDlg : public ui::Dialog {
    Q_OBJECT
public:
    enum Control : int {
        kList = 112,
        kNew = 113,
        kCopy = 114,
        kUp = 116,
        kDown = 117,
        kCenter = 118,
        kFlipWidth = 119,
        kFlipLength = 120,
        kPad = 121,
        kFlipBoth = 122,
        kDelete = 123,
        kThickness = 160,
    };

    explicit CLayerEditorDlg(EditorDocument& doc, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void RefreshLayerList();
    // The user chose list entry i.
    void OnSelectionChange(int entry);
    // A button (or the pad check) by its control id.
    void OnButton(int control);
    // The thickness edit lost the focus.
    void OnThicknessKillFocus();

    QListWidget* List() const { return list_; }
    QCheckBox* PadCheck() const { return pad_; }
    QLineEdit* ThicknessEdit() const { return thickness_edit_; }

private:
    bool CurrentLayerUneven() const;
    void Changed();

    EditorDocument& doc_;
    QListWidget* list_ = nullptr;
    QCheckBox* pad_ = nullptr;
    QLineEdit* thickness_edit_ = nullptr;
    QWidget* thickness_label_ = nullptr;
};

}  // namespace dovo::editor
