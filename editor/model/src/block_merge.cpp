// Merging the blocks of one list.
//
// Each merge walks the list in order: a block p takes in, one after another, the later blocks q that continue it
// (same inner type and orientation, touching on one axis, equal on the others). Comparing every p with every later q
// would be quadratic in the blocks of a layer (a read merges thousands of single boxes), so the later blocks are
// indexed by the values a partner must have: for each way of touching, a key of the fixed values plus the touching
// coordinate, mapping to the list positions in order. A lookup with p's values finds the next q exactly as a scan
// in list order would, so the result (which blocks join, and in which order) is that of the plain scan.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {
namespace {

using Key = std::array<int64_t, 8>;

// A key's hash.
uint64_t HashKey(const Key& key) {
    uint64_t h = 1469598103934665603ull;
    for (int64_t v : key) {
        h ^= uint64_t(v);
        h *= 1099511628211ull;
        h ^= h >> 31;
    }
    return h;
}

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// List positions per key, ascending: an open-addressing table of keys, each slot holding a tag of the key's hash and
// the head of a chain of its positions. Keys are kept only as hashes: two keys that share a slot and tag share a
// chain, which only offers the walk a block that is no partner (its merge then declines it) and never hides one.
// Positions are added last first, each to the head of its chain, so every chain runs in rising order. A merged block
// is not taken out of its chains, the walk skips positions whose block has left the list. The storage is kept from
// one walk to the next.
class PositionIndex {
public:
    void Reset(std::size_t entries) {
        std::size_t capacity = 16;
        while (capacity < 2 * entries) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        chain_.clear();
        chain_.reserve(entries);
    }
    // Positions must come in falling order.
    void Add(uint64_t hash, uint32_t position) {
        Slot& slot = slots_[Probe(hash)];
        slot.tag = Tag(hash);
        chain_.push_back({position, slot.head});
        slot.head = uint32_t(chain_.size() - 1);
    }
    // Gives the storage back when it has grown beyond `slots` slots.
    void ShrinkBeyond(std::size_t slots) {
        if (slots_.capacity() <= slots) return;
        slots_ = {};
        chain_ = {};
    }
    // The first position after `after` under the hash whose block is still in the list, or kNone.
    uint32_t FirstAfter(uint64_t hash, uint32_t after, const BlockList& list) const {
        for (uint32_t e = slots_[Probe(hash)].head; e != kNone; e = chain_[e].next) {
            const uint32_t pos = chain_[e].position;
            if (pos > after && list[pos] != nullptr) return pos;
        }
        return kNone;
    }

private:
    struct Slot {
        uint32_t tag = 0;  // 0: free
        uint32_t head = kNone;
    };
    struct Entry {
        uint32_t position, next;
    };
    static uint32_t Tag(uint64_t hash) { return uint32_t(hash >> 32) | 1; }
    // The slot of the hash's tag, or the free slot where it goes.
    std::size_t Probe(uint64_t hash) const {
        const uint32_t tag = Tag(hash);
        std::size_t i = hash & mask_;
        while (slots_[i].tag != 0 && slots_[i].tag != tag) i = (i + 1) & mask_;
        return i;
    }
    std::vector<Slot> slots_;
    std::vector<Entry> chain_;
    std::size_t mask_ = 0;
};

// The index of this thread, its storage kept from one merge to the next: memory taken afresh from the system is
// filled page by page, which costs a read of a load more than the merge itself. The storage of a list larger than
// any a load file holds is given back once its merge is done.
class ReusedIndex {
public:
    ReusedIndex() : index_(Storage()) {}
    ~ReusedIndex() { index_.ShrinkBeyond(kKeptSlots); }
    ReusedIndex(const ReusedIndex&) = delete;
    ReusedIndex& operator=(const ReusedIndex&) = delete;
    PositionIndex& operator*() { return index_; }

private:
    // 4 MB (and 1.5 MB of chains): the index of the largest load a load file holds, 32,767 blocks.
    static constexpr std::size_t kKeptSlots = std::size_t(1) << 19;
    static PositionIndex& Storage() {
        thread_local PositionIndex index;
        return index;
    }
    PositionIndex& index_;
};

int64_t TypeId(const CBoxBlock& b) { return int64_t(reinterpret_cast<uintptr_t>(b.inner_type)); }

// A way of merging: the keys under which a block is found as a later partner, the keys a block looks its partners
// up with (same count and order: key k of a partner equals lookup key k of the block it continues), and the merge
// itself, which checks the cases in their order and applies the first that holds.
struct MergeRule {
    int key_count;
    void (*partner_keys)(const CBoxBlock&, Key*);
    void (*lookup_keys)(const CBoxBlock&, Key*);
    bool (*merge)(CBoxBlock& p, const CBoxBlock& q);
};

// One walk over the list. Each block p (not the excluded one) takes in the later blocks the rule merges into it, in
// list order, each scan continuing after the block it took in; with repeat_per_block p scans again from its own
// place until a scan takes in nothing. Taken blocks leave the list and are deleted. Returns whether any merged.
bool MergeWalk(BlockList& list, const CBoxBlock* excluded, const MergeRule& rule, bool repeat_per_block,
               PositionIndex& index) {
    const uint32_t n = uint32_t(list.size());
    index.Reset(std::size_t(n) * std::size_t(rule.key_count));
    std::array<Key, 6> keys;
    for (uint32_t pos = n; pos-- > 0;) {
        if (list[pos].get() == excluded) continue;
        rule.partner_keys(*list[pos], keys.data());
        for (int k = 0; k < rule.key_count; ++k) index.Add(HashKey(keys[std::size_t(k)]), pos);
    }
    bool any = false;
    for (uint32_t i = 0; i < n; ++i) {
        CBoxBlock* p = list[i].get();
        if (p == nullptr || p == excluded) continue;
        uint32_t cursor = i;
        bool merged_in_scan = false;
        for (;;) {
            // The block right after the cursor first: a file lists the boxes of a block one after another, so it is
            // often the partner, found without the index. One that declines is passed by, as the scan would.
            const uint32_t near = cursor + 1;
            if (near < n && list[near] != nullptr && list[near].get() != excluded) {
                cursor = near;
                if (rule.merge(*p, *list[near])) {
                    list[near].reset();
                    merged_in_scan = any = true;
                    continue;
                }
            }
            rule.lookup_keys(*p, keys.data());
            uint32_t next = kNone;
            for (int k = 0; k < rule.key_count; ++k)
                next = std::min(next, index.FirstAfter(HashKey(keys[std::size_t(k)]), cursor, list));
            if (next == kNone) {
                if (repeat_per_block && merged_in_scan) {
                    cursor = i;
                    merged_in_scan = false;
                    continue;
                }
                break;
            }
            const CBoxBlock& q = *list[next];
            if (rule.merge(*p, q)) {
                list[next].reset();
                merged_in_scan = any = true;
            }
            cursor = next;
        }
    }
    if (any) std::erase_if(list, [](const std::unique_ptr<CBoxBlock>& b) { return b == nullptr; });
    return any;
}

// --- MergeBlocks ---------------------------------------------------------------------------------------------------
// Keys: on top (x0, y0, nx, ny; z0 meets p.z1 or z1 meets p.z0), along y (x0, z0, nx, nz; y), along x (y0, z0, ny,
// nz; x).
void AnyPartnerKeys(const CBoxBlock& q, Key* k) {
    const int64_t t = TypeId(q), o = q.orientation;
    k[0] = {0, t, o, q.x0, q.y0, q.nx, q.ny, q.z0};
    k[1] = {1, t, o, q.x0, q.y0, q.nx, q.ny, q.z1};
    k[2] = {2, t, o, q.x0, q.z0, q.nx, q.nz, q.y0};
    k[3] = {3, t, o, q.x0, q.z0, q.nx, q.nz, q.y1};
    k[4] = {4, t, o, q.y0, q.z0, q.ny, q.nz, q.x0};
    k[5] = {5, t, o, q.y0, q.z0, q.ny, q.nz, q.x1};
}
void AnyLookupKeys(const CBoxBlock& p, Key* k) {
    const int64_t t = TypeId(p), o = p.orientation;
    k[0] = {0, t, o, p.x0, p.y0, p.nx, p.ny, p.z1};
    k[1] = {1, t, o, p.x0, p.y0, p.nx, p.ny, p.z0};
    k[2] = {2, t, o, p.x0, p.z0, p.nx, p.nz, p.y1};
    k[3] = {3, t, o, p.x0, p.z0, p.nx, p.nz, p.y0};
    k[4] = {4, t, o, p.y0, p.z0, p.ny, p.nz, p.x1};
    k[5] = {5, t, o, p.y0, p.z0, p.ny, p.nz, p.x0};
}

bool SameKind(const CBoxBlock& p, const CBoxBlock& q) {
    return p.inner_type == q.inner_type && p.orientation == q.orientation;
}

bool MergeAny(CBoxBlock& p, const CBoxBlock& q) {
    if (!SameKind(p, q)) return false;
    if (p.x0 == q.x0 && p.y0 == q.y0 && p.nx == q.nx && p.ny == q.ny && (q.z0 == p.z1 || p.z0 == q.z1)) {
        if (q.z0 == p.z1)
            p.z1 = q.z1;
        else
            p.z0 = q.z0;
        p.nz += q.nz;
        p.z = p.z0;
        return true;
    }
    if (p.x0 == q.x0 && p.z0 == q.z0 && p.nx == q.nx && p.nz == q.nz && (q.y0 == p.y1 || p.y0 == q.y1)) {
        if (q.y0 == p.y1)
            p.y1 = q.y1;
        else
            p.y0 = q.y0;
        p.ny += q.ny;
        p.y = p.y0;
        return true;
    }
    if (p.y0 == q.y0 && p.z0 == q.z0 && p.ny == q.ny && p.nz == q.nz && (q.x0 == p.x1 || p.x0 == q.x1)) {
        if (q.x0 == p.x1)
            p.x1 = q.x1;
        else
            p.x0 = q.x0;
        p.nx += q.nx;
        p.x = p.x0;
        return true;
    }
    return false;
}

// --- MergeStackedBlocks --------------------------------------------------------------------------------------------
void StackedPartnerKeys(const CBoxBlock& q, Key* k) {
    k[0] = {6, TypeId(q), q.orientation, q.x0, q.y0, q.z0, 0, 0};
    k[1] = {7, TypeId(q), q.orientation, q.x0, q.y0, q.z1, 0, 0};
}
void StackedLookupKeys(const CBoxBlock& p, Key* k) {
    k[0] = {6, TypeId(p), p.orientation, p.x0, p.y0, p.z1, 0, 0};
    k[1] = {7, TypeId(p), p.orientation, p.x0, p.y0, p.z0, 0, 0};
}
bool MergeStacked(CBoxBlock& p, const CBoxBlock& q) {
    if (!SameKind(p, q) || p.x0 != q.x0 || p.y0 != q.y0) return false;
    if (q.z0 == p.z1) {
        p.z1 = q.z1;
    } else if (p.z0 == q.z1) {
        p.z0 = q.z0;
        p.z = q.z0;
    } else {
        return false;
    }
    p.nz += q.nz;
    return true;
}

// --- MergeAlongWidth -----------------------------------------------------------------------------------------------
void WidthPartnerKeys(const CBoxBlock& q, Key* k) {
    k[0] = {8, TypeId(q), q.orientation, q.x0, q.z0, q.nz, q.y0, 0};
    k[1] = {9, TypeId(q), q.orientation, q.x0, q.z0, q.nz, q.y1, 0};
}
void WidthLookupKeys(const CBoxBlock& p, Key* k) {
    k[0] = {8, TypeId(p), p.orientation, p.x0, p.z0, p.nz, p.y1, 0};
    k[1] = {9, TypeId(p), p.orientation, p.x0, p.z0, p.nz, p.y0, 0};
}
bool MergeWidth(CBoxBlock& p, const CBoxBlock& q) {
    if (!SameKind(p, q) || p.x0 != q.x0 || p.z0 != q.z0 || p.nz != q.nz) return false;
    if (q.y0 == p.y1)
        p.y1 = q.y1;
    else if (p.y0 == q.y1)
        p.y0 = q.y0;
    else
        return false;
    p.ny += q.ny;
    p.y = p.y0;
    return true;
}

constexpr MergeRule kAnyRule{6, AnyPartnerKeys, AnyLookupKeys, MergeAny};
constexpr MergeRule kStackedRule{2, StackedPartnerKeys, StackedLookupKeys, MergeStacked};
constexpr MergeRule kWidthRule{2, WidthPartnerKeys, WidthLookupKeys, MergeWidth};

}  // namespace

void CLoadModel::MergeBlocks(BlockList& list, CBoxBlock* excluded) {
    ReusedIndex index;
    while (MergeWalk(list, excluded, kAnyRule, false, *index)) {}
}

void CLoadModel::MergeStackedBlocks(BlockList& list) {
    ReusedIndex index;
    MergeWalk(list, nullptr, kStackedRule, true, *index);
}

void CLoadModel::MergeAlongWidth(BlockList& list) {
    ReusedIndex index;
    MergeWalk(list, nullptr, kWidthRule, true, *index);
}

}  // namespace dovo::editor
