// The review window's widgets: captions, the picture's canvas after real mouse and key events (explicit buttons and
// modifiers), and the pool report deleted when the window goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <QStyleOptionComboBox>

#include <algorithm>
#include <map>

#include "controls.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/lang/lang.hpp"
#include "dovo/lang/language_file.hpp"
#include "dovo/shared/environment.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/viewer/ui/rpt_form.hpp"
#include "qt_app.hpp"
#include "review_window_fixture.hpp"

namespace dovo::viewer::test {

using dovo::test_support::Control;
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

// A screen with room for any window of these tests.
dovo::ui::ScreenInfo RoomyScreen() {
    dovo::ui::ScreenInfo screen;
    screen.width = 2560;
    screen.height = 1600;
    screen.taskbar = {0, 1600, 2560, 1600};
    return screen;
}

TEST_F(RptFormTest, CaptionsAndButtonsAtLoad) {
    EXPECT_EQ(form_->windowTitle(), "DOVO's Report Viewer");
    EXPECT_EQ(Control<QLabel>(*form_, "panelPageOf")->text(), "1 T7294 2");
    EXPECT_EQ(Control<QPushButton>(*form_, "CmdReport1_0")->text(), "T6471");
    EXPECT_EQ(Control<QPushButton>(*form_, "CmdReport1_3")->text(), "T2506");
    EXPECT_EQ(Control<QPushButton>(*form_, "CmdPrint_1")->text(), "T4064");
    EXPECT_EQ(Control<QComboBox>(*form_, "MhgZoom")->count(), 5);
    EXPECT_EQ(Control<QComboBox>(*form_, "MhgZoom")->itemText(4), "T3650");
    EXPECT_FALSE(Control<QPushButton>(*form_, "CmdReport1_0")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(*form_, "CmdAnno")->isEnabled());
    EXPECT_FALSE(Control<QLabel>(*form_, "panelPrintStatus")->isVisible());
    // The design's 610 x 387, wider by what the row of buttons added to the window's 640 (the page label is as wide
    // as "9999 T7294 9999" needs).
    EXPECT_EQ(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->size(),
              QSize(610 + form_->width() - 640, 387));
    Control<QPushButton>(*form_, "CmdReport1_2")->click();
    EXPECT_EQ(Control<QLabel>(*form_, "panelPageOf")->text(), "2 T3975 2");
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
    QApplication::sendEvent(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1"), &key);
    EXPECT_EQ(GkRptPageGetItem(GkRptGetPage(Folio().CurrentReport, 1), 0), 0);
    EXPECT_NE(Pixel(150, 150), qRgb(255, 255, 0));
}

TEST_F(RptFormTest, EscapeDoesNotEndTheReviewButTheCloseBoxDoes) {
    for (QWidget* focus : {static_cast<QWidget*>(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")),
                           static_cast<QWidget*>(Control<QPushButton>(*form_, "CmdPrint_0"))}) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &escape);
        EXPECT_TRUE(form_->isVisible());
    }
    form_->close();
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(RptFormTest, ChoosingTheZoomAlreadyShownEndsEditing) {
    ASSERT_EQ(Control<QComboBox>(*form_, "MhgZoom")->currentIndex(), 0);
    ASSERT_TRUE(form_->Controller().AnnotationMode());
    emit Control<QComboBox>(*form_, "MhgZoom")->activated(0);  // what a person's choice of the same item sends
    EXPECT_FALSE(form_->Controller().AnnotationMode());
    Click(Qt::LeftButton, Qt::NoModifier, {150, 120});
    EXPECT_EQ(form_->Controller().Selection(), 0);
}

TEST_F(RptFormTest, TheWheelScrollsAndThePageKeysTurnPagesWhereverTheFocusIs) {
    const auto wheel = [this](QPoint turn, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(100, 100),
                          Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->mapToGlobal(QPointF(100, 100)),
                          QPoint(), turn, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // A wheel turned over the picture goes on to the window (a wheel event sent by a program is not passed on).
        QApplication::sendEvent(form_.get(), &event);
    };
    const int notch = QApplication::wheelScrollLines() * kScrollSmallChange;
    wheel({0, -120}, Qt::NoModifier);  // one notch towards the user: down the page
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->value(), notch);
    EXPECT_EQ(form_->Controller().VScroll(), notch);
    wheel({0, 60}, Qt::NoModifier);  // half a notch back
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->value(), notch / 2);
    wheel({0, -120}, Qt::ShiftModifier);  // across
    EXPECT_EQ(Control<QScrollBar>(*form_, "HScroll1")->value(),
              std::min(notch, Control<QScrollBar>(*form_, "HScroll1")->maximum()));
    EXPECT_GT(Control<QScrollBar>(*form_, "HScroll1")->value(), 0);
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->value(), notch / 2);

    const struct {
        QWidget* focus;
        int key;
        const char* label;
    } keys[] = {{Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1"), Qt::Key_PageDown, "2 T3975 2"},
                {Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1"), Qt::Key_PageUp, "1 T3975 2"},
                {Control<QPushButton>(*form_, "CmdPrint_0"), Qt::Key_End, "2 T3975 2"},
                {Control<QPushButton>(*form_, "CmdReport1_3"), Qt::Key_Home, "1 T3975 2"}};
    for (const auto& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(k.focus, &press);
        EXPECT_EQ(Control<QLabel>(*form_, "panelPageOf")->text(), k.label) << k.key;
    }
}

TEST_F(RptFormTest, ThePageKeysTurnPagesWhileTheZoomListHasTheFocus) {
    // The list has the focus once a zoom is chosen with the mouse; it would step through its choices on these keys.
    QComboBox* zoom = Control<QComboBox>(*form_, "MhgZoom");
    zoom->setCurrentIndex(4);
    emit zoom->activated(4);
    zoom->setFocus();
    const struct {
        int key;
        const char* label;
    } keys[] = {{Qt::Key_PageDown, "2 T3975 2"},
                {Qt::Key_PageUp, "1 T3975 2"},
                {Qt::Key_End, "2 T3975 2"},
                {Qt::Key_Home, "1 T3975 2"}};
    for (const auto& k : keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        QApplication::sendEvent(zoom, &press);
        EXPECT_EQ(Control<QLabel>(*form_, "panelPageOf")->text(), k.label) << k.key;
        EXPECT_EQ(zoom->currentIndex(), 4) << k.key;
        EXPECT_EQ(form_->Controller().Zoom(), kZoomValues[4]) << k.key;
    }
    // Other keys are still the list's own.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(zoom, &up);
    EXPECT_EQ(zoom->currentIndex(), 3);
}

TEST_F(RptFormTest, ThePictureFollowsTheWindowAndTheScrollBarsThePage) {
    // The 794 x 1123 page with its edge at 100% in the picture of 387 rows.
    const int width = Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->width();
    EXPECT_EQ(Control<QScrollBar>(*form_, "HScroll1")->maximum(), 795 - width);
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->maximum(), 1124 - 387);
    Control<QScrollBar>(*form_, "VScroll1")->setValue(Control<QScrollBar>(*form_, "VScroll1")->maximum());
    const QSize margin = form_->size() - Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->size();
    form_->resize(form_->width() + 300, form_->height() + 200);
    QApplication::processEvents();
    EXPECT_EQ(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->size(), QSize(width + 300, 587));
    EXPECT_EQ(form_->size() - Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->size(), margin);
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->geometry().left(),
              Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->geometry().right() + 1);
    EXPECT_EQ(Control<QScrollBar>(*form_, "HScroll1")->geometry().top(),
              Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->geometry().bottom() + 1);
    EXPECT_EQ(Control<QScrollBar>(*form_, "HScroll1")->width(), width + 300);
    EXPECT_EQ(Control<QScrollBar>(*form_, "HScroll1")->maximum(), 0);
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->maximum(), 1124 - 587);
    EXPECT_EQ(form_->Controller().VScroll(), 1124 - 587);  // the view went with the shorter range
    EXPECT_EQ(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->Image().size(), QSize(width + 300, 587));
    // At the end of the range the page's bottom edge is the picture's last row.
    EXPECT_EQ(Pixel(300, 586), qRgb(160, 160, 160));
    // "Whole page" then fits the page into the larger picture.
    emit Control<QComboBox>(*form_, "MhgZoom")->activated(4);
    EXPECT_EQ(Control<QScrollBar>(*form_, "VScroll1")->maximum(), 0);
    EXPECT_EQ(Pixel(300, 586), qRgb(160, 160, 160));
}

TEST_F(RptFormTest, TheBandOfAShiftDragIsDrawnOverThePicture) {
    Folio().anno_style.text = "Hi";
    const auto drag_to = [this](QPointF to) {
        QMouseEvent move(QEvent::MouseMove, to,
                         Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1"), &move);
    };
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ShiftModifier, {400, 200});
    drag_to({500, 300});
    QImage shown = Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->grab().toImage();
    EXPECT_EQ(shown.pixel(450, 200), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(500, 250), qRgb(0, 0, 0));
    EXPECT_EQ(Pixel(450, 200), qRgb(255, 255, 255));  // the page itself is untouched
    drag_to({450, 250});
    shown = Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->grab().toImage();
    EXPECT_EQ(shown.pixel(450, 225), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(500, 250), qRgb(255, 255, 255));  // where the band was: the page, no trail
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ShiftModifier, {450, 250});
    EXPECT_NE(GkRptPageGetItem(GkRptGetPage(Folio().CurrentReport, 1), 1), 0);
}

TEST_F(RptFormTest, TheZoomListIsWideEnoughForItsLongestChoice) {
    form_.reset();
    std::map<int, std::string> texts;
    for (int id : kViewerTextIds) {
        texts[id] = "T" + std::to_string(id);
    }
    texts[kTxtWholePage] = "Whole Page";
    ASSERT_NE(dovo::lang::SetLangFile(Put("whole.lan", dovo::lang::BuildLanguageFile(texts))), 0);
    host_.SetScreen(RoomyScreen());  // the stub texts make a row wider than a 1024 pixel screen holds
    for (const float factor : {1.0F, 1.6F}) {
        dovo::shared::Shared().layout.factor_x = factor;
        dovo::shared::Shared().layout.factor_y = factor;
        ui::RptForm form;
        form.show();
        QApplication::processEvents();
        QComboBox* zoom = Control<QComboBox>(form, "MhgZoom");
        QStyleOptionComboBox option;
        option.initFrom(zoom);
        const int text = zoom->fontMetrics().horizontalAdvance("Whole Page");
        const QSize needed = zoom->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                             QSize(text, zoom->fontMetrics().height()), zoom);
        EXPECT_GE(zoom->width(), needed.width()) << factor;
        // The buttons beside it keep their row and do not overlap it.
        EXPECT_GT(Control<QPushButton>(form, "CmdReport1_0")->x(), zoom->geometry().right()) << factor;
        EXPECT_LE(Control<QPushButton>(form, "CmdAnno")->geometry().right(), form.width()) << factor;
    }
}

TEST_F(RptFormTest, ThePageLabelIsWideEnoughForPage9999Of9999) {
    form_.reset();
    std::map<int, std::string> texts;
    for (int id : kViewerTextIds) {
        texts[id] = "T" + std::to_string(id);
    }
    // The label's two wordings differ: the longer one counts.
    texts[kTxtPageOfLoad] = "of";
    texts[kTxtPageOfPaging] = "out of";
    ASSERT_NE(dovo::lang::SetLangFile(Put("of.lan", dovo::lang::BuildLanguageFile(texts))), 0);
    host_.SetScreen(RoomyScreen());
    for (const float factor : {1.0F, 1.6F}) {
        dovo::shared::Shared().layout.factor_x = factor;
        dovo::shared::Shared().layout.factor_y = factor;
        ui::RptForm form;
        form.show();
        QApplication::processEvents();
        QLabel* label = Control<QLabel>(form, "panelPageOf");
        for (const char* text : {"9999 of 9999", "9999 out of 9999"}) {
            form.ShowPageLabel(text);
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width())
                << factor << " " << text;
        }
        // The buttons right of it keep their row and do not overlap it.
        EXPECT_GT(Control<QPushButton>(form, "CmdReport1_3")->x(), label->geometry().right()) << factor;
        EXPECT_LE(Control<QPushButton>(form, "CmdAnno")->geometry().right(), form.width()) << factor;
        EXPECT_EQ(Control<QPushButton>(form, "CmdAnno")->y(), label->y()) << factor;
    }
}

TEST_F(RptFormTest, ClosingWithAPoolReportDeletesIt) {
    const int32_t pool = GkLoadNewReport(load_, 794, 1123);
    Folio().AnnoPoolReport = pool;
    Control<QPushButton>(*form_, "CmdReport1_3")->click();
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
