#include "blank_pictures.hpp"

#include <cmath>

#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {
namespace {

// The 3D picture keeps a margin each side for the view's buttons.
constexpr int32_t k3DInset = 20;

std::size_t Slot(int picture) { return picture == kPictureLayer ? 0 : 1; }

}  // namespace

void BlankPictures::Resize(CLoadModel& model, int picture, PixelRect rect) {
    rect.right -= 2;
    rect.bottom -= 2;
    Pictures& entry = pictures_[&model];
    const std::size_t slot = Slot(picture);
    // The comparison is with the rectangle before the 3D inset, so the same size keeps the sprites.
    const double ratio = model.pictures.pixel_ratio > 0 ? model.pictures.pixel_ratio : 1;
    if (entry.sized[slot] && entry.requested[slot] == rect &&
        (entry.images[slot].isNull() || entry.images[slot].devicePixelRatio() == ratio)) {
        return;
    }
    ReleaseSprites(model, picture);
    entry.requested[slot] = rect;
    entry.sized[slot] = true;
    if (picture != kPictureLayer) {
        rect.left += k3DInset;
        rect.right -= k3DInset;
    }
    PictureRect(model, picture) = rect;
    entry.images[slot] = QImage();
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    const int32_t extra = picture == kPictureLayer ? 4 : 2;
    entry.images[slot] =
        QImage(int(std::ceil((width + extra) * ratio)), int(std::ceil((height + extra) * ratio)), QImage::Format_RGB32);
    entry.images[slot].setDevicePixelRatio(ratio);
    Build(model, picture);
}

void BlankPictures::Build(CLoadModel& model, int picture) {
    const auto it = pictures_.find(&model);
    if (it == pictures_.end() || it->second.images[Slot(picture)].isNull()) {
        return;
    }
    model.Recompute(picture, 1);
    Image(model, picture)->fill(ui::View::BackgroundColor());
}

void BlankPictures::ReleaseSprites(CLoadModel&, int) {
    // Blank pictures are made of no sprites.
}

const QImage* BlankPictures::Picture(const CLoadModel& model, int picture) const {
    const auto it = pictures_.find(&model);
    if (it == pictures_.end() || it->second.images[Slot(picture)].isNull()) {
        return nullptr;
    }
    return &it->second.images[Slot(picture)];
}

QImage* BlankPictures::Image(const CLoadModel& model, int picture) {
    const auto it = pictures_.find(&model);
    if (it == pictures_.end() || it->second.images[Slot(picture)].isNull()) {
        return nullptr;
    }
    return &it->second.images[Slot(picture)];
}

void BlankPictures::Forget(const CLoadModel& model) { pictures_.erase(&model); }

void BlankPictures::DrawLoad(CLoadModel&, QPainter&, const std::function<void(int)>& progress) {
    if (progress) {
        progress(0);
        progress(100);
    }
}

}  // namespace dovo::editor
