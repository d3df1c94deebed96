#pragma once
// The two pictures of a load, the layer picture and the 3D picture, as the views use them: a view gives its
// picture a rectangle when it is resized, asks for it to be built again or for its sprites to be released when the
// document tells it what changed, and copies it to the screen. The editor's drawing makes them; BlankPictures stands
// stands in where a test wants pictures without the drawing (pictures of the background colour, sized and placed as
// the drawing places them).
#include <QImage>

#include <array>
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
};

// The rectangle of a picture in the model's view state.
PixelRect& PictureRect(CLoadModel& model, int picture);
const PixelRect& PictureRect(const CLoadModel& model, int picture);

// Pictures of the background colour (white), with the drawing's sizes: the layer picture is its rectangle (after the
// last two pixels are taken off) plus 4 pixels each way, the 3D picture is inset by 20 pixels left and right and
// is 2 pixels larger each way. Building runs the forced recompute of the picture, as a drawing does first.
class BlankPictures : public LoadPictures {
public:
    void Resize(CLoadModel& model, int picture, PixelRect rect) override;
    void Build(CLoadModel& model, int picture) override;
    void ReleaseSprites(CLoadModel& model, int picture) override;
    const QImage* Picture(const CLoadModel& model, int picture) const override;
    void Forget(const CLoadModel& model) override;

protected:
    // The picture to draw into, or null.
    QImage* Image(const CLoadModel& model, int picture);

private:
    struct Pictures {
        std::array<QImage, 2> images;
        std::array<PixelRect, 2> requested;
        std::array<bool, 2> sized{false, false};
    };
    std::map<const CLoadModel*, Pictures> pictures_;
};

// The pictures of the editor's drawing, on the view's background colour; they live in the model.
class DrawingPictures : public LoadPictures {
public:
    void Resize(CLoadModel& model, int picture, PixelRect rect) override;
    void Build(CLoadModel& model, int picture) override;
    void ReleaseSprites(CLoadModel& model, int picture) override;
    const QImage* Picture(const CLoadModel& model, int picture) const override;
    void Forget(const CLoadModel& model) override;
};

// The pictures the program uses (the benchmarks take the same).
std::unique_ptr<LoadPictures> MakeLoadPictures();

}  // namespace dovo::editor
