// Moving, resizing and settling a block of the layer view among the other blocks of its list.
//
// These run on every mouse event of a drag, so each first picks the few blocks that can matter (those whose
// footprint meets the area the block can sweep or probe) and then tests only those, in list order, as often as the
// stepping needs. Positions are view extents (corner 1 in the layer picture); the origin follows x0, y0, z0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"
#include "int_math.hpp"

namespace dovo::editor {
namespace {

using Candidates = std::vector<const CBoxBlock*>;

// The other blocks of the list whose footprint meets [x_from, x_to] x [y_from, y_to] (edges included), in list
// order.
Candidates NearBlocks(const BlockList& list, const CBoxBlock& block, int64_t x_from, int64_t x_to, int64_t y_from,
                      int64_t y_to) {
    Candidates near;
    for (const auto& q : list)
        if (q.get() != &block && q->x0 <= x_to && x_from <= q->x1 && q->y0 <= y_to && y_from <= q->y1)
            near.push_back(q.get());
    return near;
}

// The area a block can cover while it moves by up to (dx, dy).
Candidates SweptBlocks(const BlockList& list, const CBoxBlock& b, int64_t dx, int64_t dy) {
    return NearBlocks(list, b, std::min<int64_t>(b.x0, b.x0 + dx), std::max<int64_t>(b.x1, b.x1 + dx),
                      std::min<int64_t>(b.y0, b.y0 + dy), std::max<int64_t>(b.y1, b.y1 + dy));
}

bool Collides(const Candidates& near, const CBoxBlock& b) {
    for (const CBoxBlock* q : near)
        if (CBoxBlock::FootprintOverlaps(b, *q) && q->z0 < b.z1 && b.z0 < q->z1) return true;
    return false;
}

void Translate(CBoxBlock& b, int64_t dx, int64_t dy) {
    b.x0 = ClampToInt32(b.x0 + dx);
    b.x1 = ClampToInt32(b.x1 + dx);
    b.y0 = ClampToInt32(b.y0 + dy);
    b.y1 = ClampToInt32(b.y1 + dy);
}

void SetOrigin(CBoxBlock& b) {
    b.x = b.x0;
    b.y = b.y0;
    b.z = b.z0;
}

// Sets the block on the floor and lifts it onto the highest top among the blocks whose footprint it overlaps and
// that start below `below` (a block starting at or above it lies over the block, not under it).
void Settle(const Candidates& near, CBoxBlock& b, int64_t below) {
    const int64_t height = int64_t(b.z1) - b.z0;
    int64_t z0 = 0;
    for (const CBoxBlock* q : near)
        if (q->z0 < below && CBoxBlock::FootprintOverlaps(b, *q)) z0 = std::max<int64_t>(z0, q->z1);
    b.z0 = ClampToInt32(z0);
    b.z1 = ClampToInt32(z0 + height);
}

// Where every move and resize starts: a block partly outside the usable area goes back inside (that component of the
// move becomes 0 and the move is forced); then the move is cut to the area.
void ClampToArea(const LoadSpace& s, CBoxBlock& b, int64_t& dx, int64_t& dy, bool& forced) {
    if (b.x0 < s.usable_x_from) {
        Translate(b, int64_t(s.usable_x_from) - b.x0, 0);
        dx = 0;
        forced = true;
    } else if (b.x1 > s.usable_x_to) {
        Translate(b, int64_t(s.usable_x_to) - b.x1, 0);
        dx = 0;
        forced = true;
    }
    if (b.y0 < s.usable_y_from) {
        Translate(b, 0, int64_t(s.usable_y_from) - b.y0);
        dy = 0;
        forced = true;
    } else if (b.y1 > s.usable_y_to) {
        Translate(b, 0, int64_t(s.usable_y_to) - b.y1);
        dy = 0;
        forced = true;
    }
    if (b.x0 + dx < s.usable_x_from) dx = int64_t(s.usable_x_from) - b.x0;
    if (b.x1 + dx > s.usable_x_to) dx = int64_t(s.usable_x_to) - b.x1;
    if (b.y0 + dy < s.usable_y_from) dy = int64_t(s.usable_y_from) - b.y0;
    if (b.y1 + dy > s.usable_y_to) dy = int64_t(s.usable_y_to) - b.y1;
}

int64_t Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// One axis of a stepped move: the remaining distance, the step (halved on each collision) and whether the axis is
// done.
struct AxisMove {
    int64_t remaining = 0, step = 0;
    bool done = true;

    // Tries one step; `shift` moves the block by a signed distance along the axis.
    template <typename Shift>
    void Advance(const Candidates& near, CBoxBlock& b, Shift shift) {
        if (done) return;
        const int64_t s = std::abs(step) < std::abs(remaining) ? step : remaining;
        shift(s);
        if (Collides(near, b)) {
            shift(-s);
            if (std::abs(step) <= 1)
                done = true;
            else
                step /= 2;
            return;
        }
        remaining -= s;
        done = remaining == 0;
    }
};

// --- The probe of DropToRest ---------------------------------------------------------------------------------------
struct Probe {
    int64_t x0, y0;  // the slab's position; slides change it
    bool contact = false, x_slide = false, y_slide = false;
    int64_t top = std::numeric_limits<int64_t>::min();  // highest top among the contacts
};

// Probes a zero-height slab of w by d at level z against the nearby blocks: a block that overlaps it by at least the
// tolerance on x and y is a contact; a block that only meets an edge (less than the tolerance on an axis) slides
// the slab off beside it on that axis.
void ProbeSlab(const Candidates& near, Probe& p, int64_t w, int64_t d, int64_t z, int64_t tolerance) {
    for (const CBoxBlock* q : near) {
        const int64_t x1 = p.x0 + w, y1 = p.y0 + d;
        if (!(p.x0 <= q->x1 && q->x0 <= x1 && p.y0 <= q->y1 && q->y0 <= y1 && q->z0 <= z && z <= q->z1)) continue;
        const int64_t over_x = std::min<int64_t>(x1, q->x1) - std::max<int64_t>(p.x0, q->x0);
        const int64_t over_y = std::min<int64_t>(y1, q->y1) - std::max<int64_t>(p.y0, q->y0);
        if (over_x >= tolerance && over_y >= tolerance) {
            p.contact = true;
            p.top = std::max<int64_t>(p.top, q->z1);
            continue;
        }
        if (over_x < tolerance) {
            p.x0 = p.x0 < q->x0 ? q->x0 - w : q->x1;
            p.x_slide = true;
        }
        if (over_y < tolerance) {
            p.y0 = p.y0 < q->y0 ? q->y0 - d : q->y1;
            p.y_slide = true;
        }
    }
}

// Whether the block rests soundly at its place: inside the usable area, on the floor or on the top of a block under
// its footprint, overlapping no other block.
bool RestsSoundly(const LoadSpace& s, const Candidates& near, const CBoxBlock& b, int64_t tolerance) {
    if (b.x0 < s.usable_x_from || b.y0 < s.usable_y_from || b.x1 > s.usable_x_to || b.y1 > s.usable_y_to) return false;
    bool supported = b.z0 == 0;
    for (const CBoxBlock* q : near) {
        if (!CBoxBlock::FootprintOverlaps(b, *q)) continue;
        if (q->z1 == b.z0) supported = true;
        if (b.x0 + tolerance < q->x1 && q->x0 + tolerance < b.x1 && b.y0 + tolerance < q->y1 &&
            q->y0 + tolerance < b.y1 && b.z0 + tolerance < q->z1 && q->z0 + tolerance < b.z1)
            return false;
    }
    return supported;
}

}  // namespace

// --- DropToRest ----------------------------------------------------------------------------------------------------
// The block falls a millimetre at a time; at each level a slab of its footprint is probed at offsets of up to 5 mm
// each way (half a millimetre apart, x in the outer loop). It comes to rest where every probe finds a contact (or an
// x-slide ends the probing after contacts only), on the highest top it touched, at the last probed place. A level
// where no nearby block reaches gives no contact at any probe, so the fall skips to the next level that one reaches.
// A resting place that would overlap another block, hang in the air (the probes reach 5 mm beyond the footprint, so
// a taller neighbour beside the block stops the probing) or leave the usable area is not taken: the block then keeps
// its place, moved only by the slides (beside the block it slid off), and sinks onto the highest top under it, else
// onto the floor.
bool CLoadModel::DropToRest(BlockList& list, CBoxBlock& b) const {
    if (b.z0 <= 0) return true;
    const int64_t scale = std::max<int64_t>(header.iscale, 1);
    const int64_t tolerance = scale - 1, step = scale;
    const int64_t half = std::max<int64_t>(TruncToInt32((double(scale) + 1) * 0.5), 1), reach = 5 * scale;
    const int64_t w = int64_t(b.x1) - b.x0, d = int64_t(b.y1) - b.y0, h = int64_t(b.z1) - b.z0;
    const int64_t start_x = b.x0, start_y = b.y0, start_z = b.z0;
    // Slides move the slab by less than the tolerance beyond the probed area.
    const int64_t margin = reach + tolerance;
    const Candidates near =
        NearBlocks(list, b, start_x - margin, start_x + w + margin, start_y - margin, start_y + d + margin);

    bool rests = false;
    int64_t rest_x = start_x, rest_y = start_y, rest_z = 0, slid_x = start_x, slid_y = start_y;
    for (int64_t z = start_z; z >= 0 && !rests;) {
        // Skip to the next level that a nearby block reaches.
        bool reached = false;
        int64_t next_top = std::numeric_limits<int64_t>::min();
        for (const CBoxBlock* q : near) {
            if (q->z0 <= z && z <= q->z1) reached = true;
            if (q->z1 < z) next_top = std::max<int64_t>(next_top, q->z1);
        }
        if (!reached) {
            if (next_top < 0) break;
            z = start_z - Div(start_z - next_top + step - 1, step) * step;
            continue;
        }
        bool fell = false, ended = false, any_contact = false;
        int64_t top = std::numeric_limits<int64_t>::min(), last_x = start_x, last_y = start_y;
        int64_t level_slid_x = start_x, level_slid_y = start_y;
        for (int64_t ox = -reach; ox <= reach && !fell && !ended; ox += half) {
            for (int64_t oy = -reach; oy <= reach; oy += half) {
                Probe p{start_x + ox, start_y + oy};
                ProbeSlab(near, p, w, d, z, tolerance);
                last_x = p.x0;
                last_y = p.y0;
                if (p.x_slide) level_slid_x = p.x0;
                if (p.y_slide) level_slid_y = p.y0;
                if (p.contact) {
                    any_contact = true;
                    top = std::max(top, p.top);
                } else if (!p.x_slide && !p.y_slide) {
                    fell = true;
                    break;
                }
                if (p.x_slide) {
                    ended = true;
                    break;
                }
                if (p.y_slide) break;
            }
        }
        if (!fell && any_contact) {
            rests = true;
            rest_x = last_x;
            rest_y = last_y;
            rest_z = top;
            slid_x = level_slid_x;
            slid_y = level_slid_y;
        } else {
            z -= step;
        }
    }
    auto place = [&b, w, d, h](int64_t x0, int64_t y0, int64_t z0) {
        b.x0 = ClampToInt32(x0);
        b.y0 = ClampToInt32(y0);
        b.z0 = ClampToInt32(z0);
        b.x1 = ClampToInt32(x0 + w);
        b.y1 = ClampToInt32(y0 + d);
        b.z1 = ClampToInt32(z0 + h);
    };
    if (rests)
        place(rest_x, rest_y, rest_z);
    else
        place(start_x, start_y, 0);
    if (!RestsSoundly(space, near, b, tolerance)) {
        place(slid_x, slid_y, 0);
        int64_t z0 = 0;
        for (const CBoxBlock* q : near)
            if (q->z1 <= start_z && CBoxBlock::FootprintOverlaps(b, *q)) z0 = std::max<int64_t>(z0, q->z1);
        place(b.x0, b.y0, z0);
    }
    SetOrigin(b);
    return false;
}

// --- ClampMove -----------------------------------------------------------------------------------------------------
void CLoadModel::ClampMove(const CProjection& projection, BlockList& list, CBoxBlock& b, int32_t& dx_io, int32_t& dy_io,
                           bool forced) const {
    int64_t dx = dx_io, dy = dy_io;
    // The block back inside the usable area, the move cut to it.
    ClampToArea(space, b, dx, dy, forced);
    const int64_t former_top = b.z1;
    // A forced move, or one out of a collision, goes at once and lands on whatever it covers.
    if (forced || FindCollision(list, b) != nullptr) {
        Translate(b, dx, dy);
        const Candidates near = NearBlocks(list, b, b.x0, b.x1, b.y0, b.y1);
        Settle(near, b, std::numeric_limits<int64_t>::max());
        SetOrigin(b);
        dx_io = dy_io = 0;
        return;
    }
    // Steps of the whole distance, or of one unit while the distance is less than a pixel; halved on each
    // collision. A step never passes the remaining distance, so the block stays inside the area the move was cut to.
    const Candidates near = SweptBlocks(list, b, dx, dy);
    auto first_step = [this, &projection](int64_t distance) {
        const int64_t pixels = MulDiv(std::abs(distance), projection.picture_width, view.projected_width);
        return pixels < 1 ? Sign(distance) : distance;
    };
    AxisMove mx{dx, first_step(dx), dx == 0}, my{dy, first_step(dy), dy == 0};
    while (!mx.done || !my.done) {
        mx.Advance(near, b, [&b](int64_t s) { Translate(b, s, 0); });
        my.Advance(near, b, [&b](int64_t s) { Translate(b, 0, s); });
        Settle(near, b, former_top);
    }
    // The origin follows the block; the caller gets back what is left of the move.
    SetOrigin(b);
    dx_io = ClampToInt32(mx.remaining);
    dy_io = ClampToInt32(my.remaining);
}

// --- ClampResize ---------------------------------------------------------------------------------------------------
void CLoadModel::ClampResize(BlockList& list, CBoxBlock& b, int32_t& dx_io, int32_t& dy_io, int handle,
                             int32_t box_size_x, int32_t box_size_y) const {
    const bool high_x = handle == 4 || handle == 6 || handle == 8, low_x = handle == 3 || handle == 5 || handle == 7;
    const bool high_y = handle == 1 || handle == 5 || handle == 6, low_y = handle == 2 || handle == 7 || handle == 8;
    int64_t dx = (high_x || low_x) ? dx_io : 0, dy = (high_y || low_y) ? dy_io : 0;
    const int32_t old_x0 = b.x0, old_x1 = b.x1, old_y0 = b.y0, old_y1 = b.y1;
    // A drag towards the block's inside shrinks it: set aside until the growth is done.
    int64_t shrink_x = 0, shrink_y = 0;
    if ((high_x && dx < 0) || (low_x && dx > 0)) std::swap(shrink_x, dx);
    if ((high_y && dy < 0) || (low_y && dy > 0)) std::swap(shrink_y, dy);
    // The block back inside the usable area and the growth cut to it; a block that collides already does not grow.
    bool forced = false;
    ClampToArea(space, b, dx, dy, forced);
    if (FindCollision(list, b) != nullptr) dx = dy = 0;
    // The growth one unit at a time (the block moves by it, its far edges are put back below); a collision ends that
    // direction.
    const int64_t top = b.z1;
    const Candidates near = SweptBlocks(list, b, dx, dy);
    int64_t rem_x = std::abs(dx), rem_y = std::abs(dy);
    const int64_t sx = Sign(dx), sy = Sign(dy);
    bool x_open = rem_x > 0, y_open = rem_y > 0;
    while (x_open || y_open) {
        if (x_open) {
            Translate(b, sx, 0);
            if (Collides(near, b)) {
                Translate(b, -sx, 0);
                x_open = false;
            } else {
                x_open = --rem_x > 0;
            }
        }
        if (y_open) {
            Translate(b, 0, sy);
            if (Collides(near, b)) {
                Translate(b, 0, -sy);
                y_open = false;
            } else {
                y_open = --rem_y > 0;
            }
        }
        Settle(near, b, top);
    }
    // The shrink moves the dragged edge only.
    if (high_x) b.x1 = ClampToInt32(b.x1 + shrink_x);
    if (low_x) b.x0 = ClampToInt32(b.x0 + shrink_x);
    if (high_y) b.y1 = ClampToInt32(b.y1 + shrink_y);
    if (low_y) b.y0 = ClampToInt32(b.y0 + shrink_y);
    // The edges that were not dragged go back; the block keeps at least its counts times the box size.
    const int64_t min_x = int64_t(b.nx) * box_size_x, min_y = int64_t(b.ny) * box_size_y;
    if (high_x) {
        b.x0 = old_x0;
        if (int64_t(b.x1) - b.x0 < min_x) b.x1 = ClampToInt32(b.x0 + min_x);
    } else if (low_x) {
        b.x1 = old_x1;
        if (int64_t(b.x1) - b.x0 < min_x) b.x0 = ClampToInt32(b.x1 - min_x);
    } else {
        b.x0 = old_x0;
        b.x1 = old_x1;
    }
    if (high_y) {
        b.y0 = old_y0;
        if (int64_t(b.y1) - b.y0 < min_y) b.y1 = ClampToInt32(b.y0 + min_y);
    } else if (low_y) {
        b.y1 = old_y1;
        if (int64_t(b.y1) - b.y0 < min_y) b.y0 = ClampToInt32(b.y1 - min_y);
    } else {
        b.y0 = old_y0;
        b.y1 = old_y1;
    }
    // The origin follows the block; the caller gets back what is left of the growth.
    SetOrigin(b);
    dx_io = ClampToInt32(sx * rem_x);
    dy_io = ClampToInt32(sy * rem_y);
}

}  // namespace dovo::editor
