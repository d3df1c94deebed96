#pragma once
// The two pictures of a load, the layer picture and the 3D picture, as the views use them: a view gives its
// picture a rectangle when it is resized, asks for it to be built again or for its sprites to be released when the
// document tells it what changed, and copies it to the screen. The editor's drawing makes them; the tests have a
// stand-in that gives pictures without the drawing.
#include <QImage>

class QPainter;

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {

class LoadPictures {
public:
    virtual ~LoadPictures() = default;
    // A new rectangle (view client pixels) for the picture (kPictureLayer or kPicture3D); stores it in the model's
    // view state, releases the sprites and builds the picture when it changed.
    virtual void Resize(CLoadModel& model, int picture, PixelRect rect) = 0;
    // Draws the picture again.
    virtual void Build(CLoadModel& model, int picture) = 0;
    // Frees the sprites the picture is made of.
    virtual void ReleaseSprites(CLoadModel& model, int picture) = 0;
    // The picture, or null while it has none (an empty rectangle); it goes at its rectangle's left and top.
    virtual const QImage* Picture(const CLoadModel& model, int picture) const = 0;
    // The model is going away: anything kept for it goes too.
    virtual void Forget(const CLoadModel& model) = 0;
    // Draws the active picture's whole scene straight onto the painter (printing), telling the percentage done.
    virtual void DrawLoad(CLoadModel& model, QPainter& painter, const std::function<void(int)>& progress) = 0;
};

// The rectangle of a picture in the model's view state.
PixelRect& PictureRect(CLoadModel& model, int picture);
const PixelRect& PictureRect(const CLoadModel& model, int picture);

// The pictures of the editor's drawing, on the view's background colour; they live in the model.
class DrawingPictures : public LoadPictures {
public:
    void Resize(CLoadModel& model, int picture, PixelRect rect) override;
    void Build(CLoadModel& model, int picture) override;
    void ReleaseSprites(CLoadModel& model, int picture) override;
    const QImage* Picture(const CLoadModel& model, int picture) const override;
    void Forget(const CLoadModel& model) override;
    void DrawLoad(CLoadModel& model, QPainter& painter, const std::function<void(int)>& progress) override;
};

// The pictures the program uses (the benchmarks take the same).
std::unique_ptr<LoadPictures> MakeLoadPictures();

}  // namespace dovo::editor
