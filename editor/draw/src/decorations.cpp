// What the pictures show around and over the boxes: the outer, zones, floor grid and axles of a truck, corner posts,
// top frame, pad sheets, the plane of the edited layer, the centre of gravity with its tolerance, captions and face
// markers on the boxes, the dimension texts, and the preview of one inner type.
#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_draw/paint.hpp"
#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_ids.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/ui/qt_bridge.hpp"

namespace dovo::editor {
namespace {

const QColor kYellow(255, 255, 0);
const QColor kAxleTab(192, 192, 192);
const QColor kCaptionShadow(64, 64, 64);
const QColor kCaptionFace(192, 192, 192);

// The floor grid draws at most this many lines a direction, whatever a file's sizes make of the step.
constexpr int64_t kMaxGridLines = 10000;

double HeaderFloat(const CLoadModel& m, int offset) { return ReadFloat(m.image.header.data() + offset); }

// A number as "%2.<decimals>f" writes it; a value that is no number shows as 0.
std::string Fixed(double v, int decimals) { return FormatFixed(std::isfinite(v) ? v : 0, 2, decimals); }

// An outer part: points are absolute while it is drawn.
class OuterPart {
public:
    explicit OuterPart(CProjection& p) : p_(p), before_(p.outer_part) { p.outer_part = true; }
    ~OuterPart() { p_.outer_part = before_; }
    OuterPart(const OuterPart&) = delete;
    OuterPart& operator=(const OuterPart&) = delete;

private:
    CProjection& p_;
    bool before_;
};

const PixelRect kAbsolute{};

int32_t Mid32(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

}  // namespace

// --- Outer ---------------------------------------------------------------------------------------------------------
void LoadDrawing::DrawOuter() {
    const OuterPart part(proj_);
    if (m_.header.load_type != kLoadTypeVehicle) {
        if (m_.header.outer_kind == 2) DrawOuterBox();
        return;
    }
    if (m_.header.outer_kind == 2) {
        DrawOuterFloor();
    } else if (m_.header.outer_kind == 3) {
        DrawZones();
        if (m_.switches.floor_grid) DrawFloorGrid();
    }
    DrawAxleMarks();
}

void LoadDrawing::DrawOuterBoxOfHeight(int32_t h) {
    const OuterPart part(proj_);
    const int32_t l = m_.view.view_length, w = m_.view.view_width;
    p_.setBrush(kYellow);
    DrawFaceAtX(kAbsolute, l, 0, w, 0, h);
    DrawFaceAtY(kAbsolute, w, 0, l, 0, h);
    DrawFaceAtZ(kAbsolute, 0, 0, l, 0, w);
}

void LoadDrawing::DrawOuterBox() { DrawOuterBoxOfHeight(m_.view.view_height); }

void LoadDrawing::DrawOuterFloor() {
    const OuterPart part(proj_);
    p_.setBrush(kYellow);
    DrawFaceAtZ(kAbsolute, 0, 0, m_.view.view_length, 0, m_.view.view_width);
}

void LoadDrawing::DrawZones() {
    const VehicleData& v = m_.vehicle;
    const int32_t h = m_.header.outer_height;
    if (v.zone_count <= 0 || !m_.switches.zones_shown) {
        DrawOuterBoxOfHeight(h);
        return;
    }
    const OuterPart part(proj_);
    const int32_t l = m_.view.view_length, w = m_.view.view_width;
    const int corner = m_.view.corner;
    // The length runs along the view's x (corners 1, 3) or y (2, 4), from the other end in corners 3 and 4.
    const bool along_y = corner == 2 || corner == 4;
    const bool reversed = corner == 3 || corner == 4;
    const int32_t extent = along_y ? w : l;
    const int32_t lower = v.zone_bounds[1], upper = v.zone_bounds[0];
    const int32_t model_length = m_.space.space_length;
    const std::array<std::pair<int32_t, int32_t>, 3> spans{{{upper, model_length}, {lower, upper}, {0, lower}}};
    const int count = std::min(v.zone_count, 3);
    // The zone at the far end of the view's length: zone 1 unless the view measures from the other end.
    const int far_zone = reversed ? 3 : 1;
    for (int zone = 1; zone <= count; ++zone) {
        const std::size_t i = std::size_t(zone - 1);
        const QColor color = ui::ColorFromRgb(ColorFromIndex(v.zone_colors[i]));
        p_.setBrush(v.zone_hatches[i] == -1 ? QBrush(color) : HatchBrush(v.zone_hatches[i], color));
        int32_t a = spans[i].first, b = spans[i].second;
        if (reversed) {
            const int32_t ra = extent - b, rb = extent - a;
            a = ra;
            b = rb;
        }
        if (along_y) {
            DrawFaceAtX(kAbsolute, l, a, b, 0, h);
            if (zone == far_zone) DrawFaceAtY(kAbsolute, w, 0, l, 0, h);
            DrawFaceAtZ(kAbsolute, 0, 0, l, a, b);
        } else {
            if (zone == far_zone) DrawFaceAtX(kAbsolute, l, 0, w, 0, h);
            DrawFaceAtY(kAbsolute, w, a, b, 0, h);
            DrawFaceAtZ(kAbsolute, 0, a, b, 0, w);
        }
    }
}

void LoadDrawing::DrawFloorGrid() {
    if (m_.switches.grid_step < 1) return;
    const int64_t l = m_.view.view_length, w = m_.view.view_width, h = m_.header.outer_height;
    const int64_t s = int64_t(m_.header.iscale) * m_.switches.grid_step;
    if (s < 1) return;
    int64_t ex = l % s, ey = w % s;
    switch (m_.view.corner) {
    case 2: ex = s; break;
    case 3: ex = ey = s; break;
    case 4: ey = s; break;
    default: break;
    }
    p_.save();
    p_.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p_.setBackgroundMode(Qt::TransparentMode);
    const auto line = [&](std::array<std::array<int64_t, 3>, 3> points) {
        QPolygon poly;
        for (const auto& q : points) poly << Screen(int32_t(q[0]), int32_t(q[1]), int32_t(q[2]));
        p_.drawPolyline(poly);
    };
    int64_t n = 0;
    for (int64_t x = ex; x < l && n < kMaxGridLines; x += s, ++n) line({{{x, w, h}, {x, w, 0}, {x, 0, 0}}});
    n = 0;
    for (int64_t y = ey; y < w && n < kMaxGridLines; y += s, ++n) line({{{l, y, h}, {l, y, 0}, {0, y, 0}}});
    n = 0;
    for (int64_t z = s; z < h && n < kMaxGridLines; z += s, ++n) line({{{l, 0, z}, {l, w, z}, {0, w, z}}});
    p_.restore();
}

void LoadDrawing::DrawAxleMarks() {
    const ViewTerms& v = m_.view;
    if (!m_.switches.axles_shown || v.view_kind == 4) return;
    const int32_t l = v.view_length, w = v.view_width, h = v.view_height;
    int32_t a = 2;
    if (proj_.drawing_to_target) {
        const PixelRect box = proj_.ProjectBox(0, l, 0, w, 0, h);
        a = std::max<int32_t>(1, (box.bottom - box.top) / (v.view_kind == 1 ? 80 : 40));
    }
    p_.save();
    p_.setFont(EditorFont("Arial", LogPixelsY(p_) / 8));
    p_.setBackgroundMode(Qt::TransparentMode);
    const int count = std::clamp(m_.vehicle.axle_count, 0, 4);
    for (int i = 0; i < count; ++i) {
        const int32_t pos = m_.vehicle.axle_positions[std::size_t(i)];
        QPoint anchor, second;
        bool has_second = false;
        if (v.view_kind == 2) {
            if (v.corner == 1)
                anchor = Screen(pos, 0, 0);
            else if (v.corner == 3)
                anchor = Screen(l - pos, 0, 0);
            else
                continue;
        } else if (v.view_kind == 3) {
            anchor = Screen(pos, 0, 0);
            second = Screen(pos, w, 0);
            has_second = true;
        } else if (v.view_kind == 1) {
            switch (v.corner) {
            case 2: anchor = Screen(0, pos, 0); break;
            case 3: anchor = Screen(l - pos, 0, 0); break;
            case 4: anchor = Screen(0, w - pos, 0); break;
            default: anchor = Screen(pos, 0, 0); break;
            }
        } else {
            continue;
        }
        const int cx = anchor.x(), cy = anchor.y();
        QPolygon tab;
        if (v.view_kind == 1 && (v.corner == 2 || v.corner == 4)) {
            tab << QPoint(cx - 3 * a, cy) << QPoint(cx + 3 * a, cy + 3) << QPoint(cx + 3 * a, cy + 14 * a + 2)
                << QPoint(cx - 3 * a, cy + 14 * a - 1);
        } else if (v.view_kind == 1) {
            tab << QPoint(cx - 3 * a, cy + 2) << QPoint(cx + 3 * a, cy - 1) << QPoint(cx + 3 * a, cy + 14 * a - 2)
                << QPoint(cx - 3 * a, cy + 14 * a + 1);
        } else {
            tab << QPoint(cx - 3 * a, cy + 1) << QPoint(cx + 3 * a, cy + 1) << QPoint(cx + 3 * a, cy + 14 * a)
                << QPoint(cx - 3 * a, cy + 14 * a);
        }
        p_.setPen(QPen(Qt::black, 1));
        p_.setBrush(kAxleTab);
        p_.drawPolygon(tab);
        const auto arrow = [&](int x, int y, int dir) {
            QPolygon shape;
            const int tip = dir > 0 ? 3 : -1;
            shape << QPoint(x, y + tip) << QPoint(x + 2 * a, y + dir * 4 * a) << QPoint(x + a, y + dir * 4 * a)
                  << QPoint(x + a, y + dir * 7 * a) << QPoint(x - a, y + dir * 7 * a) << QPoint(x - a, y + dir * 4 * a)
                  << QPoint(x - 2 * a, y + dir * 4 * a);
            p_.setBrush(Qt::black);
            p_.drawPolygon(shape);
        };
        arrow(cx, cy, 1);
        if (has_second) arrow(second.x(), second.y(), -1);
        p_.drawText(QRect(QPoint(cx - 3 * a, cy + 7 * a + 1), QPoint(cx + 3 * a, cy + 14 * a)),
                    Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QString(QChar('1' + i)));
    }
    p_.restore();
}

// --- Corner posts and top frame ------------------------------------------------------------------------------------
void LoadDrawing::DrawPostFace(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
    if (f < e) return;
    const int32_t d2 = a == b ? d : c;
    const QPoint p1 = Screen(a, c, e), p2 = Screen(b, d2, e);
    if (p1.x() == p2.x()) return;  // seen edge-on
    QPolygon face;
    face << p1 << p2 << Screen(b, d2, f) << Screen(a, c, f);
    p_.drawPolygon(face);
}

void LoadDrawing::DrawCornerPosts() {
    const OuterPart part(proj_);
    const auto& p = m_.scene.posts;
    const int32_t w = m_.scene.post_width;
    const CLoadLayer* first = m_.GetLayer(1);
    const int32_t e = first ? first->base : 0;
    p_.setBrush(kYellow);
    DrawPostFace(p[3]->x - w, p[3]->x, p[3]->y, p[3]->y, e, p[3]->height);
    DrawPostFace(p[3]->x, p[3]->x, p[3]->y - w, p[3]->y, e, p[3]->height);
    DrawPostFace(p[2]->x, p[2]->x, p[2]->y + w, p[2]->y, e, p[2]->height);
    DrawPostFace(p[1]->x + w, p[1]->x, p[1]->y, p[1]->y, e, p[1]->height);
}

void LoadDrawing::DrawCornerPostsFront() {
    const OuterPart part(proj_);
    const auto& p = m_.scene.posts;
    const int32_t w = m_.scene.post_width;
    const CLoadLayer* first = m_.GetLayer(1);
    const int32_t e = first ? first->base : 0;
    p_.setBrush(kYellow);
    DrawPostFace(p[0]->x + w, p[0]->x, p[0]->y, p[0]->y, e, p[0]->height);
    DrawPostFace(p[0]->x, p[0]->x, p[0]->y + w, p[0]->y, e, p[0]->height);
    DrawPostFace(p[1]->x, p[1]->x, p[1]->y - w, p[1]->y, e, p[1]->height);
    DrawPostFace(p[2]->x - w, p[2]->x, p[2]->y, p[2]->y, e, p[2]->height);
}

void LoadDrawing::DrawTopFrameBack() {
    const OuterPart part(proj_);
    const SceneParts& f = m_.scene;
    p_.setBrush(kYellow);
    DrawFaceAtY(kAbsolute, f.frame_y_to, f.frame_x_from, f.frame_x_to, f.frame_z_bottom, f.frame_z_top);
    DrawFaceAtX(kAbsolute, f.frame_x_to, f.frame_y_from, f.frame_y_to, f.frame_z_bottom, f.frame_z_top);
}

void LoadDrawing::DrawTopFrameFront() {
    const OuterPart part(proj_);
    const SceneParts& f = m_.scene;
    p_.setBrush(kYellow);
    DrawFaceAtY(kAbsolute, f.frame_y_from, f.frame_x_from, f.frame_x_to, f.frame_z_bottom, f.frame_z_top);
    DrawFaceAtX(kAbsolute, f.frame_x_from, f.frame_y_from, f.frame_y_to, f.frame_z_bottom, f.frame_z_top);
    DrawFaceAtZ(kAbsolute, f.frame_z_top, f.frame_x_from, f.frame_x_to, f.frame_y_from, f.frame_y_to);
}

// --- Pad sheets and the edited layer's plane -----------------------------------------------------------------------
namespace {
// The rectangle a pad sheet or plane covers: between the corner posts while they are shown, else the outer.
std::array<int32_t, 4> SheetRect(const CLoadModel& m, int32_t grow) {
    int64_t a = 0, b = m.view.view_length, c = 0, d = m.view.view_width;
    if (m.AreCornerPostsShown()) {
        const auto& p = m.scene.posts;
        a = std::min(p[0]->x, p[1]->x);
        c = std::min(p[0]->y, p[2]->y);
        b = std::max(p[2]->x, p[3]->x);
        d = std::max(p[3]->y, p[1]->y);
    }
    const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(a - grow), clamp(b + grow), clamp(c - grow), clamp(d + grow)};
}
}  // namespace

void LoadDrawing::DrawLayerPad(const CLoadLayer& layer) {
    const OuterPart part(proj_);
    const auto r = SheetRect(m_, m_.layer_edit.pad_thickness == 0 ? 10 : 0);
    p_.setBrush(kYellow);
    DrawFaceAtZ(kAbsolute, layer.base, r[0], r[1], r[2], r[3]);
}

void LoadDrawing::DrawLayerPlane(int32_t base) {
    const OuterPart part(proj_);
    const auto r = SheetRect(m_, 10);
    if (m_.view.view_kind == 1 || m_.view.view_kind == 3) {
        DrawPatternFace(kAbsolute, base, r[0], r[1], r[2], r[3]);
    } else {
        p_.setBrush(Qt::NoBrush);
        DrawFaceAtZ(kAbsolute, base, r[0], r[1], r[2], r[3]);
    }
}

// --- Centre of gravity ---------------------------------------------------------------------------------------------
// The marker's colour and the tolerance circle follow the restriction check's verdict.
bool LoadDrawing::CogWithinTolerance() const { return m_.CheckCenterOfGravity(); }

bool LoadDrawing::IsCogMarkerShown() const { return m_.view.view_kind != 1; }

bool LoadDrawing::IsCogToleranceShown() const { return IsCogMarkerShown() && !CogWithinTolerance(); }

void LoadDrawing::DrawCenterOfGravity() {
    const QPoint c = Screen(int32_t(std::trunc(m_.stats.cog_x)), int32_t(std::trunc(m_.stats.cog_y)),
                            int32_t(std::trunc(m_.stats.cog_z)));
    const int q = LogPixelsY(p_) / 16;
    p_.save();
    p_.setPen(QPen(Qt::black, 1));
    p_.setBrush(CogWithinTolerance() ? QColor(255, 255, 255) : QColor(255, 0, 0));
    p_.drawEllipse(c, q, q);
    p_.drawLine(c.x() - q, c.y(), c.x() + q, c.y());
    p_.drawLine(c.x(), c.y() - q, c.x(), c.y() + q);
    p_.restore();
}

void LoadDrawing::DrawCogTolerance() {
    const int64_t scale = m_.header.iscale;
    const int64_t r = scale * int64_t(std::trunc(std::clamp(HeaderFloat(m_, kHCogRadius), -1e9, 1e9)));
    const int64_t hc = scale * int64_t(std::trunc(std::clamp(HeaderFloat(m_, kHCogMaxHeight), -1e9, 1e9)));
    const CLoadLayer* first = m_.GetLayer(1);
    const int64_t base = first ? first->base : 0;
    const int64_t cx = m_.view.view_length / 2, cy = m_.view.view_width / 2;
    const auto at = [&](int64_t x, int64_t y, int64_t z) {
        const auto c = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        return Screen(c(x), c(y), c(z));
    };
    p_.save();
    p_.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p_.setBrush(Qt::NoBrush);
    if (m_.view.view_kind == 3) {
        p_.drawEllipse(QRect(at(cx - r, cy - r, 0), at(cx + r, cy + r, 0)).normalized());
    } else {
        QPoint a0 = at(cx - r, cy, base + hc), a1 = at(cx - r, cy, base);
        QPoint b0 = at(cx + r, cy, base + hc), b1 = at(cx + r, cy, base);
        if (a0.x() == b0.x()) {
            a0 = at(cx, cy - r, base + hc), a1 = at(cx, cy - r, base);
            b0 = at(cx, cy + r, base + hc), b1 = at(cx, cy + r, base);
        }
        p_.drawLine(a0, a1);
        p_.drawLine(b0, b1);
        p_.drawLine(a0, b0);
    }
    p_.restore();
}

// --- Captions and face markers -------------------------------------------------------------------------------------
QRect LoadDrawing::PlaceRotatedText(const QString& text, int cx, int cy, int rotation) const {
    const QFontMetrics metrics(p_.font(), p_.device());
    const QRect measured = metrics.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextDontClip, text);
    // The text's rectangle is drawn turned about its top left corner; move that corner so the turned rectangle's
    // centre lands on the face's centre.
    const double angle = rotation * 3.14159265358979 / 1800;
    const double hx = measured.width() / 2.0, hy = measured.height() / 2.0;
    const double rx = hx * std::cos(angle) + hy * std::sin(angle);
    const double ry = -hx * std::sin(angle) + hy * std::cos(angle);
    return {int(std::lround(cx - rx)), int(std::lround(cy - ry)), measured.width(), measured.height()};
}

void LoadDrawing::DrawCaptionText(const QString& text, const QRect& rect, int rotation) {
    const auto draw = [&](const QRect& r, const QColor& color) {
        p_.save();
        p_.translate(r.topLeft());
        p_.rotate(-rotation / 10.0);
        p_.setPen(color);
        p_.drawText(QRect(0, 0, r.width(), r.height()), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
        p_.restore();
    };
    p_.setBackgroundMode(Qt::TransparentMode);
    if (m_.switches.white_drawing) {
        draw(rect, Qt::black);
        return;
    }
    const int shift = proj_.drawing_to_target ? 3 : 1;
    draw(rect.translated(-shift, -shift), kCaptionShadow);
    draw(rect, kCaptionFace);
}

void LoadDrawing::DrawCaptions(const CBoxBlock& b, const PixelRect& s) {
    if (b.inner_type == nullptr || b.inner_type->short_name.empty()) return;
    const QString text = ui::FromCp1252(b.inner_type->short_name);
    const int length = int(text.size());
    const int lp = LogPixelsY(p_);
    const int largest = lp * 13 / 96, smallest = lp / 32, rotated_largest = lp * 10 / 96;
    const auto clamp = [&](int size, bool rotated) {
        const int top = rotated && length >= 2 ? rotated_largest : largest;
        return std::max(smallest, std::min(size, top));
    };
    const auto pt = [&](int32_t x, int32_t y, int32_t z) {
        const XYPoint p = Project(s, x, y, z);
        return QPoint(p.x, p.y);
    };
    const ViewTerms& v = m_.view;
    // The top face on screen.
    const QPoint t0 = pt(b.x0, b.y1, b.z1), t1 = pt(b.x1, b.y0, b.z1);
    const QPoint t2 = pt(b.x0, b.y0, b.z1), t3 = pt(b.x1, b.y1, b.z1);
    const int top_width = std::abs(t1.x() - t0.x());
    const int top_height = std::max(std::abs(t2.y() - t3.y()), std::abs(t0.y() - t1.y()));
    const QPoint top_centre((t0.x() + t1.x()) / 2, (t2.y() + t3.y()) / 2);
    const int layer_size = std::min(top_width, top_height) * 3 / std::max(1, 2 * length);
    const auto caption = [&](int size, const QPoint& centre, int rotation) {
        p_.setFont(EditorFont("Arial", size, 100));
        DrawCaptionText(text, PlaceRotatedText(text, centre.x(), centre.y(), rotation), rotation);
    };
    // The top face's caption: the layer picture's size, or a third of the face's height in the 3D picture; drawn to
    // a target, the size of the last side caption (60 before the first) as far as the face's width allows.
    const auto top_size = [&] {
        if (proj_.drawing_to_target)
            return std::min(side_caption_size_ > 0 ? side_caption_size_ : 60, top_width / (length + 2));
        return clamp(v.active_picture == kPictureLayer ? layer_size : top_height / 3, false);
    };
    if (v.active_picture == kPictureLayer || v.view_kind == 3) {
        caption(top_size(), top_centre, 0);
        return;
    }
    // The two side faces of the 3D picture.
    const QPoint near_bottom = pt(b.x0, b.y0, b.z0), near_top = pt(b.x0, b.y0, b.z1);
    const int edge = std::abs(near_bottom.y() - near_top.y());
    const bool upright = v.view_kind == 2 || v.view_kind == 4;
    // The face at y0 runs along x and rises to the right by view angle 1; the face at x0 runs along y and falls to
    // the right by view angle 2. Rotations are in tenths of a degree, counter-clockwise.
    const int rotation_x = upright || length == 1 ? 0 : int(v.view_angle_x * 9.2);
    const int rotation_y = upright || length == 1 ? 0 : int(-v.view_angle_y * 9.2);
    const QPoint x_end = pt(b.x1, b.y0, b.z0), y_end = pt(b.x0, b.y1, b.z0);
    const int x_face_width = std::abs(x_end.x() - near_bottom.x());
    const int y_face_width = std::abs(near_bottom.x() - y_end.x());
    int side_size = clamp(edge * 2 / 5, rotation_x != 0);
    if (proj_.drawing_to_target) side_size = std::min(edge, x_face_width / (length + 2));
    side_caption_size_ = side_size;
    const QPoint x_centre = pt(Mid32(b.x0, b.x1), b.y0, Mid32(b.z0, b.z1));
    const QPoint y_centre = pt(b.x0, Mid32(b.y0, b.y1), Mid32(b.z0, b.z1));
    if (v.view_kind != 4 && x_face_width > 0) caption(side_size, x_centre, rotation_x);
    if (v.view_kind != 2 && y_face_width > 0) caption(side_size, y_centre, rotation_y);
    if (upright) return;
    caption(top_size(), top_centre, 0);
}

void LoadDrawing::DrawFaceMarker(const CBoxBlock& b, const PixelRect& s) {
    const CInnerType* t = b.inner_type;
    if (t == nullptr || m_.view.view_kind != 3) return;
    if (t->inner_kind == 400 && m_.switches.detailed_drawing) return;
    const int mark = t->orientation_class;
    const FaceNumbers f = GetFaceNumbers(b.orientation, m_.view.corner);
    if (mark == 0 || mark == f.up || mark == OppositeFace(f.up)) return;
    const XYPoint a = Project(s, b.x0, b.y1, b.z1), c = Project(s, b.x1, b.y0, b.z1);
    const int left = std::min(a.x, c.x), right = std::max(a.x, c.x);
    const int top = std::min(a.y, c.y), bottom = std::max(a.y, c.y);
    const int divisor = t->length > 10000 || t->width > 10000 ? 8 : 4;
    const int size = std::min(right - left, bottom - top) / divisor;
    const int mx = (left + right) / 2, my = (top + bottom) / 2;
    QPolygon triangle;
    if (mark == f.at_x0)
        triangle << QPoint(left, my - size) << QPoint(left, my + size) << QPoint(left + size, my);
    else if (mark == OppositeFace(f.at_x0))
        triangle << QPoint(right, my - size) << QPoint(right, my + size) << QPoint(right - size, my);
    else if (mark == f.at_y0)  // y0 lies at the bottom of the plan
        triangle << QPoint(mx - size, bottom) << QPoint(mx + size, bottom) << QPoint(mx, bottom - size);
    else
        triangle << QPoint(mx - size, top) << QPoint(mx + size, top) << QPoint(mx, top + size);
    p_.save();
    p_.setPen(QPen(Qt::black, 1));
    p_.setBrush(Qt::white);
    p_.drawPolygon(triangle, Qt::OddEvenFill);
    p_.restore();
}

// --- Dimension texts -----------------------------------------------------------------------------------------------
int LoadDrawing::GetElevationNumber() const {
    const ViewTerms& v = m_.view;
    if (v.view_kind == 2) return v.corner == 3 ? 4 : v.corner == 1 ? 2 : 1;
    if (v.view_kind == 4) return v.corner == 3 ? 3 : 1;
    return 1;
}

int32_t LoadDrawing::DimensionFontHeight() const { return LogPixelsY(p_) * 5 / 32; }

int32_t LoadDrawing::DimensionLineHeight(const QPaintDevice& device) { return device.logicalDpiY() * 5 / 32 + 3; }

std::vector<DimensionText> LoadDrawing::DimensionTexts() const {
    std::vector<DimensionText> lines;
    if (m_.nested) return lines;
    const ViewTerms& v = m_.view;
    const bool english = m_.header.english;
    const double scale = m_.header.scale > 0 ? m_.header.scale : 1;
    const CLoadLayer* top_layer = m_.layers.empty() ? nullptr : m_.layers.back().get();
    double height = top_layer ? double(top_layer->base) + top_layer->top : 0;
    if (m_.IsTopFrameShown()) height += m_.layer_edit.pad_thickness * scale;
    double weight = m_.GetLoadWeight() + HeaderFloat(m_, kHOuterWeight);
    const CLoadLayer* current = m_.GetLayer(m_.current_layer);
    const bool empty = current == nullptr || current->blocks.empty();
    double length = empty ? v.view_length : m_.stats.load_length;
    double width = empty ? v.view_width : m_.stats.load_width;
    int decimals = 0;
    if (english) {
        weight *= kPoundPerKg;
        height = height * kInchesPerMm / scale;
        length = MmToSixteenths(length) / scale;
        width = MmToSixteenths(width) / scale;
        decimals = 2;
    } else {
        height /= scale;
        length /= scale;
        width /= scale;
    }
    const int font_height = DimensionFontHeight();
    const int line = font_height + 3;  // as DimensionLineHeight
    const auto text_at = [&](int left, int right, int top, std::string text, Qt::Alignment align) {
        if (right < left) std::swap(left, right);
        lines.push_back(DimensionText{std::move(text), left, right, top, line, align, font_height});
    };
    const std::string height_weight = DictText(text::kPictureHeight) + " = " + Fixed(height, decimals) + "  " +
                                      DictText(text::kPictureWeight) + " = " + Fixed(weight, 2);
    const int32_t l = v.view_length, w = v.view_width, h = v.view_height;
    switch (v.view_kind) {
    case 1: {
        const QPoint far_top = Screen(l, w, h), left = Screen(0, w, 0), right = Screen(l, 0, 0);
        const QPoint near = Screen(0, 0, 0);
        text_at(left.x(), right.x(), far_top.y() - line, height_weight, Qt::AlignHCenter);
        text_at(left.x(), right.x(), near.y(), Fixed(length, decimals), Qt::AlignRight);
        text_at(left.x(), right.x(), near.y(), Fixed(width, decimals), Qt::AlignLeft);
        break;
    }
    case 3: {
        const double max_height = english ? HeaderFloat(m_, kHMaxHeight) * kInchesPerMm : HeaderFloat(m_, kHMaxHeight);
        const double max_weight = HeaderFloat(m_, kHMaxGrossWeight) * (english ? kPoundPerKg : 1);
        const double outer_length = m_.header.outer_length / scale * (english ? kInchesPerMm : 1);
        const QPoint top_left = Screen(0, w, 0), bottom_right = Screen(l, 0, 0);
        text_at(top_left.x(), bottom_right.x(), top_left.y() - line,
                DictText(text::kPictureMaxHeight) + " = " + Fixed(max_height, decimals) + "  " +
                    DictText(text::kPictureWeight) + " = " + Fixed(max_weight, 2),
                Qt::AlignHCenter);
        text_at(top_left.x(), bottom_right.x(), bottom_right.y(),
                DictText(text::kPictureOuterLength) + "(" + Fixed(outer_length, decimals) + ")", Qt::AlignHCenter);
        break;
    }
    case 2:
    case 4: {
        const QPoint a = Screen(0, 0, 0), b = Screen(l, w, h);
        text_at(a.x(), b.x(), b.y() - line, height_weight, Qt::AlignHCenter);
        const int elevation = GetElevationNumber();
        const double visible = elevation == 2 || elevation == 4 ? length : width;
        text_at(a.x(), b.x(), a.y(),
                DictText(text::kPictureElevation) + " " + std::to_string(elevation) + " (" + Fixed(visible, decimals) +
                    ")",
                Qt::AlignHCenter);
        break;
    }
    default: break;
    }
    return lines;
}

void LoadDrawing::DrawDimensionTexts() {
    // On paper the sheet is the band: a line wider than the scene runs on beside it, but not off the sheet.
    int band_left = INT_MIN / 2, band_right = INT_MAX / 2;
    if (const QPaintDevice* device = p_.device(); device != nullptr) {
        const double ratio = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1;
        const QRect sheet = p_.combinedTransform().inverted().mapRect(
            QRect(0, 0, int(device->width() / ratio), int(device->height() / ratio)));
        band_left = sheet.left();
        band_right = sheet.right() + 1;
    }
    for (const DimensionText& line : DimensionTexts()) DrawDimensionText(p_, line, QPoint(), band_left, band_right);
}

void LoadDrawing::DrawDimensionText(QPainter& painter, const DimensionText& line, QPoint offset, int band_left,
                                    int band_right) {
    painter.save();
    PrepareEditorPainter(painter);
    painter.setFont(EditorFont("Arial", line.font_height));
    const int flags = int(line.align) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    const QString text = ui::FromCp1252(line.text);
    const QRect span(line.left + offset.x(), line.top + offset.y(), line.right - line.left, line.height);
    QRect placed = painter.boundingRect(span, flags, text);
    // A line wider than its band is drawn smaller, as far as it takes to be read whole (down to half its size).
    for (int size = line.font_height - 1; placed.width() > band_right - band_left && size >= line.font_height / 2;
         --size) {
        painter.setFont(EditorFont("Arial", size));
        placed = painter.boundingRect(span, flags, text);
    }
    int shift = 0;
    if (placed.right() >= band_right) shift = band_right - 1 - placed.right();
    if (placed.left() + shift < band_left) shift = band_left - placed.left();
    painter.drawText(span.translated(shift, 0), flags, text);
    painter.restore();
}

}  // namespace dovo::editor
