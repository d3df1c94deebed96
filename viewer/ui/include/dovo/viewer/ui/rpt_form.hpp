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

#include "dovo/ui/hooks.hpp"
#include "dovo/viewer/review.hpp"
#include "dovo/viewer/ui/anno_frm.hpp"

namespace dovo::viewer::ui {

// The program's one printer.
QPrinter& ProgramPrinter();

// The print dialog on the program's printer through the print dialog hook: the range offered and chosen.
int16_t ShowPrintDialog(int32_t flags, PrintSettings& settings);

// The picture: the controller paints into a canvas on every refresh, first show and resize; paintEvent only copies
// the canvas, so what the kernel draws between refreshes (moves, handles, the band) stays, and tests read pixels.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(ReviewController& controller, QWidget* parent);
    QPainter* Canvas();
    void Refresh();
    const QImage& Image();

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
};

class RptForm : public QDialog, public dovo::ui::ModalDialog, public ReviewHost {
    Q_OBJECT
public:
    explicit RptForm(QWidget* parent = nullptr);
    ~RptForm() override;

    std::string DialogName() const override { return "Report Review"; }
    int Exec() override { return exec(); }

    QPainter* Canvas() override { return Picture1->Canvas(); }
    void Refresh() override { Picture1->Refresh(); }
    void ShowPageLabel(const std::string& text) override;
    void EditAnnotation() override;
    void UnloadAnnotationEditor() override;
    void ShowPrintStatus(const std::string& caption, bool visible) override;

    ReviewController& Controller() { return controller_; }
    // The annotation editor while it is loaded (tests); null otherwise.
    AnnoFrm* AnnotationEditor() { return anno_frm_.get(); }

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    void Unload();

    ReviewController controller_{*this};
    std::unique_ptr<AnnoFrm> anno_frm_;
    bool unloaded_ = false;
};

}  // namespace dovo::viewer::ui
