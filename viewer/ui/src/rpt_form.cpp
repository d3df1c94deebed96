#include "dovo/viewer/ui/rpt_form.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/forms.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/qt_bridge.hpp"
#include "dovo/ui/qt_host.hpp"
#include "dovo/viewer/state.hpp"
#include "dovo/viewer/texts.hpp"

namespace dovo::viewer::ui {
namespace {

QString DictText(int16_t id) { return dovo::ui::FromCp1252(dovo::shared::GetDictText(id)); }

int16_t ButtonsOf(Qt::MouseButtons buttons) {
    return static_cast<int16_t>(((buttons & Qt::LeftButton) ? kLeftButton : 0) |
                                ((buttons & Qt::RightButton) ? kRightButton : 0) |
                                ((buttons & Qt::MiddleButton) ? kMiddleButton : 0));
}

bool ShiftOf(const QInputEvent* event) { return (event->modifiers() & Qt::ShiftModifier) != 0; }

// Design geometry in pixels of the 640 x 480 layout.
constexpr int kTop = 14;
constexpr int kRowHeight = 24;
constexpr int kZoomWidth = 96;
constexpr QRect kPictureRect(4, 44, 610, 387);

// The keys the window takes wherever the focus is (the Delete key belongs to the picture).
constexpr struct {
    int qt;
    int16_t code;
} kPageKeys[] = {
    {Qt::Key_PageUp, kKeyPageUp}, {Qt::Key_PageDown, kKeyPageDown}, {Qt::Key_Home, kKeyHome}, {Qt::Key_End, kKeyEnd}};

}  // namespace

QPrinter& ProgramPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

int16_t ShowPrintDialog(int32_t flags, PrintSettings& settings) {
    const int16_t result = dovo::shared::ShowPrintDialog(flags, settings);
    if (result == 0) {
        // The printer the dialog selected becomes the program's one printer; its copies stay as they were.
        QPrinter& printer = ProgramPrinter();
        const int copies = printer.copyCount();
        dovo::ui::ApplyPrintSettings(dovo::shared::Shared().selected_printer, printer);
        printer.setCopyCount(copies);
    }
    return result;
}

// ---- PictureBox ------------------------------------------------------------------------------------------------

PictureBox::PictureBox(ReviewController& controller, QWidget* parent) : QWidget(parent), controller_(controller) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPainter* PictureBox::Canvas() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size().expandedTo(QSize(1, 1))) * ratio).toSize();
    if (canvas_.isNull() || canvas_.size() != pixels || canvas_.devicePixelRatio() != ratio) {
        painter_.reset();
        canvas_ = QImage(pixels, QImage::Format_RGB32);
        canvas_.setDevicePixelRatio(ratio);
        canvas_.fill(QColor(255, 255, 250));
    }
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&canvas_);
    }
    update();  // whatever is drawn through the canvas is shown at the next paint
    return painter_.get();
}

void PictureBox::Refresh() {
    controller_.Paint(*Canvas());
    update();
}

const QImage& PictureBox::Image() {
    painter_.reset();
    return canvas_;
}

void PictureBox::ShowBand(const QRect& box) {
    band_ = box;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    (void)event;
    painter_.reset();  // the canvas is read only with no painter on it
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
    if (!band_.isNull()) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band_.adjusted(0, 0, -1, -1));  // the outline through the band's corner points
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) {
        Refresh();
    }
}

void PictureBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
    setFocus();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    controller_.MouseDown(ButtonsOf(event->button()), ShiftOf(event), p.x(), p.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    controller_.MouseMove(ButtonsOf(event->buttons()), ShiftOf(event), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    controller_.MouseUp(ButtonsOf(event->button()), ShiftOf(event), p.x(), p.y());
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && controller_.KeyDown(kKeyDelete)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- RptForm ---------------------------------------------------------------------------------------------------

void RptForm::NameControls() {
    const std::pair<QWidget*, const char*> named[] = {{lblZoom, "lblZoom"},
                                                      {MhgZoom, "MhgZoom"},
                                                      {CmdReport1[0], "CmdReport1_0"},
                                                      {CmdReport1[1], "CmdReport1_1"},
                                                      {CmdReport1[2], "CmdReport1_2"},
                                                      {CmdReport1[3], "CmdReport1_3"},
                                                      {panelPageOf, "panelPageOf"},
                                                      {CmdPrint[0], "CmdPrint_0"},
                                                      {CmdPrint[1], "CmdPrint_1"},
                                                      {CmdPrint[2], "CmdPrint_2"},
                                                      {CmdAnno, "CmdAnno"},
                                                      {panelPrintStatus, "panelPrintStatus"},
                                                      {Picture1, "Picture1"},
                                                      {VScroll1, "VScroll1"},
                                                      {HScroll1, "HScroll1"}};
    for (const auto& [control, name] : named) {
        control->setObjectName(name);
    }
}

RptForm::RptForm(QWidget* parent) : QDialog(parent) {
    lblZoom = new QLabel(this);
    lblZoom->setAlignment(Qt::AlignCenter);
    lblZoom->setGeometry(4, 0, kZoomWidth, kTop);
    MhgZoom = new QComboBox(this);
    MhgZoom->setGeometry(4, kTop, kZoomWidth, kRowHeight);
    int x = 4 + kZoomWidth + 6;
    const auto place = [&](QWidget* w, int width) {
        w->setGeometry(x, kTop, width, kRowHeight);
        x += width + 4;
    };
    for (auto& button : CmdReport1) {
        button = new QPushButton(this);
        button->setAutoDefault(false);
    }
    panelPageOf = new QLabel(this);
    panelPageOf->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelPageOf->setAlignment(Qt::AlignCenter);
    for (auto& button : CmdPrint) {
        button = new QPushButton(this);
        button->setAutoDefault(false);
    }
    CmdAnno = new QPushButton(this);
    CmdAnno->setAutoDefault(false);
    place(CmdReport1[0], 56);
    place(CmdReport1[1], 24);
    place(CmdReport1[2], 24);
    place(panelPageOf, 76);
    place(CmdReport1[3], 56);
    place(CmdPrint[0], 56);
    place(CmdPrint[1], 56);
    place(CmdPrint[2], 66);
    place(CmdAnno, 74);
    Picture1 = new PictureBox(controller_, this);
    Picture1->setGeometry(kPictureRect);
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setGeometry(kPictureRect.right() + 1, kPictureRect.top(), 17, kPictureRect.height());
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setGeometry(kPictureRect.left(), kPictureRect.bottom() + 1, kPictureRect.width(), 17);
    panelPrintStatus = new QLabel(this);
    panelPrintStatus->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelPrintStatus->setAutoFillBackground(true);
    panelPrintStatus->setAlignment(Qt::AlignCenter);
    panelPrintStatus->setGeometry(kPictureRect.center().x() - 110, kPictureRect.center().y() - 16, 220, 32);
    panelPrintStatus->hide();
    NameControls();

    // Every choice counts, the one already shown too (it ends editing as any zoom choice does).
    connect(MhgZoom, &QComboBox::activated, this, [this](int index) { controller_.SelectZoom(index); });
    connect(CmdReport1[0], &QPushButton::clicked, this, [this] { controller_.ReportCommand(); });
    connect(CmdReport1[1], &QPushButton::clicked, this, [this] { controller_.PreviousPage(); });
    connect(CmdReport1[2], &QPushButton::clicked, this, [this] { controller_.NextPage(); });
    connect(CmdReport1[3], &QPushButton::clicked, this, [this] {
        controller_.Close();
        accept();
    });
    for (int16_t mode = 0; mode < 3; ++mode) {
        connect(CmdPrint[static_cast<size_t>(mode)], &QPushButton::clicked, this,
                [this, mode] { controller_.Print(mode, ProgramPrinter(), ShowPrintDialog); });
    }
    connect(CmdAnno, &QPushButton::clicked, this, [this] { controller_.AnnotationButton(); });
    const auto scrolled = [this] {
        controller_.ScrollTo(static_cast<int16_t>(VScroll1->value()), static_cast<int16_t>(HScroll1->value()));
    };
    connect(VScroll1, &QScrollBar::valueChanged, this, scrolled);
    connect(HScroll1, &QScrollBar::valueChanged, this, scrolled);
    // A control with the focus would take the page keys for itself (the zoom list steps through its choices on
    // them): the window sees them first.
    for (QWidget* control : findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }
    Load();
}

RptForm::~RptForm() { Unload(); }

void RptForm::Load() {
    setWindowTitle(dovo::ui::FromCp1252(Folio().ReportTitle));
    lblZoom->setText(DictText(kTxtZoom));
    CmdReport1[0]->setText(DictText(kTxtHookButton));
    CmdReport1[1]->setText("<");
    CmdReport1[2]->setText(">");
    CmdReport1[3]->setText(DictText(kTxtClose));
    CmdPrint[0]->setText(DictText(kTxtPrint));
    CmdPrint[1]->setText(DictText(kTxtDraft));
    CmdPrint[2]->setText(DictText(kTxtFastPrint));
    CmdAnno->setText(DictText(kTxtAnnotation));
    controller_.SetLoading(true);
    MhgZoom->addItems({"100%", "75%", "50%", "25%", DictText(kTxtWholePage)});
    MhgZoom->setCurrentIndex(0);
    controller_.SetLoading(false);
    controller_.Load();
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        const QSignalBlocker block(bar);
        bar->setValue(0);
        bar->setSingleStep(kScrollSmallChange);
        bar->setPageStep(kScrollLargeChange);
    }
    CmdReport1[0]->setEnabled(controller_.HookButtonEnabled());
    CmdAnno->setEnabled(controller_.AnnotationButtonEnabled());
    resize(dovo::shared::kFormDesignWidth, dovo::shared::kFormDesignHeight);
    const auto& layout = dovo::shared::Shared().layout;
    if (layout.factor_x > 0 && layout.factor_y > 0) {  // a layout never set would shrink the form to nothing
        dovo::shared::ScaleFormControls(layout.factor_x, layout.factor_y, *this);
    }
    picture_margin_ = QSize(width() - Picture1->geometry().right() - 1, height() - Picture1->geometry().bottom() - 1);
    FitZoomList();
    FitPageLabel();
    dovo::shared::CenterFormOnScreen(*this);
    if (dovo::shared::LayoutFillsScreen()) {
        // A form as large as the layout goes beside the task bar.
        const dovo::ui::PixelRect bar = dovo::shared::GetTaskbarRect();
        switch (dovo::shared::GetTaskbarSide()) {
        case dovo::shared::kTaskbarBottom:
        case dovo::shared::kTaskbarRight: move(0, 0); break;
        case dovo::shared::kTaskbarTop: move(0, bar.Height()); break;
        default: move(bar.Width(), 0); break;
        }
    }
    // The picture gives up the room; the row of buttons keeps its size.
    work_area_.Keep();
    FitScrollBars();
}

void RptForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    work_area_.Follow();
}

void RptForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    work_area_.Follow();
}

void RptForm::WidenInRow(QWidget& control, int width) {
    // The controls right of it in its row make room; the window grows when the row would pass its right edge.
    const int grow = width - control.width();
    if (grow <= 0) {
        return;
    }
    const int row_start = control.geometry().right();
    int row_end = 0;
    for (QWidget* other : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other->geometry().top() == control.geometry().top() && other->x() > row_start) {
            other->move(other->x() + grow, other->y());
            row_end = std::max(row_end, other->geometry().right() + 1);
        }
    }
    control.resize(width, control.height());
    if (row_end + Picture1->x() > this->width()) {
        resize(row_end + Picture1->x(), height());
    }
}

void RptForm::FitZoomList() {
    // The list is as wide as its longest choice in the scaled font.
    WidenInRow(*MhgZoom, MhgZoom->sizeHint().width());
    lblZoom->resize(MhgZoom->width(), lblZoom->height());
}

void RptForm::FitPageLabel() {
    // The label is as wide as its longest text in the scaled font, up to page 9999 of 9999, in either wording, with
    // half an "x" clear of the frame on either side (the indent a framed label gives a text at its edge).
    const QString shown = panelPageOf->text();
    int width = 0;
    for (const int16_t text_id : {kTxtPageOfLoad, kTxtPageOfPaging}) {
        panelPageOf->setText(
            dovo::ui::FromCp1252(PageLabelText(kWidestPageLabelNumber, text_id, kWidestPageLabelNumber)));
        width = std::max(width, panelPageOf->sizeHint().width());
    }
    panelPageOf->setText(shown);
    WidenInRow(*panelPageOf, width + panelPageOf->fontMetrics().horizontalAdvance(QLatin1Char('x')));
}

void RptForm::LayOutPicture() {
    const QRect picture = Picture1->geometry();
    const QSize size(std::max(1, width() - picture_margin_->width() - picture.left()),
                     std::max(1, height() - picture_margin_->height() - picture.top()));
    Picture1->setGeometry(QRect(picture.topLeft(), size));
    VScroll1->setGeometry(picture.left() + size.width(), picture.top(), VScroll1->width(), size.height());
    HScroll1->setGeometry(picture.left(), picture.top() + size.height(), size.width(), HScroll1->height());
    const QRect shown = Picture1->geometry();
    panelPrintStatus->move(shown.center() - QPoint(panelPrintStatus->width() / 2, panelPrintStatus->height() / 2));
}

bool RptForm::FitScrollBars() {
    const QSize limits = controller_.ScrollLimits();
    const QSignalBlocker block_v(VScroll1);
    const QSignalBlocker block_h(HScroll1);
    VScroll1->setRange(0, limits.height());
    HScroll1->setRange(0, limits.width());
    const auto vertical = static_cast<int16_t>(VScroll1->value());
    const auto horizontal = static_cast<int16_t>(HScroll1->value());
    const bool moved = vertical != controller_.VScroll() || horizontal != controller_.HScroll();
    controller_.SetScrollValues(vertical, horizontal);
    return moved;
}

void RptForm::Refresh() {
    FitScrollBars();
    Picture1->Refresh();
}

void RptForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (picture_margin_) {
        LayOutPicture();  // the picture repaints itself at its new size
        if (FitScrollBars() && Picture1->isVisible()) {
            Picture1->Refresh();
        }
    }
    work_area_.Follow();
}

bool RptForm::PageKey(const QKeyEvent& event) {
    for (const auto& key : kPageKeys) {
        if (event.key() == key.qt) {
            controller_.KeyDown(key.code);
            return true;
        }
    }
    return false;
}

bool RptForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own controls: the annotation editor and the zoom list's open popup are windows of their own.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && PageKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RptForm::keyPressEvent(QKeyEvent* event) {
    // Only Close and the close box end the review: Escape would drop it and every edit with it.
    if (event->key() == Qt::Key_Escape || PageKey(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RptForm::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls as the scroll bars' own wheel does; with Shift (or a sideways wheel) across.
    QPoint turn = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) != 0 && turn.x() == 0) {
        turn = QPoint(turn.y(), 0);
    }
    const int step = QApplication::wheelScrollLines() * kScrollSmallChange;
    wheel_rest_ += turn * step;
    const QPoint pixels(wheel_rest_.x() / QWheelEvent::DefaultDeltasPerStep,
                        wheel_rest_.y() / QWheelEvent::DefaultDeltasPerStep);
    wheel_rest_ -= pixels * QWheelEvent::DefaultDeltasPerStep;
    if (pixels.y() != 0) {
        VScroll1->setValue(VScroll1->value() - pixels.y());
    }
    if (pixels.x() != 0) {
        HScroll1->setValue(HScroll1->value() - pixels.x());
    }
    event->accept();
}

void RptForm::Unload() {
    if (!unloaded_) {
        unloaded_ = true;
        controller_.Unload();
    }
}

void RptForm::closeEvent(QCloseEvent* event) {
    controller_.Close();
    QDialog::closeEvent(event);
}

void RptForm::ShowPageLabel(const std::string& text) { panelPageOf->setText(dovo::ui::FromCp1252(text)); }

void RptForm::EditAnnotation() {
    if (!anno_frm_) {
        anno_frm_ = std::make_unique<AnnoFrm>(this);
    }
    anno_frm_->ShowModal();
    if (anno_frm_->Controller().PlacedOnReport()) {
        // An annotation of the pool was placed again on the report: the page shows it.
        Refresh();
    }
}

void RptForm::UnloadAnnotationEditor() { anno_frm_.reset(); }

void RptForm::ShowPrintStatus(const std::string& caption, bool visible) {
    panelPrintStatus->setText(dovo::ui::FromCp1252(caption));
    panelPrintStatus->setVisible(visible);
    if (visible) {
        panelPrintStatus->repaint();
    }
}

}  // namespace dovo::viewer::ui
