// What the pictures show around and over the boxes: outer, zones, grid, axles, pad and plane, the centre of gravity
// and its tolerance, captions, face markers and dimension texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw_fixture.hpp"

using namespace dovo::editor;
using namespace dovo::editor::test;

namespace {

const QColor kYellow(255, 255, 0);

// Unscaled projection (one unit a pixel), as in the block tests.
void RawView(CLoadModel& m, CProjection& p, int picture, int kind = 1, int corner = 1) {
    m.view.fixed_picture = true;
    p.scale_numerator_x = p.scale_numerator_y = p.scale_denominator = 1;
    m.view.view_kind_3d = kind;
    m.view.corner_3d = corner;
    m.SetUpView(picture);
    p.SetUpView(picture);
}

std::size_t CountBrush(const std::vector<Painted>& record, const QColor& color) {
    return std::size_t(std::count_if(record.begin(), record.end(), [&](const Painted& p) {
        return p.kind == Painted::Polygon && p.brush_color == color && p.brush_style != Qt::NoBrush;
    }));
}

std::vector<std::string> Texts(const std::vector<Painted>& record) {
    std::vector<std::string> texts;
    for (const Painted& p : OfKind(record, Painted::Text)) texts.push_back(p.text);
    return texts;
}

void SetHeaderFloat(CLoadModel& m, int offset, float v) { WriteFloat(m.image.header.data() + offset, v); }

}  // namespace

TEST(Outer, ByLoadTypeAndOuterKind) {
    GuiApp();
    struct Case {
        int load_type, outer_kind;
        std::size_t yellow;
    };
    const Case cases[] = {
        {2, 2, 3}, {1, 2, 3}, {2, 1, 0}, {2, 3, 0}, {4, 2, 1}, {4, 3, 3}, {4, 1, 0},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 1000, 800, 600);
        m.header.load_type = c.load_type;
        m.header.outer_kind = c.outer_kind;
        m.header.outer_height = 500;
        RawView(m, p, kPicture3D);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawOuter();
        EXPECT_EQ(CountBrush(r.Record(), kYellow), c.yellow) << c.load_type << "/" << c.outer_kind;
        EXPECT_FALSE(p.outer_part);
    }
}

// Two zones of three: zone 1 from the upper bound to the far end, zone 2 between the bounds; 0 to the lower bound is
// left unpainted. Corner 3 measures the length from the other end.
TEST(Outer, ZonesPaintTheirSpans) {
    GuiApp();
    for (int corner : {1, 3}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 120000, 80000, 60000);
        m.header.load_type = kLoadTypeVehicle;
        m.header.outer_kind = 3;
        m.header.outer_height = 50000;
        m.switches.zones_shown = true;
        m.vehicle.zone_count = 2;
        m.vehicle.zone_bounds = {80000, 40000};
        m.vehicle.zone_colors = {int32_t(Rgb(0, 200, 0)), int32_t(Rgb(0, 0, 200)), int32_t(Rgb(200, 0, 0))};
        m.vehicle.zone_hatches = {-1, 4, -1};
        RawView(m, p, kPicture3D, 3, corner);  // the 3D top view: X = x, Y = W - y
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawOuter();
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        // Corner 3: the far wall across the length lies at model x = 0, in the unpainted zone 3.
        ASSERT_EQ(polygons.size(), corner == 1 ? 5u : 4u) << corner;
        EXPECT_EQ(CountBrush(r.Record(), QColor(200, 0, 0)), 0u);
        int lo = INT32_MAX, hi = INT32_MIN;
        for (const Painted& p : polygons) {
            for (const QPoint& q : p.points) lo = std::min(lo, q.x()), hi = std::max(hi, q.x());
            if (p.brush_color == QColor(0, 0, 200)) {
                EXPECT_EQ(p.brush_style, Qt::CrossPattern);
            }
            if (p.brush_color == QColor(0, 200, 0)) {
                EXPECT_EQ(p.brush_style, Qt::SolidPattern);
            }
        }
        EXPECT_EQ(lo, corner == 1 ? 40000 : 0) << corner;
        EXPECT_EQ(hi, corner == 1 ? 120000 : 80000) << corner;
    }
    // Zones switched off: the plain outer box.
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 1000, 800, 600);
    m.header.load_type = kLoadTypeVehicle;
    m.header.outer_kind = 3;
    m.vehicle.zone_count = 3;
    RawView(m, p, kPicture3D);
    Recorder r;
    LoadDrawing(m, p, r.painter).DrawOuter();
    EXPECT_EQ(CountBrush(r.Record(), kYellow), 3u);
}

TEST(Outer, FloorGridOffsetsPerCorner) {
    GuiApp();
    struct Case {
        int corner;
        int32_t first_x, first_y;  // model coordinates of the first line across x and along y
    };
    // s = 100 x 914 = 91400; L = 250000 and W = 200000 in the view (the space is square at corners 2 and 4).
    const Case cases[] = {
        {1, 250000 % 91400, 200000 % 91400}, {2, 91400, 200000 % 91400}, {3, 91400, 91400}, {4, 250000 % 91400, 91400}};
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        const bool across = c.corner == 2 || c.corner == 4;
        SetSpace(m, p, across ? 200000 : 250000, across ? 250000 : 200000, 300000);
        m.header.outer_height = 100000;
        RawView(m, p, kPicture3D, 3, c.corner);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawFloorGrid();
        const auto lines = OfKind(r.Record(), Painted::Polyline);
        // 2 across x, 2 along y (a line at the far end is not drawn), 1 level (91400 below 100000).
        ASSERT_EQ(lines.size(), 5u) << c.corner;
        EXPECT_EQ(lines[0].points[0].x(), c.first_x) << c.corner;
        EXPECT_EQ(lines[2].points[0].y(), 200000 - c.first_y) << c.corner;
        EXPECT_EQ(lines[0].pen_style, Qt::DotLine);
    }
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p);
    m.switches.grid_step = 0;
    RawView(m, p, kPicture3D, 3);
    Recorder r;
    LoadDrawing(m, p, r.painter).DrawFloorGrid();
    EXPECT_TRUE(r.Record().empty());
}

TEST(Outer, AxleMarks) {
    GuiApp();
    struct Case {
        bool shown;
        int view_kind;
        std::size_t grey, black;
    };
    const Case cases[] = {{true, 3, 2, 4}, {true, 1, 2, 2}, {true, 2, 2, 2}, {true, 4, 0, 0}, {false, 3, 0, 0}};
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.switches.axles_shown = c.shown;
        m.vehicle.axle_count = 2;
        m.vehicle.axle_positions = {90000, 20000};
        RawView(m, p, c.view_kind == 3 ? kPictureLayer : kPicture3D, c.view_kind);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawAxleMarks();
        EXPECT_EQ(CountBrush(r.Record(), QColor(192, 192, 192)), c.grey) << c.view_kind;
        EXPECT_EQ(CountBrush(r.Record(), QColor(0, 0, 0)), c.black) << c.view_kind;
        const auto texts = Texts(r.Record());
        EXPECT_EQ(texts, c.grey ? (std::vector<std::string>{"1", "2"}) : std::vector<std::string>{}) << c.view_kind;
        if (c.grey == 0) continue;
        // The arrow's tip points at the axle: its x is the axle's x on screen (a = 2 in a picture).
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        const XYPoint anchor = p.ModelToScreen(90000, 0, 0);
        EXPECT_EQ(polygons[1].points[0], QPoint(anchor.x, anchor.y + 3)) << c.view_kind;
        EXPECT_EQ(polygons[0].points[0].x(), anchor.x - 6) << c.view_kind;
    }
}

TEST(Sheets, PadAndPlane) {
    GuiApp();
    for (double pad : {0.0, 5.0}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 1000, 800, 600);
        m.layer_edit.pad_thickness = pad;
        RawView(m, p, kPictureLayer);
        CLoadLayer layer;
        layer.base = 100;
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawLayerPad(layer);
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].brush_color, kYellow);
        const int grow = pad == 0 ? 10 : 0;
        EXPECT_EQ(polygons[0].points[0], QPoint(1000 + grow, 800 - (800 + grow)));
        EXPECT_EQ(polygons[0].points[2], QPoint(-grow, 800 + grow));
    }
    // The plane: a stipple in the top and isometric views, a plain face in front and side views.
    for (int kind : {1, 2, 3, 4}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 1000, 800, 600);
        RawView(m, p, kind == 3 ? kPictureLayer : kPicture3D, kind);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawLayerPlane(100);
        const auto rects = OfKind(r.Record(), Painted::Rect);
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        if (kind == 1 || kind == 3) {
            ASSERT_EQ(rects.size(), 1u) << kind;
            EXPECT_EQ(rects[0].brush_style, Qt::Dense4Pattern);
            EXPECT_EQ(rects[0].brush_color, QColor(Qt::black));
            EXPECT_TRUE(polygons.empty());
        } else {
            EXPECT_TRUE(rects.empty()) << kind;
            ASSERT_EQ(polygons.size(), 1u) << kind;
            EXPECT_EQ(polygons[0].brush_style, Qt::NoBrush);
        }
    }
}

// The marker in every view but the isometric one, white inside the tolerance, red outside; the tolerance's outline
// only outside. A centre exactly on the radius is inside.
TEST(CentreOfGravity, MarkerAndTolerance) {
    GuiApp();
    struct Case {
        int view_kind;
        double cog_x_offset_mm;  // from the centre of the space
        bool marker, inside;
    };
    const Case cases[] = {{3, 0, true, true},    {3, 100, true, true}, {3, 100.5, true, false},
                          {2, 200, true, false}, {4, 0, true, true},   {1, 200, false, false}};
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 120000, 80000, 100000);
        SetHeaderFloat(m, 1657, 100);   // tolerance radius, mm
        SetHeaderFloat(m, 1661, 1000);  // maximum height of the centre, mm
        RawView(m, p, c.view_kind == 3 ? kPictureLayer : kPicture3D, c.view_kind);
        m.stats.cog_x = 60000 + c.cog_x_offset_mm * 100;
        m.stats.cog_y = 40000;
        m.stats.cog_z = 30000;
        Recorder r;
        LoadDrawing d(m, p, r.painter);
        EXPECT_EQ(d.IsCogMarkerShown(), c.marker) << c.view_kind << " " << c.cog_x_offset_mm;
        EXPECT_EQ(d.CogWithinTolerance(), c.inside) << c.view_kind << " " << c.cog_x_offset_mm;
        EXPECT_EQ(d.IsCogToleranceShown(), c.marker && !c.inside);
        if (!c.marker) continue;
        d.DrawCenterOfGravity();
        const auto ellipses = OfKind(r.Record(), Painted::Ellipse);
        ASSERT_EQ(ellipses.size(), 1u);
        EXPECT_EQ(ellipses[0].brush_color, c.inside ? QColor(255, 255, 255) : QColor(255, 0, 0));
        EXPECT_EQ(ellipses[0].points[1].x() - ellipses[0].points[0].x(), 2 * 96 / 16);
        EXPECT_EQ(OfKind(r.Record(), Painted::Line).size(), 2u);
        r.Record().clear();
        d.DrawCogTolerance();
        if (c.view_kind == 3) {
            ASSERT_EQ(OfKind(r.Record(), Painted::Ellipse).size() + OfKind(r.Record(), Painted::Polygon).size(), 1u);
        } else {
            const auto lines = OfKind(r.Record(), Painted::Line);
            ASSERT_EQ(lines.size(), 3u);
            EXPECT_EQ(lines[0].pen_style, Qt::DotLine);
        }
    }
    // A centre above the maximum height is outside.
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 120000, 80000, 100000);
    SetHeaderFloat(m, 1657, 100);
    SetHeaderFloat(m, 1661, 300);
    m.stats.cog_x = 60000, m.stats.cog_y = 40000, m.stats.cog_z = 30000;
    Recorder r;
    EXPECT_FALSE(LoadDrawing(m, p, r.painter).CogWithinTolerance());
}

TEST(Captions, TextsRotationsAndSizes) {
    GuiApp();
    struct Case {
        const char* name;
        int picture, view_kind;
        std::size_t texts;
        bool rotated;
    };
    const Case cases[] = {
        {"    ", kPicture3D, 1, 0, false},
        {"A   ", kPicture3D, 1, 3 * 2, false},  // three faces, a shadow and a face each; one letter never turns
        {"AB  ", kPicture3D, 1, 3 * 2, true},
        {"AB  ", kPicture3D, 2, 1 * 2, false},     // front: only the face at y0, upright
        {"AB  ", kPicture3D, 4, 1 * 2, false},     // side: only the face at x0
        {"AB  ", kPictureLayer, 3, 1 * 2, false},  // the plan: the top face
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.switches.captions = true;
        m.view.view_kind_3d = c.view_kind;
        SetUpPicture(m, p, c.picture);
        CInnerType* t = AddKindType(m, "000", 400, 300, 200, int32_t(Rgb(10, 20, 30)), 1, c.name);
        t->short_name = std::string(c.name).substr(0, std::string(c.name).find(' '));
        CBoxBlock* b = AddBlock(m, 1, t, 0, 0, 0);
        Extents(*b, 0, 40000, 0, 30000, 0, 20000);
        const PixelRect bounds = p.ProjectBox(b->x0, b->x1, b->y0, b->y1, b->z0, b->z1);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawCaptions(*b, bounds);
        const auto texts = OfKind(r.Record(), Painted::Text);
        ASSERT_EQ(texts.size(), c.texts) << c.name << " " << c.view_kind;
        bool any_rotated = false;
        for (const Painted& p : texts) {
            any_rotated = any_rotated || std::abs(p.rotation) > 0.5;
            EXPECT_GE(p.font_pixel_size, 96 / 32);
            EXPECT_LE(p.font_pixel_size, std::abs(p.rotation) > 0.5 ? 96 * 10 / 96 : 96 * 13 / 96);
        }
        EXPECT_EQ(any_rotated, c.rotated) << c.name << " " << c.view_kind;
        if (!texts.empty()) {
            EXPECT_EQ(texts[0].pen_color, QColor(64, 64, 64));  // the shadow first
            EXPECT_EQ(texts[1].pen_color, QColor(192, 192, 192));
        }
    }
}

TEST(FaceMarkers, OnTheEdgeOfTheMarkedFace) {
    GuiApp();
    struct Case {
        int mark;
        bool drawn;
        QPoint tip;  // the triangle's point into the face, raw top view of a box 0..400 x 0..300
    };
    // Orientation 1, corner 1: face 1 up, 6 at x0, 2 at y0. The triangle is a quarter of the top face's smaller side.
    const Case cases[] = {{6, true, {75, 850}}, {3, true, {325, 850}}, {2, true, {200, 925}}, {5, true, {200, 775}},
                          {1, false, {}},       {4, false, {}},        {0, false, {}}};
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 1000, 1000, 1000);
        m.switches.marked_faces = true;
        RawView(m, p, kPictureLayer);
        CInnerType* t = AddKindType(m, "000", 4, 3, 2, int32_t(Rgb(10, 20, 30)), c.mark);
        CBoxBlock* b = AddBlock(m, 1, t, 0, 0, 0);
        Extents(*b, 0, 400, 0, 300, 0, 200);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawFaceMarker(*b, {});
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        ASSERT_EQ(polygons.size(), c.drawn ? 1u : 0u) << c.mark;
        if (!c.drawn) continue;
        EXPECT_EQ(polygons[0].points[2], c.tip) << c.mark;
        EXPECT_EQ(polygons[0].brush_color, QColor(255, 255, 255));
    }
}

TEST(DimensionTexts, MetricAndEnglish) {
    GuiApp();
    struct Case {
        bool english;
        int view_kind, corner;
        std::vector<std::string> texts;
    };
    // A 400 x 300 x 200 mm case of 2.5 kg on an outer of 10 kg; the space 1200 x 800 x 1500 mm.
    const Case cases[] = {
        {false, 1, 1, {"*** = 200  *** = 12.50", "400", "300"}},
        {true, 1, 1, {"*** = 7.87  *** = 27.56", "15.75", "11.81"}},
        {false, 2, 1, {"*** = 200  *** = 12.50", "*** 2 (400)"}},
        {false, 2, 3, {"*** = 200  *** = 12.50", "*** 4 (400)"}},
        {false, 4, 1, {"*** = 200  *** = 12.50", "*** 1 (300)"}},
        {false, 4, 3, {"*** = 200  *** = 12.50", "*** 3 (300)"}},
        {false, 3, 1, {"*** = 1500  *** = 1000.00", "***(1200)"}},
        {true, 3, 1, {"*** = 59.06  *** = 2204.62", "***(47.24)"}},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.header.english = c.english;
        m.header.outer_length = 120000;
        SetHeaderFloat(m, 1625, 10);
        SetHeaderFloat(m, 1649, 1500);
        SetHeaderFloat(m, 1653, 1000);
        CInnerType* t = AddType(m, 400, 300, 200, 2.5f);
        AddBlock(m, 1, t, 0, 0, 0);
        m.view.view_kind_3d = c.view_kind;
        m.view.corner_3d = c.corner;
        SetUpPicture(m, p, c.view_kind == 3 ? kPictureLayer : kPicture3D);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawDimensionTexts();
        EXPECT_EQ(Texts(r.Record()), c.texts) << c.english << " " << c.view_kind << " " << c.corner;
    }
    CLoadModel nested;
    nested.nested = true;
    SetSpace(nested);
    CProjection np(nested);
    Recorder r;
    LoadDrawing(nested, np, r.painter).DrawDimensionTexts();
    EXPECT_TRUE(r.Record().empty());
}

// The columns a line of dimension text takes on a white canvas 400 pixels wide, drawn within a band.
struct Columns {
    int first = -1, last = -1;
};
Columns DrawnColumns(const DimensionText& line, int band_left, int band_right, QPoint offset = {}) {
    QImage canvas(400, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        LoadDrawing::DrawDimensionText(painter, line, offset, band_left, band_right);
    }
    Columns c;
    for (int x = 0; x < canvas.width(); ++x) {
        for (int y = 0; y < canvas.height(); ++y) {
            if (canvas.pixel(x, y) == qRgb(0, 0, 0)) {
                if (c.first < 0) c.first = x;
                c.last = x;
                break;
            }
        }
    }
    return c;
}

// A line of dimension text sits in its span as the picture places it; where that would take it past the band the
// view or the sheet gives it, it moves along the line into the band, and a line wider than the band is drawn smaller
// until it fits: it is never cut.
TEST(DimensionTexts, ALineWiderThanItsSpanStaysWholeInsideItsBand) {
    GuiApp();
    const std::string text = "Maximum height = 1300  Weight = 1500.00";
    const Columns alone = DrawnColumns({text, 0, 400, 10, 18, Qt::AlignLeft, 15}, 0, 400);
    const int wide = alone.last - alone.first + 1;
    ASSERT_GT(wide, 150);
    ASSERT_LT(wide, 360);
    const struct {
        const char* what;
        int span_left, span_right;
        Qt::Alignment align;
        int band_left, band_right;
        int centre;              // where the line's middle lies (-1: not asked)
        bool at_left, at_right;  // the line starts at band_left, ends at band_right
        bool smaller;            // drawn in a smaller font
    } cases[] = {
        {"centred with room", 150, 250, Qt::AlignHCenter, 0, 400, 200, false, false, false},
        {"past the band's left", 0, 100, Qt::AlignHCenter, 0, 400, -1, true, false, false},
        {"past the buttons beside it", 45, 145, Qt::AlignHCenter, 42, 400, -1, true, false, false},
        {"past the band's right", 300, 400, Qt::AlignHCenter, 0, 400, -1, false, true, false},
        {"right-aligned past the left", 0, 60, Qt::AlignRight, 20, 400, -1, true, false, false},
        {"left-aligned past the right", 350, 390, Qt::AlignLeft, 0, 380, -1, false, true, false},
        {"wider than its band", 100, 200, Qt::AlignHCenter, 40, 40 + wide - 30, -1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DimensionText line{text, c.span_left, c.span_right, 10, 18, c.align, 15};
        const Columns drawn = DrawnColumns(line, c.band_left, c.band_right);
        ASSERT_GE(drawn.first, 0);
        EXPECT_GE(drawn.first, c.band_left);
        EXPECT_LT(drawn.last, c.band_right);
        if (c.centre >= 0) {
            EXPECT_NEAR((drawn.first + drawn.last) / 2.0, c.centre, 2.0);
        }
        if (c.at_left) {
            EXPECT_LE(drawn.first, c.band_left + 3);
        }
        if (c.at_right) {
            EXPECT_GE(drawn.last, c.band_right - 4);
        }
        if (c.smaller) {
            EXPECT_LT(drawn.last - drawn.first + 1, wide);
        } else {
            EXPECT_EQ(drawn.last - drawn.first + 1, wide);
        }
    }
    // The offset moves the line as the view moves the picture; the band is the view's.
    const Columns moved = DrawnColumns({text, 0, 100, 0, 18, Qt::AlignHCenter, 15}, 0, 400, QPoint(150, 10));
    EXPECT_NEAR((moved.first + moved.last) / 2.0, 200, 2.0);
}

// Drawn straight onto a device (a printed page), a line wider than its scene runs on beside it and stays on the
// sheet: a plan at the sheet's left edge gets its lines as whole as one in the middle of the sheet.
TEST(DimensionTexts, OnASheetALineRunsOnBesideItsSceneAndStaysOnTheSheet) {
    GuiApp();
    // The ink of the lines (pixels not white) on a sheet 1000 pixels wide, and the columns it takes.
    struct Ink {
        int pixels = 0, first = -1, last = -1;
    };
    const auto ink = [](int picture_left) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        p.picture_rect_layer = {picture_left, 0, picture_left + 100, 800};
        p.drawing_to_target = true;
        m.header.outer_length = 120000;
        SetHeaderFloat(m, 1649, 1500);
        SetHeaderFloat(m, 1653, 1000);
        AddBlock(m, 1, AddType(m, 400, 300, 200, 2.5f), 0, 0, 0);
        m.view.view_kind_3d = 3;
        SetUpPicture(m, p, kPictureLayer);
        QImage sheet(1000, 800, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            PrepareEditorPainter(painter);
            LoadDrawing(m, p, painter).DrawDimensionTexts();
        }
        Ink ink;
        for (int x = 0; x < sheet.width(); ++x) {
            for (int y = 0; y < sheet.height(); ++y) {
                if (sheet.pixel(x, y) == qRgb(255, 255, 255)) continue;
                ++ink.pixels;
                if (ink.first < 0) ink.first = x;
                ink.last = x;
            }
        }
        return ink;
    };
    const Ink middle = ink(450), at_edge = ink(0);
    ASSERT_GT(middle.last - middle.first, 100);  // the lines are wider than the 100-pixel plan
    EXPECT_LT(middle.first, 450);
    EXPECT_EQ(at_edge.pixels, middle.pixels);  // whole
    EXPECT_LE(at_edge.first, 2);               // from the sheet's edge
}

// Corner posts and the top frame appear only in a 3D view other than the top one, for loads other than vehicles
// with an outer height.
TEST(PostsAndFrame, Visibility) {
    GuiApp();
    struct Case {
        const char* what;
        int picture, view_kind, load_type;
        int32_t outer_height;
        bool shown;
    };
    const Case cases[] = {
        {"isometric", kPicture3D, 1, 2, 14400, true},         {"front", kPicture3D, 2, 2, 14400, true},
        {"layer picture", kPictureLayer, 1, 2, 14400, false}, {"3D top view", kPicture3D, 3, 2, 14400, false},
        {"vehicle load", kPicture3D, 1, 4, 14400, false},     {"no outer height", kPicture3D, 1, 2, 0, false},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.header.load_type = c.load_type;
        m.header.outer_height = c.outer_height;
        m.switches.corner_posts = 1;
        m.switches.top_frame = 1;
        m.view.view_kind_3d = c.view_kind;
        CInnerType* t = AddType(m, 400, 300, 200, 2.5f);
        AddBlock(m, 1, t, 0, 0, 0, 3, 2, 2);
        SetUpPicture(m, p, c.picture);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawLoad({});
        EXPECT_EQ(CountBrush(r.Record(), kYellow) > 0, c.shown) << c.what;
    }
}
