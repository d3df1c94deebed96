#pragma once
// The review window: one report page by page, zoomed, scrolled, printed, its annotations edited with the mouse. The
// logic is the ReviewController's; this is the widgets around it.
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

#include "dovo/ui/hooks.hpp"
#include "dovo/ui/qt_host.hpp"
#include "dovo/viewer/review.hpp"
#include "dovo/viewer/ui/anno_frm.hpp"

namespace dovo::viewer::ui {

// The program's one printer.
QPrinter& ProgramPrinter();

// The print dialog on the program's printer through the print dialog hook: the range offered and chosen.
int16_t ShowPrintDialog(int32_t flags, PrintSettings& settings);

// The picture: the controller paints into a canvas on every refresh, first show and resize; paintEvent only copies
// the canvas, so what the kernel draws between refreshes (moves, handles) stays, and tests read pixels. The canvas
// has the screen's own pixels (two to a pixel of the layout on a high-density screen), so texts stay sharp. The band
// of a Shift-drag is drawn over the canvas, never into it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(ReviewController& controller, QWidget* parent);
    QPainter* Canvas();
    void Refresh();
    const QImage& Image();
    void ShowBand(const QRect& box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ReviewController& controller_;
    QImage canvas_;
    std::unique_ptr<QPainter> painter_;
    QRect band_;
};

class RptForm : public QDialog, public dovo::ui::ModalDialog, public ReviewHost {
    Q_OBJECT
public:
    explicit RptForm(QWidget* parent = nullptr);
    ~RptForm() override;

    std::string DialogName() const override { return "Report Review"; }
    int Exec() override { return exec(); }

    QPainter* Canvas() override { return Picture1->Canvas(); }
    QSize PictureSize() const override { return Picture1->size(); }
    void ShowBand(const QRect& box) override { Picture1->ShowBand(box); }
    void Refresh() override;
    void ShowPageLabel(const std::string& text) override;
    void EditAnnotation() override;
    void UnloadAnnotationEditor() override;
    void ShowPrintStatus(const std::string& caption, bool visible) override;

    ReviewController& Controller() { return controller_; }
    // The annotation editor while it is loaded (tests); null otherwise.
    AnnoFrm* AnnotationEditor() { return anno_frm_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void Load();
    void Unload();
    // The controls keep the names of the form's controls as their object names (an array's elements "Name_0" and
    // on), by which tests find them.
    void NameControls();
    // Turns the page for Page Up, Page Down, Home and End; false for any other key.
    bool PageKey(const QKeyEvent& event);

    QLabel* lblZoom;
    QComboBox* MhgZoom;
    std::array<QPushButton*, 4> CmdReport1{};
    QLabel* panelPageOf;
    std::array<QPushButton*, 3> CmdPrint{};
    QPushButton* CmdAnno;
    QLabel* panelPrintStatus;
    PictureBox* Picture1;
    QScrollBar* VScroll1;
    QScrollBar* HScroll1;
    // Makes a control of the top row at least `width` wide.
    void WidenInRow(QWidget& control, int width);
    void FitZoomList();
    void FitPageLabel();
    // The picture and its scroll bars follow the window's size.
    void LayOutPicture();
    // The scroll ranges for the page at the zoom; true when that moved a scroll value.
    bool FitScrollBars();
    // The window and its frame within the part of the screen left to windows: smaller and moved when they pass it.
    dovo::ui::WorkAreaKeeper work_area_{*this};
    QPoint wheel_rest_;  // wheel turns of less than a step, kept for the next event
    // The picture's distance from the window's right and bottom edges, fixed once the layout is scaled.
    std::optional<QSize> picture_margin_;

    ReviewController controller_{*this};
    std::unique_ptr<AnnoFrm> anno_frm_;
    bool unloaded_ = false;
};

}  // namespace dovo::viewer::ui
