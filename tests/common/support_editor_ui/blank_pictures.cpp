#include "blank_pictures.hpp"

#include <cmath>

#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {
namespace {

// The 3D picture keeps a margin each side for the view's buttons.
constexpr int32_t k3DInset = 20;

}  // namespace

void BlankPictures::Resize(CLoadModel& model, LoadPicture& picture, PixelRect rect) {
    rect.right -= 2;
    rect.bottom -= 2;
    // The comparison is with the rectangle before the 3D inset, so the same size keeps the sprites.
    const double ratio = picture.pixel_ratio > 0 ? picture.pixel_ratio : 1;
    if (picture.requested == rect && (picture.image.isNull() || picture.image.devicePixelRatio() == ratio)) {
        return;
    }
    ReleaseSprites(picture);
    picture.requested = rect;
    if (picture.which != kPictureLayer) {
        rect.left += k3DInset;
        rect.right -= k3DInset;
    }
    PictureRect(picture) = rect;
    picture.image = QImage();
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const int32_t extra = picture.which == kPictureLayer ? 4 : 2;
    picture.image =
        QImage(int(std::ceil((width + extra) * ratio)), int(std::ceil((height + extra) * ratio)), QImage::Format_RGB32);
    picture.image.setDevicePixelRatio(ratio);
    Build(model, picture);
}

void BlankPictures::Build(CLoadModel& model, LoadPicture& picture) {
    if (picture.image.isNull()) {
        return;
    }
    model.Recompute(picture.which, 1);
    picture.projection.Bind(model);
    picture.projection.SetUpView(picture.which);
    picture.image.fill(ui::View::BackgroundColor());
}

void BlankPictures::ReleaseSprites(LoadPicture& picture) { picture.sprites.clear(); }

const QImage* BlankPictures::Picture(const LoadPicture& picture) const {
    return picture.image.isNull() ? nullptr : &picture.image;
}

QImage* BlankPictures::Image(LoadPicture& picture) { return picture.image.isNull() ? nullptr : &picture.image; }

void BlankPictures::DrawLoad(CLoadModel&, CProjection&, QPainter&, int32_t, const std::function<void(int)>& progress) {
    if (progress) {
        progress(0);
        progress(100);
    }
}

}  // namespace dovo::editor
