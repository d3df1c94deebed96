#pragma once
// The two pictures of a load, the layer picture and the 3D picture, as the views use them: each view keeps its
// picture (a LoadPicture: its projection, image and sprites), gives it a rectangle when it is resized, asks for it
// to be built again or for its sprites to be released when the document tells it what changed, and copies it to the
// screen. The editor's drawing makes them; the tests have a stand-in that gives pictures without the drawing.
#include <QImage>

class QPainter;

#include <cstdint>
#include <functional>
#include <memory>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"

namespace dovo::editor {

class LoadPictures {
public:
    virtual ~LoadPictures() = default;
    // A new rectangle (view client pixels) for the picture; stores it in the picture's projection, releases the
    // sprites and builds the picture when it changed.
    virtual void Resize(CLoadModel& model, LoadPicture& picture, PixelRect rect) = 0;
    // Draws the picture again.
    virtual void Build(CLoadModel& model, LoadPicture& picture) = 0;
    // Frees the sprites the picture is made of.
    virtual void ReleaseSprites(LoadPicture& picture) = 0;
    // The picture, or null while it has none (an empty rectangle); it goes at its rectangle's left and top.
    virtual const QImage* Picture(const LoadPicture& picture) const = 0;
    // Draws the model's active picture's whole scene straight onto the painter through the projection (printing),
    // telling the percentage done of boxes_shown boxes.
    virtual void DrawLoad(CLoadModel& model, CProjection& projection, QPainter& painter, int32_t boxes_shown,
                          const std::function<void(int)>& progress) = 0;
};

// The rectangle of a picture in its projection.
PixelRect& PictureRect(LoadPicture& picture);
const PixelRect& PictureRect(const LoadPicture& picture);

// The pictures of the editor's drawing, on the view's background colour.
class DrawingPictures : public LoadPictures {
public:
    void Resize(CLoadModel& model, LoadPicture& picture, PixelRect rect) override;
    void Build(CLoadModel& model, LoadPicture& picture) override;
    void ReleaseSprites(LoadPicture& picture) override;
    const QImage* Picture(const LoadPicture& picture) const override;
    void DrawLoad(CLoadModel& model, CProjection& projection, QPainter& painter, int32_t boxes_shown,
                  const std::function<void(int)>& progress) override;
};

// The pictures the program uses (the benchmarks take the same).
std::unique_ptr<LoadPictures> MakeLoadPictures();

}  // namespace dovo::editor
