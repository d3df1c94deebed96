#pragma once
// The review window on a report whose page 1 holds the annotation "Note" in black on yellow, Arial 16, box (100, 100)
// to (300, 160), anchor (200, 180); real mouse events go to the picture.
#include <QApplication>
#include <QMouseEvent>

#include <memory>

#include "controls.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/viewer/ui/rpt_form.hpp"
#include "qt_app.hpp"
#include "viewer_test_support.hpp"

namespace dovo::viewer::test {

using dovo::test_support::Control;

inline constexpr uint32_t kNoteYellow = 0x00FFFF;

class ReviewWindowTest : public ViewerTest {
protected:
    // pages: how many pages the report has, page 0 included (at least 2).
    explicit ReviewWindowTest(int pages) : pages_(pages) {}

    void SetUp() override {
        dovo::test_support::QtApp();
        UseStubDictionary(kViewerTextIds);
        file_ = gk::GkNewFile();
        load_ = gk::GkFileNewLoad(file_);
        report_ = gk::GkLoadNewReport(load_, 794, 1123);
        for (int page = 1; page < pages_; ++page) gk::GkRptNewPage(report_);
        gk::GkRptSetPageNo(report_, 1);
        note_ = gk::GkRptDrawAnno(report_, "Note", 16, "Arial", 16, 0, 100, 100, 200, 60, kNoteYellow, 0, 0, 200, 180);
        Folio().CurrentReport = report_;
        Folio().ReportTitle = kReportTitle;
        form_ = std::make_unique<ui::RptForm>();
        form_->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        form_.reset();
        gk::GkDeleteFile(file_);
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->mapToGlobal(at), button,
                          held, modifiers);
        QApplication::sendEvent(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1"), &event);
    }
    QRgb Pixel(int x, int y) { return Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->Image().pixel(x, y); }

    int pages_;
    int32_t file_ = 0;
    int32_t load_ = 0;
    int32_t report_ = 0;
    int32_t note_ = 0;
    std::unique_ptr<ui::RptForm> form_;
};

}  // namespace dovo::viewer::test
