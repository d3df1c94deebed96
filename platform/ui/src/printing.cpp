#include "dovo/ui/framework/printing.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "dovo/ui/framework/framework.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/ui/qt_host.hpp"

namespace dovo::ui {

namespace {

constexpr double kMetresPerInch = 0.0254;

}  // namespace

// --- Print service ---------------------------------------------------------------------------------------------------
PrintService::PrintService() = default;
PrintService::~PrintService() = default;

QPrinter& PrintService::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    ApplyPrintSettings(settings_, *printer_);
    return *printer_;
}

bool PrintService::PrintSetup() {
    PrintSettings settings = settings_;
    settings.from_page = settings.to_page = 0;
    if (!ChoosePrinter(PrintDialogKind::Setup, settings)) {
        return false;
    }
    settings.from_page = settings.to_page = 0;
    settings_ = settings;
    return true;
}

bool PrintService::ChoosePrinterFor(PrintInfo& info) {
    PrintSettings settings = settings_;
    settings.min_page = info.min_page;
    settings.max_page = info.max_page;
    settings.from_page = settings.to_page = 0;
    if (!ChoosePrinter(PrintDialogKind::Print, settings)) {
        return false;
    }
    info.settings = settings;
    const bool range = settings.from_page > 0 && settings.to_page >= settings.from_page;
    info.from_page = range ? std::max(settings.from_page, info.min_page) : info.min_page;
    info.to_page = range ? std::min(settings.to_page, info.max_page) : info.max_page;
    // The printer chosen stays for the next print; the pages do not.
    settings.from_page = settings.to_page = 0;
    settings_ = settings;
    return true;
}

bool PrintService::Print(View& view) {
    PrintInfo info;
    info.settings = settings_;
    if (!view.OnPreparePrinting(info)) {
        return false;
    }
    return PrintPages(view, info);
}

bool PrintService::PrintPages(View& view, PrintInfo& info) {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    ApplyPrintSettings(info.settings, *printer_);
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        ShowMessage("Failed to start printing.", {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    view.OnBeginPrinting(info);
    const QRect paint = printer_->pageLayout().paintRectPixels(printer_->resolution());
    for (int page = info.from_page; page <= info.to_page; ++page) {
        if (page != info.from_page) {
            printer_->newPage();
        }
        info.current_page = page;
        info.draw_rect = QRect(QPoint(0, 0), paint.size());
        painter.save();
        view.OnPrint(painter, info);
        painter.restore();
    }
    painter.end();
    view.OnEndPrinting(info);
    return true;
}

// --- Preview ---------------------------------------------------------------------------------------------------------
PreviewView::PreviewView(MainFrame& frame, View& view, PrintService& printing, const PrintInfo& info)
    : QWidget(nullptr), frame_(frame), view_(view), printing_(printing), info_(info) {
    info_.preview = true;
    current_page_ = info_.min_page;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    auto* bar_layout = new QHBoxLayout(bar);
    bar_layout->setContentsMargins(4, 4, 4, 4);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        auto* button = new QPushButton(bar);
        button->setObjectName(QString::number(kButtons[i]));
        button->setFocusPolicy(Qt::NoFocus);
        bar_layout->addWidget(button);
        buttons_[i] = button;
        const int id = kButtons[i];
        QObject::connect(button, &QPushButton::clicked, this, [this, id] {
            switch (id) {
            case kPreviewPrint: OnPreviewPrint(); return;
            case kPreviewNext: OnNextPage(); break;
            case kPreviewPrev: OnPrevPage(); break;
            case kPreviewNumPage: OnNumPageChange(); break;
            case kPreviewZoomIn: OnZoomIn(); break;
            case kPreviewZoomOut: OnZoomOut(); break;
            case kPreviewClose: OnPreviewClose(); return;
            default: break;
            }
        });
    }
    bar_layout->addStretch(1);
    layout->addWidget(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pages_label_ = new QLabel;
    scroll_->setWidget(pages_label_);
    layout->addWidget(scroll_, 1);
    view_.OnBeginPrinting(info_);
}

PreviewView::~PreviewView() = default;

void PreviewView::OnUpdateButton(int id, ButtonState& state) const {
    switch (id) {
    case kPreviewPrint: state = {"&Print...", true}; break;
    case kPreviewNext: state = {"&Next Page", CanGoNext()}; break;
    case kPreviewPrev: state = {"Pre&v Page", CanGoPrevious()}; break;
    case kPreviewNumPage: state = {pages_ == 1 ? "&Two Page" : "&One Page", CanChangePageCount()}; break;
    case kPreviewZoomIn: state = {"Zoom &In", CanZoomIn()}; break;
    case kPreviewZoomOut: state = {"Zoom &Out", CanZoomOut()}; break;
    case kPreviewClose: state = {"&Close", true}; break;
    default: break;
    }
}

void PreviewView::UpdateButtons() {
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        ButtonState state;
        OnUpdateButton(kButtons[i], state);
        buttons_[i]->setText(FromCp1252(state.text));
        buttons_[i]->setEnabled(state.enabled);
    }
    ShowPages();
}

QPushButton* PreviewView::ButtonOf(int id) const {
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (kButtons[i] == id) {
            return buttons_[i];
        }
    }
    return nullptr;
}

bool PreviewView::CanGoNext() const { return current_page_ + pages_ - 1 < info_.max_page; }
bool PreviewView::CanGoPrevious() const { return current_page_ > info_.min_page; }
bool PreviewView::CanChangePageCount() const {
    return zoom_ == kZoomOut && (info_.max_page > info_.min_page || pages_ > 1);
}

void PreviewView::OnNextPage() {
    if (CanGoNext()) {
        ++current_page_;
    }
    UpdateButtons();
}

void PreviewView::OnPrevPage() {
    if (CanGoPrevious()) {
        --current_page_;
    }
    UpdateButtons();
}

void PreviewView::OnNumPageChange() {
    if (CanChangePageCount()) {
        pages_ = pages_ == 1 ? 2 : 1;
    }
    UpdateButtons();
}

void PreviewView::OnZoomIn() {
    if (CanZoomIn()) {
        zoom_ = static_cast<Zoom>(zoom_ + 1);
    }
    UpdateButtons();
}

void PreviewView::OnZoomOut() {
    zoom_ = kZoomOut;
    UpdateButtons();
}

void PreviewView::OnPreviewClose() { frame_.EndPreview(); }

void PreviewView::OnPreviewPrint() {
    MainFrame& frame = frame_;
    frame.EndPreview();
    frame.ExecuteCommand(cmd::kFilePrint);
}

QImage PreviewView::RenderPage(int page, double dpi) {
    const QPageLayout layout = printing_.Printer().pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Inch);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    const QSize size(std::max(1, static_cast<int>(std::lround(full.width() * dpi))),
                     std::max(1, static_cast<int>(std::lround(full.height() * dpi))));
    QImage image(size, QImage::Format_RGB32);
    const int dots_per_metre = static_cast<int>(std::lround(dpi / kMetresPerInch));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(paint.left() * dpi, paint.top() * dpi);
    info_.current_page = page;
    info_.draw_rect = QRect(0, 0, static_cast<int>(std::lround(paint.width() * dpi)),
                            static_cast<int>(std::lround(paint.height() * dpi)));
    view_.OnPrint(painter, info_);
    return image;
}

void PreviewView::ShowPages() {
    const QRectF full = printing_.Printer().pageLayout().fullRect(QPageLayout::Inch);
    if (full.isEmpty()) {
        return;
    }
    const int shown = std::min(pages_, info_.max_page - current_page_ + 1);
    const QSize area = scroll_->viewport()->size().expandedTo(QSize(200, 200));
    constexpr int kGap = 16;
    // Zoomed out the pages fit the window; each step in doubles them.
    const double fit = std::min((area.height() - 2 * kGap) / full.height(),
                                (area.width() - (pages_ + 1) * kGap) / (full.width() * pages_));
    const double dpi = std::max(8.0, fit) * (zoom_ == kZoomOut ? 1 : zoom_ == kZoomMiddle ? 2 : 4);
    std::vector<QImage> images;
    for (int i = 0; i < std::max(shown, 1); ++i) {
        images.push_back(RenderPage(current_page_ + i, dpi));
    }
    int width = kGap;
    int height = 0;
    for (const QImage& image : images) {
        width += image.width() + kGap;
        height = std::max(height, image.height());
    }
    QImage canvas(width, height + 2 * kGap, QImage::Format_RGB32);
    canvas.fill(QColor(128, 128, 128));
    QPainter painter(&canvas);
    int x = kGap;
    for (const QImage& image : images) {
        painter.fillRect(QRect(x + 3, kGap + 3, image.width(), image.height()), Qt::black);
        painter.drawImage(x, kGap, image);
        painter.setPen(Qt::black);
        painter.drawRect(QRect(x, kGap, image.width() - 1, image.height() - 1));
        x += image.width() + kGap;
    }
    painter.end();
    pages_label_->setPixmap(QPixmap::fromImage(canvas));
    pages_label_->resize(canvas.size());
}

}  // namespace dovo::ui
