// Layer operations of the load editor: centring, aligning, turning and mirroring a layer, copying, moving, adding
// and deleting layers, columns grown to the height limit or cut to one box, the overhang, and the two regroupings of
// a read (columns of load types 1, 3 and 4, layers of load type 2).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <tuple>
#include <vector>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/text_ids.hpp"
#include "int_math.hpp"

namespace dovo::editor {
namespace {

// The layer list holds layer 0 and at most 255 load layers.
constexpr std::size_t kMaxLayerEntries = 256;
// Tops of one layer within this many millimetres of each other make one layer of a read.
constexpr int64_t kLayerTopsMm = 3;

void LowerBlock(CBoxBlock& b, int64_t by) {
    b.z0 = ClampToInt32(b.z0 - by);
    b.z1 = ClampToInt32(b.z1 - by);
    b.z = b.z0;
}

void ShiftBlock(CBoxBlock& b, int64_t dx, int64_t dy) {
    b.x0 = ClampToInt32(b.x0 + dx), b.x1 = ClampToInt32(b.x1 + dx), b.x = ClampToInt32(b.x + dx);
    b.y0 = ClampToInt32(b.y0 + dy), b.y1 = ClampToInt32(b.y1 + dy), b.y = ClampToInt32(b.y + dy);
}

// The code before it in its group of four consecutive codes (1 -> 4, 2 -> 1, ...).
int PreviousInGroup(int code) {
    if (!IsValidOrientation(code)) return code;
    return (code - 1) / 4 * 4 + ((code - 1) % 4 + 3) % 4 + 1;
}

// The exchanges of a mirror image by orientation class group (classes 1 and 4, 2 and 5, 3 and 6); afterwards codes
// above 12 lose 12.
using Exchanges = std::vector<std::pair<int, int>>;
int Mirror(int code, int orientation_class, const std::array<Exchanges, 3>& groups) {
    if (orientation_class >= 1 && orientation_class <= 6) {
        for (const auto& [a, b] : groups[std::size_t((orientation_class - 1) % 3)]) {
            if (code == a) {
                code = b;
                break;
            }
            if (code == b) {
                code = a;
                break;
            }
        }
    }
    return code > 12 ? code - 12 : code;
}

const std::array<Exchanges, 3> kFlipLength{
    {{{6, 8}, {9, 11}}, {{2, 16}, {4, 14}, {10, 24}, {12, 22}}, {{1, 3}, {5, 7}}}};
const std::array<Exchanges, 3> kFlipWidth{
    {{{5, 7}, {10, 12}}, {{1, 15}, {3, 13}, {9, 23}, {11, 21}}, {{2, 4}, {6, 8}}}};

}  // namespace

// --- Extents, centring and aligning --------------------------------------------------------------------------------
CLoadModel::LayerExtents CLoadModel::GetLayerExtents(const BlockList& list) {
    LayerExtents e;
    bool first = true;
    for (const auto& b : list) {
        if (first) {
            e = {b->x0, b->x1, b->y0, b->y1, b->z0, b->z1};
            first = false;
            continue;
        }
        e.x_min = std::min(e.x_min, b->x0), e.x_max = std::max(e.x_max, b->x1);
        e.y_min = std::min(e.y_min, b->y0), e.y_max = std::max(e.y_max, b->y1);
        e.z_min = std::min(e.z_min, b->z0), e.z_max = std::max(e.z_max, b->z1);
    }
    return e;
}

namespace {

// The moves of centring and aligning, from the layer's extents and the view length and width.
enum class Place { Centre, Start, End, Keep };

void PlaceLayer(CLoadModel& m, CLoadLayer& layer, Place along_x, Place along_y) {
    m.Recompute(kPictureLayer, 1);
    if (layer.blocks.empty()) return;
    const CLoadModel::LayerExtents e = CLoadModel::GetLayerExtents(layer.blocks);
    auto move = [](Place p, int64_t size, int64_t lo, int64_t hi) -> int64_t {
        switch (p) {
        case Place::Centre: return (size + lo - hi) / 2 - lo;
        case Place::Start: return -lo;
        case Place::End: return size - hi;
        default: return 0;
        }
    };
    CLoadModel::OffsetBlocks(layer.blocks, ClampToInt32(move(along_x, m.view.view_length, e.x_min, e.x_max)),
                             ClampToInt32(move(along_y, m.view.view_width, e.y_min, e.y_max)), 0);
}

}  // namespace

void CLoadModel::CenterLayer(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::Centre, Place::Centre); }
void CLoadModel::CenterLayerLength(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::Centre, Place::Keep); }
void CLoadModel::CenterLayerWidth(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::Keep, Place::Centre); }
void CLoadModel::AlignLayerLengthStart(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::Start, Place::Keep); }
void CLoadModel::AlignLayerLengthEnd(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::End, Place::Keep); }
void CLoadModel::AlignLayerWidthStart(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::Keep, Place::Start); }
void CLoadModel::AlignLayerWidthEnd(CLoadLayer& layer) { PlaceLayer(*this, layer, Place::Keep, Place::End); }

void CLoadModel::CenterAllLayers() {
    for (std::size_t i = 1; i < layers.size(); ++i) CenterLayer(*layers[i]);
}
void CLoadModel::CenterAllLayersLength() {
    for (std::size_t i = 1; i < layers.size(); ++i) CenterLayerLength(*layers[i]);
}
void CLoadModel::CenterAllLayersWidth() {
    for (std::size_t i = 1; i < layers.size(); ++i) CenterLayerWidth(*layers[i]);
}

// --- Turning and mirroring -----------------------------------------------------------------------------------------
Outcome CLoadModel::TurnLayer(CLoadLayer& layer) {
    Recompute(kPictureLayer, 1);
    if (layer.blocks.empty()) return {};
    const LayerExtents e = GetLayerExtents(layer.blocks);
    const int64_t l = view.view_length, w = view.view_width;
    if (int64_t(e.x_max) - e.x_min > w || int64_t(e.y_max) - e.y_min > l) {
        return Outcome::Refused(Outcome::Status::Beep);
    }
    for (auto& b : layer.blocks) {
        const int64_t x0 = b->y0, y0 = w - b->x1, x1 = b->y1, y1 = w - b->x0;
        b->x0 = ClampToInt32(x0), b->y0 = ClampToInt32(y0), b->x1 = ClampToInt32(x1), b->y1 = ClampToInt32(y1);
        std::swap(b->nx, b->ny);
        b->x = b->x0;
        b->y = b->y0;
        b->orientation = PreviousInGroup(b->orientation);
    }
    CenterLayer(layer);
    return {};
}

void CLoadModel::FlipLayerLength(CLoadLayer& layer) {
    Recompute(kPictureLayer, 1);
    const int64_t l = view.view_length;
    for (auto& b : layer.blocks) {
        const int64_t x0 = l - b->x1, x1 = l - b->x0;
        b->x0 = ClampToInt32(x0), b->x1 = ClampToInt32(x1), b->x = b->x0;
        b->orientation = Mirror(b->orientation, b->GetOrientationClass(), kFlipLength);
    }
}

void CLoadModel::FlipLayerWidth(CLoadLayer& layer) {
    Recompute(kPictureLayer, 1);
    const int64_t w = view.view_width;
    for (auto& b : layer.blocks) {
        const int64_t y0 = w - b->y1, y1 = w - b->y0;
        b->y0 = ClampToInt32(y0), b->y1 = ClampToInt32(y1), b->y = b->y0;
        b->orientation = Mirror(b->orientation, b->GetOrientationClass(), kFlipWidth);
    }
}

// --- The layer list ------------------------------------------------------------------------------------------------
Outcome CLoadModel::CopyLayer(CLoadLayer& layer) {
    Recompute(kPictureLayer, 1);
    auto at = std::find_if(layers.begin(), layers.end(), [&layer](const auto& l) { return l.get() == &layer; });
    if (layer.blocks.empty() || at == layers.end()) {
        return Outcome::Refused(Outcome::Status::Beep);
    }
    const CLoadLayer& top = *layers.back();
    if (int64_t(header.height_limit) < int64_t(top.base) + top.top + layer.top)
        return Outcome::Refused(Outcome::Status::StatusText, text::kCopyTooHigh);
    auto copy = std::make_unique<CLoadLayer>();
    DeepCopyBlockList(layer.blocks, copy->blocks);
    layers.insert(at + 1, std::move(copy));
    ++current_layer;
    return {};
}

bool CLoadModel::CopyLayerBlocks(CLoadLayer& target, const CLoadLayer& source) {
    Recompute(kPictureLayer, 1);
    if (&target == &source) return true;
    target.blocks.clear();
    DeepCopyBlockList(source.blocks, target.blocks);
    return true;
}

void CLoadModel::MoveLayerDown() {
    Recompute(kPictureLayer, 1);
    const std::size_t c = std::size_t(current_layer);
    if (current_layer >= 2 && c < layers.size()) {
        std::swap(layers[c], layers[c - 1]);
        --current_layer;
    }
}

void CLoadModel::MoveLayerUp() {
    Recompute(kPictureLayer, 1);
    const std::size_t c = std::size_t(current_layer);
    if (current_layer >= 1 && c + 1 < layers.size()) {
        std::swap(layers[c], layers[c + 1]);
        ++current_layer;
    }
}

Outcome CLoadModel::NewLayer() {
    Recompute(kPictureLayer, 1);
    if (layers.size() >= kMaxLayerEntries) return Outcome::Refused(Outcome::Status::StatusText, text::kLayersFull);
    const CLoadLayer& top = *layers.back();
    if (int64_t(header.height_limit) < int64_t(top.base) + top.top + 1)
        return Outcome::Refused(Outcome::Status::StatusText, text::kNewLayerTooHigh);
    layers.push_back(std::make_unique<CLoadLayer>());
    current_layer = int32_t(layers.size()) - 1;
    return {};
}

void CLoadModel::DeleteLayer() {
    Recompute(kPictureLayer, 1);
    if (layers.size() < 3 || current_layer < 1 || std::size_t(current_layer) >= layers.size()) return;
    const bool last = std::size_t(current_layer) == layers.size() - 1;
    layers.erase(layers.begin() + current_layer);
    if (last) --current_layer;
}

// --- Columns -------------------------------------------------------------------------------------------------------
namespace {

// Layer 1 as single columns: every block exploded into its boxes, each column's boxes merged again.
CLoadLayer* ColumnsOfLayer1(CLoadModel& m) {
    m.Recompute(kPictureLayer, 1);
    CLoadLayer* layer = m.GetLayer(1);
    if (layer == nullptr) return nullptr;
    CLoadModel::ExplodeAllBlocks(layer->blocks);
    m.MergeStackedBlocks(layer->blocks);
    return layer;
}

}  // namespace

void CLoadModel::ColumnsToMax() {
    CLoadLayer* layer = ColumnsOfLayer1(*this);
    if (layer == nullptr) return;
    for (auto& b : layer->blocks) {
        const int64_t h = Div(int64_t(b->z1) - b->z0, b->nz);
        if (h <= 0) continue;  // a column without height would never reach the limit
        while (int64_t(b->z1) + layer->base + h < header.height_limit) {
            b->z1 = ClampToInt32(b->z1 + h);
            ++b->nz;
            if (HasOverlap(layer->blocks)) {
                b->z1 = ClampToInt32(b->z1 - h);
                --b->nz;
                break;
            }
        }
    }
}

void CLoadModel::ColumnsToMin() {
    CLoadLayer* layer = ColumnsOfLayer1(*this);
    if (layer == nullptr) return;
    for (auto& b : layer->blocks) {
        const int64_t h = Div(int64_t(b->z1) - b->z0, b->nz);
        b->nz = 1;
        b->z1 = ClampToInt32(b->z0 + h);
    }
}

// Columns of a read whose file asks for them. Floor boxes that overlap by at most a millimetre are pushed apart; then
// the boxes of each floor box's origin stack on it in list order, each by its own height in its orientation (a box on
// its side is not as high as its type).
void CLoadModel::BuildColumns(BlockList& list) {
    const CLoadModel& m = *this;
    const int64_t tolerance = m.header.iscale;
    // A box without a size along some axis (an inner type with a size of 0, or an orientation code outside the
    // table) neither carries a column nor is stacked: it would hand its empty footprint to the boxes above it or
    // take a floor box's footprint that it does not have, and every read would move it, or them, again.
    const auto sized = [](const CBoxBlock& b) { return b.x1 != b.x0 && b.y1 != b.y0 && b.z1 != b.z0; };
    std::vector<CBoxBlock*> floor;
    for (auto& b : list)
        if (b->z0 == 0 && sized(*b)) floor.push_back(b.get());
    // Each pass repairs every pair it finds; a repair can make a new near overlap, so passes repeat, at most once
    // per floor box.
    for (std::size_t pass = 0; pass <= floor.size(); ++pass) {
        // Floor boxes by rank in the list, ordered by x0.
        std::vector<std::size_t> by_x(floor.size());
        std::iota(by_x.begin(), by_x.end(), std::size_t(0));
        std::stable_sort(by_x.begin(), by_x.end(),
                         [&floor](std::size_t a, std::size_t b) { return floor[a]->x0 < floor[b]->x0; });
        int64_t longest = 0;
        for (const CBoxBlock* b : floor) longest = std::max<int64_t>(longest, int64_t(b->x1) - b->x0);
        bool changed = false;
        for (std::size_t i = 0; i < floor.size(); ++i) {
            CBoxBlock* p = floor[i];
            auto it = std::lower_bound(by_x.begin(), by_x.end(), int64_t(p->x0) - longest,
                                       [&floor](std::size_t b, int64_t v) { return floor[b]->x0 < v; });
            for (; it != by_x.end() && floor[*it]->x0 < p->x1; ++it) {
                CBoxBlock* q = floor[*it];
                if (*it <= i || !CBoxBlock::FootprintOverlaps(*p, *q)) continue;
                const int64_t pw = int64_t(p->x1) - p->x0, qw = int64_t(q->x1) - q->x0;
                const int64_t pd = int64_t(p->y1) - p->y0, qd = int64_t(q->y1) - q->y0;
                if (p->x0 + tolerance >= q->x1) {
                    p->x0 = q->x1, p->x1 = ClampToInt32(p->x0 + pw);
                } else if (q->x0 + tolerance >= p->x1) {
                    q->x0 = p->x1, q->x1 = ClampToInt32(q->x0 + qw);
                } else if (p->y0 + tolerance >= q->y1) {
                    p->y0 = q->y1, p->y1 = ClampToInt32(p->y0 + pd);
                } else if (q->y0 + tolerance >= p->y1) {
                    q->y0 = p->y1, q->y1 = ClampToInt32(q->y0 + qd);
                } else {
                    continue;  // a larger overlap stays
                }
                changed = true;
            }
        }
        if (!changed) break;
    }
    // Stacks: the blocks at a floor box's origin (x, y) with another origin z, from the lowest up, each set on the one
    // below. A block takes the floor box's place but keeps its own size: a box of another footprint given the floor
    // box's would merge with neighbours it does not touch, and the next recompute, which gives every block its own
    // size again, would then move boxes of that block. Where the repair above moved the floor box, the blocks at its
    // new place join its stack as well: the next read finds the floor box there and would stack them then, moving
    // them.
    struct Placed {
        CBoxBlock* block;
        std::size_t rank;  // place in the list
    };
    std::vector<Placed> by_origin;
    by_origin.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (sized(*list[i])) by_origin.push_back({list[i].get(), i});
    const auto place_less = [](const Placed& a, const Placed& b) {
        return std::tie(a.block->x, a.block->y, a.rank) < std::tie(b.block->x, b.block->y, b.rank);
    };
    std::sort(by_origin.begin(), by_origin.end(), place_less);
    using Range = std::pair<std::vector<Placed>::const_iterator, std::vector<Placed>::const_iterator>;
    const auto at = [&by_origin](int32_t x, int32_t y) -> Range {
        const auto less = [](const Placed& a, const std::pair<int32_t, int32_t>& v) {
            return std::tie(a.block->x, a.block->y) < std::tie(v.first, v.second);
        };
        const auto first = std::lower_bound(by_origin.cbegin(), by_origin.cend(), std::pair{x, y}, less);
        auto last = first;
        while (last != by_origin.cend() && last->block->x == x && last->block->y == y) ++last;
        return {first, last};
    };
    // A block more than a millimetre above the column's top keeps its height: it was saved there, resting on a
    // neighbour the column does not know of, and closing the gap would move it on every read. So the column is
    // walked from its lowest block up, whatever their order in the list; a block up to a millimetre above the top,
    // or below it, is set on it.
    std::vector<Placed> column;
    for (CBoxBlock* f : floor) {
        const Range stack = at(f->x, f->y);
        column.assign(stack.first, stack.second);
        if (f->x0 != f->x || f->y0 != f->y) {
            const Range moved_to = at(f->x0, f->y0);
            column.insert(column.end(), moved_to.first, moved_to.second);
        }
        std::sort(column.begin(), column.end(), [](const Placed& a, const Placed& b) {
            return std::tie(a.block->z, a.rank) < std::tie(b.block->z, b.rank);
        });
        int64_t height = f->z1;
        for (const Placed& placed : column) {
            CBoxBlock* b = placed.block;
            if (b->z == f->z) continue;
            const int64_t ez = int64_t(m.OrientationDims(*b, b->orientation, m.view.corner).extent_z) * b->nz;
            const int64_t ex = int64_t(b->x1) - b->x0, ey = int64_t(b->y1) - b->y0;
            b->x0 = f->x0, b->x1 = ClampToInt32(f->x0 + ex), b->y0 = f->y0, b->y1 = ClampToInt32(f->y0 + ey);
            if (b->z > height + tolerance) height = b->z;
            b->z0 = ClampToInt32(height);
            b->z1 = ClampToInt32(height + ez);
            height += ez;
        }
    }
    for (auto& b : list) {
        b->x = b->x0;
        b->y = b->y0;
        b->z = b->z0;
    }
}

// The layers of a read of a layered load: the boxes of layer 1, with heights over the load floor, become layers bottom
// up. A level whose tops
// differ by more than 3 mm ends the splitting: it and everything above it make the (uneven) top layer.
void CLoadModel::SplitIntoLayers() {
    CLoadModel& m = *this;
    if (m.layers.size() < 2 || m.layers[1]->blocks.empty()) return;
    BlockList& rest = m.layers[1]->blocks;
    const int64_t uneven = kLayerTopsMm * m.header.iscale;
    std::vector<std::unique_ptr<CLoadLayer>> made;
    for (;;) {
        auto layer = std::make_unique<CLoadLayer>();
        int64_t lowest = rest.front()->z0;
        for (const auto& b : rest) lowest = std::min<int64_t>(lowest, b->z0);
        for (auto& b : rest) LowerBlock(*b, lowest);
        BlockList above;
        for (auto& b : rest) (b->z0 == 0 ? layer->blocks : above).push_back(std::move(b));
        rest = std::move(above);
        int64_t t = layer->blocks.front()->z1, top = t;
        for (const auto& b : layer->blocks) t = std::min<int64_t>(t, b->z1), top = std::max<int64_t>(top, b->z1);
        if (top - t > uneven) {
            for (auto& b : rest) layer->blocks.push_back(std::move(b));
            rest.clear();
            made.push_back(std::move(layer));
            break;
        }
        made.push_back(std::move(layer));
        for (auto& b : rest) {
            LowerBlock(*b, top);
            if (b->z0 < 0) {
                const int32_t height = b->z1 - b->z0;
                b->z0 = 0, b->z = 0, b->z1 = height;
            }
        }
        if (rest.empty()) break;
    }
    m.layers.erase(m.layers.begin() + 1);
    for (auto& layer : made) m.layers.push_back(std::move(layer));
}

// --- Overhang ------------------------------------------------------------------------------------------------------
CLoadModel::Overhang CLoadModel::GetOverhang() const {
    const uint8_t* h = image.header.data();
    const int at = header.english ? kHOverhangInch : kHOverhangMm;
    return {ReadFloat(h + at), ReadFloat(h + at + 4)};
}

// The values are compared in units, in double, before anything is converted to an integer; a value that is not
// finite is refused as too large. With no block in the load layers their extents are 0. The header keeps the values
// as given.
Outcome CLoadModel::SetOverhang(double length, double width) {
    Recompute(kPictureLayer, 1);  // the extents the tests below read
    const double to_mm = header.english ? 1 / kInchesPerMm : 1;
    const double dl = length * to_mm * header.scale, dw = width * to_mm * header.scale;
    double b = view.view_length;
    if (layers.size() > 1 && !layers[1]->blocks.empty()) {
        const CBoxBlock& first = *layers[1]->blocks.front();
        b = std::min({b, double(Div(int64_t(first.x1) - first.x0, first.nx)),
                      double(Div(int64_t(first.y1) - first.y0, first.ny))});
    }
    if (!std::isfinite(dl) || !std::isfinite(dw) || dl > b / 2 || dw > b / 2) {
        return Outcome::Refused(Outcome::Status::Message, text::kOverhangTooLarge, text::kNotChanged);
    }
    double g = 0, h = 0;
    for (std::size_t i = 1; i < layers.size(); ++i) {
        if (layers[i]->blocks.empty()) continue;
        const LayerExtents e = GetLayerExtents(layers[i]->blocks);
        g = std::max(g, double(e.x_max) - e.x_min);
        h = std::max(h, double(e.y_max) - e.y_min);
    }
    if ((dl < 0 && view.view_length + 2 * dl < g) || (dw < 0 && view.view_width + 2 * dw < h)) {
        return Outcome::Refused(Outcome::Status::Message, text::kOverhangTooTight, text::kNotChanged);
    }
    NormalizeLayerOrigins();
    uint8_t* hd = image.header.data();
    const double mm_l = length * to_mm, mm_w = width * to_mm;
    WriteFloat(hd + kHOverhangMm, ToFloat(mm_l));
    WriteFloat(hd + kHOverhangMm + 4, ToFloat(mm_w));
    WriteFloat(hd + kHOverhangInch, ToFloat(header.english ? length : mm_l * kInchesPerMm));
    WriteFloat(hd + kHOverhangInch + 4, ToFloat(header.english ? width : mm_w * kInchesPerMm));
    ComputeOuterSize();
    ComputeDerivedSizes();
    RefreshViewTerms();
    for (auto& layer : layers) CenterLayer(*layer);
    return {};
}

void CLoadModel::NormalizeLayerOrigins() {
    for (auto& layer : layers) {
        if (layer->blocks.empty()) continue;
        const LayerExtents e = GetLayerExtents(layer->blocks);
        for (auto& b : layer->blocks) ShiftBlock(*b, -int64_t(e.x_min), -int64_t(e.y_min));
    }
}

}  // namespace dovo::editor
