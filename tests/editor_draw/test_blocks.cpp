// One box by inner kind: the shaded brick, strap lines, trays of units, cans and bottles, cylinders, bodies on bases,
// nested loads; the face numbers and the cosine table they rest on.
#include <gtest/gtest.h>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/ui/hooks.hpp"
#include "draw_fixture.hpp"
#include "load_files.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using namespace dovo::editor::test;

namespace {

// Unscaled projection (one unit a pixel) for a picture, view kind and corner, so points can be checked by hand.
void RawView(CLoadModel& m, CProjection& p, int picture, int kind = 1, int corner = 1) {
    m.view.fixed_picture = true;
    p.scale_numerator_x = p.scale_numerator_y = p.scale_denominator = 1;
    m.view.view_kind_3d = kind;
    m.view.corner_3d = corner;
    m.SetUpView(picture);
    p.SetUpView(picture);
}

// A one-box block of a type, its extents (400 x 300 x 200 units at the origin) already set.
CBoxBlock& OneBlock(CLoadModel& m, CInnerType* t, int orientation = 1) {
    CBoxBlock* b = AddBlock(m, 1, t, 0, 0, 0, 1, 1, 1, orientation);
    Extents(*b, 0, 400, 0, 300, 0, 200);
    return *b;
}

const PixelRect kNoSprite{};

}  // namespace

TEST(CosSinTable, FixedPointValuesAndStarts) {
    CLoadModel m;
    CProjection p(m);
    EXPECT_EQ(m.cos_sin.cos[0], 16384);
    EXPECT_EQ(m.cos_sin.sin[0], 0);
    EXPECT_EQ(m.cos_sin.cos[16], -16383);  // cos(180 degrees) with pi = 3.141593, truncated
    EXPECT_EQ(m.cos_sin.sin[8], 16383);
    EXPECT_EQ(m.cos_sin.cos[8], 0);
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(m.cos_sin.start[k], int32_t(4 * k));
}

TEST(FaceNumbers, ThreeVisibleFacesAreNeverOppositeForEveryCodeAndCorner) {
    for (int o = 1; o <= 24; ++o) {
        for (int c = 1; c <= 4; ++c) {
            const FaceNumbers f = LoadDrawing::GetFaceNumbers(o, c);
            const int faces[3] = {f.up, f.at_x0, f.at_y0};
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(faces[i], 1);
                EXPECT_LE(faces[i], 6);
                for (int j = i + 1; j < 3; ++j) {
                    EXPECT_NE(faces[i], faces[j]) << "o " << o << " c " << c;
                    EXPECT_NE(faces[i], OppositeFace(faces[j])) << "o " << o << " c " << c;
                }
            }
        }
    }
}

TEST(FaceNumbers, TableRowsAndCornerTurns) {
    struct Case {
        int orientation, corner;
        FaceNumbers expected;
    };
    const Case cases[] = {
        {1, 1, {1, 6, 2}},  {1, 2, {1, 5, 6}},  {2, 1, {1, 5, 6}},  {4, 2, {1, 6, 2}},
        {5, 1, {2, 6, 4}},  {9, 3, {3, 4, 5}},  {13, 4, {4, 2, 6}}, {17, 1, {5, 3, 4}},
        {24, 1, {6, 2, 1}}, {24, 2, {6, 4, 2}}, {0, 1, {1, 6, 2}},  {25, 9, {1, 6, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadDrawing::GetFaceNumbers(c.orientation, c.corner), c.expected)
            << "o " << c.orientation << " c " << c.corner;
    EXPECT_EQ(OppositeFace(1), 4);
    EXPECT_EQ(OppositeFace(2), 5);
    EXPECT_EQ(OppositeFace(6), 3);
}

// The three faces in their order (x0, y0, top), their colours, and the marked face's brush.
TEST(Brick, FaceColoursOrderAndMarking) {
    GuiApp();
    struct Case {
        const char* what;
        uint32_t color;
        bool white, marked, nested;
        int marked_face;
        QColor x_face, y_face, top;
        Qt::BrushStyle x_style, y_style, top_style;
    };
    const QColor white(255, 255, 255), grey(196, 196, 196), black(0, 0, 0);
    const Case cases[] = {
        {"red",
         Rgb(255, 0, 0),
         false,
         false,
         false,
         1,
         {191, 0, 0},
         {127, 0, 0},
         {255, 0, 0},
         Qt::SolidPattern,
         Qt::SolidPattern,
         Qt::SolidPattern},
        {"grey-blue",
         Rgb(100, 50, 200),
         false,
         false,
         false,
         1,
         {75, 37, 150},
         {50, 25, 100},
         {100, 50, 200},
         Qt::SolidPattern,
         Qt::SolidPattern,
         Qt::SolidPattern},
        {"white switch", Rgb(255, 0, 0), true, false, false, 1, white, white, white, Qt::SolidPattern, Qt::SolidPattern,
         Qt::SolidPattern},
        {"marked top",
         Rgb(255, 0, 0),
         false,
         true,
         false,
         1,
         {191, 0, 0},
         {127, 0, 0},
         black,
         Qt::SolidPattern,
         Qt::SolidPattern,
         Qt::BDiagPattern},
        {"marked face at x0",
         Rgb(255, 0, 0),
         false,
         true,
         false,
         6,
         black,
         {127, 0, 0},
         {255, 0, 0},
         Qt::BDiagPattern,
         Qt::SolidPattern,
         Qt::SolidPattern},
        {"marking switch off",
         Rgb(255, 0, 0),
         false,
         false,
         false,
         6,
         {191, 0, 0},
         {127, 0, 0},
         {255, 0, 0},
         Qt::SolidPattern,
         Qt::SolidPattern,
         Qt::SolidPattern},
        {"marked in a nested load",
         Rgb(255, 0, 0),
         false,
         true,
         true,
         2,
         {191, 0, 0},
         grey,
         {255, 0, 0},
         Qt::SolidPattern,
         Qt::SolidPattern,
         Qt::SolidPattern},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.nested = c.nested;
        RawView(m, p, kPicture3D);
        Recorder r;
        LoadDrawing(m, p, r.painter)
            .DrawBrick(kNoSprite, c.color, 0, 400, 0, 300, 0, 200, c.white, c.marked, 1, c.marked_face);
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        ASSERT_EQ(polygons.size(), 3u) << c.what;
        EXPECT_EQ(polygons[0].brush_color, c.x_face) << c.what;
        EXPECT_EQ(polygons[1].brush_color, c.y_face) << c.what;
        EXPECT_EQ(polygons[2].brush_color, c.top) << c.what;
        EXPECT_EQ(polygons[0].brush_style, c.x_style) << c.what;
        EXPECT_EQ(polygons[1].brush_style, c.y_style) << c.what;
        EXPECT_EQ(polygons[2].brush_style, c.top_style) << c.what;
        for (const Painted& p : polygons) {
            EXPECT_EQ(p.background_mode, Qt::OpaqueMode) << c.what;
            EXPECT_EQ(p.pen_color, QColor(Qt::black)) << c.what;  // outlines with the current pen
        }
    }
}

// The face primitives' corners in the order (far, far), (near, far), (near, near), (far, near).
TEST(Faces, CornerOrderInTheFrontView) {
    GuiApp();
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 1000, 1000, 1000);
    RawView(m, p, kPicture3D, 2);  // front: X = x, Y = H - z
    Recorder r;
    LoadDrawing d(m, p, r.painter);
    d.DrawFaceAtY(kNoSprite, 0, 100, 400, 50, 200);
    d.DrawFaceAtX(kNoSprite, 100, 0, 300, 50, 200);
    const auto polygons = OfKind(r.Record(), Painted::Polygon);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].points, (std::vector<QPoint>{{400, 800}, {100, 800}, {100, 950}, {400, 950}}));
    EXPECT_EQ(polygons[1].points, (std::vector<QPoint>{{100, 800}, {100, 800}, {100, 950}, {100, 950}}));
}

TEST(BlockKinds, DetailedDrawingOffDrawsEveryKindAsAPlainBrick) {
    GuiApp();
    for (const char* kind :
         {"000", "001", "002", "1000302040200502", "101", "102", "200", "3000000030200001", "400", "500"}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        RawView(m, p, kPicture3D);
        CBoxBlock& b = OneBlock(m, AddKindType(m, kind, 4, 3, 2, Rgb(10, 20, 30)));
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        ASSERT_EQ(polygons.size(), 3u) << kind;
        EXPECT_EQ(polygons[2].brush_color, QColor(10, 20, 30)) << kind;
        EXPECT_EQ(OfKind(r.Record(), Painted::Line).size(), 0u) << kind;
    }
}

// What each kind draws with detailed drawing on, counted: polygons, polylines and lines.
TEST(BlockKinds, DetailedDrawingByKind) {
    GuiApp();
    struct Case {
        const char* what;
        const char* kind;
        int orientation, view_kind;
        std::size_t polygons, polylines, lines;
        bool target = false;  // drawing straight to a target rather than into a sprite
        std::size_t images = 0;
    };
    const Case cases[] = {
        {"plain", "000", 1, 1, 3, 0, 0},
        {"strap ends, face 1 up", "001", 1, 1, 3, 0, 1},
        {"strap sides, face 6 at x0", "002", 1, 1, 3, 0, 1},
        // Tray of units 3 x 2 x 4 (A along x, face 2 at y0): back 3, brick 3, front 2; 2 + 3 + 4 cuts.
        {"tray of units, face 1 up", "1000302040200502", 1, 1, 8, 9, 0},
        {"tray of units, face 1 not up", "1000302040200502", 5, 1, 3, 0, 0},
        // 2 x 2 x 1 cans: back 3, per can disc + 16 facets + disc, front 2. Into a sprite one can is made and
        // placed four times.
        {"cans, isometric", "1010202010200502", 1, 1, 3 + 4 * 18 + 2, 0, 0, true},
        {"cans, top view: no band along z", "1010202010200502", 1, 3, 3 + 4 * 2 + 2, 0, 0, true},
        {"cans into a sprite", "1010202010200502", 1, 1, 3 + 2, 0, 0, false, 4},
        {"cans, face 1 not up: a white brick", "1010202010200502", 5, 1, 3, 0, 0},
        // Bottles: disc, 16 body, 16 cone, 16 neck, disc; in the top view the cone shows all 32 facets.
        {"bottles, isometric", "1020101010200502", 1, 1, 3 + 50 + 2, 0, 0, true},
        {"bottles, top view", "1020101010200502", 1, 3, 3 + 34 + 2, 0, 0, true},
        {"bottles, front view", "1020101010200502", 1, 2, 3 + 50 + 2, 0, 0, true},
        {"bottles into a sprite", "1020101010200502", 1, 2, 3 + 2, 0, 0, false, 1},
        {"cylinder upright", "200", 1, 1, 18, 0, 0},
        {"cylinder upright, top view", "200", 1, 3, 2, 0, 0},
        {"cylinder along x (face 1 at x0)", "200", 9, 1, 18, 0, 0},
        {"cylinder along x, side view shows no band", "200", 9, 4, 2, 0, 0},
        {"unknown kind", "500", 1, 1, 0, 0, 0},
        {"base type 0, 3 layers", "300000003020000", 1, 1, 3, 2, 0},
        {"base type 1 (blocks)", "3000000010200001", 1, 1, 3 + 27 + 3 + 3, 0, 0},
        {"base type 1, face 1 at x0: no blocks", "3000000010200001", 9, 1, 3 + 3 + 3, 0, 0},
        {"base type 2", "3000000010200002", 1, 1, 6, 0, 0},
        {"base type 3", "3000000010200003", 1, 1, 6, 0, 0},
        {"base type 4, 2 layers", "3000000020200004", 1, 1, 3, 1, 0},
        {"kind 303", "3030000010200002", 1, 1, 6, 0, 0},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.switches.detailed_drawing = true;
        RawView(m, p, kPicture3D, c.view_kind);
        p.scale_denominator = 100;  // the box a few hundred pixels wide
        CBoxBlock& b = OneBlock(m, AddKindType(m, c.kind, 4, 3, 2, Rgb(10, 20, 30)), c.orientation);
        Extents(b, 0, 40000, 0, 30000, 0, 20000);
        p.drawing_to_target = c.target;
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
        EXPECT_EQ(OfKind(r.Record(), Painted::Polygon).size(), c.polygons) << c.what;
        EXPECT_EQ(OfKind(r.Record(), Painted::Image).size(), c.images) << c.what;
        EXPECT_EQ(OfKind(r.Record(), Painted::Polyline).size(), c.polylines) << c.what;
        EXPECT_EQ(OfKind(r.Record(), Painted::Line).size(), c.lines) << c.what;
    }
}

// The kind code's fields as the drawing takes them (decided by the fields' widths).
TEST(BlockKinds, KindFieldsDriveTheDrawing) {
    CLoadModel m;
    CProjection p(m);
    const CInnerType* tray = AddKindType(m, "1000302040200502", 4, 3, 2, 1);
    EXPECT_EQ(tray->inner_kind, 100);
    EXPECT_EQ(tray->kind_3_4, 3);     // units A
    EXPECT_EQ(tray->kind_5_6, 2);     // units B
    EXPECT_EQ(tray->kind_7_8, 4);     // units C
    EXPECT_EQ(tray->kind_9_11, 20);   // second colour index
    EXPECT_EQ(tray->kind_12_14, 50);  // tray height, per cent
    const CInnerType* body = AddKindType(m, "3000000030200001", 4, 3, 2, 1);
    EXPECT_EQ(body->inner_kind, 300);
    EXPECT_EQ(body->kind_6_8, 3);  // layers
    EXPECT_EQ(body->kind_9_11, 20);
    EXPECT_EQ(body->kind_15, 1);  // base type
}

// Unit counts of 0 count as 1; the cuts of a 3 x 2 x 4 tray lie at the unit sizes from the far corner.
TEST(BlockKinds, TrayGridCutsAndZeroCounts) {
    GuiApp();
    for (const auto& [kind, cuts] : {std::pair{"1000302040200502", 9u}, std::pair{"1000000000200502", 3u}}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 1000, 1000, 1000);
        m.switches.detailed_drawing = true;
        RawView(m, p, kPicture3D, 2);  // front: X = x, Y = H - z
        CBoxBlock& b = OneBlock(m, AddKindType(m, kind, 4, 3, 2, Rgb(10, 20, 30)));
        Extents(b, 0, 300, 0, 200, 0, 400);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
        const auto lines = OfKind(r.Record(), Painted::Polyline);
        ASSERT_EQ(lines.size(), cuts) << kind;
        if (cuts == 9u) {
            // y cuts first (2), then x cuts at 300, 200, 100, then z cuts at 400, 300, 200, 100.
            EXPECT_EQ(lines[2].points.front(), QPoint(300, 1000));
            EXPECT_EQ(lines[3].points.front(), QPoint(200, 1000));
            EXPECT_EQ(lines[5].points.front(), QPoint(0, 600));
            EXPECT_EQ(lines[8].points.front(), QPoint(0, 900));
        }
    }
}

// A strap line runs over the middle half of its face through the face's centre.
TEST(BlockKinds, StrapLinesOverTheMiddleHalf) {
    GuiApp();
    struct Case {
        const char* kind;
        int orientation, view_kind;
        QPoint from, to;
    };
    const Case cases[] = {
        // Kind 1, face 1 up, top view (X = x, Y = W - y): along x, the longer side, at the middle of y.
        {"001", 1, 3, {100, 850}, {300, 850}},
        // Kind 2, face 6 at x0 runs along the axis of faces 2 and 5 (face 2 at y0: y); front view shows it as a
        // point at x0.
        {"002", 1, 2, {0, 900}, {0, 900}},
        // Kind 2 in the side view (X = W - y, Y = H - z): y from a quarter to three quarters at half height.
        {"002", 1, 4, {925, 900}, {775, 900}},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 1000, 1000, 1000);
        m.switches.detailed_drawing = true;
        RawView(m, p, c.view_kind == 3 ? kPictureLayer : kPicture3D, c.view_kind);
        CBoxBlock& b = OneBlock(m, AddKindType(m, c.kind, 4, 3, 2, Rgb(10, 20, 30)), c.orientation);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
        const auto lines = OfKind(r.Record(), Painted::Line);
        ASSERT_EQ(lines.size(), 1u) << c.kind << " view " << c.view_kind;
        EXPECT_EQ(lines[0].points[0], c.from) << c.kind << " view " << c.view_kind;
        EXPECT_EQ(lines[0].points[1], c.to) << c.kind << " view " << c.view_kind;
    }
}

// Bases under a body: the far blocks first, each 50 mm by 180 mm, the body above 127 mm (even when the box is
// lower: as written, the body then stands upside down above its base).
TEST(BlockKinds, BlockBaseLayout) {
    GuiApp();
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 200000, 200000, 200000);
    m.switches.detailed_drawing = true;
    RawView(m, p, kPicture3D, 2);  // front: X = x, Y = H - z
    CBoxBlock& b = OneBlock(m, AddKindType(m, "3000000010200001", 4, 3, 2, Rgb(10, 20, 30)));
    Extents(b, 0, 120000, 0, 80000, 0, 50000);
    Recorder r;
    LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
    const auto polygons = OfKind(r.Record(), Painted::Polygon);
    ASSERT_EQ(polygons.size(), 36u);
    // The bottom deck's front face spans 0..25 mm; the first block is the far one at x = 2u (u = (1200 - 180) / 2).
    EXPECT_EQ(polygons[1].points[2], QPoint(0, 200000));
    EXPECT_EQ(polygons[1].points[0], QPoint(120000, 200000 - 2500));
    EXPECT_EQ(polygons[4].points[1], QPoint(102000, 200000 - 10200));
    // The body's front face starts at 127 mm.
    EXPECT_EQ(polygons[34].points[2], QPoint(0, 200000 - 12700));
}

// Base type 4 leaves an empty 127 mm gap under the body.
TEST(BlockKinds, NoBaseLeavesTheGap) {
    GuiApp();
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 200000, 200000, 200000);
    m.switches.detailed_drawing = true;
    RawView(m, p, kPicture3D, 2);  // front: X = x, Y = H - z
    CBoxBlock& b = OneBlock(m, AddKindType(m, "3000000010200004", 4, 3, 2, Rgb(10, 20, 30)));
    Extents(b, 0, 120000, 0, 80000, 0, 50000);
    Recorder r;
    LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
    const auto polygons = OfKind(r.Record(), Painted::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[1].points[2], QPoint(0, 200000 - 12700));
}

// A nested load whose file cannot be read is read as inner kind 300 (base type 1, one layer) and draws as a body on
// a block base.
TEST(NestedLoads, UnreadableNestedFileDrawsAsABodyOnABase) {
    GuiApp();
    dovo::test_support::ScratchFolder dir;
    ScopedProfileFile profile(dir.Write("setup.ini", "[PalletLoadOuter]\r\nPath=" + (dir / "nested/") + "\r\n"));
    dovo::test_support::LoadFileBuilder builder;
    dovo::test_support::TypeSpec type;
    type.kind = "400";
    type.nested_file = "MISSING.L01";
    builder.types = {type};
    builder.boxes = {dovo::test_support::BoxSpec{1, 1, 0, 0, 0}};
    const std::string path = dir.Write("LOAD.L01", builder.Bytes());
    const std::unique_ptr<CLoadModel> m = ReadLoadFile(path, LoadReadSettings::FromProfile(ProfileFile())).model;
    ASSERT_TRUE(m);
    CInnerType& t = *m->inner_types.front();
    EXPECT_EQ(t.inner_kind, 300);
    m->switches.detailed_drawing = true;
    CProjection p(*m);
    SetUpPicture(*m, p, kPicture3D);
    Recorder r;
    CBoxBlock& b = *m->layers[1]->blocks.front();
    LoadDrawing(*m, p, r.painter).DrawBlock(b, p.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1), false, false);
    EXPECT_EQ(OfKind(r.Record(), Painted::Polygon).size(), 36u);  // decks, nine blocks and the body
}

// A cylinder lies along the axis its ends face, whichever that is: the far end's disc, the body's 16 facets towards
// the near end, then the near end's disc over them, both discs in the ends' colour (no colour table: pure red).
TEST(Cylinders, EveryAxisDrawsTheFarEndTheBodyThenTheNearEnd) {
    GuiApp();
    const auto is_end = [](int face) { return face == 1 || face == 4; };
    struct Case {
        int axis;
        std::size_t a1, a2;             // the centre's other two axes, in axis order
        int32_t radius, c1, c2;         // of the 40000 x 30000 x 20000 block
        int32_t far_plane, near_plane;  // along the axis
    };
    const Case cases[] = {
        {LoadDrawing::kAxisZ, 0, 1, 15000, 20000, 15000, 0, 20000},  // upright: the bottom first
        {LoadDrawing::kAxisY, 0, 2, 10000, 20000, 10000, 30000, 0},  // across: the far side first
        {LoadDrawing::kAxisX, 1, 2, 10000, 15000, 10000, 40000, 0},  // along: the far end first
    };
    for (const Case& c : cases) {
        // The first orientation whose ends face the axis (up first, then y0, then x0, as the drawing asks).
        int orientation = 0;
        for (int o = 1; o <= 24 && orientation == 0; ++o) {
            const FaceNumbers f = LoadDrawing::GetFaceNumbers(o, 1);
            const int faced = is_end(f.up)      ? LoadDrawing::kAxisZ
                              : is_end(f.at_y0) ? LoadDrawing::kAxisY
                              : is_end(f.at_x0) ? LoadDrawing::kAxisX
                                                : -1;
            if (faced == c.axis) orientation = o;
        }
        ASSERT_NE(orientation, 0) << c.axis;
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.switches.detailed_drawing = true;
        RawView(m, p, kPicture3D, 1);
        p.scale_denominator = 100;
        CBoxBlock& b = OneBlock(m, AddKindType(m, "200", 4, 3, 2, Rgb(10, 20, 30)), orientation);
        Extents(b, 0, 40000, 0, 30000, 0, 20000);
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        ASSERT_EQ(polygons.size(), 18u) << c.axis;
        const auto disc = [&](int32_t plane) {
            std::vector<QPoint> points;
            for (std::size_t i = 0; i < 32; ++i) {
                std::array<int32_t, 3> at{};
                at[std::size_t(c.axis)] = plane;
                at[c.a1] = int32_t(c.c1 + int64_t(c.radius) * m.cos_sin.cos[i] / 16384);
                at[c.a2] = int32_t(c.c2 + int64_t(c.radius) * m.cos_sin.sin[i] / 16384);
                const XYPoint s = p.ModelToScreen(at[0], at[1], at[2]);
                points.emplace_back(s.x, s.y);
            }
            return points;
        };
        EXPECT_EQ(polygons.front().points, disc(c.far_plane)) << c.axis;
        EXPECT_EQ(polygons.back().points, disc(c.near_plane)) << c.axis;
        EXPECT_EQ(polygons.front().brush_color, QColor(255, 0, 0)) << c.axis;
        EXPECT_EQ(polygons.back().brush_color, QColor(255, 0, 0)) << c.axis;
        for (std::size_t k = 1; k < 17; ++k) EXPECT_EQ(polygons[k].pen_style, Qt::NoPen) << c.axis << " facet " << k;
    }
}

// The facet bands show their visible half, from the start of the view kind's table.
TEST(Cylinders, FacetStartsPerViewKind) {
    GuiApp();
    constexpr LoadDrawing::Axis kX = LoadDrawing::kAxisX, kY = LoadDrawing::kAxisY, kZ = LoadDrawing::kAxisZ;
    struct Case {
        LoadDrawing::Axis axis;
        int view_kind, start;  // start -1: no band
    };
    const Case cases[] = {
        {kX, 1, 5}, {kX, 2, 4}, {kX, 3, 6}, {kX, 4, -1}, {kY, 1, 5},  {kY, 2, -1},
        {kY, 3, 2}, {kY, 4, 4}, {kZ, 1, 3}, {kZ, 2, 4},  {kZ, 3, -1}, {kZ, 4, 2},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p, 100000, 100000, 100000);
        RawView(m, p, c.view_kind == 3 ? kPictureLayer : kPicture3D, c.view_kind);
        Recorder r;
        LoadDrawing d(m, p, r.painter);
        const int32_t radius = 16384, centre = 50000;
        d.DrawFacets(kNoSprite, c.axis, Rgb(200, 200, 200), radius, centre, centre, 0, 1000);
        const auto facets = OfKind(r.Record(), Painted::Polygon);
        if (c.start < 0) {
            EXPECT_TRUE(facets.empty()) << "axis " << c.axis << " view " << c.view_kind;
            continue;
        }
        ASSERT_EQ(facets.size(), 16u) << "axis " << c.axis << " view " << c.view_kind;
        // The first facet's first corner is at angle index 4 x start.
        const std::size_t i = std::size_t(4 * c.start);
        const int32_t u = int32_t(int64_t(radius) * (c.axis == kZ ? m.cos_sin.cos[i] : m.cos_sin.sin[i]) / 16384);
        const int32_t v = int32_t(int64_t(radius) * (c.axis == kZ ? m.cos_sin.sin[i] : m.cos_sin.cos[i]) / 16384);
        XYPoint expected;
        if (c.axis == kX) expected = p.ModelToScreen(0, centre + u, centre + v);
        if (c.axis == kY) expected = p.ModelToScreen(centre + u, 0, centre + v);
        if (c.axis == kZ) expected = p.ModelToScreen(centre + u, centre + v, 0);
        EXPECT_EQ(facets[0].points[0], QPoint(expected.x, expected.y)) << "axis " << c.axis << " view " << c.view_kind;
    }
}

TEST(Cylinders, ShadesDarkestAtHalfTurn) {
    GuiApp();
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 100000, 100000, 100000);
    RawView(m, p, kPicture3D, 2);
    Recorder r;
    LoadDrawing d(m, p, r.painter);
    // Along x in the front view: facets 16 to 31, the first (index 16) black, the last nearly full.
    d.DrawFacets(kNoSprite, LoadDrawing::kAxisX, Rgb(160, 160, 160), 1000, 5000, 5000, 0, 100);
    const auto facets = OfKind(r.Record(), Painted::Polygon);
    ASSERT_EQ(facets.size(), 16u);
    EXPECT_EQ(facets[0].brush_color, QColor(0, 0, 0));
    EXPECT_EQ(facets[15].brush_color, QColor(150, 150, 150));
    // Along z the running shade starts at 24: cos(270 degrees) is about 0, so the first facet keeps 20 per cent.
    EXPECT_EQ(d.FacetShade(24, 200), 40);
    EXPECT_EQ(d.FacetShade(0, 200), 200);
    EXPECT_EQ(d.FacetShade(56, 200), 40);
}

// Past a quarter turn the cosine is negative and the shade formula falls below zero (down to -0.6 at a half turn):
// such facets are black, never a colour out of range. The top view's cone runs through all 32 facets.
TEST(Cylinders, ShadesNeverLeaveTheColourRange) {
    GuiApp();
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p, 100000, 100000, 100000);
    RawView(m, p, kPictureLayer, 3);
    Recorder r;
    LoadDrawing d(m, p, r.painter);
    for (int i = 0; i < 64; ++i) {
        EXPECT_GE(d.FacetShade(i, 255), 0) << i;
        EXPECT_LE(d.FacetShade(i, 255), 255) << i;
    }
    EXPECT_EQ(d.FacetShade(16, 200), 0);
    d.DrawConeFacets(kNoSprite, Rgb(255, 255, 255), 4000, 1000, 50000, 50000, 0, 1000);
    const auto facets = OfKind(r.Record(), Painted::Polygon);
    ASSERT_EQ(facets.size(), 32u);
    for (std::size_t i = 0; i < facets.size(); ++i) {
        EXPECT_TRUE(facets[i].brush_color.isValid()) << "facet " << i;
    }
    EXPECT_EQ(facets[16].brush_color, QColor(0, 0, 0));
    EXPECT_EQ(facets[0].brush_color, QColor(255, 255, 255));
}

// The nested load's 3D corner from the box's orientation and the parent's view.
TEST(NestedLoads, CornerTable) {
    GuiApp();
    struct Case {
        int picture, view_kind, corner, orientation, expected;
    };
    const Case cases[] = {
        {kPictureLayer, 3, 1, 3, 3}, {kPicture3D, 1, 1, 2, 2}, {kPicture3D, 1, 2, 2, 3}, {kPicture3D, 1, 2, 4, 1},
        {kPicture3D, 1, 3, 1, 3},    {kPicture3D, 1, 3, 3, 1}, {kPicture3D, 1, 4, 1, 4}, {kPicture3D, 1, 4, 3, 2},
        {kPicture3D, 2, 3, 1, 3},    {kPicture3D, 2, 1, 2, 2}, {kPicture3D, 4, 3, 4, 2}, {kPicture3D, 4, 2, 4, 4},
        {kPicture3D, 1, 1, 7, 1},  // codes above 4 count as 1
    };
    for (const Case& c : cases) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.switches.detailed_drawing = true;
        m.view.view_kind_3d = c.view_kind;
        m.view.corner_3d = c.corner;
        SetUpPicture(m, p, c.picture);
        CInnerType* t = AddKindType(m, "400", 4, 3, 2, Rgb(10, 20, 30));
        t->nested_model = std::make_unique<CLoadModel>();
        t->nested_model->nested = true;
        CBoxBlock& b = OneBlock(m, t, c.orientation);
        const CProjection scale_before = p;
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
        EXPECT_EQ(t->nested_model->view.corner_3d, c.expected)
            << "picture " << c.picture << " kind " << c.view_kind << " corner " << c.corner << " o " << c.orientation;
        EXPECT_TRUE(t->nested_model->view.fixed_picture);
        // The nested load is drawn through a projection of its own: the parent's keeps its scale.
        EXPECT_EQ(p.scale_denominator, scale_before.scale_denominator);
        EXPECT_EQ(p.scale_numerator_x, scale_before.scale_numerator_x);
    }
}

// A nested load draws its own boxes (a marked face grey, not hatched) and no dimension texts.
TEST(NestedLoads, DrawsTheNestedBoxesWithoutTexts) {
    GuiApp();
    CLoadModel m;
    CProjection p(m);
    SetSpace(m, p);
    m.switches.detailed_drawing = true;
    m.switches.marked_faces = true;
    SetUpPicture(m, p, kPicture3D);
    CInnerType* t = AddKindType(m, "400", 4, 3, 2, Rgb(10, 20, 30));
    t->nested_model = std::make_unique<CLoadModel>();
    CLoadModel& inner = *t->nested_model;
    inner.nested = true;
    SetSpace(inner, 40000, 30000, 20000);
    CInnerType* case_type = AddKindType(inner, "000", 200, 150, 100, Rgb(0, 200, 0), 1);
    AddBlock(inner, 1, case_type, 0, 0, 0, 2, 2, 2);
    CBoxBlock& b = OneBlock(m, t, 1);
    Extents(b, 0, 40000, 0, 30000, 0, 20000);
    Recorder r;
    LoadDrawing(m, p, r.painter).DrawBlock(b, kNoSprite, false, false);
    const auto polygons = OfKind(r.Record(), Painted::Polygon);
    // Seven of the eight boxes are visible (all but the far, low one inside), three faces each.
    EXPECT_EQ(polygons.size(), 21u);
    bool grey = false;
    for (const Painted& p : polygons) {
        EXPECT_NE(p.brush_style, Qt::BDiagPattern);
        grey = grey || p.brush_color == QColor(196, 196, 196);
    }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(OfKind(r.Record(), Painted::Text).empty());
}

namespace dovo::editor::test {
namespace {

// A nested load whose space is higher than what stands in it (a height limit above its boxes) fills its box: its top
// at the box's top, its floor at the box's floor, in a sprite and drawn straight to a target, isometric and front.
TEST(NestedLoads, TheNestedLoadFillsItsBoxWhateverItsHeightLimit) {
    GuiApp();
    struct Case {
        int view_kind;
        bool to_target;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}}) {
        CLoadModel m;
        CProjection p(m);
        SetSpace(m, p);
        m.switches.detailed_drawing = true;
        m.view.view_kind_3d = c.view_kind;
        SetUpPicture(m, p, kPicture3D);
        CInnerType* t = AddKindType(m, "400", 400, 300, 200, Rgb(10, 20, 30));
        t->nested_model = std::make_unique<CLoadModel>();
        CLoadModel& inner = *t->nested_model;
        inner.nested = true;
        SetSpace(inner, 40000, 30000, 30000);  // 100 mm of room above the boxes
        CInnerType* case_type = AddKindType(inner, "000", 200, 150, 100, Rgb(0, 200, 0), 1);
        AddBlock(inner, 1, case_type, 0, 0, 0, 2, 2, 2);
        CBoxBlock& b = OneBlock(m, t, 1);
        Extents(b, 0, 40000, 0, 30000, 0, 20000);
        const PixelRect bounds = p.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
        p.drawing_to_target = c.to_target;
        Recorder r;
        LoadDrawing(m, p, r.painter).DrawBlock(b, bounds, false, false);
        const auto polygons = OfKind(r.Record(), Painted::Polygon);
        ASSERT_FALSE(polygons.empty());
        int top = INT32_MAX, bottom = INT32_MIN;
        for (const Painted& p : polygons) {
            for (const QPoint& q : p.points) {
                top = std::min(top, q.y());
                bottom = std::max(bottom, q.y());
            }
        }
        const int origin = c.to_target ? bounds.top : 0;
        EXPECT_NEAR(top, origin, 1) << "view " << c.view_kind << " to target " << c.to_target;
        EXPECT_NEAR(bottom, origin + (bounds.bottom - bounds.top), 1)
            << "view " << c.view_kind << " to target " << c.to_target;
    }
}

}  // namespace
}  // namespace dovo::editor::test
