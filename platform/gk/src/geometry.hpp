// Orientation codes and the placement of inners in their outer's frame.
#pragma once

#include <array>
#include <cstdint>

namespace dovo::gk::detail {

using Mat3 = std::array<std::array<int, 3>, 3>;  // rows: world x, y, z; columns: local x, y, z
struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Orientation o (0-23): o / 8 picks the local axis that stands vertical (0 height, 1 width, 2 length);
// bit 0 of o turns the item a quarter about the vertical (the two lying axes swap), bit 1 turns it upside down,
// bit 2 turns it half round about the vertical. So 0 lies flat, 1 flat and turned, 8 on edge, 9 on edge and
// turned, 16 standing, 17 standing and turned.
Mat3 OrientationMatrix(int32_t orientation);

// The extents (along world x, y, z) of a box of local size (l, w, h) placed with the orientation.
Vec3 OrientedExtents(int32_t orientation, Vec3 size);

// An affine placement: world = m * local + t.
struct Placement {
    std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Vec3 t;
    Vec3 Apply(Vec3 p) const;
    Placement Then(const Placement& inner) const;  // this placement applied after inner's
};

// The placement of an inner at position pos with the orientation, for a placed outer of local size: the rotated
// box's lowest corner lands on pos.
Placement InnerPlacement(int32_t orientation, Vec3 pos, Vec3 size);

}  // namespace dovo::gk::detail
