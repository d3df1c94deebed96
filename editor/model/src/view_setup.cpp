// View set-up of the load model, and the projection of a picture: scale fit, projection and hit test.
//
// Products are taken in 128 bits and divisions by 0 give 0, so sizes anywhere in 32 bits (and a model without sizes)
// project without overflow; where 32 bits suffice the results are those of 32-bit arithmetic.
#include <algorithm>
#include <cmath>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"
#include "int_math.hpp"

namespace dovo::editor {
namespace {

// The scale fit doubles the denominator until a product reaches this limit.
constexpr __int128 kFitLimit = __int128(1) << 30;
// A fit ends after this many steps whatever the sizes; the denominator never passes kMaxDenominator.
constexpr int kMaxFitSteps = 64;
constexpr __int128 kMaxDenominator = __int128(1) << 62;

int32_t RectWidth(const PixelRect& r) { return ClampToInt32(int64_t(r.right) - r.left); }
int32_t RectHeight(const PixelRect& r) { return ClampToInt32(int64_t(r.bottom) - r.top); }

int64_t Abs64(int64_t v) {
    if (v == std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::max();
    return v < 0 ? -v : v;
}

bool Between(int64_t v, int64_t a, int64_t b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace

// --- View set-up ---------------------------------------------------------------------------------------------------
void CLoadModel::RefreshViewTerms() {
    CLoadModel& m = *this;
    ViewTerms& v = m.view;
    const bool across = v.corner == 2 || v.corner == 4;
    v.view_length = across ? m.space.space_width : m.space.space_length;
    v.view_width = across ? m.space.space_length : m.space.space_width;
    v.view_height = m.space.space_height;
    const double angle1 = v.view_angle_x * kPi / 180;
    const double angle2 = v.view_angle_y * kPi / 180;
    v.l_cos = TruncToInt32(std::cos(angle1) * v.view_length);
    v.l_sin = TruncToInt32(std::sin(angle1) * v.view_length);
    v.w_cos = TruncToInt32(std::cos(angle2) * v.view_width);
    v.w_sin = TruncToInt32(std::sin(angle2) * v.view_width);
    const int64_t l = v.view_length, w = v.view_width, h = v.view_height;
    switch (v.view_kind) {
    case 1:  // isometric
        v.projected_width = int64_t(v.l_cos) + v.w_cos;
        v.projected_height = int64_t(v.w_sin) + h + v.l_sin;
        v.centring_width = v.projected_width;
        break;
    case 2:  // front: as wide as the side view, so the two share one scale (a fixed picture keeps its own length)
        v.projected_width = v.fixed_picture ? l : std::max(l, w);
        v.projected_height = h;
        v.centring_width = l;
        break;
    case 3:  // top
        v.projected_width = l;
        v.projected_height = w;
        v.centring_width = l;
        break;
    case 4:  // side
        v.projected_width = v.fixed_picture ? w : std::max(l, w);
        v.projected_height = h;
        v.centring_width = w;
        break;
    default: v.projected_width = v.projected_height = v.centring_width = 0; break;
    }
}

void CLoadModel::SetUpView(int picture) {
    ViewTerms& v = view;
    v.active_picture = picture;
    if (picture == kPictureLayer) {
        // A nested load is drawn by its parent from the parent's 3D corner.
        v.corner = nested ? v.corner_3d : 1;
        v.view_kind = 3;
    } else {
        v.corner = v.corner_3d;
        v.view_kind = v.view_kind_3d;
    }
    RefreshViewTerms();
}

void CProjection::SetUpView(int picture) {
    const ViewTerms& v = model_->view;
    picture_rect = picture == kPictureLayer ? picture_rect_layer : picture_rect_3d;
    picture_width = RectWidth(picture_rect);
    picture_height = RectHeight(picture_rect);
    // The scene fits between the dimension lines above and below it, so the lines stay inside the picture.
    const bool room = !v.fixed_picture && text_margin > 0 && int64_t(picture_height) > 4 * int64_t(text_margin);
    scene_top = room ? text_margin : 0;
    picture_height -= 2 * scene_top;
    if (!v.fixed_picture) FitScale(v.projected_width, v.projected_height, picture_width, picture_height);
}

// --- Projection ----------------------------------------------------------------------------------------------------
XYPoint CProjection::ModelToScreen(int32_t x, int32_t y, int32_t z) const {
    const ViewTerms& v = model_->view;
    const int64_t l = v.view_length, w = v.view_width, h = v.view_height;
    __int128 px = 0, py = 0;
    switch (v.view_kind) {
    case 1: {
        // Factors in 1/1024: the viewer stands at the low-x, low-y, high-z side; x runs up to the right, y up to
        // the left.
        const int64_t k1 = Div(int64_t(v.l_cos) * 1024, l);
        const int64_t k2 = Div(int64_t(v.w_cos) * 1024, w);
        const int64_t k3 = Div(int64_t(v.w_sin) * 1024, w);
        const int64_t k4 = Div(-int64_t(v.l_sin) * 1024, l);
        px = k1 * x / 1024 - k2 * y / 1024 + v.w_cos;
        py = k4 * x / 1024 - k3 * y / 1024 + __int128(v.projected_height) - z;
        break;
    }
    case 2:
        px = x;
        py = h - z;
        break;
    case 3:
        px = x;
        py = w - y;
        break;
    case 4:
        px = w - y;
        py = h - z;
        break;
    default: break;
    }
    // The height limits when numerator x > numerator y: the smaller numerator scales both axes.
    const bool height_limits = scale_numerator_x > scale_numerator_y;
    const int64_t s = height_limits ? scale_numerator_y : scale_numerator_x;
    px = MulDiv(s, ClampToInt64(px), scale_denominator);
    py = MulDiv(s, ClampToInt64(py), scale_denominator);
    if (!v.fixed_picture) {
        const int64_t rw = picture_width, rh = picture_height;
        const int64_t pw = v.projected_width, ph = v.projected_height, cw = v.centring_width;
        if (height_limits) {
            px += (rw - __int128(MulDiv(rh, cw, ph))) / 2;
        } else {
            py += (rh - __int128(MulDiv(ph, rw, pw))) / 2;
            px += MulDiv(ClampToInt64(__int128(pw) - cw), rw, pw) / 2;
        }
        py += scene_top;
    }
    if (drawing_to_target) {
        px += picture_rect.left;
        py += picture_rect.top;
    }
    return {ClampToInt32(px), ClampToInt32(py)};
}

XYPoint CProjection::ScreenToModel(int32_t screen_x, int32_t screen_y) const {
    const ViewTerms& v = model_->view;
    __int128 px = int64_t(screen_x) - picture_rect_layer.left;
    __int128 py = int64_t(screen_y) - picture_rect_layer.top - scene_top;
    const int64_t s = model_->header.iscale, rw = picture_width, rh = picture_height;
    const int64_t pw = v.projected_width, ph = v.projected_height, cw = v.centring_width, w = v.view_width;
    __int128 x, y;
    // The exact ratio of the picture to the projected size decides which side limits, not the scale fraction.
    if (MulDiv(rw * s, 1000, pw) > MulDiv(rh * s, 1000, ph)) {
        px -= (rw - __int128(MulDiv(cw, rh, ph))) / 2;
        x = MulDiv(ph, ClampToInt64(px), rh);
        y = w - __int128(MulDiv(ph, ClampToInt64(py), rh));
    } else {
        py -= (rh - __int128(MulDiv(rw, ph, pw))) / 2;
        px -= MulDiv(ClampToInt64(__int128(pw) - cw), rw, pw) / 2;
        x = MulDiv(pw, ClampToInt64(px), rw);
        y = w - __int128(MulDiv(pw, ClampToInt64(py), rw));
    }
    return {ClampToInt32(x), ClampToInt32(y)};
}

// --- Scale fit -----------------------------------------------------------------------------------------------------
// The fraction is two numerators over one power-of-two denominator. The search starts from the denominator of the
// previous fit, doubles it while every product stays below 2^30 and then halves it once, so a fit for a larger
// target after a fit for a small one keeps a large denominator: the products may then pass 2^31, which 64-bit
// numerators hold.
void CProjection::FitScale(int64_t a, int64_t b, int64_t c, int64_t d) {
    saved_numerator_x = scale_numerator_x;
    saved_numerator_y = scale_numerator_y;
    saved_denominator = scale_denominator;
    a = Abs64(a);
    b = Abs64(b);
    c = Abs64(c);
    d = Abs64(d);
    if (a == 0 || b == 0 || c == 0 || d == 0) {
        scale_numerator_x = scale_numerator_y = scale_denominator = 1;
        return;
    }
    __int128 e = std::max<int64_t>(scale_denominator, 1);
    for (int step = 0; step < kMaxFitSteps && e < kMaxDenominator; ++step) {
        const __int128 ce = c * e, de = d * e;
        const __int128 nx = ce / a, ny = de / b;
        const bool room = ce < kFitLimit && de < kFitLimit && nx * a < kFitLimit && ny * b < kFitLimit;
        if ((room && nx > 0 && ny > 0) || nx == 0 || ny == 0) {
            e *= 2;
            continue;
        }
        break;  // a product reached 2^30 (64-bit products never turn negative)
    }
    e = std::max<__int128>(e / 2, 1);
    scale_numerator_x = ClampToInt64(e * c / a);
    scale_numerator_y = ClampToInt64(e * d / b);
    scale_denominator = ClampToInt64(e);
}

// --- Bounds, sprites and hit test ----------------------------------------------------------------------------------
PixelRect CProjection::ProjectBox(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1) const {
    return {ModelToScreen(x0, y1, z1).x, ModelToScreen(x1, y1, z1).y, ModelToScreen(x1, y0, z1).x,
            ModelToScreen(x0, y0, z0).y};
}

PixelRect CProjection::GetSpriteRect(const PixelRect& bounds) {
    return {0, 0, ClampToInt32(int64_t(RectWidth(bounds)) + 5), ClampToInt32(int64_t(RectHeight(bounds)) + 5)};
}

XYPoint CProjection::ProjectToSprite(const PixelRect& sprite, int32_t x, int32_t y, int32_t z) const {
    const XYPoint p = ModelToScreen(x, y, z);
    if (outer_part || drawing_to_target) return p;
    return {ClampToInt32(int64_t(p.x) - sprite.left), ClampToInt32(int64_t(p.y) - sprite.top)};
}

bool CProjection::PtInLoad(XYPoint point) const {
    const int64_t px = int64_t(point.x) - picture_rect_layer.left;
    const int64_t py = int64_t(point.y) - picture_rect_layer.top;
    const XYPoint a = ModelToScreen(0, model_->view.view_width, 0);
    const XYPoint b = ModelToScreen(model_->view.view_length, 0, 0);
    return Between(px, a.x, b.x) && Between(py, a.y, b.y);
}

// The block the picture shows at the point: of the blocks there, the highest, and of equally high ones the one drawn
// last (later in the list). The first in the list could be one hidden under another, and a click must never take,
// move or delete a box the person cannot see.
CBoxBlock* CProjection::HitTestBlock(const BlockList& list, int32_t screen_x, int32_t screen_y) const {
    const int64_t px = int64_t(screen_x) - picture_rect_layer.left;
    const int64_t py = int64_t(screen_y) - picture_rect_layer.top;
    CBoxBlock* seen = nullptr;
    for (const auto& b : list) {
        const XYPoint a = ModelToScreen(b->x0, b->y1, b->z0);
        const XYPoint c = ModelToScreen(b->x1, b->y0, b->z0);
        if (Between(px, a.x, c.x) && Between(py, a.y, c.y) && (seen == nullptr || b->z1 >= seen->z1)) seen = b.get();
    }
    return seen;
}

}  // namespace dovo::editor
