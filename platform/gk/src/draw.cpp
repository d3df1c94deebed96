// Drawing: the context's focus outer, with everything its inners place, as solid shaded boxes in an oblique
// parallel view from the front right above (the length runs to the right, the width recedes to the left), fitted
// into the view rectangle and painted back to front.
#include "dovo/gk/gk.hpp"

#include "geometry.hpp"
#include "internal.hpp"
#include "store.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
#include <vector>

namespace dovo::gk {

using detail::Object;
using detail::ObjectKind;
using detail::OuterKind;
using detail::Placement;
using detail::Store;
using detail::Vec3;

namespace {

// Colour of an outer with no colour of its own: light wood.
constexpr uint32_t kDefaultColour = 108u * 65536u + 160u * 256u + 200u;
constexpr int kMaxNesting = 24;  // deeper nesting can only come from a cycle of inners

// Faces: 0 bottom, 1 front (+y), 2 right (+x), 3 back (-y), 4 left (-x), 5 top.
struct Solid {
    const Object* outer = nullptr;
    Placement place;          // local to world
    Vec3 size;                // local size
    Vec3 lo, hi;              // world box
    double depth = 0;         // larger is nearer the eye
    QRectF screen;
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
    QPointF Project(Vec3 p) const {
        return {p.x * right.x + p.y * right.y, -(p.x * up.x + p.y * up.y + p.z * up.z)};
    }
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

Vec3 SizeOf(const Object& o) {
    return {std::max(0.0, Prop(o, kGkLengthProperty)), std::max(0.0, Prop(o, kGkWidthProperty)),
            std::max(0.0, Prop(o, kGkHeightProperty))};
}

void Collect(const Object& outer, const Placement& place, int nesting, std::vector<Solid>& out) {
    Store& s = Store::Get();
    if (!outer.inners.empty() && nesting < kMaxNesting) {
        for (int32_t h : outer.inners) {
            const Object* in = s.Find(h, ObjectKind::Inner);
            const Object* placed = in == nullptr ? nullptr : s.Find(in->placed, ObjectKind::Outer);
            if (placed == nullptr) continue;
            const Vec3 pos{double(in->x), double(in->y), double(in->z)};
            Collect(*placed, place.Then(detail::InnerPlacement(in->orientation, pos, SizeOf(*placed))),
                    nesting + 1, out);
        }
        return;
    }
    Solid solid;
    solid.outer = &outer;
    solid.place = place;
    solid.size = SizeOf(outer);
    if (solid.size.x <= 0 || solid.size.y <= 0 || solid.size.z <= 0) return;
    const Vec3 a = place.Apply({0, 0, 0}), b = place.Apply(solid.size);
    solid.lo = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    solid.hi = {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    out.push_back(solid);
}

QColor ColourOf(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

uint32_t FaceColour(const Object& o, int face) {
    if (uint32_t c = IntProp(o, kGkFaceColourProperty + face); c != 0) return c;
    if (uint32_t c = IntProp(o, kGkPalletColourProperty); c != 0) return c;
    return kDefaultColour;
}

// Light falls from above, a little from the right: top brightest, front a little darker, ends darkest.
QColor Shaded(uint32_t colour, Vec3 normal) {
    const double light = 0.55 + 0.45 * std::max(0.0, normal.z) + 0.25 * std::max(0.0, normal.y) +
                         0.08 * std::max(0.0, normal.x);
    const QColor c = ColourOf(colour);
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
    const bool alongX = face == 1 || face == 3;
    const double len = alongX ? s.x : s.y;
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
    const bool shaped = (o.outerKind == OuterKind::VTray || o.outerKind == OuterKind::CutAway) &&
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

void DrawSolid(QPainter& painter, const View& view, const Fit& fit, const Solid& s, bool wire) {
    const Object& o = *s.outer;
    const bool open = o.outerKind == OuterKind::VTray || o.outerKind == OuterKind::CutAway;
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
    for (const Face& f : faces) {
        if (f.facing <= 1e-9 && !open) continue;
        const uint32_t colour = FaceColour(o, f.local);
        QPolygonF poly;
        for (const Vec3& p : FaceOutline(o, s.size, f.local)) poly << fit.Map(view.Project(s.place.Apply(p)));
        const QColor fill = Shaded(colour, f.facing > 0 ? f.normal : Vec3{-f.normal.x, -f.normal.y, -f.normal.z});
        QColor edge = fill.darker(f.facing > 0 ? 200 : 160);
        pen.setColor(wire ? Qt::black : edge);
        painter.setPen(pen);
        painter.setBrush(wire ? QBrush(Qt::NoBrush) : QBrush(f.facing > 0 ? fill : fill.darker(130)));
        painter.drawPolygon(poly);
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

int32_t GkLoadDraw(int32_t load, int32_t context, QPainter* painter, int32_t flags) {
    detail::Trace("GkLoadDraw", {detail::Arg(load), detail::Arg(context), detail::Arg(flags)});
    Store& st = Store::Get();
    Object* l = st.Find(load, ObjectKind::Load);
    Object* c = st.Find(context, ObjectKind::Context);
    if (l == nullptr || c == nullptr || c->load != load || painter == nullptr || !painter->isActive())
        return kGkBadHandle;
    Object* focus = st.Find(c->focus, ObjectKind::Outer);
    if (focus == nullptr) return kGkBadArgument;

    auto shortProp = [&](int32_t id) { return static_cast<int16_t>(IntProp(*c, id)); };
    QRectF rect(QPointF(shortProp(kGkViewLeftProperty), shortProp(kGkViewTopProperty)),
                QPointF(shortProp(kGkViewRightProperty), shortProp(kGkViewBottomProperty)));
    if (rect.width() <= 0 || rect.height() <= 0) {
        const QPaintDevice* dev = painter->device();
        rect = QRectF(0, 0, dev->width(), dev->height());
    }
    if (IntProp(*c, kGkEraseProperty) != 0) {
        painter->fillRect(rect, ColourOf(IntProp(*c, kGkBackgroundProperty) != 0 ? IntProp(*c, kGkBackgroundProperty)
                                                                                   : 0xFFFFFFu));
    }

    const View view;
    std::vector<Solid> solids;
    Collect(*focus, Placement{}, 0, solids);
    if (solids.empty()) return kGkOk;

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
    const double usableW = rect.width() * 0.9, usableH = rect.height() * 0.9;
    fit.scale = std::min(usableW / std::max(bounds.width(), 1e-9), usableH / std::max(bounds.height(), 1e-9));
    fit.offset = rect.center() - bounds.center() * fit.scale;
    for (Solid& s : solids) s.screen = QRectF(fit.Map(s.screen.topLeft()), fit.Map(s.screen.bottomRight()));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(rect);
    const bool wire = IntProp(*c, kGkRenderModeProperty) == 2;
    for (size_t i : PaintOrder(solids)) DrawSolid(*painter, view, fit, solids[i], wire);
    painter->restore();
    return kGkOk;
}

}  // namespace dovo::gk
