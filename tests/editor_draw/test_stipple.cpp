// The stipple of a polygon far larger than the picture (a hostile load's layer sheet, projected tens of thousands of
// pixels wide, which fuzzing found): the region it is clipped to is cut to the device first, so it costs no more
// than the device, and inside the device it still darkens every other pixel.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>

#include "dovo/editor_draw/paint.hpp"
#include "recording_device.hpp"

namespace dovo::editor::test {
namespace {

// Keeps the bounds of every clip region set on it.
class ClipRecorder : public QPaintDevice {
public:
    std::vector<QRect> clips;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return 160;
        case PdmHeight: return 120;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        case PdmWidthMM:
        case PdmHeightMM: return 40;
        default: return 96;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(std::vector<QRect>& clips) : QPaintEngine(QPaintEngine::AllFeatures), clips_(clips) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState& state) override {
            // Clipping switched off again (the painter restored) sets no region.
            if ((state.state() & DirtyClipRegion) && !state.clipRegion().isEmpty())
                clips_.push_back(state.clipRegion().boundingRect());
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    private:
        std::vector<QRect>& clips_;
    };
    mutable Engine engine_{clips};
};

// A slanted sheet 26,557 by 15,346 pixels round a 160 x 120 picture, as the fuzzed load gave it.
const QPolygon kSheet({QPoint(36, -15271), QPoint(26593, -15271), QPoint(20000, 75), QPoint(-200, 75)});

TEST(Stipple, APolygonFarBeyondTheDeviceIsCutToItFirst) {
    GuiApp();
    ClipRecorder device;
    {
        QPainter painter(&device);
        StipplePolygon(painter, kSheet);
    }
    ASSERT_EQ(device.clips.size(), 1u);
    EXPECT_TRUE(QRect(-4, -4, 168, 128).contains(device.clips[0]))
        << device.clips[0].x() << " " << device.clips[0].y() << " " << device.clips[0].width() << " x "
        << device.clips[0].height();
}

TEST(Stipple, InsideTheDeviceEveryOtherPixelOfTheCutPolygonIsDark) {
    GuiApp();
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        StipplePolygon(painter, kSheet);
    }
    // Rows 0 to 74 lie inside the sheet from x = 36 on: there every other pixel is black, below them none.
    int dark = 0, white = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 40; x < 160; ++x) {
            const bool black = image.pixel(x, y) == qRgb(0, 0, 0);
            if (y > 75) {
                EXPECT_FALSE(black) << x << ", " << y;
            } else if (y < 74) {
                (black ? dark : white) += 1;
            }
        }
    EXPECT_EQ(dark, white);
    EXPECT_GT(dark, 3000);
}

}  // namespace
}  // namespace dovo::editor::test
