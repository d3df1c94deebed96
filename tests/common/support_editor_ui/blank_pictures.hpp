#pragma once
// The editor's pictures without the drawing, for the tests of its windows: pictures of the background colour, sized
// and placed as the drawing places them.
#include <QImage>
#include <functional>

#include "dovo/editor_ui/load_pictures.hpp"

namespace dovo::editor {

// Pictures of the background colour (white), with the drawing's sizes: the layer picture is its rectangle (after the
// last two pixels are taken off) plus 4 pixels each way, the 3D picture is inset by 20 pixels left and right and
// is 2 pixels larger each way. Building runs the forced recompute of the picture and sets up its projection, as a
// drawing does first.
class BlankPictures : public LoadPictures {
public:
    void Resize(CLoadModel& model, LoadPicture& picture, PixelRect rect) override;
    void Build(CLoadModel& model, LoadPicture& picture) override;
    void ReleaseSprites(LoadPicture& picture) override;
    const QImage* Picture(const LoadPicture& picture) const override;
    // Nothing drawn; the progress goes from 0 to 100.
    void DrawLoad(CLoadModel& model, CProjection& projection, QPainter& painter, int32_t boxes_shown,
                  const std::function<void(int)>& progress) override;

protected:
    // The picture to draw into, or null.
    static QImage* Image(LoadPicture& picture);
};

}  // namespace dovo::editor
