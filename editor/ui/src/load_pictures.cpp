#include "dovo/editor_ui/load_pictures.hpp"

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/ui/framework/framework.hpp"

namespace dovo::editor {

PixelRect& PictureRect(CLoadModel& model, int picture) {
    return picture == kPictureLayer ? model.view.picture_rect_layer : model.view.picture_rect_3d;
}

const PixelRect& PictureRect(const CLoadModel& model, int picture) {
    return picture == kPictureLayer ? model.view.picture_rect_layer : model.view.picture_rect_3d;
}

void DrawingPictures::Resize(CLoadModel& model, int picture, PixelRect rect) {
    if (picture == kPictureLayer) {
        LoadDrawing::ResizeLayerPicture(model, rect, ui::View::BackgroundColor());
    } else {
        LoadDrawing::Resize3DPicture(model, rect, ui::View::BackgroundColor());
    }
}

void DrawingPictures::Build(CLoadModel& model, int picture) {
    if (picture == kPictureLayer) {
        LoadDrawing::BuildLayerPicture(model, ui::View::BackgroundColor());
    } else {
        LoadDrawing::Build3DPicture(model, ui::View::BackgroundColor());
    }
}

void DrawingPictures::ReleaseSprites(CLoadModel& model, int picture) {
    if (picture == kPictureLayer) {
        LoadDrawing::ReleaseLayerSprites(model);
    } else {
        LoadDrawing::Release3DSprites(model);
    }
}

const QImage* DrawingPictures::Picture(const CLoadModel& model, int picture) const {
    return picture == kPictureLayer ? LoadDrawing::LayerPicture(model) : LoadDrawing::Picture3D(model);
}

void DrawingPictures::Forget(const CLoadModel&) {
    // The pictures and sprites belong to the model and go with it.
}

void DrawingPictures::DrawLoad(CLoadModel& model, QPainter& painter, const std::function<void(int)>& progress) {
    LoadDrawing drawing(model, painter);
    drawing.DrawLoad(progress);
}

std::unique_ptr<LoadPictures> MakeLoadPictures() { return std::make_unique<DrawingPictures>(); }

}  // namespace dovo::editor
