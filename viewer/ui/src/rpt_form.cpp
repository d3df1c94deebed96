#include "dovo/viewer/ui/rpt_form.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "dovo/shared/environment.hpp"
#include "dovo/shared/forms.hpp"
#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/qt_host.hpp"
#include "dovo/viewer/state.hpp"
#include "dovo/viewer/texts.hpp"
#include "dovo/win/text.hpp"

namespace dovo::viewer::ui {
namespace {

QString Text(const std::string& cp1252) { return QString::fromStdString(dovo::win::Cp1252ToUtf8(cp1252)); }
QString DictText(int16_t id) { return Text(dovo::shared::GetDictText(id)); }

int16_t ButtonsOf(Qt::MouseButtons buttons) {
    return static_cast<int16_t>(((buttons & Qt::LeftButton) ? kLeftButton : 0) |
                                ((buttons & Qt::RightButton) ? kRightButton : 0) |
                                ((buttons & Qt::MiddleButton) ? kMiddleButton : 0));
}

bool ShiftOf(const QInputEvent* event) { return (event->modifiers() & Qt::ShiftModifier) != 0; }

// Design geometry in pixels of the 640 x 480 layout.
constexpr int kTop = 14;
constexpr int kRowHeight = 24;
constexpr QRect kPictureRect(4, 44, 610, 387);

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
    if (canvas_.size() != size() || canvas_.isNull()) {
        painter_.reset();
        canvas_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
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

void PictureBox::paintEvent(QPaintEvent* event) {
    (void)event;
    painter_.reset();  // the canvas is read only with no painter on it
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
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

RptForm::RptForm(QWidget* parent) : QDialog(parent) {
    lblZoom = new QLabel(this);
    lblZoom->setAlignment(Qt::AlignCenter);
    lblZoom->setGeometry(4, 0, 72, kTop);
    MhgZoom = new QComboBox(this);
    MhgZoom->setGeometry(4, kTop, 72, kRowHeight);
    int x = 82;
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

    connect(MhgZoom, &QComboBox::currentIndexChanged, this, [this](int index) { controller_.SelectZoom(index); });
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
    Load();
}

RptForm::~RptForm() { Unload(); }

void RptForm::Load() {
    setWindowTitle(Text(Folio().ReportTitle));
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
    const QSignalBlocker block_v(VScroll1);
    const QSignalBlocker block_h(HScroll1);
    VScroll1->setRange(0, kVScrollMax);
    HScroll1->setRange(0, kHScrollMax);
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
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

void RptForm::ShowPageLabel(const std::string& text) { panelPageOf->setText(Text(text)); }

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
    panelPrintStatus->setText(Text(caption));
    panelPrintStatus->setVisible(visible);
    if (visible) {
        panelPrintStatus->repaint();
    }
}

}  // namespace dovo::viewer::ui
