// The review window's widgets: captions, the picture's canvas after real mouse and key events (explicit buttons and
// modifiers), and the pool report deleted when the window goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "dovo/gk/gk.hpp"
#include "dovo/shared/environment.hpp"
#include "dovo/viewer/ui/rpt_form.hpp"
#include "qt_app.hpp"
#include "review_window_fixture.hpp"

namespace dovo::viewer::test {
namespace {

using namespace dovo::gk;

// The review window on a report of three pages (page 0 included), the annotation "Note" on page 1.
class RptFormTest : public ReviewWindowTest {
protected:
    RptFormTest() : ReviewWindowTest(3) {}
    void Click(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
        Mouse(QEvent::MouseButtonPress, button, modifiers, at);
        Mouse(QEvent::MouseButtonRelease, button, modifiers, at);
    }
};

TEST_F(RptFormTest, CaptionsAndButtonsAtLoad) {
    EXPECT_EQ(form_->windowTitle(), "DOVO's Report Viewer");
    EXPECT_EQ(form_->panelPageOf->text(), "1 T7294 2");
    EXPECT_EQ(form_->CmdReport1[0]->text(), "T6471");
    EXPECT_EQ(form_->CmdReport1[3]->text(), "T2506");
    EXPECT_EQ(form_->CmdPrint[1]->text(), "T4064");
    EXPECT_EQ(form_->MhgZoom->count(), 5);
    EXPECT_EQ(form_->MhgZoom->itemText(4), "T3650");
    EXPECT_FALSE(form_->CmdReport1[0]->isEnabled());
    EXPECT_FALSE(form_->CmdAnno->isEnabled());
    EXPECT_FALSE(form_->panelPrintStatus->isVisible());
    EXPECT_EQ(form_->Picture1->size(), QSize(610, 387));
    form_->CmdReport1[2]->click();
    EXPECT_EQ(form_->panelPageOf->text(), "2 T3975 2");
}

TEST_F(RptFormTest, AClickShowsTheHandlesOnTheCanvasAndDeleteRemovesTheAnnotation) {
    // Each handle is 7 x 7 around its point; the pixel 3 outward (and 2 aside of the middle, off the anchor line)
    // lies outside the box and its border, on the page, until the handles show.
    const auto handle_pixels = [this] {
        int black = 0;
        for (const QPoint p : {QPoint(97, 97), QPoint(202, 97), QPoint(303, 97), QPoint(97, 132), QPoint(303, 132),
                               QPoint(97, 163), QPoint(202, 163), QPoint(303, 163)}) {
            black += Pixel(p.x(), p.y()) == qRgb(0, 0, 0) ? 1 : 0;
        }
        return black;
    };
    EXPECT_EQ(Pixel(150, 150), qRgb(255, 255, 0));
    EXPECT_EQ(handle_pixels(), 0);
    Click(Qt::LeftButton, Qt::NoModifier, {150, 120});
    EXPECT_EQ(form_->Controller().Selection(), note_);
    EXPECT_EQ(handle_pixels(), 8);
    Click(Qt::LeftButton, Qt::ShiftModifier, {400, 300});  // Shift with no pending text: nothing
    EXPECT_EQ(GkRptPageGetItem(GkRptGetPage(Folio().CurrentReport, 1), 1), 0);
    Click(Qt::LeftButton, Qt::NoModifier, {150, 120});
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form_->Picture1, &key);
    EXPECT_EQ(GkRptPageGetItem(GkRptGetPage(Folio().CurrentReport, 1), 0), 0);
    EXPECT_NE(Pixel(150, 150), qRgb(255, 255, 0));
}

TEST_F(RptFormTest, ClosingWithAPoolReportDeletesIt) {
    const int32_t pool = GkLoadNewReport(load_, 794, 1123);
    Folio().AnnoPoolReport = pool;
    form_->CmdReport1[3]->click();
    EXPECT_FALSE(form_->isVisible());
    form_.reset();
    EXPECT_EQ(Folio().AnnoPoolReport, 0);
    EXPECT_EQ(GkRptGetNumPages(pool), 0);
}

TEST_F(RptFormTest, AFormAsLargeAsTheLayoutGoesBesideTheTaskBar) {
    form_.reset();
    const struct {
        dovo::ui::PixelRect bar;
        QPoint expected;
    } cases[] = {
        {{0, 570, 800, 600}, {0, 0}},  // bottom
        {{760, 0, 800, 600}, {0, 0}},  // right
        {{0, 0, 800, 30}, {0, 30}},    // top: below it
        {{0, 0, 40, 600}, {40, 0}},    // left: beside it
    };
    for (const auto& c : cases) {
        dovo::ui::ScreenInfo screen;
        screen.width = 800;
        screen.height = 600;
        screen.taskbar = c.bar;
        screen.taskbar_auto_hide = false;
        host_.SetScreen(screen);
        dovo::shared::SetScreenLayout();
        ASSERT_TRUE(dovo::shared::LayoutFillsScreen());
        ui::RptForm form;
        EXPECT_EQ(form.pos(), c.expected) << c.bar.left << "," << c.bar.top;
    }
}

}  // namespace
}  // namespace dovo::viewer::test
