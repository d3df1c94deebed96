// The two off-screen pictures, their sprites and resizes, the direct drawing with its progress and painter's order,
// and the preview of one inner type; both pictures of the sample loads are written as PNG files for a person to see.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/ui/hooks.hpp"
#include "draw_fixture.hpp"
#include "samples.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using namespace dovo::editor::test;

namespace {

const QColor kBackground(240, 240, 240);
constexpr uint32_t kRed = Rgb(220, 0, 0), kBlue = Rgb(0, 0, 220);

// Two layers on a box outer of 1200 x 800 (load type 2): layer 1 holds a red 400 x 300 x 200 mm case at the origin,
// layer 2 a blue one at (600, 400), the current layer. The pictures are 800 x 600.
struct TwoLayers {
    TwoLayers() {
        m.header.load_type = kLoadTypeLayers;
        m.header.outer_kind = 2;
        SetSpace(m, 120000, 80000, 100000);
        red = AddKindType(m, "000", 400, 300, 200, int32_t(kRed));
        blue = AddKindType(m, "000", 400, 300, 200, int32_t(kBlue));
        AddBlock(m, 1, red, 0, 0, 0);
        AddBlock(m, 2, blue, 60000, 40000, 0);
        m.current_layer = 2;
    }
    void Pictures() {
        LoadDrawing::ResizePicture(m, layer, {0, 0, 802, 602}, kBackground);
        LoadDrawing::ResizePicture(m, three_d, {0, 0, 842, 602}, kBackground);
    }
    CLoadModel m;
    LoadPicture layer{kPictureLayer, m};
    LoadPicture three_d{kPicture3D, m};
    CInnerType* red;
    CInnerType* blue;
};

QColor Pixel(const QImage& image, XYPoint p) { return image.pixelColor(p.x, p.y); }

// The centre of a box's top face in the picture the projection and the model last set up.
XYPoint TopCentre(const CProjection& p, const CBoxBlock& b, int32_t base) {
    return p.ModelToScreen((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, base + b.z1);
}

bool Stippled(const QImage& image, XYPoint p) {
    bool black = false, other = false;
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
            const QColor c = image.pixelColor(p.x + dx, p.y + dy);
            (c == QColor(Qt::black) ? black : other) = true;
        }
    }
    return black && other;
}

}  // namespace

TEST(Pictures, LayerPictureShowsEachTopColourAndTheStippledPlane) {
    GuiApp();
    TwoLayers f;
    f.Pictures();
    const QImage* image = LoadDrawing::Image(f.layer);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(804, 604));
    SetUpPicture(f.m, f.layer.projection, kPictureLayer);
    const CBoxBlock& red = *f.m.layers[1]->blocks[0];
    const CBoxBlock& blue = *f.m.layers[2]->blocks[0];
    // The current layer's box in its colour; the layer below seen through the plane's stipple.
    EXPECT_EQ(Pixel(*image, TopCentre(f.layer.projection, blue, f.m.layers[2]->base)), QColor(0, 0, 220));
    const XYPoint red_centre = TopCentre(f.layer.projection, red, f.m.layers[1]->base);
    EXPECT_TRUE(Stippled(*image, red_centre));
    bool red_seen = false;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            red_seen |= image->pixelColor(red_centre.x + dx, red_centre.y + dy) == QColor(220, 0, 0);
    EXPECT_TRUE(red_seen);
    // Outside the outer: the background (the plan is wider than high, so it is centred with room above and below).
    EXPECT_EQ(image->pixelColor(400, 2), kBackground);
}

TEST(Pictures, ThreeDPictureShowsEachTopColour) {
    GuiApp();
    TwoLayers f;
    f.Pictures();
    const QImage* image = LoadDrawing::Image(f.three_d);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(842 - 2 - 40 + 2, 602 - 2 + 2));
    const CProjection& p = f.three_d.projection;
    SetUpPicture(f.m, f.three_d.projection, kPicture3D);
    const CBoxBlock& red = *f.m.layers[1]->blocks[0];
    const CBoxBlock& blue = *f.m.layers[2]->blocks[0];
    EXPECT_EQ(Pixel(*image, TopCentre(p, blue, f.m.layers[2]->base)), QColor(0, 0, 220));
    EXPECT_TRUE(Stippled(*image, TopCentre(p, red, f.m.layers[1]->base)));
    // The side faces at x0 and y0 a quarter and a half darker.
    const XYPoint x_face = p.ModelToScreen(blue.x0, (blue.y0 + blue.y1) / 2, f.m.layers[2]->base + blue.z1 / 2);
    EXPECT_EQ(Pixel(*image, x_face), QColor(0, 0, 165));
    const XYPoint y_face = p.ModelToScreen((blue.x0 + blue.x1) / 2, blue.y0, f.m.layers[2]->base + blue.z1 / 2);
    EXPECT_EQ(Pixel(*image, y_face), QColor(0, 0, 110));
    EXPECT_EQ(image->pixelColor(3, 3), kBackground);
}

// A picture lower than the scene is wide (the height limits the scale) still has room for its dimension lines: the
// height and weight in a line above the scene, the length and width in a line under it. The lines are not in the
// image; drawn over it as a view draws them, they show whole.
TEST(Pictures, DimensionLinesStayInsideAPictureTheHeightLimits) {
    GuiApp();  // the texts need the fonts
    TwoLayers t;
    LoadDrawing::ResizePicture(t.m, t.three_d, {0, 0, 1242, 402}, kBackground);
    const QImage* built = LoadDrawing::Image(t.three_d);
    ASSERT_NE(built, nullptr);
    const int line = 96 * 5 / 32 + 3;
    const auto black_in_rows = [](const QImage& image, int from, int to) {
        int n = 0;
        for (int y = std::max(from, 0); y < std::min(to, image.height()); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
            }
        }
        return n;
    };
    const ViewTerms& v = t.m.view;
    const int scene_top = t.three_d.projection.ModelToScreen(v.view_length, v.view_width, v.view_height).y;
    const int scene_bottom = t.three_d.projection.ModelToScreen(0, 0, 0).y;
    EXPECT_GE(scene_top, line);
    EXPECT_LE(scene_bottom + line, built->height());
    EXPECT_EQ(black_in_rows(*built, scene_top - line, scene_top), 0);
    ASSERT_EQ(t.three_d.texts.size(), 3u);
    EXPECT_EQ(t.three_d.texts[0].top, scene_top - line);
    EXPECT_EQ(t.three_d.texts[1].top, scene_bottom);
    QImage shown = built->copy();
    {
        QPainter painter(&shown);
        for (const DimensionText& text : t.three_d.texts)
            LoadDrawing::DrawDimensionText(painter, text, QPoint(), 0, shown.width());
    }
    EXPECT_GT(black_in_rows(shown, scene_top - line, scene_top), 30);
    EXPECT_GT(black_in_rows(shown, scene_bottom + 1, scene_bottom + line), 30);
}

TEST(Pictures, NoBitmapNoDrawing) {
    GuiApp();
    TwoLayers f;
    LoadDrawing::BuildPicture(f.m, f.layer, kBackground);
    LoadDrawing::BuildPicture(f.m, f.three_d, kBackground);
    EXPECT_EQ(LoadDrawing::Image(f.layer), nullptr);
    EXPECT_TRUE(f.layer.sprites.empty());
    EXPECT_TRUE(f.three_d.sprites.empty());
}

// One sprite a picture, inner type and orientation, whatever the number of boxes and blocks.
TEST(Pictures, OneSpritePerInnerTypeAndOrientation) {
    GuiApp();
    TwoLayers f;
    AddBlock(f.m, 1, f.red, 50000, 0, 0, 2, 2, 1, 2);
    AddBlock(f.m, 2, f.blue, 0, 40000, 0, 2, 1, 3);
    f.Pictures();
    // The transparency of a sprite stands for its mask: a picture keeps no masks.
    const auto made = [](const LoadPicture& picture, const CInnerType* t) {
        std::vector<int> codes;
        const auto it = picture.sprites.find(t);
        if (it == picture.sprites.end()) return codes;
        for (std::size_t i = 0; i < 24; ++i)
            if (!it->second[i].isNull()) codes.push_back(int(i) + 1);
        return codes;
    };
    EXPECT_EQ(made(f.layer, f.red), (std::vector<int>{1, 2}));
    EXPECT_EQ(made(f.three_d, f.red), (std::vector<int>{1, 2}));
    EXPECT_EQ(made(f.layer, f.blue), (std::vector<int>{1}));
    EXPECT_EQ(made(f.three_d, f.blue), (std::vector<int>{1}));
    LoadDrawing::ReleaseSprites(f.three_d);
    EXPECT_EQ(made(f.three_d, f.red), std::vector<int>{});
    EXPECT_EQ(made(f.layer, f.red), (std::vector<int>{1, 2}));
    LoadDrawing::ReleaseSprites(f.layer);
    EXPECT_EQ(made(f.layer, f.red), std::vector<int>{});
}

TEST(Pictures, ResizesKeepReleaseOrDrop) {
    GuiApp();
    TwoLayers f;
    f.Pictures();
    const auto sprite = [&f]() { return f.three_d.sprites[f.red][0].cacheKey(); };
    ASSERT_FALSE(f.three_d.sprites[f.red][0].isNull());
    const qint64 made = sprite();
    // The same rectangle again (before the 2-pixel shrink and the 20-pixel inset) keeps picture and sprites.
    const qint64 before = f.three_d.image.cacheKey();
    LoadDrawing::ResizePicture(f.m, f.three_d, {0, 0, 842, 602}, kBackground);
    EXPECT_EQ(sprite(), made);
    EXPECT_EQ(f.three_d.image.cacheKey(), before);
    EXPECT_EQ(f.three_d.projection.picture_rect_3d, (PixelRect{20, 0, 820, 600}));
    // Another rectangle makes new ones.
    LoadDrawing::ResizePicture(f.m, f.three_d, {0, 0, 642, 402}, kBackground);
    EXPECT_EQ(LoadDrawing::Image(f.three_d)->size(), QSize(602, 402));
    EXPECT_FALSE(f.three_d.sprites[f.red][0].isNull());
    EXPECT_NE(sprite(), made);
    // An empty one leaves no picture; the layer picture the same.
    LoadDrawing::ResizePicture(f.m, f.three_d, {0, 0, 40, 300}, kBackground);
    EXPECT_EQ(LoadDrawing::Image(f.three_d), nullptr);
    EXPECT_TRUE(f.three_d.sprites.empty());
    LoadDrawing::ResizePicture(f.m, f.layer, {10, 10, 12, 300}, kBackground);
    EXPECT_EQ(LoadDrawing::Image(f.layer), nullptr);
    EXPECT_EQ(f.layer.projection.picture_rect_layer, (PixelRect{10, 10, 10, 298}));
}

// Progress every tenth box, then 100; k counts the boxes visited, drawn or hidden.
TEST(DirectDrawing, ProgressEveryTenthBox) {
    GuiApp();
    struct Case {
        int nx, ny, nz;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5, 5, 1, {0, 0, 40, 80, 100}},
        {0, 0, 0, {0, 100}},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        CInnerType* t = AddKindType(m, "000", 100, 100, 100, int32_t(kRed));
        if (c.nx > 0) AddBlock(m, 1, t, 0, 0, 0, c.nx, c.ny, c.nz);
        SetUpPicture(m, p, kPicture3D);
        Recorder r;
        std::vector<int> progress;
        LoadDrawing(m, p, r.painter).DrawLoad([&](int percent) { progress.push_back(percent); }, m.CountAllBoxes());
        EXPECT_EQ(progress, c.expected);
        EXPECT_FALSE(p.drawing_to_target);
    }
}

// Far boxes before near ones, low before high; only the visible boxes of a block, by view kind.
TEST(DirectDrawing, PaintersOrderAndVisibleBoxes) {
    GuiApp();
    struct Case {
        int view_kind;
        std::size_t boxes;
    };
    // A 3 x 3 x 2 block: isometric shows 9 on top and 5 + 5 - 1 below... top 9, lower level 5 (ix or iy 0).
    const Case cases[] = {{1, 9 + 5}, {3, 9}, {2, 5 + 5}, {4, 5 + 5}};
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.view.view_kind_3d = c.view_kind;
        CInnerType* t = AddKindType(m, "000", 100, 100, 100, int32_t(kRed));
        AddBlock(m, 1, t, 0, 0, 0, 3, 3, 2);
        SetUpPicture(m, p, kPicture3D);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawLoad({});
        // The faces of the boxes (a dotted tolerance circle has no brush).
        std::vector<Painted> polygons;
        for (const Painted& p : OfKind(r.Record(), Painted::Polygon))
            if (p.brush_style != Qt::NoBrush) polygons.push_back(p);
        ASSERT_EQ(polygons.size(), 3 * c.boxes) << "view " << c.view_kind;
        if (c.view_kind != 1) continue;
        // The first box drawn is the far visible one of the low level, at (200, 0, 0) mm (the one at (200, 200, 0)
        // is hidden); its top face's first corner is (x1, y1, z1).
        const XYPoint far_top = p.ModelToScreen(30000, 10000, 10000);
        EXPECT_EQ(polygons[2].points[0], QPoint(far_top.x, far_top.y));
        const XYPoint near_top = p.ModelToScreen(10000, 10000, 20000);
        EXPECT_EQ(polygons.back().points[0], QPoint(near_top.x, near_top.y));
    }
}

// The preview draws one box fitted into its rectangle and leaves the model as it was.
TEST(Preview, LeavesTheModelAsItWas) {
    GuiApp();
    TwoLayers f;
    f.Pictures();
    SetUpPicture(f.m, f.layer.projection, kPictureLayer);
    const ViewTerms view = f.m.view;
    const CProjection projection = f.layer.projection;
    const LoadStatistics stats = f.m.stats;
    const LoadSpace space = f.m.space;
    Recorder r;
    CProjection preview(f.m);
    LoadDrawing(f.m, preview, r.painter).DrawInnerTypePreview({10, 10, 210, 160}, *f.blue, 2, false, false);
    const auto polygons = OfKind(r.Record(), Painted::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    for (const Painted& p : polygons) {
        for (const QPoint& q : p.points) {
            EXPECT_GE(q.x(), 10);
            EXPECT_LE(q.x(), 210);
            EXPECT_GE(q.y(), 10);
            EXPECT_LE(q.y(), 160);
        }
    }
    EXPECT_EQ(polygons[2].brush_color, QColor(0, 0, 220));
    // The preview fits its own projection; the picture's keeps its scale.
    EXPECT_EQ(preview.picture_rect, (PixelRect{10, 10, 210, 160}));
    EXPECT_EQ(f.layer.projection.scale_numerator_x, projection.scale_numerator_x);
    EXPECT_EQ(f.layer.projection.scale_denominator, projection.scale_denominator);
    EXPECT_EQ(f.layer.projection.saved_denominator, projection.saved_denominator);
    EXPECT_EQ(f.layer.projection.picture_rect, projection.picture_rect);
    EXPECT_EQ(f.m.view.view_kind, view.view_kind);
    EXPECT_EQ(f.m.view.corner, view.corner);
    EXPECT_EQ(f.m.view.view_length, view.view_length);
    EXPECT_EQ(f.m.view.projected_width, view.projected_width);
    EXPECT_EQ(f.m.view.active_picture, view.active_picture);
    EXPECT_EQ(f.m.stats.load_length, stats.load_length);
    EXPECT_EQ(f.m.stats.load_x_max, stats.load_x_max);
    EXPECT_EQ(f.m.space.space_length, space.space_length);
    EXPECT_EQ(f.m.layers[2]->blocks.size(), 1u);
}

// Both pictures of each sample load, written where the test's artefacts go, for a person to look at.
TEST(SampleLoads, BothPicturesAsPngFiles) {
    GuiApp();
    dovo::test_support::ScratchFolder dir;
    const std::string samples = dovo::test_support::SampleInstall().string();
    ScopedProfileFile profile(
        dir.Write("setup.ini", "[Pallet]\r\nPath=" + samples +
                                   "/Tutor/\r\n[Colors]\r\nNumColors=6\r\nPalletDeckIndex=6\r\nPalletBoardIndex=6\r\n"
                                   "Color1=255 0 0\r\nColor2=0 255 0\r\nColor3=0 0 255\r\nColor4=0 255 255\r\n"
                                   "Color5=255 0 255\r\nColor6=255 255 0\r\n"));
    CColorTable colors;
    ASSERT_TRUE(colors.ReadProfile().empty());
    ASSERT_EQ(LoadDictionaryIndex(DOVO_COMPILED_LANG_FILE), 1);
    ScopedColorTable table(&colors);
    const LoadReadSettings settings = LoadReadSettings::FromProfile(ProfileFile());
    const std::filesystem::path out = std::filesystem::path(DOVO_TEST_ARTIFACT_DIR) / "editor_draw";
    std::filesystem::create_directories(out);
    for (const char* name : {"CASES.L01", "TRUCK.L02"}) {
        const std::unique_ptr<CLoadModel> m = ReadLoadFile(samples + "/Loads/" + name, settings).model;
        ASSERT_TRUE(m) << name;
        m->switches.captions = true;
        LoadPicture layer_picture(kPictureLayer, *m), picture_3d(kPicture3D, *m);
        LoadDrawing::ResizePicture(*m, layer_picture, {0, 0, 902, 602}, kBackground);
        LoadDrawing::ResizePicture(*m, picture_3d, {0, 0, 942, 702}, kBackground);
        const QImage* layer = LoadDrawing::Image(layer_picture);
        const QImage* three_d = LoadDrawing::Image(picture_3d);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(three_d, nullptr);
        EXPECT_TRUE(layer->save(QString::fromStdString((out / (std::string(name) + ".layer.png")).string())));
        EXPECT_TRUE(three_d->save(QString::fromStdString((out / (std::string(name) + ".3d.png")).string())));
        // The direct drawing of printing, on an A4 page at 150 dpi.
        QImage page(1240, 1754, QImage::Format_RGB32);
        page.setDotsPerMeterX(5906);
        page.setDotsPerMeterY(5906);
        page.fill(Qt::white);
        CProjection page_projection(*m);
        page_projection.picture_rect_3d = {60, 60, 1180, 1694};
        SetUpPicture(*m, page_projection, kPicture3D);
        {
            QPainter painter(&page);
            PrepareEditorPainter(painter);
            LoadDrawing(*m, page_projection, painter).DrawLoad({}, m->CountAllBoxes());
        }
        EXPECT_TRUE(page.save(QString::fromStdString((out / (std::string(name) + ".page.png")).string())));
        // Something besides the background was drawn in each.
        bool drawn = false;
        for (int y = 0; y < three_d->height() && !drawn; y += 4)
            for (int x = 0; x < three_d->width() && !drawn; x += 4) drawn = three_d->pixelColor(x, y) != kBackground;
        EXPECT_TRUE(drawn) << name;
    }
    UnloadDictionary();
}

// One box of every inner kind with detailed drawing on, in the 3D picture and from above, written for a person to
// look at; each box's top shows something besides the background.
TEST(SampleLoads, EveryInnerKindAsPngFiles) {
    GuiApp();
    CLoadModel m;
    LoadPicture layer(kPictureLayer, m), three_d(kPicture3D, m);
    m.header.load_type = kLoadTypeColumns;
    m.header.outer_kind = 2;
    SetSpace(m, 330000, 60000, 60000);
    m.switches.detailed_drawing = true;
    const char* kinds[] = {"000",
                           "001",
                           "002",
                           "1000302020200503",
                           "1010302010200503",
                           "1020302010200503",
                           "200",
                           "3000000030200001",
                           "3000000010200002",
                           "3000000020200004"};
    int32_t x = 0;
    for (const char* kind : kinds) {
        CInnerType* t = AddKindType(m, kind, 300, 300, 400, int32_t(Rgb(40, 120, 220)));
        t->kind_9_11 = int32_t(Rgb(200, 160, 60));
        AddBlock(m, 1, t, x, 10000, 0);
        x += 33000;
    }
    const std::filesystem::path out = std::filesystem::path(DOVO_TEST_ARTIFACT_DIR) / "editor_draw";
    std::filesystem::create_directories(out);
    LoadDrawing::ResizePicture(m, three_d, {0, 0, 1242, 402}, kBackground);
    LoadDrawing::ResizePicture(m, layer, {0, 0, 1202, 302}, kBackground);
    ASSERT_NE(LoadDrawing::Image(three_d), nullptr);
    ASSERT_NE(LoadDrawing::Image(layer), nullptr);
    EXPECT_TRUE(LoadDrawing::Image(three_d)->save(QString::fromStdString((out / "kinds.3d.png").string())));
    EXPECT_TRUE(LoadDrawing::Image(layer)->save(QString::fromStdString((out / "kinds.layer.png").string())));
    SetUpPicture(m, three_d.projection, kPicture3D);
    for (const auto& b : m.layers[1]->blocks) {
        const XYPoint top = TopCentre(three_d.projection, *b, m.layers[1]->base);
        EXPECT_NE(LoadDrawing::Image(three_d)->pixelColor(top.x, top.y), kBackground) << b->inner_type->inner_kind;
    }
}

// A picture too large to be made leaves the one before; a load without sizes, boxes of size 0 and a caption on them
// draw without dividing by 0.
TEST(Pictures, BadSizesLoseNothing) {
    GuiApp();
    TwoLayers f;
    f.Pictures();
    ASSERT_NE(LoadDrawing::Image(f.three_d), nullptr);
    const qint64 before = f.three_d.image.cacheKey();
    LoadDrawing::ResizePicture(f.m, f.three_d, {0, 0, 2000000, 2000000}, kBackground);
    EXPECT_EQ(f.three_d.image.cacheKey(), before);

    CLoadModel empty;
    LoadPicture empty_layer(kPictureLayer, empty), empty_3d(kPicture3D, empty);
    empty.switches.captions = true;
    empty.switches.marked_faces = true;
    empty.switches.detailed_drawing = true;
    CInnerType* flat = AddKindType(empty, "1010000000000001", 0, 0, 0, int32_t(kRed), 2, "AB  ");
    flat->short_name = "AB";
    AddKindType(empty, "3000000050200001", 0, 0, 0, int32_t(kRed));
    AddBlock(empty, 1, flat, 0, 0, 0, 3, 2, 1);
    AddBlock(empty, 1, empty.inner_types[1].get(), 0, 0, 0);
    for (int kind : {1, 2, 3, 4}) {
        empty.view.view_kind_3d = kind;
        LoadDrawing::ResizePicture(empty, empty_3d, {0, 0, 300 + kind, 200}, kBackground);
        LoadDrawing::ResizePicture(empty, empty_layer, {0, 0, 300 + kind, 200}, kBackground);
        EXPECT_NE(LoadDrawing::Image(empty_3d), nullptr);
        EXPECT_NE(LoadDrawing::Image(empty_layer), nullptr);
        Recorder r;
        SetUpPicture(empty, empty_3d.projection, kPicture3D);
        LoadDrawing(empty, empty_3d.projection, r.painter).DrawLoad({});
    }
}

// Boxes side by side meet at any device scale. The step from one box to the next in the picture is a whole number of
// pixels that varies by one with the rounding of the scene's scale (7 x 5 boxes of 163 x 117 mm are no whole number
// of pixels each), and the box's outline, on the pixels right of and below its edges, fills the pixel of the longer
// steps. At 1.5 and 2 device pixels to a pixel, as at 1, no device pixel of what lies under the boxes shows between
// them or at their corners.
TEST(Pictures, AdjacentBoxesMeetAtAnyDeviceScale) {
    GuiApp();
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        CLoadModel m;
        m.header.load_type = kLoadTypeLayers;
        m.header.outer_kind = 2;
        SetSpace(m, 120000, 80000, 100000);
        CInnerType* type = AddKindType(m, "000", 163, 117, 200, int32_t(kBlue));
        const CBoxBlock& block = *AddBlock(m, 1, type, 0, 0, 0, 7, 5);
        m.current_layer = 1;
        LoadPicture layer(kPictureLayer, m);
        layer.pixel_ratio = ratio;
        LoadDrawing::ResizePicture(m, layer, {0, 0, 802, 602}, kBackground);
        const QImage* image = LoadDrawing::Image(layer);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->devicePixelRatio(), ratio);
        SetUpPicture(m, layer.projection, kPictureLayer);
        const CProjection& p = layer.projection;
        const XYPoint near = p.ModelToScreen(block.x0, block.y1, block.z1);
        const XYPoint far = p.ModelToScreen(block.x1, block.y0, block.z1);
        // The centre of gravity's mark lies over the boxes.
        const XYPoint cog = p.ModelToScreen(int32_t(m.stats.cog_x), int32_t(m.stats.cog_y), int32_t(m.stats.cog_z));
        const QRect mark(QPoint(cog.x - 8, cog.y - 8), QPoint(cog.x + 8, cog.y + 8));
        int between = 0;  // from the block's near edges to its last box's far outline
        for (int y = int(std::ceil(near.y * ratio)); y < int((far.y - 1) * ratio); ++y) {
            for (int x = int(std::ceil(near.x * ratio)); x < int((far.x - 1) * ratio); ++x) {
                const QColor c = image->pixelColor(x, y);
                if (c != QColor(Qt::black) && c != QColor(0, 0, 220) && !mark.contains(int(x / ratio), int(y / ratio)))
                    ++between;
            }
        }
        EXPECT_EQ(between, 0);
    }
}
