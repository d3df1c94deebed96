#pragma once
// The projection of a load onto a picture: the scale fraction, the picture's rectangle and the offsets that turn a
// model point into a pixel, and back. Each picture that shows a load (a view's picture, a printed page's band, a
// nested load inside its box, a preview) has a projection of its own; the model keeps only the direction the
// pictures are seen from (its view terms), so drawing a page cannot leave a view with the page's scale.
//
// All projection is integer arithmetic: a model point becomes a raw point of the view kind, is scaled by the
// fraction numerator / denominator and centred in the picture. The scale is one numerator per axis over a
// power-of-two denominator; the fraction and the projected sizes are 64-bit because a fit for a large target can
// leave products beyond 32 bits.
#include <cstdint>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {

class CProjection {
public:
    // A projection of the model's pictures, with no rectangles yet.
    explicit CProjection(const CLoadModel& model) : model_(&model) {}

    // The model projected; a projection follows its view to the model the view's document holds now.
    const CLoadModel& Model() const { return *model_; }
    void Bind(const CLoadModel& model) { model_ = &model; }

    // The rectangle of the picture (kPictureLayer or kPicture3D) becomes the active one, the scene leaves room for
    // the dimension lines, and the scale fits the model's projected size into it unless the picture is fixed. The
    // model's view terms must be those of the picture (CLoadModel::Recompute or SetUpView first).
    void SetUpView(int picture);
    // A model point in pixels for the model's active view kind and corner.
    XYPoint ModelToScreen(int32_t x, int32_t y, int32_t z) const;
    // The model (x, y) under a pixel of the layer picture (the inverse of the top view).
    XYPoint ScreenToModel(int32_t px, int32_t py) const;
    // Sets the scale fraction that fits a projected size (a, b) into a picture (c, d); a 0 gives 1/1.
    void FitScale(int64_t projected_width, int64_t projected_height, int64_t picture_width, int64_t picture_height);
    // Screen bounds of a box.
    PixelRect ProjectBox(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1) const;
    // (0, 0, width + 5, height + 5) of box bounds.
    static PixelRect GetSpriteRect(const PixelRect& bounds);
    // ModelToScreen relative to the sprite's left and top; absolute while drawing outer parts or to a target.
    XYPoint ProjectToSprite(const PixelRect& sprite, int32_t x, int32_t y, int32_t z) const;
    // Whether a pixel of the layer picture lies over the projected outer footprint.
    bool PtInLoad(XYPoint point) const;
    // The block the layer picture shows at a pixel (edges included): the highest there, of equally high ones the
    // later in the list; null where there is none.
    CBoxBlock* HitTestBlock(const BlockList& list, int32_t px, int32_t py) const;

    // A new projection has the fraction an empty picture fits to (1/1), with the starting fraction 1/1024 saved: a
    // view's first fit starts from it.
    int64_t scale_numerator_x = 1, scale_numerator_y = 1, scale_denominator = 1;
    int64_t saved_numerator_x = 1, saved_numerator_y = 1, saved_denominator = 1024;  // taken by every fit
    bool drawing_to_target = false;  // projected points are offset by the picture's left and top
    // Pixels the scene leaves free above and below itself in a picture, for the dimension lines the drawing writes
    // there (asked by the drawing of the on-screen pictures; 0 for a page or a preview), and the offset the last
    // set-up gave the scene (0 when the picture is too low for the lines).
    int32_t text_margin = 0;
    int32_t scene_top = 0;
    bool outer_part = false;  // sprite-relative points are absolute
    PixelRect picture_rect;   // the active picture's rectangle in view client coordinates, and its size
    int32_t picture_width = 0, picture_height = 0;
    PixelRect picture_rect_layer;
    PixelRect picture_rect_3d;

private:
    const CLoadModel* model_;  // not owned
};

}  // namespace dovo::editor
