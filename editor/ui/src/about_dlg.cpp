#include "dovo/editor_ui/about_dlg.hpp"

#include <QLabel>
#include <QPushButton>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {

namespace {

constexpr char kCopyrightSign = '\xA9';

}  // namespace

std::string WithCopyrightSign(std::string text) {
    const std::size_t at = text.find("....");
    if (at != std::string::npos) {
        text.replace(at, 4, 1, kCopyrightSign);
    }
    return text;
}

CAboutDlg::CAboutDlg(QWidget* parent) : ui::Dialog("About", parent) {
    setWindowTitle(QStringLiteral("About KV"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    setFont(font);
    version_ = new QLabel(QStringLiteral("KV Application Version 1.0"), this);
    version_->setObjectName(QString::number(kVersionText));
    version_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    version_->setGeometry(MapDialogRect(27, 10, 119, 8));
    copyright_ = new QLabel(this);
    copyright_->setObjectName(QString::number(kCopyrightText));
    copyright_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    copyright_->setWordWrap(true);
    copyright_->setGeometry(MapDialogRect(10, 25, 171, 20));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QString::number(kOk));
    ok_->setDefault(true);
    ok_->setGeometry(MapDialogRect(176, 6, 32, 14));
    QObject::connect(ok_, &QPushButton::clicked, this, [this] { done(ui::kDialogOk); });
    const QRect size = MapDialogRect(0, 0, 217, 55);
    setFixedSize(size.width(), size.height());
}

bool CAboutDlg::OnInitDialog() {
    version_->setText(ui::FromCp1252(DictText(text::kAboutVersion)));
    copyright_->setText(ui::FromCp1252(WithCopyrightSign(DictText(text::kAboutCopyright))));
    setWindowTitle(ui::FromCp1252(DictText(text::kAboutCaption)));
    return true;
}

void CPrintPreview::OnUpdateButton(int id, ButtonState& state) const {
    switch (id) {
    case kPreviewPrint: state = {DictText(text::kPreviewPrint), true}; break;
    case kPreviewNext: state = {DictText(text::kPreviewNext), CanGoNext()}; break;
    case kPreviewPrev: state = {DictText(text::kPreviewPrev), CanGoPrevious()}; break;
    case kPreviewNumPage:
        state = {DictText(PagesShown() == 1 ? text::kPreviewTwoPages : text::kPreviewOnePage), CanChangePageCount()};
        break;
    case kPreviewZoomIn: state = {DictText(text::kPreviewZoomIn), CanZoomIn()}; break;
    case kPreviewZoomOut: state = {DictText(text::kPreviewZoomOut), CanZoomOut()}; break;
    case kPreviewClose: state = {DictText(text::kPreviewClose), true}; break;
    default: ui::PreviewView::OnUpdateButton(id, state); break;
    }
}

}  // namespace dovo::editor
