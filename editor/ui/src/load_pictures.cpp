#include "dovo/editor_ui/load_pictures.hpp"

#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {

PixelRect& PictureRect(LoadPicture& picture) {
    CProjection& p = picture.projection;
    return picture.which == kPictureLayer ? p.picture_rect_layer : p.picture_rect_3d;
}

const PixelRect& PictureRect(const LoadPicture& picture) {
    const CProjection& p = picture.projection;
    return picture.which == kPictureLayer ? p.picture_rect_layer : p.picture_rect_3d;
}

void DrawingPictures::Resize(CLoadModel& model, LoadPicture& picture, PixelRect rect) {
    LoadDrawing::ResizePicture(model, picture, rect, ui::View::BackgroundColor());
}

void DrawingPictures::Build(CLoadModel& model, LoadPicture& picture) {
    LoadDrawing::BuildPicture(model, picture, ui::View::BackgroundColor());
}

void DrawingPictures::ReleaseSprites(LoadPicture& picture) { LoadDrawing::ReleaseSprites(picture); }

const QImage* DrawingPictures::Picture(const LoadPicture& picture) const { return LoadDrawing::Image(picture); }

void DrawingPictures::DrawLoad(CLoadModel& model, CProjection& projection, QPainter& painter, int32_t boxes_shown,
                               const std::function<void(int)>& progress) {
    LoadDrawing drawing(model, projection, painter);
    drawing.DrawLoad(progress, boxes_shown);
}

std::unique_ptr<LoadPictures> MakeLoadPictures() { return std::make_unique<DrawingPictures>(); }

}  // namespace dovo::editor
