// One box by its inner kind: the shaded brick every kind builds on, strap lines, trays of units, cans and bottles,
// cylinders, bodies on bases and nested loads. Geometry is integer: coordinates are model units, cylinder points use
// the model's fixed-point cosine and sine table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_draw/paint.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {
namespace {

// Inner kinds the table of the drawing knows.
enum InnerKind : int {
    kPlain = 0,
    kStrapEnds = 1,
    kStrapSides = 2,
    kTrayOfUnits = 100,
    kTrayOfCans = 101,
    kTrayOfBottles = 102,
    kCylinder = 200,
    kNestedLoad = 400,
};

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kNestedMarkGrey = Rgb(196, 196, 196);

uint32_t Red(uint32_t c) { return c & 0xFF; }
uint32_t Green(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t Blue(uint32_t c) { return (c >> 16) & 0xFF; }

// Unit counts of a tray: 0 counts as 1.
int32_t AtLeastOne(int32_t n) { return n < 1 ? 1 : n; }

int32_t Mid(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }
int32_t At(int32_t a, int32_t b, int num, int den) { return int32_t(a + (int64_t(b) - a) * num / den); }

// First visible facet of a band, as a facet index (-1: the view shows no such band). Rows: bands along x, y and z
// (cones share the z row but start at 0 in the top view); columns: isometric, front, top, side.
constexpr std::array<std::array<int, 4>, 3> kBandStart{{
    {5, 4, 6, -1},
    {5, -1, 2, 4},
    {3, 4, -1, 2},
}};
constexpr std::array<int, 4> kConeStart{3, 4, 0, 2};

int ViewColumn(int view_kind) { return view_kind >= 1 && view_kind <= 4 ? view_kind - 1 : -1; }

}  // namespace

int OppositeFace(int f) { return (f + 2) % 6 + 1; }

LoadDrawing::LoadDrawing(CLoadModel& model, CProjection& projection, QPainter& painter)
    : m_(model), proj_(projection), p_(painter) {}

// --- Points --------------------------------------------------------------------------------------------------------
XYPoint LoadDrawing::Project(const PixelRect& sprite, int32_t x, int32_t y, int32_t z) const {
    return proj_.ProjectToSprite(sprite, x, y, z);
}

QPoint LoadDrawing::Screen(int32_t x, int32_t y, int32_t z) const {
    const XYPoint p = proj_.ModelToScreen(x, y, z);
    return {p.x, p.y};
}

QPolygon LoadDrawing::ProjectPolygon(const PixelRect& sprite,
                                     std::initializer_list<std::array<int32_t, 3>> points) const {
    QPolygon polygon;
    for (const auto& q : points) {
        const XYPoint p = Project(sprite, q[0], q[1], q[2]);
        polygon << QPoint(p.x, p.y);
    }
    return polygon;
}

void LoadDrawing::Polyline3(const PixelRect& sprite, const std::array<std::array<int32_t, 3>, 3>& points) {
    p_.drawPolyline(ProjectPolygon(sprite, {points[0], points[1], points[2]}));
}

// --- Faces ---------------------------------------------------------------------------------------------------------
// Each face's corners go from the far corner of its two other axes, then round.
void LoadDrawing::DrawFaceAtX(const PixelRect& s, int32_t x, int32_t y1, int32_t y2, int32_t z1, int32_t z2) {
    p_.drawPolygon(ProjectPolygon(s, {{x, y2, z2}, {x, y1, z2}, {x, y1, z1}, {x, y2, z1}}));
}

void LoadDrawing::DrawFaceAtY(const PixelRect& s, int32_t y, int32_t x1, int32_t x2, int32_t z1, int32_t z2) {
    p_.drawPolygon(ProjectPolygon(s, {{x2, y, z2}, {x1, y, z2}, {x1, y, z1}, {x2, y, z1}}));
}

void LoadDrawing::DrawFaceAtZ(const PixelRect& s, int32_t z, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    p_.drawPolygon(ProjectPolygon(s, {{x2, y2, z}, {x1, y2, z}, {x1, y1, z}, {x2, y1, z}}));
}

void LoadDrawing::DrawPatternFace(const PixelRect& s, int32_t z, int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
    FillPatternPolygon(ProjectPolygon(s, {{x2, y2, z}, {x1, y2, z}, {x1, y1, z}, {x2, y1, z}}));
}

void LoadDrawing::FillPatternPolygon(const QPolygon& polygon) { StipplePolygon(p_, polygon); }

// --- The shaded brick ----------------------------------------------------------------------------------------------
FaceNumbers LoadDrawing::GetFaceNumbers(int orientation, int corner) {
    static constexpr std::array<int, 24> kAtX0{6, 5, 3, 2, 6, 1, 3, 4, 1, 5, 4, 2, 3, 5, 6, 2, 3, 1, 6, 4, 4, 5, 1, 2};
    static constexpr std::array<int, 24> kAtY0{2, 6, 5, 3, 4, 6, 1, 3, 2, 1, 5, 4, 2, 3, 5, 6, 4, 3, 1, 6, 2, 4, 5, 1};
    const int o = orientation >= 1 && orientation <= 24 ? orientation : 1;
    const int c = corner >= 1 && corner <= 4 ? corner : 1;
    const std::size_t index = std::size_t(4 * ((o - 1) / 4) + ((o - 1) % 4 + c - 1) % 4);
    return {int(index / 4) + 1, kAtX0[index], kAtY0[index]};
}

void LoadDrawing::DrawBrick(const PixelRect& s, uint32_t color, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                            int32_t z0, int32_t z1, bool white, bool marked, int orientation, int marked_face) {
    uint32_t top = color;
    uint32_t x_face = Rgb(Red(color) * 192 / 256, Green(color) * 192 / 256, Blue(color) * 192 / 256);
    uint32_t y_face = Rgb(Red(color) / 2, Green(color) / 2, Blue(color) / 2);
    if (white) top = x_face = y_face = kWhite;
    const FaceNumbers faces = GetFaceNumbers(orientation, m_.view.corner);
    const auto brush = [&](int face, uint32_t fill) {
        if (marked && face == marked_face)
            return m_.nested ? QBrush(ui::ColorFromRgb(kNestedMarkGrey)) : HatchBrush(3, Qt::black);
        return QBrush(ui::ColorFromRgb(fill));
    };
    p_.setBackgroundMode(Qt::OpaqueMode);
    p_.setBrush(brush(faces.at_x0, x_face));
    DrawFaceAtX(s, x0, y0, y1, z0, z1);
    p_.setBrush(brush(faces.at_y0, y_face));
    DrawFaceAtY(s, y0, x0, x1, z0, z1);
    p_.setBrush(brush(faces.up, top));
    DrawFaceAtZ(s, z1, x0, x1, y0, y1);
}

void LoadDrawing::DrawPlainBlock(const CBoxBlock& b, const PixelRect& s) {
    if (b.inner_type == nullptr) return;
    DrawBrick(s, ColorFromIndex(b.inner_type->color_index), b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, false, false,
              b.orientation, b.inner_type->orientation_class);
}

void LoadDrawing::DrawBlock(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType* t = b.inner_type;
    if (t == nullptr) return;
    if (!m_.switches.detailed_drawing) {
        DrawBrick(s, ColorFromIndex(t->color_index), b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation,
                  t->orientation_class);
        return;
    }
    switch (t->inner_kind) {
    case kPlain:
        DrawBrick(s, ColorFromIndex(t->color_index), b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation,
                  t->orientation_class);
        break;
    case kStrapEnds: DrawKind1Block(b, s, white, marked); break;
    case kStrapSides: DrawKind2Block(b, s, white, marked); break;
    case kTrayOfUnits: DrawKind100Block(b, s, white, marked); break;
    case kTrayOfCans: DrawKind101Block(b, s, white, marked); break;
    case kTrayOfBottles: DrawKind102Block(b, s, white, marked); break;
    case kCylinder: DrawCylinderBlock(b, s); break;
    case kNestedLoad: DrawNestedLoadBlock(b, s); break;
    default:
        if (t->inner_kind >= 300 && t->inner_kind <= 303) DrawKind300Block(b, s, white, marked);
        break;  // a kind the editor does not know draws nothing
    }
}

// --- Strap lines ---------------------------------------------------------------------------------------------------
// A line on the visible face `face` (up, at x0 or at y0) through its centre over the middle half. With axis_face 0 it
// runs along the face's longer side; otherwise along the axis that joins axis_face and its opposite.
void LoadDrawing::StrapLine(const CBoxBlock& b, const PixelRect& s, int face, int axis_face) {
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    // Axis of each visible face's normal: 0 x, 1 y, 2 z.
    int normal;
    if (face == f.up)
        normal = 2;
    else if (face == f.at_x0)
        normal = 0;
    else if (face == f.at_y0)
        normal = 1;
    else
        return;
    const std::array<int64_t, 3> size{int64_t(b.x1) - b.x0, int64_t(b.y1) - b.y0, int64_t(b.z1) - b.z0};
    // The two axes in the face's plane.
    const int a1 = normal == 0 ? 1 : 0;
    const int a2 = normal == 2 ? 1 : 2;
    int along;
    if (axis_face == 0) {
        along = size[std::size_t(a1)] >= size[std::size_t(a2)] ? a1 : a2;
    } else {
        const auto on_axis = [&](int axis) {
            const int visible = axis == 0 ? f.at_x0 : axis == 1 ? f.at_y0 : f.up;
            return visible == axis_face || visible == OppositeFace(axis_face);
        };
        along = on_axis(a1) ? a1 : on_axis(a2) ? a2 : -1;
        if (along < 0) return;
    }
    std::array<int32_t, 3> lo{b.x0, b.y0, b.z0}, hi{b.x1, b.y1, b.z1}, c{};
    for (std::size_t i = 0; i < 3; ++i) c[i] = Mid(lo[i], hi[i]);
    // The face's plane: x0, y0 or the top.
    c[std::size_t(normal)] = normal == 2 ? b.z1 : normal == 0 ? b.x0 : b.y0;
    std::array<int32_t, 3> from = c, to = c;
    from[std::size_t(along)] = At(lo[std::size_t(along)], hi[std::size_t(along)], 1, 4);
    to[std::size_t(along)] = At(lo[std::size_t(along)], hi[std::size_t(along)], 3, 4);
    const XYPoint p = Project(s, from[0], from[1], from[2]);
    const XYPoint q = Project(s, to[0], to[1], to[2]);
    p_.drawLine(p.x, p.y, q.x, q.y);
}

void LoadDrawing::DrawKind1Block(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType& t = *b.inner_type;
    DrawBrick(s, ColorFromIndex(t.color_index), b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation,
              t.orientation_class);
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    for (int face : {f.up, f.at_x0, f.at_y0}) {
        if (face == 1 || face == 4) {
            StrapLine(b, s, face, 0);
            return;
        }
    }
}

void LoadDrawing::DrawKind2Block(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType& t = *b.inner_type;
    DrawBrick(s, ColorFromIndex(t.color_index), b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation,
              t.orientation_class);
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    for (int face : {f.up, f.at_x0, f.at_y0}) {
        if (face == 3 || face == 6) {
            StrapLine(b, s, face, 2);
            return;
        }
    }
}

// --- Trays ---------------------------------------------------------------------------------------------------------
void LoadDrawing::DrawTrayBack(const CBoxBlock& b, const PixelRect& s) {
    const CInnerType& t = *b.inner_type;
    const int32_t h = int32_t((int64_t(b.z1) - b.z0) * t.kind_12_14 / 100);
    p_.setBackgroundMode(Qt::OpaqueMode);
    p_.setBrush(ui::ColorFromRgb(ColorFromIndex(t.kind_9_11)));
    DrawFaceAtX(s, b.x1, b.y0, b.y1, b.z0, b.z0 + h);
    DrawFaceAtY(s, b.y1, b.x0, b.x1, b.z0, b.z0 + h);
    DrawFaceAtZ(s, b.z0, b.x0, b.x1, b.y0, b.y1);
}

void LoadDrawing::DrawTrayFront(const CBoxBlock& b, const PixelRect& s, bool marked) {
    const CInnerType& t = *b.inner_type;
    const int32_t h = int32_t((int64_t(b.z1) - b.z0) * t.kind_12_14 / 100);
    const QBrush fill(ui::ColorFromRgb(ColorFromIndex(t.kind_9_11)));
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    const auto brush = [&](int face) {
        return marked && face == t.orientation_class ? HatchBrush(3, Qt::black) : fill;
    };
    p_.setBackgroundMode(Qt::OpaqueMode);
    p_.setBrush(brush(f.at_x0));
    DrawFaceAtX(s, b.x0, b.y0, b.y1, b.z0, b.z0 + h);
    p_.setBrush(brush(f.at_y0));
    DrawFaceAtY(s, b.y0, b.x0, b.x1, b.z0, b.z0 + h);
}

namespace {
// The unit grid of a tray: counts along x, y and z.
struct UnitGrid {
    int32_t nx, ny, nz;
};
UnitGrid GridOf(const CInnerType& t, const FaceNumbers& f) {
    const int32_t a = AtLeastOne(t.kind_3_4), b = AtLeastOne(t.kind_5_6), c = AtLeastOne(t.kind_7_8);
    if (f.at_y0 == 2 || f.at_y0 == 5) return {a, b, c};
    return {b, a, c};
}
}  // namespace

void LoadDrawing::DrawKind100Block(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType& t = *b.inner_type;
    const uint32_t body = ColorFromIndex(t.color_index);
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    if (f.up != 1) {
        DrawBrick(s, body, b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation, t.orientation_class);
        return;
    }
    DrawTrayBack(b, s);
    DrawBrick(s, body, b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, false, b.orientation, t.orientation_class);
    const UnitGrid g = GridOf(t, f);
    const int32_t ux = (b.x1 - b.x0) / g.nx, uy = (b.y1 - b.y0) / g.ny, uz = (b.z1 - b.z0) / g.nz;
    for (int32_t k = 0; k < g.ny; ++k) {
        const int32_t y = int32_t(b.y1 - int64_t(k) * uy);
        Polyline3(s, {{{b.x0, y, b.z0}, {b.x0, y, b.z1}, {b.x1, y, b.z1}}});
    }
    for (int32_t k = 0; k < g.nx; ++k) {
        const int32_t x = int32_t(b.x1 - int64_t(k) * ux);
        Polyline3(s, {{{x, b.y0, b.z0}, {x, b.y0, b.z1}, {x, b.y1, b.z1}}});
    }
    for (int32_t k = 0; k < g.nz; ++k) {
        const int32_t z = int32_t(b.z1 - int64_t(k) * uz);
        Polyline3(s, {{{b.x0, b.y1, z}, {b.x0, b.y0, z}, {b.x1, b.y0, z}}});
    }
    DrawTrayFront(b, s, marked);
}

// One can or bottle standing on (cx, cy, bottom), uz high.
void LoadDrawing::DrawUnit(const PixelRect& s, int32_t radius, int32_t neck, int32_t cx, int32_t cy, int32_t bottom,
                           int32_t uz, bool bottle) {
    const QPen pen = p_.pen();
    p_.setBrush(Qt::white);
    DrawDisc(s, kAxisZ, radius, cx, cy, bottom);
    p_.setPen(Qt::NoPen);
    if (bottle) {
        DrawFacets(s, kAxisZ, kWhite, radius, cx, cy, bottom, bottom + uz / 2);
        DrawConeFacets(s, kWhite, radius, neck, cx, cy, bottom + uz / 2, bottom + 3 * uz / 4);
        DrawFacets(s, kAxisZ, kWhite, neck, cx, cy, bottom + 3 * uz / 4, bottom + uz);
    } else {
        DrawFacets(s, kAxisZ, kWhite, radius, cx, cy, bottom, bottom + uz);
    }
    p_.setPen(pen);
    p_.setBrush(Qt::white);
    DrawDisc(s, kAxisZ, bottle ? neck : radius, cx, cy, bottom + uz);
}

// Cans or bottles standing in a tray, z ascending, x and y descending (far units first). Into a sprite, one unit is
// drawn into a picture of its own and that picture is placed at every unit; straight to a target, each is drawn.
void LoadDrawing::DrawUnits(const CBoxBlock& b, const PixelRect& s, bool bottles) {
    const UnitGrid g = GridOf(*b.inner_type, GetFaceNumbers(b.orientation, m_.view.corner));
    const int32_t ux = (b.x1 - b.x0) / g.nx, uy = (b.y1 - b.y0) / g.ny, uz = (b.z1 - b.z0) / g.nz;
    const int32_t radius = std::min(ux, uy) / 2;
    const int32_t neck = std::min(ux, uy) / 8;
    const auto centre_x = [&](int32_t ix) { return int32_t(b.x0 + int64_t(ix) * ux + ux / 2); };
    const auto centre_y = [&](int32_t iy) { return int32_t(b.y0 + int64_t(iy) * uy + uy / 2); };
    const auto bottom_z = [&](int32_t iz) { return int32_t(b.z0 + int64_t(iz) * uz); };
    const auto bounds_of = [&](int32_t cx, int32_t cy, int32_t z) {
        return proj_.ProjectBox(cx - radius, cx + radius, cy - radius, cy + radius, z, z + uz);
    };
    QImage unit;
    PixelRect unit_bounds;
    if (!proj_.drawing_to_target && !proj_.outer_part) {
        unit_bounds = bounds_of(centre_x(0), centre_y(0), bottom_z(0));
        const PixelRect size = CProjection::GetSpriteRect(unit_bounds);
        const int64_t w = int64_t(size.right) - size.left, h = int64_t(size.bottom) - size.top;
        // As many device pixels as the sprite it goes into.
        const qreal ratio = p_.device() != nullptr ? p_.device()->devicePixelRatio() : 1;
        if (w > 0 && h > 0 && w * h <= (int64_t(1) << 24) && ratio > 0 && ratio <= 8) {
            unit = QImage(int(std::ceil(w * ratio)), int(std::ceil(h * ratio)), QImage::Format_ARGB32_Premultiplied);
            unit.setDevicePixelRatio(ratio);
            unit.fill(Qt::transparent);
            QPainter painter(&unit);
            PrepareEditorPainter(painter);
            AlignPenToPixels(painter);
            painter.setPen(p_.pen());
            LoadDrawing(m_, proj_, painter)
                .DrawUnit(unit_bounds, radius, neck, centre_x(0), centre_y(0), bottom_z(0), uz, bottles);
        }
    }
    for (int32_t iz = 0; iz < g.nz; ++iz) {
        for (int32_t ix = g.nx - 1; ix >= 0; --ix) {
            for (int32_t iy = g.ny - 1; iy >= 0; --iy) {
                const int32_t cx = centre_x(ix), cy = centre_y(iy), bottom = bottom_z(iz);
                if (unit.isNull()) {
                    DrawUnit(s, radius, neck, cx, cy, bottom, uz, bottles);
                    continue;
                }
                const PixelRect at = bounds_of(cx, cy, bottom);
                // The unit's drawing is moved as the sprite's is: it goes in without moving again.
                p_.drawImage(QPointF(at.left - s.left, at.top - s.top) - PenAlignment(unit.devicePixelRatio()), unit);
            }
        }
    }
}

void LoadDrawing::DrawKind101Block(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType& t = *b.inner_type;
    if (GetFaceNumbers(b.orientation, m_.view.corner).up != 1) {
        DrawBrick(s, kWhite, b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation, t.orientation_class);
        return;
    }
    DrawTrayBack(b, s);
    DrawUnits(b, s, false);
    DrawTrayFront(b, s, marked);
}

void LoadDrawing::DrawKind102Block(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType& t = *b.inner_type;
    if (GetFaceNumbers(b.orientation, m_.view.corner).up != 1) {
        DrawBrick(s, kWhite, b.x0, b.x1, b.y0, b.y1, b.z0, b.z1, white, marked, b.orientation, t.orientation_class);
        return;
    }
    DrawTrayBack(b, s);
    DrawUnits(b, s, true);
    DrawTrayFront(b, s, marked);
}

// --- Cylinder primitives -------------------------------------------------------------------------------------------
void LoadDrawing::DrawDisc(const PixelRect& s, Axis axis, int32_t r, int32_t c1, int32_t c2, int32_t plane) {
    const std::size_t a1 = axis == kAxisX ? 1 : 0, a2 = axis == kAxisZ ? 1 : 2;
    QPolygon disc;
    for (std::size_t i = 0; i < 32; ++i) {
        std::array<int32_t, 3> point{};
        point[std::size_t(axis)] = plane;
        point[a1] = int32_t(c1 + int64_t(r) * m_.cos_sin.cos[i] / 16384);
        point[a2] = int32_t(c2 + int64_t(r) * m_.cos_sin.sin[i] / 16384);
        const XYPoint p = Project(s, point[0], point[1], point[2]);
        disc << QPoint(p.x, p.y);
    }
    p_.drawPolygon(disc);
}

// The factor runs from 1 at no turn down to -0.6 at a half turn; the facets it would give a negative colour are black.
int LoadDrawing::FacetShade(int index, int component) const {
    const int32_t c = m_.cos_sin.cos[std::size_t(((index % 32) + 32) % 32)];
    return std::max(0, int(component * (int64_t(c) * 800 / 16384 + 200) / 1000));
}

void LoadDrawing::DrawFacets(const PixelRect& s, Axis axis, uint32_t color, int32_t r, int32_t c1, int32_t c2,
                             int32_t from, int32_t to) {
    const int column = ViewColumn(m_.view.view_kind);
    if (column < 0) return;
    const int start = kBandStart[std::size_t(axis)][std::size_t(column)];
    if (start < 0) return;
    const auto& cs = m_.cos_sin;
    const auto point = [&](std::size_t i, int32_t plane) {
        const int32_t u = int32_t(int64_t(r) * (axis == kAxisZ ? cs.cos[i] : cs.sin[i]) / 16384);
        const int32_t v = int32_t(int64_t(r) * (axis == kAxisZ ? cs.sin[i] : cs.cos[i]) / 16384);
        XYPoint p;
        if (axis == kAxisX)
            p = Project(s, plane, c1 + u, c2 + v);
        else if (axis == kAxisY)
            p = Project(s, c1 + u, plane, c2 + v);
        else
            p = Project(s, c1 + u, c2 + v, plane);
        return QPoint(p.x, p.y);
    };
    int shade = 24;
    const int first = m_.cos_sin.start[std::size_t(start)];
    for (int k = 0; k < 16; ++k, ++shade) {
        const std::size_t i = std::size_t((first + k) % 32), j = (i + 1) % 32;
        int red, green, blue;
        if (axis == kAxisZ) {
            red = FacetShade(shade, int(Red(color)));
            green = FacetShade(shade, int(Green(color)));
            blue = FacetShade(shade, int(Blue(color)));
        } else {
            const int weight = std::abs(int(i % 32) - 16);
            red = int(Red(color)) * weight / 16;
            green = int(Green(color)) * weight / 16;
            blue = int(Blue(color)) * weight / 16;
        }
        p_.setBrush(QColor(red, green, blue));
        QPolygon facet;
        facet << point(i, from) << point(j, from) << point(j, to) << point(i, to);
        p_.drawPolygon(facet);
    }
}

void LoadDrawing::DrawConeFacets(const PixelRect& s, uint32_t color, int32_t rb, int32_t rt, int32_t cx, int32_t cy,
                                 int32_t zb, int32_t zt) {
    const int column = ViewColumn(m_.view.view_kind);
    if (column < 0) return;
    const bool top_view = m_.view.view_kind == 3;
    const int count = top_view ? 32 : 16;
    int shade = top_view ? 0 : 24;
    const int first = m_.cos_sin.start[std::size_t(kConeStart[std::size_t(column)])];
    const auto& cs = m_.cos_sin;
    const auto point = [&](std::size_t i, int32_t r, int32_t z) {
        const XYPoint p =
            Project(s, int32_t(cx + int64_t(r) * cs.cos[i] / 16384), int32_t(cy + int64_t(r) * cs.sin[i] / 16384), z);
        return QPoint(p.x, p.y);
    };
    for (int k = 0; k < count; ++k, ++shade) {
        const std::size_t i = std::size_t((first + k) % 32), j = (i + 1) % 32;
        p_.setBrush(QColor(FacetShade(shade, int(Red(color))), FacetShade(shade, int(Green(color))),
                           FacetShade(shade, int(Blue(color)))));
        QPolygon facet;
        facet << point(i, rb, zb) << point(j, rb, zb) << point(j, rt, zt) << point(i, rt, zt);
        p_.drawPolygon(facet);
    }
}

// --- Cylinders -----------------------------------------------------------------------------------------------------
void LoadDrawing::DrawCylinderBlock(const CBoxBlock& b, const PixelRect& s) {
    const CInnerType& t = *b.inner_type;
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    const auto is_end = [](int face) { return face == 1 || face == 4; };
    p_.setBackgroundMode(Qt::OpaqueMode);
    // The axis the ends face: upright, across the width, or along the length; no cylinder shows without a visible end.
    if (!is_end(f.up) && !is_end(f.at_y0) && !is_end(f.at_x0)) return;
    const Axis axis = is_end(f.up) ? kAxisZ : is_end(f.at_y0) ? kAxisY : kAxisX;
    const std::array<int32_t, 3> low{b.x0, b.y0, b.z0}, high{b.x1, b.y1, b.z1};
    const std::size_t a1 = axis == kAxisX ? 1 : 0, a2 = axis == kAxisZ ? 1 : 2;
    const int32_t r = std::min(int32_t(high[a1] - low[a1]), int32_t(high[a2] - low[a2])) / 2;
    const int32_t c1 = Mid(low[a1], high[a1]), c2 = Mid(low[a2], high[a2]);
    // The far end first, then the body towards the near end over it: the bottom of an upright cylinder, the high end
    // of a lying one.
    const std::size_t along = std::size_t(axis);
    const int32_t far = axis == kAxisZ ? low[along] : high[along];
    const int32_t near = axis == kAxisZ ? high[along] : low[along];
    const QBrush ends(ui::ColorFromRgb(ColorFromIndex(t.kind_9_11)));
    const QPen pen = p_.pen();
    p_.setBrush(ends);
    DrawDisc(s, axis, r, c1, c2, far);
    p_.setPen(Qt::NoPen);
    DrawFacets(s, axis, ColorFromIndex(t.color_index), r, c1, c2, far, near);
    p_.setPen(pen);
    p_.setBrush(ends);
    DrawDisc(s, axis, r, c1, c2, near);
}

// --- Bodies on bases -----------------------------------------------------------------------------------------------
void LoadDrawing::DrawKind300Block(const CBoxBlock& b, const PixelRect& s, bool white, bool marked) {
    const CInnerType& t = *b.inner_type;
    const int32_t scale = m_.header.iscale;
    const uint32_t body = ColorFromIndex(t.color_index);
    const uint32_t base_color = ColorFromIndex(t.kind_9_11);
    const auto base_part = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1) {
        DrawBrick(s, base_color, x0, x1, y0, y1, z0, z1, white, false, 1, 0);
    };
    const auto at = [&](int64_t mm) { return int32_t(b.z0 + mm * scale); };
    int32_t body_bottom = b.z0;
    int body_orientation = b.orientation;
    bool body_marked = marked;
    switch (t.kind_15) {
    case 1: {
        base_part(b.x0, b.x1, b.y0, b.y1, b.z0, at(25));
        const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
        const bool short_along_x = f.at_x0 == 2 || f.at_x0 == 5;
        const bool short_along_y = f.at_x0 == 3 || f.at_x0 == 6;
        if (short_along_x || short_along_y) {
            const int32_t bx = short_along_x ? 50 * scale : 180 * scale;
            const int32_t by = short_along_x ? 180 * scale : 50 * scale;
            const int32_t ux = int32_t((int64_t(b.x1) - b.x0 - bx) / 2);
            const int32_t uy = int32_t((int64_t(b.y1) - b.y0 - by) / 2);
            for (int i = 2; i >= 0; --i) {
                for (int j = 2; j >= 0; --j) {
                    const int32_t x = b.x0 + i * ux, y = b.y0 + j * uy;
                    base_part(x, x + bx, y, y + by, at(25), at(102));
                }
            }
        }
        base_part(b.x0, b.x1, b.y0, b.y1, at(102), at(127));
        body_bottom = at(127);
        break;
    }
    case 2:
        base_part(b.x0, b.x1, b.y0, b.y1, b.z0, at(127));
        body_bottom = at(127);
        break;
    case 3:
        base_part(b.x0, b.x1, b.y0, b.y1, b.z0, at(25));
        body_bottom = at(25);
        break;
    case 4: body_bottom = at(127); break;
    default: break;
    }
    if (t.kind_15 >= 2 && t.kind_15 <= 4) {
        body_orientation = 1;
        body_marked = false;
    }
    DrawBrick(s, body, b.x0, b.x1, b.y0, b.y1, body_bottom, b.z1, white, body_marked, body_orientation,
              t.orientation_class);
    const int32_t n = t.kind_6_8;
    if (n >= 2) {
        const int64_t step = (int64_t(b.z1) - body_bottom) / n;
        for (int32_t k = 1; k < n; ++k) {
            const int32_t z = int32_t(b.z1 - k * step);
            Polyline3(s, {{{b.x0, b.y1, z}, {b.x0, b.y0, z}, {b.x1, b.y0, z}}});
        }
    }
}

// --- Nested loads --------------------------------------------------------------------------------------------------
void LoadDrawing::DrawNestedLoadBlock(const CBoxBlock& b, const PixelRect& s) {
    CLoadModel* nested = b.inner_type->nested_model.get();
    if (nested == nullptr) return;
    const ViewTerms& pv = m_.view;
    ViewTerms& nv = nested->view;
    nv.view_angle_x = pv.view_angle_x;
    nv.view_angle_y = pv.view_angle_y;
    nested->switches.white_drawing = m_.switches.white_drawing;
    nested->switches.marked_faces = m_.switches.marked_faces;
    // The nested load is drawn at the parent's scale, into the box's bounds.
    CProjection np(*nested);
    np.scale_numerator_x = proj_.scale_numerator_x;
    np.scale_numerator_y = proj_.scale_numerator_y;
    np.scale_denominator = proj_.scale_denominator;
    np.saved_numerator_x = proj_.saved_numerator_x;
    np.saved_numerator_y = proj_.saved_numerator_y;
    np.saved_denominator = proj_.saved_denominator;
    nv.fixed_picture = true;
    nv.view_kind_3d = pv.view_kind_3d;
    const int o = b.orientation > 4 || b.orientation < 1 ? 1 : b.orientation;
    int corner = o;
    if (pv.active_picture == kPicture3D) {
        if (pv.view_kind == 1) {
            switch (pv.corner) {
            case 2: corner = o % 4 + 1; break;
            case 3: corner = (o + 1) % 4 + 1; break;
            case 4: corner = (o + 2) % 4 + 1; break;
            default: break;
            }
        } else if ((pv.view_kind == 2 || pv.view_kind == 4) && pv.corner == 3) {
            corner = (o + 1) % 4 + 1;
        }
    }
    nv.corner_3d = corner;
    const PixelRect bounds = proj_.ProjectBox(b.x0, b.x1, b.y0, b.y1, b.z0, b.z1);
    if (proj_.drawing_to_target) {
        np.picture_rect_layer = np.picture_rect_3d = bounds;
    } else {
        // Points of a sprite are relative to its bounds, so the nested picture starts at 0, 0.
        const PixelRect own{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
        np.picture_rect_layer = np.picture_rect_3d = own;
    }
    (void)s;
    // The nested load's space reaches up to its own height limit, while the box it stands for is as high as the load
    // in it: drawn as high as the box, the nested load stands on the box's floor and reaches its top.
    class BoxHigh {
    public:
        BoxHigh(CLoadModel& nested, int64_t height) : nested_(nested), saved_(nested.space.space_height) {
            nested.space.space_height = int32_t(std::clamp<int64_t>(height, 0, INT32_MAX));
        }
        ~BoxHigh() { nested_.space.space_height = saved_; }
        BoxHigh(const BoxHigh&) = delete;
        BoxHigh& operator=(const BoxHigh&) = delete;

    private:
        CLoadModel& nested_;
        int32_t saved_;
    };
    const int64_t box_height = int64_t(b.z1) - b.z0;
    const BoxHigh high(*nested,
                       m_.header.iscale > 0 ? box_height * nested->header.iscale / m_.header.iscale : box_height);
    nested->Recompute(pv.active_picture, 1);
    np.SetUpView(pv.active_picture);
    LoadDrawing(*nested, np, p_).DrawLoad({});
}

}  // namespace dovo::editor
