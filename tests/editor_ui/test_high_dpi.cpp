// The load editor's views on a screen of two device pixels to a pixel (the scale factor is set before the
// application is made): both pictures are drawn at the device's pixels and shown one to one, so their texts and
// edges are as sharp as the frames around them.
#include <gtest/gtest.h>

#include <QImage>

#include "editor_ui_support.hpp"

namespace dovo::editor::test {
namespace {

const bool kScaledScreen = [] { return qputenv("QT_SCALE_FACTOR", "2"); }();

class HighDpiTest : public EditorTest {
protected:
    ~HighDpiTest() override {
        app_.reset();  // before the pictures it draws with
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    CKvDoc& StartDrawing(int load_type) {
        app_ = std::make_unique<CKvApp>(CommandText(WriteLoad("LOAD.L01", SmallLoad(load_type))), drawing_);
        EXPECT_TRUE(app_->InitInstance());
        SettleWindow();
        return *CKvDoc::Current();
    }
    DrawingPictures drawing_;
};

TEST_F(HighDpiTest, BothPicturesHoldTheDevicesPixelsAndShowOneToOne) {
    ASSERT_TRUE(kScaledScreen);
    StartDrawing(1);
    for (const ViewRole role : {ViewRole::Layer, ViewRole::ThreeD}) {
        SCOPED_TRACE(role == ViewRole::Layer ? "layer" : "3D");
        CKvView& view = ViewOf(role);
        view.resize(500, 400);
        QCoreApplication::processEvents();
        ASSERT_EQ(view.devicePixelRatioF(), 2.0);
        const QImage* image = drawing_.Picture(view.Picture());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->devicePixelRatio(), 2.0);
        const PixelRect& r = PictureRect(view.Picture());
        const int extra = role == ViewRole::Layer ? 4 : 2;
        EXPECT_EQ(image->size(), QSize(2 * (r.right - r.left + extra), 2 * (r.bottom - r.top + extra)));
        // The view shows the picture's own pixels at its place.
        const QImage shown = view.grab().toImage();
        ASSERT_EQ(shown.size(), QSize(1000, 800));
        int same = 0, looked = 0;
        for (int y = 0; y < image->height(); y += 7) {
            for (int x = 0; x < image->width(); x += 7) {
                ++looked;
                same += shown.pixel(2 * r.left + x, 2 * r.top + y) == image->pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(same, looked * 9 / 10);
    }
}

}  // namespace
}  // namespace dovo::editor::test
