// Block-level operations of the layer view: tests for overlap and collision, splitting a block into boxes, spreading
// them, gathering the boxes inside a rubber band into one block, growing and turning a block.
//
// Everything works on the view extents of one block list (the model's own coordinates while the layer picture is
// active, corner 1) and keeps the origin on the extents' low corner where an operation moves a block. A block's box
// measures (x1 - x0) / nx by (y1 - y0) / ny by (z1 - z0) / nz; divisions truncate toward zero, and sums are taken in
// 64 bits before they are narrowed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"
#include "int_math.hpp"

namespace dovo::editor {
namespace {

struct BoxSize {
    int64_t x, y, z;
};

BoxSize SizeOfBox(const CBoxBlock& b) {
    return {Div(int64_t(b.x1) - b.x0, b.nx), Div(int64_t(b.y1) - b.y0, b.ny), Div(int64_t(b.z1) - b.z0, b.nz)};
}

int64_t BoxesOf(const CBoxBlock& b) { return int64_t(b.nx) * b.ny * b.nz; }

// The single box (i, j, k) of a block, at origin and extents shifted by i, j, k steps of the given sizes.
std::unique_ptr<CBoxBlock> SingleBox(const CBoxBlock& b, int64_t i, int64_t j, int64_t k, int64_t step_x,
                                     int64_t step_y, int64_t step_z) {
    const BoxSize s = SizeOfBox(b);
    auto box = std::make_unique<CBoxBlock>(b);
    box->nx = box->ny = box->nz = 1;
    box->x = ClampToInt32(b.x + i * step_x);
    box->y = ClampToInt32(b.y + j * step_y);
    box->z = ClampToInt32(b.z + k * step_z);
    box->x0 = ClampToInt32(b.x0 + i * step_x);
    box->y0 = ClampToInt32(b.y0 + j * step_y);
    box->z0 = ClampToInt32(b.z0 + k * step_z);
    box->x1 = ClampToInt32(box->x0 + s.x);
    box->y1 = ClampToInt32(box->y0 + s.y);
    box->z1 = ClampToInt32(box->z0 + s.z);
    return box;
}

// Moves a block out of a list; null when it is not there.
std::unique_ptr<CBoxBlock> TakeOut(BlockList& list, const CBoxBlock* block) {
    auto it = std::find_if(list.begin(), list.end(), [block](const auto& b) { return b.get() == block; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<CBoxBlock> taken = std::move(*it);
    list.erase(it);
    return taken;
}

void MoveAll(BlockList& from, BlockList& to) {
    for (auto& b : from) to.push_back(std::move(b));
    from.clear();
}

// A rectangle of pixels with both ends inside, made from two corners in any order.
struct PixelSpan {
    int64_t left, top, right, bottom;
    bool Contains(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Meets(const PixelSpan& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};
PixelSpan SpanOf(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

}  // namespace

// --- CBoxBlock -----------------------------------------------------------------------------------------------------
bool CBoxBlock::FootprintOverlaps(const CBoxBlock& a, const CBoxBlock& b) {
    return b.x0 < a.x1 && a.x0 < b.x1 && b.y0 < a.y1 && a.y0 < b.y1;
}

void CBoxBlock::SetCounts(int32_t new_nx, int32_t new_ny, bool keep_x_start, bool keep_y_start) {
    const BoxSize s = SizeOfBox(*this);
    if (keep_x_start) {
        x1 = ClampToInt32(x0 + int64_t(new_nx) * s.x);
    } else {
        x0 = ClampToInt32(x1 - int64_t(new_nx) * s.x);
        x = x0;
    }
    if (keep_y_start) {
        y1 = ClampToInt32(y0 + int64_t(new_ny) * s.y);
    } else {
        y0 = ClampToInt32(y1 - int64_t(new_ny) * s.y);
        y = y0;
    }
    nx = new_nx;
    ny = new_ny;
}

// --- Tests ---------------------------------------------------------------------------------------------------------
// Pairs are found by sweeping the blocks in order of x0: a block meets on x only the blocks that start before its
// own end, so the test costs the sort and the pairs that share an x range, not every pair of the list.
bool CLoadModel::HasOverlap(const BlockList& list) const {
    const int64_t t = int64_t(header.iscale) - 1;
    std::vector<const CBoxBlock*> by_x;
    by_x.reserve(list.size());
    for (const auto& b : list) by_x.push_back(b.get());
    std::sort(by_x.begin(), by_x.end(), [](const CBoxBlock* a, const CBoxBlock* b) { return a->x0 < b->x0; });
    for (std::size_t i = 0; i < by_x.size(); ++i) {
        const CBoxBlock& a = *by_x[i];
        for (std::size_t j = i + 1; j < by_x.size() && by_x[j]->x0 + t < a.x1; ++j) {
            const CBoxBlock& b = *by_x[j];
            if (a.x0 + t < b.x1 && a.y0 + t < b.y1 && b.y0 + t < a.y1 && a.z0 + t < b.z1 && b.z0 + t < a.z1)
                return true;
        }
    }
    return false;
}

CBoxBlock* CLoadModel::FindCollision(const BlockList& list, const CBoxBlock& block) {
    for (const auto& q : list) {
        if (q.get() == &block) continue;
        if (CBoxBlock::FootprintOverlaps(block, *q) && q->z0 < block.z1 && block.z0 < q->z1) return q.get();
    }
    return nullptr;
}

bool CLoadModel::IsOutsideOuter(const BlockList& list) const {
    for (const auto& b : list)
        if (b->x0 < space.usable_x_from || b->y0 < space.usable_y_from || b->x1 > space.usable_x_to ||
            b->y1 > space.usable_y_to)
            return true;
    return false;
}

bool CLoadModel::IsSpanFreeX(const BlockList& list, int32_t level, int32_t a, int32_t b, int32_t c) {
    for (const auto& q : list)
        if (q->z0 == level && a <= q->x0 && q->x1 <= b && q->y0 <= c && c <= q->y1) return false;
    return true;
}

bool CLoadModel::IsSpanFreeY(const BlockList& list, int32_t level, int32_t a, int32_t b, int32_t c) {
    for (const auto& q : list)
        if (q->z0 == level && a <= q->y0 && q->y1 <= b && q->x0 <= c && c <= q->x1) return false;
    return true;
}

// --- Splitting -----------------------------------------------------------------------------------------------------
CBoxBlock* CLoadModel::SplitBlockAt(const CProjection& projection, BlockList& list, CBoxBlock* block, int32_t px,
                                    int32_t py) {
    if (block == nullptr) return nullptr;
    if (BoxesOf(*block) == 1) return block;
    std::unique_ptr<CBoxBlock> owned = TakeOut(list, block);
    if (!owned) return nullptr;
    const BoxSize s = SizeOfBox(*owned);
    // The lower boxes of a stack stay together as one block; the top level is split.
    if (owned->nz > 1) {
        auto lower = std::make_unique<CBoxBlock>(*owned);
        lower->nz = owned->nz - 1;
        lower->z1 = ClampToInt32(owned->z1 - s.z);
        list.push_back(std::move(lower));
        owned->z0 = ClampToInt32(owned->z1 - s.z);
        owned->z = owned->z0;
        owned->nz = 1;
    }
    // The clicked box is the first whose projected top contains the point (edges included, as the hit test).
    const int64_t x = int64_t(px) - projection.picture_rect_layer.left;
    const int64_t y = int64_t(py) - projection.picture_rect_layer.top;
    std::unique_ptr<CBoxBlock> clicked;
    for (int64_t i = 0; i < owned->nx; ++i) {
        for (int64_t j = 0; j < owned->ny; ++j) {
            auto box = SingleBox(*owned, i, j, 0, s.x, s.y, 0);
            const XYPoint a = projection.ModelToScreen(box->x0, box->y1, box->z1);
            const XYPoint b = projection.ModelToScreen(box->x1, box->y0, box->z1);
            if (!clicked && SpanOf(a.x, a.y, b.x, b.y).Contains(x, y))
                clicked = std::move(box);
            else
                list.push_back(std::move(box));
        }
    }
    owned.reset();
    MergeBlocks(list, nullptr);
    if (!clicked) return nullptr;
    list.push_back(std::move(clicked));
    return list.back().get();
}

ModelMessages CLoadModel::ExplodeBlock(BlockList& list, CBoxBlock* block, int32_t span_x, int32_t span_y) {
    if (block == nullptr || BoxesOf(*block) == 1) return {};
    std::unique_ptr<CBoxBlock> owned = TakeOut(list, block);
    if (!owned) return {{ModelMessage::Id::kBlockNotInList, {}, {}}};
    const BoxSize s = SizeOfBox(*owned);
    auto gap = [](int64_t span, int64_t n, int64_t size) {
        return n >= 2 ? std::max<int64_t>(Div(span - n * size, n - 1), 0) : 0;
    };
    const int64_t gx = gap(span_x, owned->nx, s.x), gy = gap(span_y, owned->ny, s.y);
    for (int64_t i = 0; i < owned->nx; ++i)
        for (int64_t j = 0; j < owned->ny; ++j)
            for (int64_t k = 0; k < owned->nz; ++k) list.push_back(SingleBox(*owned, i, j, k, s.x + gx, s.y + gy, s.z));
    return {};
}

void CLoadModel::ExplodeAllBlocks(BlockList& list) {
    BlockList boxes;
    for (const auto& b : list) {
        const BoxSize s = SizeOfBox(*b);
        for (int64_t i = 0; i < b->nx; ++i)
            for (int64_t j = 0; j < b->ny; ++j)
                for (int64_t k = 0; k < b->nz; ++k) boxes.push_back(SingleBox(*b, i, j, k, s.x, s.y, s.z));
    }
    std::reverse(boxes.begin(), boxes.end());
    list = std::move(boxes);
}

// --- Gathering -----------------------------------------------------------------------------------------------------
namespace {

// The boxes a drop gathers, sorted by height against the anchor: the box under the band's first corner.
struct GatheredBoxes {
    std::unique_ptr<CBoxBlock> anchor;
    BlockList level;  // at the anchor's height
    BlockList lower;  // below it
};

// How many boxes the anchor grows to along x and y, and which of its starts stay where they are.
struct AnchorCounts {
    int32_t nx = 1, ny = 1;
    bool keep_x = true, keep_y = true;
};

// Blocks of the template's type and orientation that the band meets leave the list: their columns outside the band
// come back as blocks of one column, the boxes of the others are returned (block by block, column by column, bottom
// up). The band is in view client pixels, the spans relative to the layer picture.
BlockList GatherBandBoxes(const CProjection& p, BlockList& list, const CBoxBlock& templ, const PixelRect& band) {
    const int64_t left = p.picture_rect_layer.left, top = p.picture_rect_layer.top;
    const PixelSpan span = SpanOf(band.left - left, band.top - top, band.right - left, band.bottom - top);
    auto column_span = [&p](const CBoxBlock& c) {
        const XYPoint a = p.ModelToScreen(c.x0, c.y1, c.z1), b = p.ModelToScreen(c.x1, c.y0, c.z1);
        return SpanOf(a.x, a.y, b.x, b.y);
    };
    // The template may be one of the blocks that go: its type and orientation are taken first.
    const CInnerType* type = templ.inner_type;
    const int32_t orientation = templ.orientation;
    BlockList kept, returned, gathered;
    for (auto& b : list) {
        if (b->inner_type != type || b->orientation != orientation || !column_span(*b).Meets(span)) {
            kept.push_back(std::move(b));
            continue;
        }
        const BoxSize s = SizeOfBox(*b);
        for (int64_t i = 0; i < b->nx; ++i) {
            for (int64_t j = 0; j < b->ny; ++j) {
                auto column = SingleBox(*b, i, j, 0, s.x, s.y, 0);
                column->nz = b->nz;
                column->z1 = b->z1;
                if (!column_span(*column).Meets(span)) {
                    returned.push_back(std::move(column));
                    continue;
                }
                for (int64_t k = 0; k < b->nz; ++k) gathered.push_back(SingleBox(*b, i, j, k, s.x, s.y, s.z));
            }
        }
    }
    list = std::move(kept);
    MoveAll(returned, list);
    return gathered;
}

// Takes the anchor out of the gathered boxes and sorts the others against it; the boxes above it go back to the
// list at once.
GatheredBoxes SortAroundAnchor(BlockList& list, BlockList& gathered, const CBoxBlock* anchor_at) {
    GatheredBoxes sorted;
    sorted.anchor = TakeOut(gathered, anchor_at);
    const CBoxBlock& a = *sorted.anchor;
    for (auto& g : gathered) {
        if (g->z0 >= a.z1)
            list.push_back(std::move(g));
        else if (g->z1 <= a.z0)
            sorted.lower.push_back(std::move(g));
        else
            sorted.level.push_back(std::move(g));
    }
    gathered.clear();
    return sorted;
}

// The boxes of the anchor's level in its row and in its column (the anchor among them).
AnchorCounts CountAnchorRowAndColumn(const CBoxBlock& a, const BlockList& level) {
    const BoxSize s = SizeOfBox(a);
    const int64_t cx = a.x0 + s.x / 2, cy = a.y0 + s.y / 2;
    AnchorCounts counts;
    for (const auto& g : level) {
        if (g->z0 != a.z0) continue;
        if (g->x0 <= cx && cx < g->x1) {
            ++counts.ny;
            if (g->y0 < a.y0) counts.keep_y = false;
        }
        if (g->y0 <= cy && cy < g->y1) {
            ++counts.nx;
            if (g->x0 < a.x0) counts.keep_x = false;
        }
    }
    return counts;
}

// The anchor (already in the list) grows to the counts, less while it overlaps another block (nx first, then ny, in
// turn); the counts it reached are returned.
AnchorCounts GrowAnchor(const CLoadModel& m, const BlockList& list, CBoxBlock& a, AnchorCounts counts) {
    a.SetCounts(counts.nx, counts.ny, counts.keep_x, counts.keep_y);
    for (bool x_turn = true; (counts.nx > 1 || counts.ny > 1) && m.HasOverlap(list); x_turn = !x_turn) {
        if ((x_turn && counts.nx > 1) || counts.ny == 1)
            --counts.nx;
        else
            --counts.ny;
        a.SetCounts(counts.nx, counts.ny, counts.keep_x, counts.keep_y);
    }
    return counts;
}

// Level by level downwards, the anchor's boxes take the places of gathered boxes, so the box count stays. What the
// anchor does not take goes back to the list.
void SinkAnchor(const CLoadModel& m, BlockList& list, CBoxBlock& a, const AnchorCounts& counts, GatheredBoxes& boxes) {
    const BoxSize s = SizeOfBox(a);
    const int64_t places = int64_t(counts.nx) * counts.ny;
    BlockList& level = boxes.level;
    BlockList& lower = boxes.lower;
    for (bool own_level = true;; own_level = false) {
        BlockList taken, rest;
        for (auto& g : level) (CBoxBlock::FootprintOverlaps(a, *g) ? taken : rest).push_back(std::move(g));
        level.clear();
        const int64_t free_places = own_level ? places - 1 : places;
        if (int64_t(taken.size()) > free_places) {
            // More boxes under the anchor than it has places: they stay, and the anchor gives up this level.
            MoveAll(taken, list);
            MoveAll(rest, list);
            if (own_level) {
                a.SetCounts(1, 1, counts.keep_x, counts.keep_y);
            } else if (a.nz > 1) {
                a.z0 = ClampToInt32(a.z0 + s.z);
                a.z = a.z0;
                --a.nz;
            }
            break;
        }
        const int64_t further = std::min<int64_t>(free_places - int64_t(taken.size()), int64_t(rest.size()));
        rest.erase(rest.begin(), rest.begin() + further);
        MoveAll(rest, list);
        // The next level: the lower boxes that stand right under the anchor.
        BlockList still_lower;
        for (auto& g : lower) (g->z1 == a.z0 ? level : still_lower).push_back(std::move(g));
        lower = std::move(still_lower);
        if (int64_t(level.size()) < places) break;
        a.z0 = ClampToInt32(a.z0 - s.z);
        a.z = a.z0;
        ++a.nz;
        if (m.HasOverlap(list)) {
            a.z0 = ClampToInt32(a.z0 + s.z);
            a.z = a.z0;
            --a.nz;
            break;
        }
    }
    MoveAll(level, list);
    MoveAll(lower, list);
}

}  // namespace

CBoxBlock* CLoadModel::DropBlock(const CProjection& projection, BlockList& list, const CBoxBlock* templ,
                                 const PixelRect& band) {
    if (templ == nullptr) return nullptr;
    BlockList gathered = GatherBandBoxes(projection, list, *templ, band);
    CBoxBlock* anchor_at = projection.HitTestBlock(gathered, band.left, band.top);
    if (anchor_at == nullptr) {
        MoveAll(gathered, list);
        MergeBlocks(list, nullptr);
        return nullptr;
    }
    GatheredBoxes boxes = SortAroundAnchor(list, gathered, anchor_at);
    CBoxBlock& a = *boxes.anchor;
    // The blocks left in the list merge again before the anchor joins them.
    MergeBlocks(list, &a);
    const AnchorCounts wanted = CountAnchorRowAndColumn(a, boxes.level);
    list.push_back(std::move(boxes.anchor));
    const AnchorCounts counts = GrowAnchor(*this, list, a, wanted);
    SinkAnchor(*this, list, a, counts, boxes);
    MergeBlocks(list, &a);
    return &a;
}

// --- Growing and turning -------------------------------------------------------------------------------------------
bool CLoadModel::GrowStack(CLoadLayer& layer, CBoxBlock& block) const {
    const int64_t h = SizeOfBox(block).z;
    const int32_t z1 = block.z1, nz = block.nz;
    block.z1 = ClampToInt32(block.z1 + h);
    ++block.nz;
    if (FindCollision(layer.blocks, block) != nullptr || int64_t(layer.base) + block.z1 > header.height_limit) {
        block.z1 = z1;
        block.nz = nz;
        return false;
    }
    return true;
}

void CLoadModel::RotateBlock(CBoxBlock& b, int direction, int anchor) {
    if (IsValidOrientation(b.orientation)) {
        const int group = (b.orientation - 1) / 4, place = (b.orientation - 1) % 4;
        b.orientation = group * 4 + (place + (direction != 0 ? 1 : 3)) % 4 + 1;
    }
    const int64_t w = int64_t(b.x1) - b.x0, d = int64_t(b.y1) - b.y0;
    int64_t x0 = b.x0, y0 = b.y0;
    switch (anchor) {
    case 0:
        x0 = b.x0 + w / 2 - d / 2;
        y0 = b.y0 + d / 2 - w / 2;
        break;
    case 2: y0 = b.y1 - w; break;
    case 3: x0 = b.x1 - d; break;
    case 4:
        x0 = b.x1 - d;
        y0 = b.y1 - w;
        break;
    default: break;  // 1: the corner (x0, y0) stays
    }
    b.x0 = ClampToInt32(x0);
    b.y0 = ClampToInt32(y0);
    b.x1 = ClampToInt32(x0 + d);
    b.y1 = ClampToInt32(y0 + w);
    std::swap(b.nx, b.ny);
    b.x = b.x0;
    b.y = b.y0;
    b.z = b.z0;
}

}  // namespace dovo::editor
