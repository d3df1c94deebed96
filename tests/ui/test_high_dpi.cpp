// Views on a screen of two device pixels to a pixel (the scale factor is set before the application is made): the
// backing image holds the device's pixels, so what a view draws is as sharp as the frame around it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "dovo/ui/framework/framework.hpp"
#include "qt_app.hpp"

using namespace dovo::ui;

namespace {

const bool kScaledScreen = [] { return qputenv("QT_SCALE_FACTOR", "2"); }();

// Fills half a pixel: one device pixel of four.
class HalfPixelView : public View {
public:
    void OnDraw(QPainter& painter) override { painter.fillRect(QRectF(at, QSizeF(0.5, 0.5)), Qt::black); }
    QPointF at{2, 2};
};

}  // namespace

TEST(HighDpi, AViewDrawsAtTheDevicesPixels) {
    ASSERT_TRUE(kScaledScreen);
    dovo::test_support::QtApp();
    HalfPixelView view;
    view.resize(20, 10);
    ASSERT_EQ(view.devicePixelRatioF(), 2.0);
    const QImage& backing = view.Render();
    EXPECT_EQ(backing.size(), QSize(40, 20));
    EXPECT_EQ(backing.devicePixelRatio(), 2.0);
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(shown.pixelColor(4, 4), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(5, 4), QColor(Qt::white));

    // A part drawn again is drawn at the device's pixels too, and the rest is kept.
    view.at = QPointF(12, 2);
    view.InvalidateRect(QRect(10, 0, 10, 10));
    const QImage& again = view.Render();
    EXPECT_EQ(again.pixelColor(4, 4), QColor(Qt::black));
    EXPECT_EQ(again.pixelColor(24, 4), QColor(Qt::black));
    EXPECT_EQ(again.pixelColor(25, 5), QColor(Qt::white));
}
