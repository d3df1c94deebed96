#include "dovo/editor_model/load_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "int_math.hpp"

namespace dovo::editor {

// --- Units ---------------------------------------------------------------------------------------------------------
double MmToSixteenths(double mm) { return std::trunc((mm + 0.5) * kInchesPerMm * 16) * 0.0625; }

// --- Little-endian image access ------------------------------------------------------------------------------------
int16_t ReadShort(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }
int32_t ReadInt(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
float ReadFloat(const uint8_t* p) {
    const uint32_t bits = uint32_t(ReadInt(p));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
void WriteShort(uint8_t* p, int16_t v) {
    p[0] = uint8_t(uint16_t(v) & 0xFF);
    p[1] = uint8_t(uint16_t(v) >> 8);
}
void WriteInt(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t((uint32_t(v) >> (8 * i)) & 0xFF);
}
void WriteFloat(uint8_t* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteInt(p, int32_t(bits));
}

// --- Orientation ---------------------------------------------------------------------------------------------------
namespace {

// Rows of the orientation table: the four codes of a row place the same dimensions on x, y and z.
struct OrientationRow {
    std::array<int, 4> codes;
    OrientationAxes axes;
};
constexpr std::array<OrientationRow, 6> kOrientationRows{{
    {{1, 3, 13, 15}, {0, 1, 2}},    // L, W, H
    {{2, 4, 14, 16}, {1, 0, 2}},    // W, L, H
    {{5, 7, 17, 19}, {0, 2, 1}},    // L, H, W
    {{6, 8, 18, 20}, {2, 0, 1}},    // H, L, W
    {{9, 11, 21, 23}, {2, 1, 0}},   // H, W, L
    {{10, 12, 22, 24}, {1, 2, 0}},  // W, H, L
}};

const OrientationRow* RowOf(int code) {
    for (const OrientationRow& row : kOrientationRows)
        if (std::find(row.codes.begin(), row.codes.end(), code) != row.codes.end()) return &row;
    return nullptr;
}

// The integer value of characters [from, to] of the kind code (record offset 20).
int KindField(const CInnerType::Record& r, int from, int to) {
    return FixedFieldInt(r.data() + kItKindCode + from, std::size_t(to - from + 1));
}

}  // namespace

bool IsValidOrientation(int code) { return RowOf(code) != nullptr; }

OrientationAxes AxesOfOrientation(int code) {
    const OrientationRow* row = RowOf(code);
    return row ? row->axes : OrientationAxes{0, 1, 2};
}

int CanonicalOrientation(int code) {
    const OrientationRow* row = RowOf(code);
    return row ? row->codes[0] : code;
}

// --- CBoxBlock -----------------------------------------------------------------------------------------------------
CBoxBlock::CBoxBlock(const BoxRecord& record)
    : box_number(record.number), orientation(record.orientation), x(record.x), y(record.y), z(record.z),
      inner_type_number(record.inner_type) {}

int CBoxBlock::GetOrientationClass() const { return inner_type ? inner_type->orientation_class : 1; }

// --- CInnerType ----------------------------------------------------------------------------------------------------
CInnerType::CInnerType(const Record& r, const CLoadModel& model) : record(r) {
    number = ReadShort(r.data() + kItNumber);
    name = FixedFieldString(r.data() + kItName, 12);
    short_name = FixedFieldString(r.data() + kItShortName, 4);
    if (short_name.empty()) short_name = FixedFieldString(r.data() + kItAbbreviation, 2);
    color_index = ReadInt(r.data() + kItColor);
    inner_kind = KindField(r, 0, 2);
    kind_9_11 = KindField(r, 9, 11);
    kind_15 = KindField(r, 15, 15);
    if (inner_kind < 300) {
        kind_3_4 = KindField(r, 3, 4);
        kind_5_6 = KindField(r, 5, 6);
        kind_7_8 = KindField(r, 7, 8);
        kind_12_14 = KindField(r, 12, 14);
    } else {
        kind_6_8 = KindField(r, 6, 8);
    }
    length = model.MmToUnits(ReadFloat(r.data() + kItSizeMm));
    width = model.MmToUnits(ReadFloat(r.data() + kItSizeMm + 4));
    height = model.MmToUnits(ReadFloat(r.data() + kItSizeMm + 8));
    weight = ReadFloat(r.data() + kItWeight);
    orientation_class = ReadShort(r.data() + kItOrientationClass);
}

CInnerType::CInnerType(const CInnerType& o)
    : record(o.record), number(o.number), name(o.name), short_name(o.short_name), color_index(o.color_index),
      kind_9_11(o.kind_9_11), length(o.length), width(o.width), height(o.height),
      orientation_class(o.orientation_class), inner_kind(o.inner_kind), kind_3_4(o.kind_3_4), kind_5_6(o.kind_5_6),
      kind_7_8(o.kind_7_8), kind_12_14(o.kind_12_14), kind_15(o.kind_15), kind_6_8(o.kind_6_8), weight(o.weight) {}

std::string CInnerType::NestedFileName() const { return FixedFieldString(record.data() + kItNestedFile, 12); }

// --- CLoadLayer ----------------------------------------------------------------------------------------------------
void CLoadLayer::UpdateTop() {
    top = 0;
    bool first = true;
    for (const auto& b : blocks) {
        if (first || b->z1 > top) top = b->z1;
        first = false;
    }
}

// --- CLoadModel: construction --------------------------------------------------------------------------------------
CLoadModel::CLoadModel() {
    for (auto& post : scene.posts) post = std::make_unique<CCornerPost>();
    layers.push_back(std::make_unique<CLoadLayer>());
    layers.push_back(std::make_unique<CLoadLayer>());
    BuildCosSinTable();
    Recompute(kPicture3D, 1);
}

void CLoadModel::BuildCosSinTable() {
    for (std::size_t i = 0; i < cos_sin.cos.size(); ++i) {
        const double angle = double(i) * 11.25 * kPi / 180;
        cos_sin.cos[i] = TruncToInt32(std::cos(angle) * 16384);
        cos_sin.sin[i] = TruncToInt32(std::sin(angle) * 16384);
    }
    for (std::size_t k = 0; k < cos_sin.start.size(); ++k) cos_sin.start[k] = int32_t(4 * k);
}

CLoadModel::~CLoadModel() = default;

// --- Look-ups ------------------------------------------------------------------------------------------------------
CLoadLayer* CLoadModel::GetLayer(int index) {
    return index >= 0 && std::size_t(index) < layers.size() ? layers[std::size_t(index)].get() : nullptr;
}
const CLoadLayer* CLoadModel::GetLayer(int index) const {
    return index >= 0 && std::size_t(index) < layers.size() ? layers[std::size_t(index)].get() : nullptr;
}
CLoadLayer* CLoadModel::GetCurrentLayer() { return GetLayer(current_layer); }
CLoadLayer* CLoadModel::GetTopLayer() { return layers.empty() ? nullptr : layers.back().get(); }

std::vector<std::string> CLoadModel::FillLayerListBox() const {
    std::vector<std::string> items;
    for (int n = int(layers.size()) - 1; n >= 1; --n) items.push_back(std::to_string(n));
    return items;
}

// --- Counts --------------------------------------------------------------------------------------------------------
namespace {
int32_t Boxes(const CBoxBlock& b) { return b.nx * b.ny * b.nz; }
}  // namespace

int32_t CLoadModel::CountLayerBoxes(const BlockList& list) {
    int32_t n = 0;
    for (const auto& b : list) n += Boxes(*b);
    return n;
}

int32_t CLoadModel::CountAllBoxes() const {
    int32_t n = 0;
    for (const auto& layer : layers) n += CountLayerBoxes(layer->blocks);
    return n;
}

int32_t CLoadModel::CountLoadBoxes() const {
    int32_t n = 0;
    for (std::size_t i = 1; i < layers.size(); ++i) n += CountLayerBoxes(layers[i]->blocks);
    return n;
}

int32_t CLoadModel::CountLayerTypeBoxes(const BlockList& list, const CInnerType* type) {
    int32_t n = 0;
    for (const auto& b : list)
        if (b->inner_type == type) n += Boxes(*b);
    return n;
}

int32_t CLoadModel::CountInnerTypeBoxes(const CInnerType* type) const {
    int32_t n = 0;
    for (std::size_t i = 1; i < layers.size(); ++i) n += CountLayerTypeBoxes(layers[i]->blocks, type);
    return n;
}

int32_t CLoadModel::CountFloorBoxes(const BlockList& list) {
    int32_t n = 0;
    for (const auto& b : list)
        if (b->z0 == 0) n += b->nx * b->ny;
    return n;
}

int32_t CLoadModel::CountFloorTypeBoxes(const BlockList& list, const CInnerType* type) {
    int32_t n = 0;
    for (const auto& b : list)
        if (b->z0 == 0 && b->inner_type == type) n += b->nx * b->ny;
    return n;
}

// --- Units ---------------------------------------------------------------------------------------------------------
// trunc(mm x scale + 0.49999999), taken symmetrically for negative values: a plain truncation would turn an
// overhang of -20 mm into -1999 units and shift every stored box by one unit.
int32_t CLoadModel::MmToUnits(float mm) const {
    const double v = double(mm) * header.scale;
    return TruncToInt32(v < 0 ? -std::trunc(-v + 0.49999999) : std::trunc(v + 0.49999999));
}
double CLoadModel::UnitsToMm(int32_t units) const { return units / header.scale; }
int32_t CLoadModel::UnitsToMmRounded(int32_t units) const { return TruncToInt32(units / header.scale + 0.5); }

// --- Block lists ---------------------------------------------------------------------------------------------------
void CLoadModel::OffsetBlocks(BlockList& list, int32_t dx, int32_t dy, int32_t dz) {
    for (auto& b : list) {
        b->x += dx;
        b->y += dy;
        b->z += dz;
    }
}

void CLoadModel::AddInnerTypeBlock(InnerTypeList& types, BlockList& list, int32_t x, int32_t y, int32_t z,
                                   int32_t length, int32_t width, int32_t height, int32_t orientation,
                                   int32_t color_index) {
    CInnerType::Record record{};
    const int16_t number = int16_t(types.size() + 1);
    WriteShort(record.data() + kItNumber, number);
    WriteInt(record.data() + kItColor, color_index);
    WriteFloat(record.data() + kItSizeMm, float(UnitsToMm(length)));
    WriteFloat(record.data() + kItSizeMm + 4, float(UnitsToMm(width)));
    WriteFloat(record.data() + kItSizeMm + 8, float(UnitsToMm(height)));
    types.push_back(std::make_unique<CInnerType>(record, *this));
    auto block = std::make_unique<CBoxBlock>();
    block->box_number = int32_t(list.size() + 1);
    block->inner_type_number = number;
    block->inner_type = types.back().get();
    block->orientation = orientation;
    block->x = UnitsToMmRounded(x);
    block->y = UnitsToMmRounded(y);
    block->z = UnitsToMmRounded(z);
    list.push_back(std::move(block));
}

void CLoadModel::CopyBlockList(const BlockList& source, BlockRefList& target) {
    for (const auto& b : source) target.push_back(b.get());
}

void CLoadModel::DeepCopyBlockList(const BlockList& source, BlockList& target) {
    for (const auto& b : source) target.push_back(std::make_unique<CBoxBlock>(*b));
}

// --- Orientation ---------------------------------------------------------------------------------------------------
CLoadModel::OrientedDims CLoadModel::OrientationDims(const CBoxBlock& block, int orientation, int view_corner) const {
    OrientedDims d;
    d.count_x = block.nx;
    d.count_y = block.ny;
    d.count_z = block.nz;
    if (IsValidOrientation(orientation) && block.inner_type != nullptr) {
        const OrientationAxes a = AxesOfOrientation(orientation);
        d.extent_x = block.inner_type->Dimension(a.x);
        d.extent_y = block.inner_type->Dimension(a.y);
        d.extent_z = block.inner_type->Dimension(a.z);
    }
    if (view_corner == 2 || view_corner == 4) {
        std::swap(d.count_x, d.count_y);
        std::swap(d.extent_x, d.extent_y);
    }
    return d;
}

// Taken in 64 bits and narrowed at the end, so sizes near the 32-bit limit cannot overflow.
void CLoadModel::ToViewCorner(BlockList& list) const {
    const int64_t l = view.view_length, w = view.view_width;
    for (auto& bp : list) {
        CBoxBlock& b = *bp;
        const OrientedDims d = OrientationDims(b, b.orientation, view.corner);
        const int64_t ex = int64_t(d.count_x) * d.extent_x;
        const int64_t ey = int64_t(d.count_y) * d.extent_y;
        const int64_t ez = int64_t(d.count_z) * d.extent_z;
        b.z0 = b.z;
        b.z1 = ClampToInt32(b.z + ez);
        int64_t x0, y0;
        switch (view.corner) {
        case 1:
            x0 = b.x;
            y0 = b.y;
            break;
        case 2:
            x0 = l - b.y - ex;
            y0 = b.x;
            break;
        case 3:
            x0 = l - b.x - ex;
            y0 = w - b.y - ey;
            break;
        case 4:
            x0 = b.y;
            y0 = w - b.x - ey;
            break;
        default: continue;
        }
        b.x0 = ClampToInt32(x0);
        b.y0 = ClampToInt32(y0);
        b.x1 = ClampToInt32(x0 + ex);
        b.y1 = ClampToInt32(y0 + ey);
    }
}

namespace {

// The block at an earlier place and a later one change places when the earlier one lies, in part, behind the later
// one: it starts below its far x end and its far y end, and the later one starts below the earlier one's top.
bool TakesPlace(const CBoxBlock& p, const CBoxBlock& q) { return p.x0 < q.x1 && p.y0 < q.y1 && q.z0 < p.z1; }

// True when some block has a later block it would change places with. Divide and conquer over the places: pairs
// within each half are looked at in the half; pairs across the halves by a sweep over x (earlier blocks by x0, later
// ones by x1), with a Fenwick tree that gives the largest z1 among the earlier blocks whose y0 lies below a bound.
// O(n log^2 n).
class ExchangeFinder {
public:
    explicit ExchangeFinder(const BlockList& list) : list_(list) {}
    bool Any() { return Any(0, list_.size()); }

private:
    bool Any(std::size_t lo, std::size_t hi) {
        if (hi - lo < 2) return false;
        const std::size_t mid = lo + (hi - lo) / 2;
        return Any(lo, mid) || Any(mid, hi) || Across(lo, mid, hi);
    }

    bool Across(std::size_t lo, std::size_t mid, std::size_t hi) {
        earlier_.clear();
        later_.clear();
        ys_.clear();
        for (std::size_t i = lo; i < mid; ++i) {
            earlier_.push_back(list_[i].get());
            ys_.push_back(list_[i]->y0);
        }
        for (std::size_t i = mid; i < hi; ++i) later_.push_back(list_[i].get());
        std::sort(earlier_.begin(), earlier_.end(),
                  [](const CBoxBlock* a, const CBoxBlock* b) { return a->x0 < b->x0; });
        std::sort(later_.begin(), later_.end(), [](const CBoxBlock* a, const CBoxBlock* b) { return a->x1 < b->x1; });
        std::sort(ys_.begin(), ys_.end());
        ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());
        top_.assign(ys_.size() + 1, INT32_MIN);
        std::size_t next = 0;
        for (const CBoxBlock* q : later_) {
            for (; next < earlier_.size() && earlier_[next]->x0 < q->x1; ++next) {
                const CBoxBlock* p = earlier_[next];
                const auto rank = std::size_t(std::lower_bound(ys_.begin(), ys_.end(), p->y0) - ys_.begin()) + 1;
                for (std::size_t k = rank; k < top_.size(); k += k & (~k + 1)) top_[k] = std::max(top_[k], p->z1);
            }
            // The earlier blocks with y0 < q.y1: the first `below` ranks.
            auto below = std::size_t(std::lower_bound(ys_.begin(), ys_.end(), q->y1) - ys_.begin());
            int32_t highest = INT32_MIN;
            for (; below > 0; below -= below & (~below + 1)) highest = std::max(highest, top_[below]);
            if (highest > q->z0) return true;
        }
        return false;
    }

    const BlockList& list_;
    std::vector<const CBoxBlock*> earlier_, later_;
    std::vector<int32_t> ys_, top_;
};

// The later places of the list in a segment tree of the largest x1 and y1 and the smallest z0 under each node, so
// the first place from a given one whose block an earlier block changes places with is found by looking only into
// nodes that may hold one. A search starts at the leaf of its first place and climbs only as far as it must: the next
// exchange of a pass usually lies a row or so further on, and the search then costs a few nodes, not the tree's
// height twice over.
//
// A block put at a leaf brings the nodes above it up to date at once, as far up as one changes: most exchanges change
// no node above their leaf's parent.
class PlaceTree {
public:
    explicit PlaceTree(const BlockList& list) {
        while (width_ < list.size()) width_ *= 2;
        nodes_.assign(2 * width_, Node{INT32_MIN, INT32_MIN, INT32_MAX});
        for (std::size_t i = 0; i < list.size(); ++i) nodes_[i + width_] = Node{list[i]->x1, list[i]->y1, list[i]->z0};
        for (std::size_t n = width_ - 1; n >= 1; --n) Pull(n);
    }
    // A leaf's new block, and the nodes above it that change with it.
    void Put(std::size_t place, const CBoxBlock& b) {
        std::size_t n = place + width_;
        nodes_[n] = Node{b.x1, b.y1, b.z0};
        for (n /= 2; n >= 1 && Pull(n); n /= 2) {}
    }
    // The first place >= from whose block p changes places with; -1 when none. `visits` counts the nodes looked at.
    long First(std::size_t from, const CBoxBlock& p, std::size_t& visits) const {
        if (from >= width_) return -1;
        // Kept in registers for the walk: the walk stores nothing, and the count is added once at its end.
        const Node* nodes = nodes_.data();
        const std::size_t width = width_;
        const int32_t x0 = p.x0, y0 = p.y0, z1 = p.z1;
        std::size_t n = from + width;
        std::size_t seen = 0;
        long found = -1;
        for (;;) {
            ++seen;
            const Node& d = nodes[n];
            if (x0 < d.x1 && y0 < d.y1 && d.z0 < z1) {
                if (n >= width) {
                    found = long(n - width);
                    break;
                }
                n = 2 * n;  // the left half first
                continue;
            }
            // On to the next node to the right: up while this one is a right child, then across, in one step: the
            // number after n with its trailing zeros shifted off. A node on the tree's right edge (all ones) has none:
            // the step then reaches the root.
            n = (n + 1) >> __builtin_ctzll(n + 1);  // n + 1 is never 0
            if (n == 1) break;
        }
        visits += seen;
        return found;
    }

private:
    struct Node {
        int32_t x1, y1, z0;
    };
    // The node from its two children; whether it changed.
    bool Pull(std::size_t n) {
        Node* nodes = nodes_.data();
        const Node& a = nodes[2 * n];
        const Node& b = nodes[2 * n + 1];
        const int32_t x1 = a.x1 < b.x1 ? b.x1 : a.x1;
        const int32_t y1 = a.y1 < b.y1 ? b.y1 : a.y1;
        const int32_t z0 = b.z0 < a.z0 ? b.z0 : a.z0;
        Node& d = nodes[n];
        if (d.x1 == x1 && d.y1 == y1 && d.z0 == z0) return false;
        d = Node{x1, y1, z0};
        return true;
    }

    std::size_t width_ = 1;
    std::vector<Node> nodes_;
};

}  // namespace

// The pass compares each place with every later one, the block at the earlier place changing as it goes. A pass
// that moves nothing is told apart first in O(n log^2 n) (a list already in painter's order, as every list is once
// it has been sorted). Otherwise the exchanges are made one by one, each found through the place tree, so the work
// follows the number of exchanges; should that work pass the cost of the plain comparisons, the pass goes on
// comparing place by place from where it stands. Either way the order and the count are those of comparing every
// pair in turn.
//
// The exchanges of one place leave blocks at later places behind the search, which only looks further on: the tree
// takes them in as they are put.
int CLoadModel::SortPass(BlockList& list) {
    if (!ExchangeFinder(list).Any()) return 0;
    const std::size_t n = list.size();
    const std::size_t budget = n * n / 2;  // what comparing every pair costs
    std::size_t visits = 0;
    int exchanges = 0;
    PlaceTree tree(list);
    std::size_t i = 0;
    std::size_t from = 1;
    for (; i < n && visits < budget; ++i, from = i + 1) {
        for (long j; visits < budget && (j = tree.First(from, *list[i], visits)) >= 0;) {
            std::swap(list[i], list[std::size_t(j)]);
            tree.Put(std::size_t(j), *list[std::size_t(j)]);
            ++exchanges;
            from = std::size_t(j) + 1;
        }
        if (visits >= budget) break;
    }
    // The rest place by place, from the place and the later place reached.
    for (; i < n; ++i, from = i + 1) {
        for (std::size_t j = from; j < n; ++j) {
            if (TakesPlace(*list[i], *list[j])) {
                std::swap(list[i], list[j]);
                ++exchanges;
            }
        }
    }
    return exchanges;
}

int CLoadModel::SortLayerBlocks(BlockList& list) {
    for (int pass = 0; pass < 6; ++pass)
        if (SortPass(list) == 0) return 1;
    return 0;
}

// --- Binding -------------------------------------------------------------------------------------------------------
ModelMessages CLoadModel::BindInnerTypes(const InnerTypeList& types, BlockList& list) {
    ModelMessages messages;
    for (auto& b : list) {
        b->inner_type = nullptr;
        for (const auto& t : types) {
            if (t->number == b->inner_type_number) {
                b->inner_type = t.get();
                break;
            }
        }
        if (b->inner_type == nullptr)
            messages.push_back({ModelMessage::Id::kInnerTypeNotFound, {b->inner_type_number, 0}, {}});
    }
    return messages;
}

void CLoadModel::NormalizeOrientations(const InnerTypeList& types, BlockList& list) {
    for (const auto& t : types) {
        if (t->orientation_class != 0) continue;
        for (auto& b : list) b->orientation = CanonicalOrientation(b->orientation);
    }
}

void CLoadModel::MakeMergedBlockTypes(InnerTypeList& merged_types, BlockList& list) {
    for (auto& b : list) {
        if (b->inner_type == nullptr) continue;
        auto copy = std::make_unique<CInnerType>(*b->inner_type);
        const int32_t n = int32_t(merged_types.size());
        copy->number = n;
        copy->short_name = std::to_string(n + 1);
        std::array<int32_t, 3> dims{copy->length, copy->width, copy->height};
        const OrientationAxes a = AxesOfOrientation(b->orientation);
        dims[std::size_t(a.x)] = b->x1 - b->x0;
        dims[std::size_t(a.y)] = b->y1 - b->y0;
        dims[std::size_t(a.z)] = b->z1 - b->z0;
        copy->length = dims[0];
        copy->width = dims[1];
        copy->height = dims[2];
        copy->nx = b->nx;
        copy->ny = b->ny;
        copy->nz = b->nz;
        b->inner_type = copy.get();
        b->nx = b->ny = b->nz = 1;
        merged_types.push_back(std::move(copy));
    }
}

// --- Sizes from the header -----------------------------------------------------------------------------------------
void CLoadModel::ComputeOuterSize() {
    const uint8_t* h = image.header.data();
    header.outer_length = MmToUnits(ReadFloat(h + kHOuterSizeMm));
    header.outer_width = MmToUnits(ReadFloat(h + kHOuterSizeMm + 4));
    header.outer_height = MmToUnits(ReadFloat(h + kHOuterSizeMm + 8));
    header.outer_has_size = (header.outer_length != 0 || header.outer_width != 0 || header.outer_height != 0);
    header.overhang_length = MmToUnits(ReadFloat(h + kHOverhangMm));
    header.overhang_width = MmToUnits(ReadFloat(h + kHOverhangMm + 4));
    header.reference_length = MmToUnits(ReadFloat(h + kHReferenceSize));
    header.reference_width = MmToUnits(ReadFloat(h + kHReferenceSize + 4));
    header.reference_height = MmToUnits(ReadFloat(h + kHReferenceSize + 8));
    header.height_limit = MmToUnits(ReadFloat(h + kHMaxHeight));
}

void CLoadModel::ComputeDerivedSizes() {
    const uint8_t* h = image.header.data();
    const double ol = double(ReadFloat(h + kHOverhangMm)) * header.scale;
    const double ow = double(ReadFloat(h + kHOverhangMm + 4)) * header.scale;
    space.space_length = std::max(
        header.outer_length, TruncToInt32(double(ReadFloat(h + kHOuterSizeMm)) * header.scale + 2 * ol + 0.49999999));
    space.space_width =
        std::max(header.outer_width,
                 TruncToInt32(double(ReadFloat(h + kHOuterSizeMm + 4)) * header.scale + 2 * ow + 0.49999999));
    space.space_height = std::max(header.outer_height, header.height_limit);
    if (!header.outer_has_size) {
        space.space_length = header.reference_length;
        space.space_width = header.reference_width;
    }
    if (header.overhang_length < 0) {
        space.usable_x_from = TruncToInt32(0.49999999 - ol);
        space.usable_x_to =
            ClampToInt32(int64_t(TruncToInt32(header.overhang_length - 0.49999999)) + space.space_length);
    } else {
        space.usable_x_from = 0;
        space.usable_x_to = space.space_length;
    }
    if (header.overhang_width < 0) {
        space.usable_y_from = TruncToInt32(0.49999999 - ow);
        space.usable_y_to = ClampToInt32(int64_t(TruncToInt32(header.overhang_width - 0.49999999)) + space.space_width);
    } else {
        space.usable_y_from = 0;
        space.usable_y_to = space.space_width;
    }
    space.usable_length = ClampToInt32(int64_t(space.usable_x_to) - space.usable_x_from);
    space.usable_width = ClampToInt32(int64_t(space.usable_y_to) - space.usable_y_from);
}

}  // namespace dovo::editor
