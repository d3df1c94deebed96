#pragma once
// The load editor's drawing: the boxes by inner kind, the decorations around and over them, the two off-screen
// pictures and the direct drawing that printing and nested loads use. The model stays without Qt; this class draws a
// CLoadModel with a QPainter through a projection that the caller owns (a view's picture, a printed page, a nested
// load's box, a preview).
//
// A "sprite rectangle" is the screen bounds of the box being drawn: points are made relative to its left and top
// (CProjection::ProjectToSprite), unless the projection is drawing outer parts or straight to a target.
#include <QImage>
#include <QPainter>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"

namespace dovo::editor {

// The sprites of one inner type in a picture, one an orientation (a null image: none made yet). A sprite holds one
// box on a transparent ground, so drawing it over the picture composites as a mask and a sprite would.
using SpriteCache = std::array<QImage, 24>;

// One line of the dimension texts: its text (Windows-1252), the span of the scene it belongs to (from left to right,
// the line's top and height), how it sits in the span, and the pixel height of its font.
struct DimensionText {
    std::string text;
    int left = 0, right = 0, top = 0, height = 0;
    Qt::Alignment align = Qt::AlignHCenter;
    int font_height = 0;
    friend bool operator==(const DimensionText&, const DimensionText&) = default;
};

// One picture of a load as a view keeps it (kPictureLayer or kPicture3D): the projection it is drawn with, the
// opaque off-screen image (null while the picture has none), the rectangle the last resize asked for, the device
// pixels to a picture pixel on the screen it is shown on (2 on a screen scaled by 2: the picture and its sprites hold
// that many, so they show as sharp as the screen), the sprites it is made of, by inner type, and the dimension texts
// of its last build in the picture's pixels. The texts are not in the image: a line wider than the picture would be
// cut at its edges, so the view draws them over the picture and on beside it.
struct LoadPicture {
    LoadPicture(int which_picture, const CLoadModel& model) : which(which_picture), projection(model) {}

    int which;
    CProjection projection;
    QImage image;
    PixelRect requested;
    double pixel_ratio = 1;
    std::unordered_map<const CInnerType*, SpriteCache> sprites;
    std::vector<DimensionText> texts;
};

// Which faces of a box lie up, at x = x0 and at y = y0.
struct FaceNumbers {
    int up = 1, at_x0 = 6, at_y0 = 2;
    friend bool operator==(const FaceNumbers&, const FaceNumbers&) = default;
};
// The face opposite face f (1-4, 2-5, 3-6).
int OppositeFace(int f);

class LoadDrawing {
public:
    LoadDrawing(CLoadModel& model, CProjection& projection, QPainter& painter);

    // --- Boxes by inner kind -----------------------------------------------------------------------------------------
    // The block's view extents are the one box to draw (z including its layer's base).
    void DrawBlock(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawPlainBlock(const CBoxBlock& block, const PixelRect& sprite);
    void DrawBrick(const PixelRect& sprite, uint32_t color, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0,
                   int32_t z1, bool white, bool marked, int orientation, int marked_face);
    void DrawKind1Block(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawKind2Block(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawKind100Block(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawKind101Block(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawKind102Block(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawCylinderBlock(const CBoxBlock& block, const PixelRect& sprite);
    void DrawKind300Block(const CBoxBlock& block, const PixelRect& sprite, bool white, bool marked);
    void DrawNestedLoadBlock(const CBoxBlock& block, const PixelRect& sprite);
    void DrawTrayBack(const CBoxBlock& block, const PixelRect& sprite);
    void DrawTrayFront(const CBoxBlock& block, const PixelRect& sprite, bool marked);

    // Cylinder primitives around a model axis (kAxisX, kAxisY, kAxisZ): a 32-gon in the plane at `plane` along the
    // axis, and a band of 16 facets between two planes (only the half the view kind shows). c1 and c2 are the
    // centre's other two coordinates in axis order (x before y before z).
    enum Axis : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };
    void DrawDisc(const PixelRect& sprite, Axis axis, int32_t radius, int32_t c1, int32_t c2, int32_t plane);
    void DrawFacets(const PixelRect& sprite, Axis axis, uint32_t color, int32_t radius, int32_t c1, int32_t c2,
                    int32_t from, int32_t to);
    void DrawConeFacets(const PixelRect& sprite, uint32_t color, int32_t radius_bottom, int32_t radius_top, int32_t cx,
                        int32_t cy, int32_t z_bottom, int32_t z_top);
    // A colour component shaded by the running shade index.
    int FacetShade(int index, int component) const;

    // --- Faces
    // ---------------------------------------------------------------------------------------------------------
    void DrawFaceAtX(const PixelRect& sprite, int32_t x, int32_t y1, int32_t y2, int32_t z1, int32_t z2);
    void DrawFaceAtY(const PixelRect& sprite, int32_t y, int32_t x1, int32_t x2, int32_t z1, int32_t z2);
    void DrawFaceAtZ(const PixelRect& sprite, int32_t z, int32_t x1, int32_t x2, int32_t y1, int32_t y2);
    void DrawPatternFace(const PixelRect& sprite, int32_t z, int32_t x1, int32_t x2, int32_t y1, int32_t y2);
    void FillPatternPolygon(const QPolygon& polygon);

    // --- Decorations
    // ---------------------------------------------------------------------------------------------------
    void DrawOuter();
    void DrawOuterBox();
    void DrawOuterFloor();
    void DrawZones();
    void DrawFloorGrid();
    void DrawAxleMarks();
    void DrawCornerPosts();
    void DrawCornerPostsFront();
    void DrawPostFace(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
    void DrawTopFrameBack();
    void DrawTopFrameFront();
    void DrawLayerPad(const CLoadLayer& layer);
    void DrawLayerPlane(int32_t base);
    bool IsCogMarkerShown() const;
    void DrawCenterOfGravity();
    bool IsCogToleranceShown() const;
    void DrawCogTolerance();
    void DrawCaptions(const CBoxBlock& block, const PixelRect& sprite);
    // Measures the text in the current font and centres it on (cx, cy), turned by the rotation (tenths of a degree).
    QRect PlaceRotatedText(const QString& text, int cx, int cy, int rotation) const;
    void DrawCaptionText(const QString& text, const QRect& rect, int rotation);
    void DrawFaceMarker(const CBoxBlock& block, const PixelRect& sprite);
    static FaceNumbers GetFaceNumbers(int orientation, int corner);
    // The dimension texts of the scene as the projection places it (none for a nested model).
    std::vector<DimensionText> DimensionTexts() const;
    // Draws them straight onto the painter's device, each kept on it.
    void DrawDimensionTexts();
    // Draws one line, moved by the offset, on a single line without clipping: where its span places it, or moved
    // along the line as little as it takes to lie between band_left and band_right. A line wider than the band is
    // drawn in a smaller font, as far as it takes (down to half its height; beyond that it runs on from band_left).
    static void DrawDimensionText(QPainter& painter, const DimensionText& line, QPoint offset, int band_left,
                                  int band_right);
    // A dimension line on the device: the font's height (LOGPIXELSY x 5 / 32) and 3 pixels.
    static int32_t DimensionLineHeight(const QPaintDevice& device);
    int GetElevationNumber() const;
    // One inner type in one orientation, fitted into the rectangle (the Select Box dialog) with a projection of its
    // own; the model is left as it was.
    void DrawInnerTypePreview(const PixelRect& rect, CInnerType& type, int orientation, bool white, bool marked);

    // The centre-of-gravity test of the restriction check: the centre lies within the tolerance cylinder.
    bool CogWithinTolerance() const;

    // --- Pictures and direct drawing -----------------------------------------------------------------------------
    // Redraws the off-screen picture on the background colour; nothing without an image.
    static void BuildPicture(CLoadModel& model, LoadPicture& picture, const QColor& background);
    // A new picture rectangle (a view's client rectangle): a new image, built, or none for an empty rectangle.
    static void ResizePicture(CLoadModel& model, LoadPicture& picture, PixelRect rect, const QColor& background);
    static void ReleaseSprites(LoadPicture& picture);
    // The picture's image, or null.
    static const QImage* Image(const LoadPicture& picture);
    // The whole scene straight into the painter, in the projection's picture rectangle; the progress (0 to 100,
    // counted against boxes_shown boxes) goes to the callback when one is given.
    void DrawLoad(const std::function<void(int)>& progress, int32_t boxes_shown = 0);

private:
    XYPoint Project(const PixelRect& sprite, int32_t x, int32_t y, int32_t z) const;
    QPoint Screen(int32_t x, int32_t y, int32_t z) const;
    // The projected corners of a polygon in model units.
    QPolygon ProjectPolygon(const PixelRect& sprite, std::initializer_list<std::array<int32_t, 3>> points) const;
    void Polyline3(const PixelRect& sprite, const std::array<std::array<int32_t, 3>, 3>& points);
    void StrapLine(const CBoxBlock& block, const PixelRect& sprite, int face, int axis_face);
    void DrawUnits(const CBoxBlock& block, const PixelRect& sprite, bool bottles);
    void DrawUnit(const PixelRect& sprite, int32_t radius, int32_t neck, int32_t cx, int32_t cy, int32_t bottom,
                  int32_t uz, bool bottle);
    void DrawOuterBoxOfHeight(int32_t height);
    int32_t DimensionFontHeight() const;

    CLoadModel& m_;
    CProjection& proj_;
    QPainter& p_;
    int32_t side_caption_size_ = 0;  // the caption size of the last side face drawn to a target
};

}  // namespace dovo::editor
