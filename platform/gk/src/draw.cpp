// Drawing: the context's focus outer, with everything its inners place, as solid shaded boxes in an oblique
// parallel view from the front right above (the length runs to the right, the width recedes to the left), fitted
// into the view rectangle and painted back to front. A truck or container is drawn as a floor plate under an open
// load space: its far walls shaded, its near long wall and roof only outlined, its near end a closed door.
#include "dovo/gk/gk.hpp"

#include "dovo/ui/qt_bridge.hpp"
#include "geometry.hpp"
#include "internal.hpp"
#include "kept_pictures.hpp"
#include "picture.hpp"
#include "store.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace dovo::gk {

using detail::kNoPicture;
using detail::Object;
using detail::ObjectKind;
using detail::OuterKind;
using detail::Placement;
using detail::Store;
using detail::Vec3;

namespace {

// Colour of an outer with no colour of its own: light wood.
constexpr uint32_t kDefaultColour = 108u * 65536u + 160u * 256u + 200u;
// Walls of a truck's or container's load space with no colour of their own: light steel grey.
constexpr uint32_t kDefaultLoadSpaceColour = 196u * 65536u + 190u * 256u + 184u;
// A load holds no ring of outers (neither a load file nor GkOuterNewInner makes one); this only bounds the walk.
constexpr int kMaxNesting = 24;
// A container read from its header alone stands on a floor plate of this share of its height.
constexpr double kContainerFloorShare = 0.05;

enum class Look { Solid, LoadSpace };

// Faces: 0 bottom, 1 front (+y), 2 right (+x), 3 back (-y), 4 left (-x), 5 top.
struct Solid {
    const Object* outer = nullptr;
    Placement place;   // local to world
    Vec3 size;         // local size
    Vec3 lo, hi;       // world box
    double depth = 0;  // larger is nearer the eye
    QRectF screen;
    Look look = Look::Solid;
};

struct View {
    Vec3 eye{0.55, 1.0, 0.85};  // towards the viewer; all positive so +x, +y and +z faces show
    Vec3 right, up;
    View() {
        const double n = std::hypot(eye.x, eye.y, eye.z);
        eye = {eye.x / n, eye.y / n, eye.z / n};
        const double h = std::hypot(eye.x, eye.y);
        right = {eye.y / h, -eye.x / h, 0};
        up = {-eye.x * eye.z / h, -eye.y * eye.z / h, h};  // right x eye, unit length
    }
    QPointF Project(Vec3 p) const { return {p.x * right.x + p.y * right.y, -(p.x * up.x + p.y * up.y + p.z * up.z)}; }
    double Depth(Vec3 p) const { return p.x * eye.x + p.y * eye.y + p.z * eye.z; }
};

double Prop(const Object& o, int32_t id) {
    auto it = o.props.doubles.find(id);
    return it == o.props.doubles.end() ? 0.0 : it->second;
}

uint32_t IntProp(const Object& o, int32_t id) {
    auto it = o.props.ints.find(id);
    return it == o.props.ints.end() ? 0u : static_cast<uint32_t>(it->second);
}

// A truck or container: read from a kind 4 or 6 file, or given the truck style by its caller.
bool IsTruck(const Object& o) {
    const int kind = std::abs(static_cast<int16_t>(IntProp(o, prop::kFileKind)));
    return kind == 4 || kind == 6 || static_cast<uint16_t>(IntProp(o, prop::kPalletStyle)) == prop::kStyleTruck;
}

// The size an outer is drawn at. A container read from its header alone keeps the load-space height of its file:
// its callers set 1003 to the header's nominal height (1 mm), which would draw a plate.
Vec3 SizeOf(const Object& o) {
    Vec3 s{std::max(0.0, Prop(o, prop::kLength)), std::max(0.0, Prop(o, prop::kWidth)),
           std::max(0.0, Prop(o, prop::kHeight))};
    if (o.inners.empty() && IsTruck(o) && Prop(o, prop::kLoadSpaceHeight) > 0) s.z = Prop(o, prop::kLoadSpaceHeight);
    return s;
}

void AddSolid(const Object& outer, const Placement& place, Vec3 size, Look look, std::vector<Solid>& out) {
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return;
    Solid solid;
    solid.outer = &outer;
    solid.place = place;
    solid.size = size;
    solid.look = look;
    const Vec3 a = place.Apply({0, 0, 0}), b = place.Apply(size);
    solid.lo = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    solid.hi = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    out.push_back(solid);
}

// A truck built of parts (floor and load space): the parts resting on the lowest level are its floor, every part
// above them is load space.
void MarkLoadSpace(std::vector<Solid>& solids, size_t first) {
    if (first >= solids.size()) return;
    double floor = solids[first].lo.z;
    for (size_t i = first; i < solids.size(); ++i) floor = std::min(floor, solids[i].lo.z);
    for (size_t i = first; i < solids.size(); ++i)
        if (solids[i].lo.z > floor + 1e-6) solids[i].look = Look::LoadSpace;
}

// The solids an outer drawn whole makes: a container given by its size alone is a floor plate and a load space.
uint64_t SolidsOfWhole(const Object& outer) { return IsTruck(outer) ? 2 : 1; }

// The outers an inner of this outer places, in order.
template <typename Visit>
void ForEachPlaced(const Object& outer, Visit visit) {
    Store& s = Store::Get();
    for (int32_t h : outer.inners) {
        const Object* in = s.Find(h, ObjectKind::Inner);
        const Object* placed = in == nullptr ? nullptr : s.Find(in->placed, ObjectKind::Outer);
        if (placed != nullptr) visit(*in, *placed);
    }
}

// How many levels of inners pictures drawn together follow (see PictureDepths). Counted per outer and level, never
// solid by solid, so pictures that would be too large cost no more to measure than their outers and inners.
std::vector<int> DepthsWithin(const std::vector<const Object*>& tops, uint64_t budget) {
    std::unordered_map<const Object*, size_t> index_of;
    std::vector<const Object*> outers;
    std::vector<uint64_t> shown;  // per outer, the pictures it is the top of
    for (const Object* top : tops) {
        auto [it, fresh] = index_of.emplace(top, outers.size());
        if (fresh) {
            outers.push_back(top);
            shown.push_back(0);
        }
        ++shown[it->second];
    }
    std::vector<std::vector<size_t>> places;  // per outer, the index of each outer its inners place
    for (size_t i = 0; i < outers.size(); ++i) {
        std::vector<size_t> placed_here;
        ForEachPlaced(*outers[i], [&](const Object&, const Object& placed) {
            auto [it, fresh] = index_of.emplace(&placed, outers.size());
            if (fresh) outers.push_back(&placed);
            placed_here.push_back(it->second);
        });
        places.push_back(std::move(placed_here));
    }
    shown.resize(outers.size(), 0);
    // count[i]: the solids of outer i followed to the current depth, held at budget + 1 once beyond it.
    std::vector<uint64_t> count(outers.size()), deeper(outers.size());
    for (size_t i = 0; i < outers.size(); ++i) count[i] = SolidsOfWhole(*outers[i]);
    auto total = [&](const std::vector<uint64_t>& of) {
        uint64_t sum = 0;
        for (size_t i = 0; i < of.size(); ++i)
            if (shown[i] != 0) sum = std::min(sum + shown[i] * of[i], budget + 1);
        return sum;
    };
    if (total(count) > budget) {
        // Not even every top alone fits: in their order, each picture is its top alone while the budget lasts.
        std::vector<int> depths;
        uint64_t left = budget;
        for (const Object* top : tops) {
            const uint64_t solids = SolidsOfWhole(*top);
            depths.push_back(solids <= left ? 0 : kNoPicture);
            if (solids <= left) left -= solids;
        }
        return depths;
    }
    int depth = 0;
    while (depth < kMaxNesting) {
        for (size_t i = 0; i < outers.size(); ++i) {
            if (outers[i]->inners.empty()) {
                deeper[i] = count[i];
                continue;
            }
            uint64_t sum = 0;
            for (size_t j : places[i]) sum = std::min(sum + count[j], budget + 1);
            deeper[i] = sum;
        }
        if (total(deeper) > budget) break;
        if (deeper == count) {  // every level shown: going deeper adds nothing
            depth = kMaxNesting;
            break;
        }
        count.swap(deeper);
        ++depth;
    }
    return std::vector<int>(tops.size(), depth);
}

// depth: the levels of inners still to follow; an outer with inners below them is drawn whole.
void Collect(const Object& outer, const Placement& place, int depth, std::vector<Solid>& out) {
    if (!outer.inners.empty() && depth > 0) {
        const size_t first = out.size();
        ForEachPlaced(outer, [&](const Object& in, const Object& placed) {
            const Vec3 pos{double(in.x), double(in.y), double(in.z)};
            Collect(placed, place.Then(detail::InnerPlacement(in.orientation, pos, SizeOf(placed))), depth - 1, out);
        });
        if (IsTruck(outer)) MarkLoadSpace(out, first);
        return;
    }
    const Vec3 size = SizeOf(outer);
    if (!IsTruck(outer)) {
        AddSolid(outer, place, size, Look::Solid, out);
        return;
    }
    // A container given by its size alone: a floor plate, the load space on it.
    const double floor = size.z * kContainerFloorShare;
    Placement above;
    above.t = {0, 0, floor};
    AddSolid(outer, place, {size.x, size.y, floor}, Look::Solid, out);
    AddSolid(outer, place.Then(above), {size.x, size.y, size.z - floor}, Look::LoadSpace, out);
}

uint32_t FaceColour(const Object& o, int face) {
    if (uint32_t c = IntProp(o, prop::kFaceColour0 + face); c != 0) return c;
    if (uint32_t c = IntProp(o, prop::kPalletColour); c != 0) return c;
    return kDefaultColour;
}

// Light falls from above, a little from the right: top brightest, front a little darker, ends darkest.
QColor Shaded(uint32_t colour, Vec3 normal) {
    const double light =
        0.55 + 0.45 * std::max(0.0, normal.z) + 0.25 * std::max(0.0, normal.y) + 0.08 * std::max(0.0, normal.x);
    const QColor c = dovo::ui::ColorFromRgb(colour);
    auto ch = [&](int v) { return std::clamp(int(std::lround(v * std::min(light, 1.0))), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

// The local face f's outline (bottom edge first) and its outward normal, in local coordinates. For a V-tray or
// cut-away outer the top edge follows the face's height profile: points at the widths' running sums (evenly spread
// when they are all 0) and the given heights (0 meaning the full height).
std::vector<Vec3> FaceOutline(const Object& o, Vec3 s, int face) {
    switch (face) {
    case 0: return {{0, 0, 0}, {s.x, 0, 0}, {s.x, s.y, 0}, {0, s.y, 0}};
    case 5: return {{0, 0, s.z}, {s.x, 0, s.z}, {s.x, s.y, s.z}, {0, s.y, s.z}};
    default: break;
    }
    // Side faces run along x (faces 1, 3) or y (faces 2, 4).
    const bool along_x = face == 1 || face == 3;
    const double len = along_x ? s.x : s.y;
    auto at = [&](double u, double z) -> Vec3 {
        switch (face) {
        case 1: return {u, s.y, z};
        case 3: return {u, 0, z};
        case 2: return {s.x, u, z};
        default: return {0, u, z};
        }
    };
    std::vector<Vec3> pts{at(0, 0), at(len, 0)};
    const auto& shape = o.faces[static_cast<size_t>(face)];
    const bool shaped = (o.outer_kind == OuterKind::VTray || o.outer_kind == OuterKind::CutAway) &&
                        std::any_of(shape.heights.begin(), shape.heights.end(), [](double h) { return h > 0; });
    if (!shaped) {
        pts.push_back(at(len, s.z));
        pts.push_back(at(0, s.z));
        return pts;
    }
    const auto& hs = shape.heights;
    std::vector<double> us;
    if (hs.size() == 2) {  // cut-away: H0 over the first W0, H1 over the last W1, a straight cut between
        const double w0 = shape.widths.size() > 0 ? shape.widths[0] : 0;
        const double w1 = shape.widths.size() > 1 ? shape.widths[1] : 0;
        us = {0, std::clamp(w0, 0.0, len), std::clamp(len - w1, 0.0, len), len};
    } else {
        double sum = 0;
        for (double w : shape.widths) sum += std::max(0.0, w);
        us.push_back(0);
        for (size_t i = 1; i < hs.size(); ++i) {
            const double w = i - 1 < shape.widths.size() ? std::max(0.0, shape.widths[i - 1]) : 0;
            us.push_back(sum > 0 ? std::min(len, us.back() + w * len / std::max(sum, len))
                                 : len * double(i) / double(hs.size() - 1));
        }
        us.back() = len;
    }
    std::vector<double> heights;
    for (size_t i = 0; i < us.size(); ++i) {
        const double h = hs.size() == 2 ? hs[i < 2 ? 0 : 1] : hs[std::min(i, hs.size() - 1)];
        heights.push_back(h > 0 ? std::min(h, s.z) : s.z);
    }
    for (size_t i = us.size(); i-- > 0;) pts.push_back(at(us[i], heights[i]));
    return pts;
}

Vec3 LocalNormal(int face) {
    static const Vec3 kN[6] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}};
    return kN[face];
}

Vec3 Rotate(const Placement& p, Vec3 v) {
    return {p.m[0][0] * v.x + p.m[0][1] * v.y + p.m[0][2] * v.z, p.m[1][0] * v.x + p.m[1][1] * v.y + p.m[1][2] * v.z,
            p.m[2][0] * v.x + p.m[2][1] * v.y + p.m[2][2] * v.z};
}

struct Fit {
    double scale = 1;
    QPointF offset;
    QPointF Map(QPointF p) const { return p * scale + offset; }
};

// A face: its inside filled without antialiasing (the costly part of an antialiased polygon, and invisible inside
// one colour), then its outline antialiased over the border, where smoothing shows.
void DrawFace(QPainter& painter, const QPolygonF& poly, const QBrush& brush, const QPen& pen) {
    if (brush.style() != Qt::NoBrush) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawPolygon(poly);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(poly);
}

// How a solid looks wherever it stands: its faces in paint order, each with its outline on the screen relative to
// the point where the solid's own origin lands, and its fill and edge. Solids of one outer in one orientation and
// size (a pallet's boards of one size) share one look, built once and drawn translated to each.
struct SolidLook {
    struct Face {
        QPolygonF outline;
        QBrush fill;
        QPen edge;
    };
    std::vector<Face> faces;
};

SolidLook MakeSolidLook(const View& view, double scale, const Solid& s, bool wire) {
    const Object& o = *s.outer;
    const bool open = o.outer_kind == OuterKind::VTray || o.outer_kind == OuterKind::CutAway;
    struct Face {
        int local;
        Vec3 normal;
        double facing;
    };
    std::vector<Face> faces;
    for (int f = 0; f < 6; ++f) {
        if (open && f == 5) continue;  // trays and cut boxes are open at the top
        const Vec3 n = Rotate(s.place, LocalNormal(f));
        faces.push_back({f, n, n.x * view.eye.x + n.y * view.eye.y + n.z * view.eye.z});
    }
    // Inside faces of an open outer first (seen through the opening), then the faces turned to the eye.
    std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.facing < b.facing; });
    QPen pen(Qt::black);
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    SolidLook look;
    for (const Face& f : faces) {
        if (f.facing <= 1e-9 && !open) continue;
        const uint32_t colour = FaceColour(o, f.local);
        QPolygonF poly;
        for (const Vec3& p : FaceOutline(o, s.size, f.local)) poly << view.Project(Rotate(s.place, p)) * scale;
        const QColor fill = Shaded(colour, f.facing > 0 ? f.normal : Vec3{-f.normal.x, -f.normal.y, -f.normal.z});
        QColor edge = fill.darker(f.facing > 0 ? 200 : 160);
        pen.setColor(wire ? Qt::black : edge);
        look.faces.push_back(
            {std::move(poly), wire ? QBrush(Qt::NoBrush) : QBrush(f.facing > 0 ? fill : fill.darker(130)), pen});
    }
    return look;
}

// The looks of one picture, keyed by outer, orientation and size (a container given by its size alone is two solids
// of one outer: its floor plate and its load space).
class SolidLooks {
public:
    SolidLooks(const View& view, double scale, bool wire) : view_(view), scale_(scale), wire_(wire) {}
    const SolidLook& Of(const Solid& s) {
        const Key key{s.outer, s.place.m, {s.size.x, s.size.y, s.size.z}};
        auto it = looks_.find(key);
        if (it == looks_.end()) it = looks_.emplace(key, MakeSolidLook(view_, scale_, s, wire_)).first;
        return it->second;
    }

private:
    using Key = std::tuple<const Object*, std::array<std::array<double, 3>, 3>, std::array<double, 3>>;
    const View& view_;
    double scale_;
    bool wire_;
    std::map<Key, SolidLook> looks_;
};

void DrawSolid(QPainter& painter, const View& view, const Fit& fit, const Solid& s, SolidLooks& looks) {
    const QPointF at = fit.Map(view.Project(s.place.t));
    QPolygonF poly;
    for (const SolidLook::Face& face : looks.Of(s).faces) {
        poly.resize(face.outline.size());
        for (qsizetype i = 0; i < poly.size(); ++i) poly[i] = face.outline[i] + at;
        DrawFace(painter, poly, face.fill, face.edge);
    }
}

uint32_t LoadSpaceColour(const Object& o, int face) {
    if (uint32_t c = IntProp(o, prop::kFaceColour0 + face); c != 0) return c;
    if (uint32_t c = IntProp(o, prop::kPalletColour); c != 0) return c;
    return kDefaultLoadSpaceColour;
}

QPointF OnScreen(const View& view, const Fit& fit, const Solid& s, Vec3 local) {
    return fit.Map(view.Project(s.place.Apply(local)));
}

// The doors of an end face (2 at x = length, 4 at x = 0): the split between the two leaves and their locking bars.
void DrawDoors(QPainter& painter, const View& view, const Fit& fit, const Solid& s, int face, QColor colour) {
    const double x = face == 2 ? s.size.x : 0, w = s.size.y, h = s.size.z;
    QPen pen(colour);
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.drawLine(OnScreen(view, fit, s, {x, w / 2, 0}), OnScreen(view, fit, s, {x, w / 2, h}));
    for (double u : {0.15, 0.35, 0.65, 0.85})
        painter.drawLine(OnScreen(view, fit, s, {x, w * u, h * 0.04}), OnScreen(view, fit, s, {x, w * u, h * 0.96}));
}

// The upright ribs of a long wall (1 at y = width, 3 at y = 0), an eighth of the height apart.
void DrawRibs(QPainter& painter, const View& view, const Fit& fit, const Solid& s, int face, QColor colour) {
    const double y = face == 1 ? s.size.y : 0, l = s.size.x, h = s.size.z;
    const int gaps = std::clamp(int(std::lround(l / std::max(h / 8, 1e-9))), 1, 200);
    QPen pen(colour);
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    for (int i = 1; i < gaps; ++i)
        painter.drawLine(OnScreen(view, fit, s, {l * i / gaps, y, 0}), OnScreen(view, fit, s, {l * i / gaps, y, h}));
}

// A truck's or container's load space, in two passes. The far pass comes before every other solid: the walls
// behind the load, seen from inside (the bottom is left to the floor plate under it). The near pass comes after
// every other solid: the near end closed by its doors, the near long wall and the roof only outlined, so the floor
// and the load show through them.
void DrawLoadSpace(QPainter& painter, const View& view, const Fit& fit, const Solid& s, bool near_pass) {
    const Object& o = *s.outer;
    QPen pen;
    pen.setCosmetic(true);
    pen.setWidthF(1.0);
    for (int f = 0; f < 6; ++f) {
        const Vec3 n = Rotate(s.place, LocalNormal(f));
        const double facing = n.x * view.eye.x + n.y * view.eye.y + n.z * view.eye.z;
        if ((facing > 1e-9) != near_pass) continue;
        QPolygonF poly;
        for (const Vec3& p : FaceOutline(o, s.size, f)) poly << OnScreen(view, fit, s, p);
        const uint32_t colour = LoadSpaceColour(o, f);
        if (!near_pass) {
            if (f == 0) continue;
            const QColor fill = Shaded(colour, {-n.x, -n.y, -n.z}).darker(112);
            pen.setColor(fill.darker(170));
            DrawFace(painter, poly, QBrush(fill), pen);
            if (f == 1 || f == 3) DrawRibs(painter, view, fit, s, f, fill.darker(118));
            continue;
        }
        const bool end = f == 2 || f == 4;
        const QColor fill = Shaded(colour, n);
        pen.setColor(fill.darker(230));
        DrawFace(painter, poly, end ? QBrush(fill) : QBrush(Qt::NoBrush), pen);
        if (end) DrawDoors(painter, view, fit, s, f, fill.darker(160));
    }
}

// a lies behind b when some axis separates them with a on the far side (smaller coordinates are farther).
bool Behind(const Solid& a, const Solid& b) {
    constexpr double eps = 1e-6;
    return a.hi.x <= b.lo.x + eps || a.hi.y <= b.lo.y + eps || a.hi.z <= b.lo.z + eps;
}

// Back to front: b is drawn after every solid it covers. Solids whose pictures do not meet keep depth order.
std::vector<size_t> PaintOrder(const std::vector<Solid>& solids) {
    const size_t n = solids.size();
    std::vector<std::vector<size_t>> after(n);
    std::vector<int> pending(n, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (!solids[i].screen.intersects(solids[j].screen)) continue;
            const bool ij = Behind(solids[i], solids[j]), ji = Behind(solids[j], solids[i]);
            if (ij == ji) continue;  // overlapping boxes, or no overlap in sight: leave to depth order
            const size_t from = ij ? i : j, to = ij ? j : i;
            after[from].push_back(to);
            ++pending[to];
        }
    auto farther = [&](size_t a, size_t b) { return solids[a].depth > solids[b].depth; };
    std::priority_queue<size_t, std::vector<size_t>, decltype(farther)> ready(farther);
    for (size_t i = 0; i < n; ++i)
        if (pending[i] == 0) ready.push(i);
    std::vector<size_t> order;
    std::vector<bool> done(n, false);
    while (order.size() < n) {
        if (ready.empty()) {  // a cycle (overlapping items): take the farthest left
            size_t best = n;
            for (size_t i = 0; i < n; ++i)
                if (!done[i] && (best == n || solids[i].depth < solids[best].depth)) best = i;
            pending[best] = 0;
            ready.push(best);
        }
        const size_t i = ready.top();
        ready.pop();
        if (done[i]) continue;
        done[i] = true;
        order.push_back(i);
        for (size_t j : after[i])
            if (--pending[j] == 0 && !done[j]) ready.push(j);
    }
    return order;
}

}  // namespace

namespace detail {

Vec3 DrawnSize(const Object& outer) { return SizeOf(outer); }

std::vector<int> PictureDepths(const std::vector<const Object*>& tops) { return DepthsWithin(tops, kPictureSolids); }

void DrawOuterPicture(QPainter& painter, const Object& outer, const QRectF& rect, bool wire, int depth) {
    const View view;
    std::vector<Solid> solids;
    Collect(outer, Placement{}, depth, solids);
    CountSolids(solids.size());
    if (solids.empty()) return;

    QRectF bounds;
    for (Solid& s : solids) {
        QPolygonF corners;
        for (int k = 0; k < 8; ++k) {
            const Vec3 p{(k & 1) ? s.hi.x : s.lo.x, (k & 2) ? s.hi.y : s.lo.y, (k & 4) ? s.hi.z : s.lo.z};
            corners << view.Project(p);
        }
        s.screen = corners.boundingRect();
        s.depth = view.Depth({(s.lo.x + s.hi.x) / 2, (s.lo.y + s.hi.y) / 2, (s.lo.z + s.hi.z) / 2});
        bounds = bounds.isNull() ? s.screen : bounds.united(s.screen);
    }
    // Fit with a margin of 5% on each side, centred.
    Fit fit;
    const double usable_w = rect.width() * 0.9, usable_h = rect.height() * 0.9;
    fit.scale = std::min(usable_w / std::max(bounds.width(), 1e-9), usable_h / std::max(bounds.height(), 1e-9));
    fit.offset = rect.center() - bounds.center() * fit.scale;
    for (Solid& s : solids) s.screen = QRectF(fit.Map(s.screen.topLeft()), fit.Map(s.screen.bottomRight()));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(rect);
    const std::vector<size_t> order = PaintOrder(solids);
    auto is_space = [&](size_t i) { return !wire && solids[i].look == Look::LoadSpace; };
    for (size_t i : order)
        if (is_space(i)) DrawLoadSpace(painter, view, fit, solids[i], false);
    SolidLooks looks(view, fit.scale, wire);
    for (size_t i : order)
        if (!is_space(i)) DrawSolid(painter, view, fit, solids[i], looks);
    for (size_t i : order)
        if (is_space(i)) DrawLoadSpace(painter, view, fit, solids[i], true);
    painter.restore();
}

}  // namespace detail

int32_t GkLoadDraw(int32_t load, int32_t context, QPainter* painter, int32_t flags) {
    detail::Trace("GkLoadDraw", {detail::Arg(load), detail::Arg(context), detail::Arg(flags)});
    Store& st = Store::Get();
    Object* l = st.Find(load, ObjectKind::Load);
    Object* c = st.Find(context, ObjectKind::Context);
    if (l == nullptr || c == nullptr || c->load != load || painter == nullptr || !painter->isActive())
        return kGkBadHandle;
    Object* focus = st.Find(c->focus, ObjectKind::Outer);
    if (focus == nullptr) return kGkBadArgument;

    auto short_prop = [&](int32_t id) { return static_cast<int16_t>(IntProp(*c, id)); };
    QRectF rect(QPointF(short_prop(prop::kViewLeft), short_prop(prop::kViewTop)),
                QPointF(short_prop(prop::kViewRight), short_prop(prop::kViewBottom)));
    if (rect.width() <= 0 || rect.height() <= 0) {
        const QPaintDevice* dev = painter->device();
        rect = QRectF(0, 0, dev->width(), dev->height());
    }
    if (IntProp(*c, prop::kErase) != 0) {
        painter->fillRect(rect, dovo::ui::ColorFromRgb(
                                    IntProp(*c, prop::kBackground) != 0 ? IntProp(*c, prop::kBackground) : 0xFFFFFFu));
    }
    detail::DrawOuterPicture(*painter, *focus, rect, IntProp(*c, prop::kRenderMode) == 2,
                             detail::PictureDepths({focus}).front());
    return kGkOk;
}

}  // namespace dovo::gk
