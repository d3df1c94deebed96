// The review window on a screen of two device pixels to a pixel of the layout (a scale factor of 2, set before the
// application starts: this program holds these tests alone). The picture's canvas has the screen's pixels, so the
// page's texts are sharp, and the mouse still works in the layout's pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>

#include <map>
#include <string>
#include <utility>

#include "controls.hpp"
#include "dovo/lang/lang.hpp"
#include "dovo/lang/language_file.hpp"
#include "dovo/shared/environment.hpp"
#include "review_window_fixture.hpp"

namespace dovo::viewer::test {

using dovo::test_support::Control;
namespace {

const bool kScaledScreen = qputenv("QT_SCALE_FACTOR", "2");

class HighDensityCanvasTest : public ReviewWindowTest {
protected:
    HighDensityCanvasTest() : ReviewWindowTest(2) {}
};

// Pixels whose 2 x 2 block is not one colour: none in a picture drawn at half the device's pixels and blown up.
int FineBlocks(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb c = img.pixel(x, y);
            n += img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c || img.pixel(x + 1, y + 1) != c ? 1 : 0;
        }
    }
    return n;
}

TEST_F(HighDensityCanvasTest, TheCanvasHasTheScreensPixelsAndTheMouseTheLayouts) {
    ASSERT_TRUE(kScaledScreen);
    ASSERT_EQ(Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->devicePixelRatioF(), 2.0);
    const QImage& canvas = Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->Image();
    EXPECT_EQ(canvas.size(), Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->size() * 2);
    EXPECT_EQ(canvas.devicePixelRatio(), 2.0);
    // The annotation's text "Note" in its box (100, 100)-(300, 160): letters drawn at the device's pixels.
    EXPECT_GT(FineBlocks(canvas, QRect(200, 200, 400, 120)), 20);
    // Its yellow fill where the layout puts it, in device pixels twice as far.
    EXPECT_EQ(canvas.pixel(2 * 110, 2 * 110), qRgb(255, 255, 0));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, {150, 120});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, {150, 120});
    EXPECT_EQ(form_->Controller().Selection(), note_);
    // Its handles, 7 x 7 pixels of the layout at the box's corners: 14 x 14 device pixels.
    const QImage& shown = Control<dovo::viewer::ui::PictureBox>(*form_, "Picture1")->Image();
    EXPECT_EQ(shown.pixel(2 * 100 - 6, 2 * 100 - 6), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(2 * 100 + 7, 2 * 100 + 7), qRgb(0, 0, 0));
}

TEST_F(HighDensityCanvasTest, TheWindowStaysWithinASmallScreen) {
    // A 1280 x 800 screen at a scale factor of 2 is 640 x 400 pixels of the layout, less a panel of 24 at its bottom.
    // The row of buttons carries the captions of the English dictionary.
    form_.reset();
    std::map<int, std::string> texts;
    for (int id : kViewerTextIds) {
        texts[id] = "T" + std::to_string(id);
    }
    const std::pair<int, const char*> captions[] = {{kTxtZoom, "Zoom"},
                                                    {kTxtWholePage, "Whole Page"},
                                                    {kTxtHookButton, "Close"},
                                                    {kTxtPageOfLoad, "of"},
                                                    {kTxtPageOfPaging, "of"},
                                                    {kTxtClose, "&Close"},
                                                    {kTxtPrint, "&Print..."},
                                                    {kTxtDraft, "Draft"},
                                                    {kTxtFastPrint, "Fast Print"},
                                                    {kTxtAnnotation, "Annotation"}};
    for (const auto& [id, caption] : captions) {
        texts[id] = caption;
    }
    ASSERT_NE(dovo::lang::SetLangFile(Put("english.lan", dovo::lang::BuildLanguageFile(texts))), 0);
    host_.SetScreen(dovo::ui::ScreenFromGeometry({0, 0, 640, 400}, {0, 0, 640, 376}, 96, 24));
    dovo::shared::SetScreenLayout();
    ui::RptForm form;
    form.show();
    QApplication::processEvents();
    const QRect work_area(0, 0, 640, 376);
    EXPECT_TRUE(work_area.contains(form.frameGeometry())) << form.frameGeometry().bottom();
    // In the screen's own pixels: the window, its horizontal scroll bar and the buttons' row.
    const qreal ratio = form.devicePixelRatioF();
    ASSERT_EQ(ratio, 2.0);
    const QRect device_area(0, 0, 1280, 800 - 2 * 24);
    EXPECT_TRUE(
        device_area.contains(QRect(form.frameGeometry().topLeft() * ratio, form.frameGeometry().size() * ratio)));
    auto* bar = Control<QScrollBar>(form, "HScroll1");
    EXPECT_LE(bar->mapToGlobal(QPoint(0, bar->height())).y(), work_area.bottom() + 1);
    EXPECT_LE(Control<QPushButton>(form, "CmdAnno")->geometry().right(), form.width());
    // Whole Page shows the page down to its bottom edge: the page's grey edge is in the picture's last rows.
    auto* picture = Control<dovo::viewer::ui::PictureBox>(form, "Picture1");
    emit Control<QComboBox>(form, "MhgZoom")->activated(4);
    EXPECT_EQ(Control<QScrollBar>(form, "VScroll1")->maximum(), 0);
    EXPECT_LE(picture->mapToGlobal(QPoint(0, picture->height())).y(), work_area.bottom() + 1);
}

}  // namespace
}  // namespace dovo::viewer::test
