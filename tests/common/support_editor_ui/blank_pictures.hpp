#pragma once
// The editor's pictures without the drawing, for the tests of its windows: pictures of the background colour, sized
// and placed as the drawing places them.
#include <QImage>
#include <array>
#include <functional>
#include <map>

#include "dovo/editor_ui/load_pictures.hpp"

namespace dovo::editor {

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
    // Nothing drawn; the progress goes from 0 to 100.
    void DrawLoad(CLoadModel& model, QPainter& painter, const std::function<void(int)>& progress) override;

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

}  // namespace dovo::editor
