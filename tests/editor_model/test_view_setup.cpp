// View set-up, projection, scale fit, inverse mapping, box bounds, sprites and hit test of the load model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "dovo/editor_model/load_model.hpp"
#include "model_fixture.hpp"

using namespace dovo::editor;
using dovo::editor::test::AddBlock;
using dovo::editor::test::AddType;
using dovo::editor::test::SetUpPicture;
using dovo::editor::test::SetUpView;

namespace {

constexpr int32_t kLength = 120000, kWidth = 80000, kHeight = 150000;  // 1200 x 800 x 1500 mm at scale 100

// The space of a 1200 x 800 x 1500 mm load; both pictures the given rectangle.
void SetSpace(CLoadModel& m, CProjection& p, PixelRect picture = {0, 0, 800, 500}) {
    m.space.space_length = kLength;
    m.space.space_width = kWidth;
    m.space.space_height = kHeight;
    p.picture_rect_layer = picture;
    p.picture_rect_3d = picture;
}

struct Point3 {
    int32_t x, y, z;
};

}  // namespace

// Worked out by hand for an 800 x 500 picture (each row on a fresh model, whose scale search starts from 1):
// - Layer picture (top view, corner 1): projected 120000 x 80000; the fit ends at 6990 and 6553 over 2^20, the
//   height limits, so both axes scale by 6553 / 2^20 (1200 mm are 749 pixels) and x is centred by
//   (800 - 500 x 120000 / 80000) / 2 = 25.
// - Isometric at 30 degrees (pi = 3.141593): L cos 103923, L sin 60000, W cos 69282, W sin 40000; projected
//   173205 x 250000, scale 2097 / 2^20, x centred by (800 - 346) / 2 = 227. Corner 2 exchanges L and W.
// - Front and side: projected max(L, W) x H = 120000 x 150000, scale 3495 / 2^20 for both; centred by
//   (800 - 500 x L / H) / 2 = 200 (front) and (800 - 500 x W / H) / 2 = 267 (side), with L and W exchanged at
//   corners 2 and 4.
// - 3D top view at corner 2: projected 80000 x 120000, scale 4369 / 2^20, centred by (800 - 333) / 2 = 233.
TEST(ViewSetUp, ModelToScreenByViewKindAndCorner) {
    struct Case {
        const char* what;
        int picture, view_kind_3d, corner_3d;
        Point3 point;
        XYPoint expected;
    };
    const Case cases[] = {
        {"top, low corner", kPictureLayer, 1, 1, {0, 0, 0}, {25, 499}},
        {"top, far x", kPictureLayer, 1, 1, {kLength, 0, 0}, {774, 499}},
        {"top, far y", kPictureLayer, 1, 1, {0, kWidth, 0}, {25, 0}},
        {"top ignores z", kPictureLayer, 1, 1, {kLength, kWidth, kHeight}, {774, 0}},
        {"isometric 1, origin", kPicture3D, 1, 1, {0, 0, 0}, {365, 499}},
        {"isometric 1, far x", kPicture3D, 1, 1, {kLength, 0, 0}, {573, 379}},
        {"isometric 1, far y", kPicture3D, 1, 1, {0, kWidth, 0}, {227, 419}},
        {"isometric 1, far top", kPicture3D, 1, 1, {kLength, kWidth, kHeight}, {434, 0}},
        {"isometric 1, up", kPicture3D, 1, 1, {0, 0, kHeight}, {365, 199}},
        {"isometric 2, origin", kPicture3D, 1, 2, {0, 0, 0}, {434, 499}},
        {"isometric 2, far x", kPicture3D, 1, 2, {kWidth, 0, 0}, {573, 419}},
        {"isometric 2, far y", kPicture3D, 1, 2, {0, kLength, 0}, {227, 379}},
        {"isometric 2, far top", kPicture3D, 1, 2, {kWidth, kLength, kHeight}, {365, 0}},
        {"front 1, origin", kPicture3D, 2, 1, {0, 0, 0}, {200, 499}},
        {"front 1, far top", kPicture3D, 2, 1, {kLength, kWidth, kHeight}, {599, 0}},
        {"front 3, far top", kPicture3D, 2, 3, {kLength, kWidth, kHeight}, {599, 0}},
        {"front 2, origin", kPicture3D, 2, 2, {0, 0, 0}, {267, 499}},
        {"front 2, far top", kPicture3D, 2, 2, {kWidth, kLength, kHeight}, {533, 0}},
        {"side 1, origin", kPicture3D, 4, 1, {0, 0, 0}, {533, 499}},
        {"side 1, far top", kPicture3D, 4, 1, {0, kWidth, kHeight}, {267, 0}},
        {"side 4, origin", kPicture3D, 4, 4, {0, 0, 0}, {599, 499}},
        {"side 4, far top", kPicture3D, 4, 4, {0, kLength, kHeight}, {200, 0}},
        {"3D top 2, origin", kPicture3D, 3, 2, {0, 0, 0}, {233, 499}},
        {"3D top 2, far", kPicture3D, 3, 2, {kWidth, kLength, 0}, {566, 0}},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.view.view_kind_3d = c.view_kind_3d;
        m.view.corner_3d = c.corner_3d;
        SetUpView(m, p, c.picture);
        EXPECT_EQ(p.ModelToScreen(c.point.x, c.point.y, c.point.z), c.expected) << c.what;
    }
}

TEST(ViewSetUp, SetUpTakesThePicturesCornerKindAndRectangle) {
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, {10, 20, 810, 520});
    p.picture_rect_3d = {0, 0, 400, 300};
    m.view.corner_3d = 2;
    m.view.view_kind_3d = 4;
    SetUpView(m, p, kPictureLayer);
    EXPECT_EQ(m.view.active_picture, kPictureLayer);
    EXPECT_EQ(m.view.corner, 1);
    EXPECT_EQ(m.view.view_kind, 3);
    EXPECT_EQ(p.picture_rect, (PixelRect{10, 20, 810, 520}));
    EXPECT_EQ(p.picture_width, 800);
    EXPECT_EQ(p.picture_height, 500);
    SetUpView(m, p, kPicture3D);
    EXPECT_EQ(m.view.active_picture, kPicture3D);
    EXPECT_EQ(m.view.corner, 2);
    EXPECT_EQ(m.view.view_kind, 4);
    EXPECT_EQ(m.view.view_length, kWidth);  // corner 2 exchanges length and width
    EXPECT_EQ(m.view.view_width, kLength);
    EXPECT_EQ(p.picture_width, 400);
    EXPECT_EQ(p.picture_height, 300);
    // A nested load's layer picture is seen from the 3D corner.
    m.nested = true;
    m.view.corner_3d = 3;
    SetUpView(m, p, kPictureLayer);
    EXPECT_EQ(m.view.corner, 3);
    EXPECT_EQ(m.view.view_kind, 3);
}

TEST(ViewSetUp, FrontAndSideShareOneScale) {
    CLoadModel front, side;
    CProjection front_p(front), side_p(side);
    for (auto [m, p, kind] : {std::tuple{&front, &front_p, 2}, std::tuple{&side, &side_p, 4}}) {
        SetSpace(*m, *p);
        m->view.view_kind_3d = kind;
        SetUpView(*m, *p, kPicture3D);
        EXPECT_EQ(m->view.projected_width, kLength) << kind;
    }
    EXPECT_EQ(front.view.centring_width, kLength);
    EXPECT_EQ(side.view.centring_width, kWidth);
    EXPECT_EQ(front_p.scale_numerator_x, side_p.scale_numerator_x);
    EXPECT_EQ(front_p.scale_numerator_y, side_p.scale_numerator_y);
    EXPECT_EQ(front_p.scale_denominator, side_p.scale_denominator);
}

// A fixed picture (a nested load drawn by its parent) keeps its fraction and is not centred; front is as wide as
// its own length and side as its own width.
TEST(ViewSetUp, AFixedPictureNeitherFitsNorCentres) {
    struct Case {
        int view_kind;
        int64_t projected_width;
        XYPoint far_top;  // of (L, W, H): front x = L, side x = W - W = 0; y = H - H = 0
    };
    for (const Case& c : {Case{2, kLength, {kLength / 4, 0}}, Case{4, kWidth, {0, 0}}}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.view.fixed_picture = true;
        p.scale_numerator_x = 1;
        p.scale_numerator_y = 2;
        p.scale_denominator = 4;
        m.view.view_kind_3d = c.view_kind;
        SetUpView(m, p, kPicture3D);
        EXPECT_EQ(m.view.projected_width, c.projected_width) << c.view_kind;
        EXPECT_EQ(p.scale_numerator_x, 1) << c.view_kind;
        EXPECT_EQ(p.scale_numerator_y, 2) << c.view_kind;
        EXPECT_EQ(p.scale_denominator, 4) << c.view_kind;
        EXPECT_EQ(p.ModelToScreen(kLength, kWidth, kHeight), c.far_top) << c.view_kind;
        EXPECT_EQ(p.ModelToScreen(0, 0, 0).y, kHeight / 4) << c.view_kind;  // no centring offset
    }
}

TEST(ViewSetUp, FitScaleWithAZeroGivesOneOverOne) {
    const int64_t sizes[][4] = {
        {0, 80000, 800, 500}, {120000, 0, 800, 500}, {120000, 80000, 0, 500}, {120000, 80000, 800, 0}, {0, 0, 0, 0}};
    for (const auto& s : sizes) {
        CLoadModel m;
        CProjection p(m);
        p.scale_numerator_x = 7;
        p.scale_numerator_y = 8;
        p.scale_denominator = 64;
        p.FitScale(s[0], s[1], s[2], s[3]);
        EXPECT_EQ(p.scale_numerator_x, 1);
        EXPECT_EQ(p.scale_numerator_y, 1);
        EXPECT_EQ(p.scale_denominator, 1);
        EXPECT_EQ(p.saved_numerator_x, 7);  // the saved copy holds the fraction before the fit
        EXPECT_EQ(p.saved_numerator_y, 8);
        EXPECT_EQ(p.saved_denominator, 64);
    }
    CLoadModel m;
    CProjection p(m);
    p.FitScale(-120000, 80000, 800, -500);  // signs do not count
    EXPECT_EQ(p.scale_numerator_x, 6990);
    EXPECT_EQ(p.scale_numerator_y, 6553);
    EXPECT_EQ(p.scale_denominator, 1 << 20);
}

// The search starts from the previous denominator: after the screen's 2^20 the printer's fit halves it once to
// 2^19, and its numerators times the projected sizes pass 2^31. The space's corners still land on the picture, as
// after a fit from scratch (width-limited: 6600 pixels wide, centred in 5100).
TEST(ViewSetUp, APrinterFitAfterAScreenFitStillMapsTheSpace) {
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p);
    SetUpView(m, p, kPictureLayer);
    EXPECT_EQ(p.scale_denominator, 1 << 20);
    p.picture_rect_layer = {0, 0, 6600, 5100};
    SetUpView(m, p, kPictureLayer);
    EXPECT_EQ(p.scale_denominator, 1 << 19);
    EXPECT_GT(p.scale_numerator_x * kLength, int64_t(1) << 31);
    EXPECT_EQ(p.ModelToScreen(0, 0, 0), (XYPoint{0, 4749}));
    EXPECT_EQ(p.ModelToScreen(kLength, kWidth, 0), (XYPoint{6599, 350}));
    // The screen fit again: the saved copy holds the printer's fraction.
    p.picture_rect_layer = {0, 0, 800, 500};
    SetUpView(m, p, kPictureLayer);
    EXPECT_EQ(p.saved_denominator, 1 << 19);
    EXPECT_EQ(p.ModelToScreen(kLength, kWidth, 0), (XYPoint{774, 0}));
}

// The centre of the layer picture maps back to the centre of the space within one pixel's worth of units, whether
// the height (800 x 500) or the width (800 x 600) limits, and wherever the picture lies in the view.
TEST(ViewSetUp, ScreenToModelOfThePictureCentre) {
    struct Case {
        PixelRect picture;
        int32_t pixel;  // units a pixel covers
    };
    const Case cases[] = {{{0, 0, 800, 500}, kWidth / 500},
                          {{0, 0, 800, 600}, kLength / 800},
                          {{30, 40, 830, 540}, kWidth / 500},
                          {{30, 40, 830, 640}, kLength / 800}};
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, c.picture);
        SetUpView(m, p, kPictureLayer);
        const XYPoint centre{(c.picture.left + c.picture.right) / 2, (c.picture.top + c.picture.bottom) / 2};
        const XYPoint model = p.ScreenToModel(centre.x, centre.y);
        EXPECT_LE(std::abs(model.x - kLength / 2), c.pixel) << c.picture.bottom;
        EXPECT_LE(std::abs(model.y - kWidth / 2), c.pixel) << c.picture.bottom;
    }
}

// The on-screen pictures keep a dimension line free above and below the scene: the scene fits the height between
// them (800 x 500 less two lines of 18 pixels), from the top line's foot to the bottom line's head, whether the
// height or the width limits; the inverse mapping follows. A picture too low for the lines, a fixed picture and a page
// keep the whole height.
TEST(ViewSetUp, TheSceneLeavesItsDimensionLinesInsideThePicture) {
    struct Case {
        const char* what;
        int picture;
        PixelRect rect;
        int32_t margin;
        int32_t top, bottom;  // the scene's highest and lowest rows
    };
    const Case cases[] = {
        {"isometric, the height limits", kPicture3D, {0, 0, 800, 500}, 18, 18, 500 - 18},
        {"isometric, without lines", kPicture3D, {0, 0, 800, 500}, 0, 0, 499},
        {"plan, the height limits", kPictureLayer, {0, 0, 800, 500}, 18, 18, 500 - 18},
        // 800 wide shows the 1200 mm in 800 pixels, the 800 mm in 533, centred in the 664 between the lines.
        {"plan, the width limits", kPictureLayer, {0, 0, 800, 700}, 18, 18 + 65, 18 + 65 + 533},
        {"too low for the lines", kPicture3D, {0, 0, 800, 60}, 18, 0, 59},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, c.rect);
        p.text_margin = c.margin;
        SetUpView(m, p, c.picture);
        const int32_t top =
            c.picture == kPictureLayer ? p.ModelToScreen(0, kWidth, 0).y : p.ModelToScreen(kLength, kWidth, kHeight).y;
        EXPECT_NEAR(top, c.top, 1) << c.what;
        EXPECT_NEAR(p.ModelToScreen(0, 0, 0).y, c.bottom, 1) << c.what;
        if (c.picture == kPictureLayer) {
            const XYPoint centre = p.ScreenToModel(400, (c.rect.top + c.rect.bottom) / 2);
            EXPECT_LE(std::abs(centre.y - kWidth / 2), kWidth / 400) << c.what;
        }
    }
    CLoadModel fixed;
    CProjection fixed_p(fixed);
    SetSpace(fixed, fixed_p);
    fixed_p.text_margin = 18;
    fixed.view.fixed_picture = true;
    SetUpView(fixed, fixed_p, kPicture3D);
    EXPECT_EQ(fixed_p.scene_top, 0);
}

namespace {

// A layer picture of 200 x 100 pixels over a 204800 x 102400 unit space: the fit gives 4096 / 2^22 on both axes,
// so a pixel is 1024 units, x = px x 1024 and y = W - py x 1024, with no centring offset.
void SetPlainLayerPicture(CLoadModel& m, CProjection& p, PixelRect picture) {
    m.header.scale = 1;
    m.header.iscale = 1;
    m.space.space_length = 204800;
    m.space.space_width = 102400;
    m.space.space_height = 102400;
    p.picture_rect_layer = picture;
    SetUpView(m, p, kPictureLayer);
}

}  // namespace

// The block under a point is the one the picture shows there: the highest; of two equally high, the one drawn last
// (later in the list). Edges count.
TEST(ViewSetUp, HitTestTakesTheBlockSeenOnTopEdgesIncluded) {
    CLoadModel m;
    CProjection p(m);
    SetPlainLayerPicture(m, p, {5, 7, 205, 107});
    ASSERT_EQ(p.scale_numerator_x, 4096);
    ASSERT_EQ(p.scale_denominator, 1 << 22);
    CInnerType* t = AddType(m, 10240, 10240, 100, 1);
    CBoxBlock* a = AddBlock(m, 1, t, 10240, 10240, 0);  // pixels 10..20 across, 80..90 down
    CBoxBlock* b = AddBlock(m, 1, t, 15360, 10240, 0);  // overlaps a on its right half
    m.ToViewCorner(m.layers[1]->blocks);
    struct Case {
        int32_t px, py;  // in the view, the picture starting at (5, 7)
        CBoxBlock* expected;
    };
    const Case cases[] = {
        {5 + 10, 7 + 80, a},       {5 + 14, 7 + 90, a},  // a alone, corners included
        {5 + 20, 7 + 90, b},       {5 + 15, 7 + 85, b},  // both, as high: b drawn last
        {5 + 21, 7 + 85, b},       {5 + 25, 7 + 90, b},  // b alone, its far edge included
        {5 + 26, 7 + 85, nullptr}, {5 + 15, 7 + 91, nullptr}, {5 + 9, 7 + 85, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.HitTestBlock(m.layers[1]->blocks, c.px, c.py), c.expected) << c.px << "," << c.py;
    EXPECT_EQ(p.HitTestBlock(m.layers[0]->blocks, 15, 87), nullptr);  // an empty list
}

// A tray of bottles on a stack of can trays in one layer: a click on the plan takes the bottles, the block the
// person sees, whichever comes first in the list.
TEST(ViewSetUp, HitTestTakesTheHighestOfStackedBlocks) {
    for (const bool lower_first : {true, false}) {
        CLoadModel m;
        CProjection p(m);
        SetPlainLayerPicture(m, p, {5, 7, 205, 107});
        CInnerType* cans = AddType(m, 10240, 10240, 120, 1);
        CInnerType* bottles = AddType(m, 10240, 10240, 280, 1);
        CBoxBlock* lower = nullptr;
        CBoxBlock* upper = nullptr;
        if (lower_first) lower = AddBlock(m, 1, cans, 10240, 10240, 0, 1, 1, 4);
        upper = AddBlock(m, 1, bottles, 10240, 10240, 480);
        if (!lower_first) lower = AddBlock(m, 1, cans, 10240, 10240, 0, 1, 1, 4);
        m.ToViewCorner(m.layers[1]->blocks);
        ASSERT_EQ(lower->z1, 480);
        EXPECT_EQ(p.HitTestBlock(m.layers[1]->blocks, 5 + 15, 7 + 85), upper) << "lower first " << lower_first;
    }
}

TEST(ViewSetUp, PtInLoadCoversTheFootprint) {
    CLoadModel m;
    CProjection p(m);
    SetPlainLayerPicture(m, p, {5, 7, 205, 107});
    const std::pair<XYPoint, bool> cases[] = {
        {{5, 7}, true},     {{205, 107}, true}, {{105, 57}, true},   {{4, 57}, false},
        {{206, 57}, false}, {{105, 6}, false},  {{105, 108}, false},
    };
    for (const auto& [point, inside] : cases) EXPECT_EQ(p.PtInLoad(point), inside) << point.x << "," << point.y;
}

TEST(ViewSetUp, BoxBoundsSpritesAndSpritePoints) {
    CLoadModel m;
    CProjection p(m);
    SetPlainLayerPicture(m, p, {5, 7, 205, 107});
    // x 10..20, y 80..90 on screen (y runs down as model y runs up).
    const PixelRect box = p.ProjectBox(10240, 20480, 12288, 22528, 0, 100);
    EXPECT_EQ(box, (PixelRect{10, 78, 20, 88}));
    EXPECT_EQ(CProjection::GetSpriteRect(box), (PixelRect{0, 0, 15, 15}));
    struct Case {
        bool outer_part, drawing_to_target;
        XYPoint expected;  // of (x1, y0, 0)
    };
    const Case cases[] = {
        {false, false, {10, 10}},  // relative to the sprite's left and top
        {true, false, {20, 88}},   // outer parts: absolute
        {false, true, {25, 95}},   // drawing to a target: absolute and offset by the picture's left and top
        {true, true, {25, 95}},
    };
    for (const Case& c : cases) {
        p.outer_part = c.outer_part;
        p.drawing_to_target = c.drawing_to_target;
        EXPECT_EQ(p.ProjectToSprite(box, 20480, 12288, 0), c.expected) << c.outer_part << c.drawing_to_target;
    }
}

// A space without sizes (the model's own construction, a load without outer or reference size) divides by 0
// everywhere: every such division gives 0, and nothing fails.
TEST(ViewSetUp, ASpaceWithoutSizesProjectsToTheOrigin) {
    for (int kind : {1, 2, 3, 4, 7}) {
        CLoadModel m;
        CProjection p(m);
        p.picture_rect_3d = {0, 0, 800, 500};
        m.view.view_kind_3d = kind;
        SetUpView(m, p, kPicture3D);
        EXPECT_EQ(p.scale_denominator, 1) << kind;
        const XYPoint at = p.ModelToScreen(1000, 2000, 3000);
        EXPECT_LE(std::abs(at.x), 5000) << kind;
        EXPECT_EQ(p.ScreenToModel(400, 250), (XYPoint{0, 0})) << kind;
    }
}

// Sizes and points at the ends of 32 bits project without overflow (the sanitizers would stop the test).
TEST(ViewSetUp, SizesNearThe32BitLimitStayDefined) {
    const int32_t big = INT32_MAX;
    for (int kind : {1, 2, 3, 4}) {
        for (int corner : {1, 2, 3, 4}) {
            CLoadModel m;
            CProjection p(m);
            m.space.space_length = big;
            m.space.space_width = big - 1;
            m.space.space_height = big;
            p.picture_rect_3d = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
            m.view.view_kind_3d = kind;
            m.view.corner_3d = corner;
            SetUpView(m, p, kPicture3D);
            p.drawing_to_target = true;
            for (int32_t v : {INT32_MIN, 0, INT32_MAX}) {
                for (int32_t w : {INT32_MIN, 0, INT32_MAX}) {
                    p.ModelToScreen(v, w, v);
                    p.ScreenToModel(v, w);
                    p.ProjectBox(v, big, w, big, v, big);
                }
            }
            p.FitScale(INT64_MAX, INT64_MIN, 1, INT32_MAX);
        }
    }
}
