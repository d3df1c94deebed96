// The review window on a screen of two device pixels to a pixel of the layout (a scale factor of 2, set before the
// application starts: this program holds these tests alone). The picture's canvas has the screen's pixels, so the
// page's texts are sharp, and the mouse still works in the layout's pixels.
#include <gtest/gtest.h>

#include <QApplication>

#include "controls.hpp"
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

}  // namespace
}  // namespace dovo::viewer::test
