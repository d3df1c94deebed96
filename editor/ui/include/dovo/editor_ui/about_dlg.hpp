#pragma once
// The About box and the print preview's button texts.
#include <string>

#include "dovo/ui/framework/framework.hpp"
#include "dovo/ui/framework/printing.hpp"

class QLabel;
class QPushButton;

namespace dovo::editor {

// The copyright line: the first "...." of the text becomes the copyright sign (Windows-1252 169).
std::string WithCopyrightSign(std::string text);

class CAboutDlg : public ui::Dialog {
    Q_OBJECT
public:
    // Control ids of the About box.
    static constexpr int kVersionText = 125;
    static constexpr int kCopyrightText = 126;
    static constexpr int kOk = 1;

    explicit CAboutDlg(QWidget* parent = nullptr);
    // The texts of the dictionary: caption 2163, version 2164, copyright 6271 with its sign.
    bool OnInitDialog() override;

    QLabel* VersionText() const { return version_; }
    QLabel* CopyrightText() const { return copyright_; }
    QPushButton* OkButton() const { return ok_; }

private:
    QLabel* version_;
    QLabel* copyright_;
    QPushButton* ok_;
};

// The print preview of the editor: the framework's preview with the dictionary's button texts.
class CPrintPreview : public ui::PreviewView {
    Q_OBJECT
public:
    using ui::PreviewView::PreviewView;
    void OnUpdateButton(int id, ButtonState& state) const override;
};

}  // namespace dovo::editor
