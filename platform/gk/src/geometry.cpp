#include "geometry.hpp"

#include <algorithm>

namespace dovo::gk::detail {

Mat3 OrientationMatrix(int32_t orientation) {
    const int o = (orientation >= 0 && orientation <= 23) ? orientation : 0;
    const int group = o / 8;
    const bool turn = (o & 1) != 0, upside_down = (o & 2) != 0, half_round = (o & 4) != 0;
    // Local axis that stands vertical, and the two that lie (in world x, world y order before a turn).
    static constexpr int kVertical[3] = {2, 1, 0};
    static constexpr int kLying[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    int ax = kLying[group][0], ay = kLying[group][1];
    if (turn) std::swap(ax, ay);
    const int az = kVertical[group];
    int sx = 1, sy = 1, sz = 1;
    if (upside_down) sz = -1;
    if (half_round) {
        sx = -sx;
        sy = -sy;
    }
    Mat3 m{};
    m[0][ax] = sx;
    m[1][ay] = sy;
    m[2][az] = sz;
    // Keep it a rotation (determinant +1): mirror images are not orientations.
    const int det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (det < 0) m[1][ay] = -m[1][ay];
    return m;
}

Vec3 OrientedExtents(int32_t orientation, Vec3 size) {
    const Mat3 m = OrientationMatrix(orientation);
    const double s[3] = {size.x, size.y, size.z};
    double e[3] = {0, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) e[r] += (m[r][c] != 0 ? 1.0 : 0.0) * s[c];
    return {e[0], e[1], e[2]};
}

Vec3 Placement::Apply(Vec3 p) const {
    const double v[3] = {p.x, p.y, p.z};
    double r[3] = {t.x, t.y, t.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i] += m[i][j] * v[j];
    return {r[0], r[1], r[2]};
}

Placement Placement::Then(const Placement& inner) const {
    Placement out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += m[i][k] * inner.m[k][j];
            out.m[i][j] = s;
        }
    out.t = Apply(inner.t);
    return out;
}

Placement InnerPlacement(int32_t orientation, Vec3 pos, Vec3 size) {
    const Mat3 r = OrientationMatrix(orientation);
    Placement p;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.m[i][j] = r[i][j];
    // Lowest corner of the rotated box, so that it can be moved onto pos.
    const double s[3] = {size.x, size.y, size.z};
    double lo[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) lo[i] += std::min(0.0, r[i][j] * s[j]);
    p.t = {pos.x - lo[0], pos.y - lo[1], pos.z - lo[2]};
    return p;
}

}  // namespace dovo::gk::detail
