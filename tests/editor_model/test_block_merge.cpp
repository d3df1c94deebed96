// Merging the blocks of one list: the cases by hand, and random layers against a plain scan in list order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "block_fixture.hpp"

using namespace dovo::editor;

namespace {

class BlockMerge : public dovo::editor::test::BlockLayer {};

struct BlockRow {
    char type;  // 'A' or 'B'
    double x, y, z;
    int nx = 1, ny = 1, nz = 1, orientation = 1;
};

}  // namespace

TEST_F(BlockMerge, MergeBlocksCases) {
    struct Case {
        const char* what;
        std::vector<BlockRow> blocks;
        int excluded;  // index of the excluded block, or -1
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"two along x", {{'A', 0, 0, 0}, {'A', 400, 0, 0}}, -1, {"A 0,0,0 2x1x1"}},
        {"listed the other way round", {{'A', 400, 0, 0}, {'A', 0, 0, 0}}, -1, {"A 0,0,0 2x1x1"}},
        {"along y", {{'A', 0, 300, 0}, {'A', 0, 0, 0}}, -1, {"A 0,0,0 1x2x1"}},
        {"stacked", {{'A', 0, 0, 200}, {'A', 0, 0, 0}}, -1, {"A 0,0,0 1x1x2"}},
        {"other orientation",
         {{'A', 0, 0, 0}, {'A', 400, 0, 0, 1, 1, 1, 3}},
         -1,
         {"A 0,0,0 1x1x1", "A@3 400,0,0 1x1x1"}},
        {"other type", {{'A', 0, 0, 0}, {'B', 400, 0, 0}}, -1, {"A 0,0,0 1x1x1", "B 400,0,0 1x1x1"}},
        {"a gap", {{'A', 0, 0, 0}, {'A', 401, 0, 0}}, -1, {"A 0,0,0 1x1x1", "A 401,0,0 1x1x1"}},
        {"other counts across", {{'A', 0, 0, 0, 1, 2}, {'A', 400, 0, 0}}, -1, {"A 0,0,0 1x2x1", "A 400,0,0 1x1x1"}},
        {"excluded stays apart",
         {{'A', 0, 0, 0}, {'A', 400, 0, 0}, {'A', 800, 0, 0}},
         1,
         {"A 0,0,0 1x1x1", "A 400,0,0 1x1x1", "A 800,0,0 1x1x1"}},
        {"excluded at the start",
         {{'A', 0, 0, 0}, {'A', 400, 0, 0}, {'A', 800, 0, 0}},
         0,
         {"A 0,0,0 1x1x1", "A 400,0,0 2x1x1"}},
        // 0 and 800 do not touch; 400 joins the first, and the second sweep joins 800 to it.
        {"a chain of three", {{'A', 0, 0, 0}, {'A', 800, 0, 0}, {'A', 400, 0, 0}}, -1, {"A 0,0,0 3x1x1"}},
        // Columns first (on top), then rows of columns along y, then along x: one 2 x 2 x 2 block.
        {"a cube of eight",
         {{'A', 400, 300, 0},
          {'A', 400, 300, 200},
          {'A', 400, 0, 0},
          {'A', 400, 0, 200},
          {'A', 0, 300, 0},
          {'A', 0, 300, 200},
          {'A', 0, 0, 0},
          {'A', 0, 0, 200}},
         -1,
         {"A 0,0,0 2x2x2"}},
    };
    for (const Case& c : cases) {
        List().clear();
        for (const BlockRow& s : c.blocks) Put(s.type == 'A' ? a : b, s.x, s.y, s.z, s.nx, s.ny, s.nz, s.orientation);
        CBoxBlock* excluded = c.excluded >= 0 ? List()[std::size_t(c.excluded)].get() : nullptr;
        m.MergeBlocks(List(), excluded);
        EXPECT_EQ(Blocks(), c.after) << c.what;
        if (excluded) {
            EXPECT_TRUE(std::any_of(List().begin(), List().end(), [&](auto& p) { return p.get() == excluded; }));
        }
    }
}

TEST_F(BlockMerge, StackedAndAlongWidthCompareNoOtherCounts) {
    struct Case {
        const char* what;
        std::function<void(CLoadModel&, BlockList&)> merge;
        std::vector<BlockRow> blocks;
        std::vector<std::string> after;
    };
    const auto stacked = [](CLoadModel& model, BlockList& list) { model.MergeStackedBlocks(list); };
    const auto width = [](CLoadModel& model, BlockList& list) { model.MergeAlongWidth(list); };
    const Case cases[] = {
        {"stack of three, listed top down",
         stacked,
         {{'A', 0, 0, 400}, {'A', 0, 0, 200}, {'A', 0, 0, 0}},
         {"A 0,0,0 1x1x3"}},
        // The block on top is two boxes long: its counts are not compared (the merged block keeps the first's).
        {"other nx on top", stacked, {{'A', 0, 0, 0}, {'A', 0, 0, 200, 2}}, {"A 0,0,0 1x1x2"}},
        {"stacked, not side by side",
         stacked,
         {{'A', 0, 0, 0}, {'A', 400, 0, 0}},
         {"A 0,0,0 1x1x1", "A 400,0,0 1x1x1"}},
        {"columns side by side", width, {{'A', 0, 300, 0, 1, 1, 2}, {'A', 0, 0, 0, 1, 1, 2}}, {"A 0,0,0 1x2x2"}},
        {"other nx along width", width, {{'A', 0, 0, 0, 2}, {'A', 0, 300, 0}}, {"A 0,0,0 2x2x1"}},
        {"other nz along width",
         width,
         {{'A', 0, 0, 0, 1, 1, 2}, {'A', 0, 300, 0}},
         {"A 0,0,0 1x1x2", "A 0,300,0 1x1x1"}},
        {"along x is not along width", width, {{'A', 0, 0, 0}, {'A', 400, 0, 0}}, {"A 0,0,0 1x1x1", "A 400,0,0 1x1x1"}},
    };
    for (const Case& c : cases) {
        List().clear();
        for (const BlockRow& s : c.blocks) Put(s.type == 'A' ? a : b, s.x, s.y, s.z, s.nx, s.ny, s.nz, s.orientation);
        c.merge(m, List());
        EXPECT_EQ(Blocks(), c.after) << c.what;
    }
}

// --- Random layers against a plain scan ------------------------------------------------------------------------------
namespace {

bool Same(const CBoxBlock& p, const CBoxBlock& q) {
    return p.inner_type == q.inner_type && p.orientation == q.orientation;
}

// The merges as plain scans in list order: every p against every later q.
bool ReferenceAny(CBoxBlock& p, const CBoxBlock& q) {
    if (!Same(p, q)) return false;
    if (p.x0 == q.x0 && p.y0 == q.y0 && p.nx == q.nx && p.ny == q.ny && (q.z0 == p.z1 || p.z0 == q.z1)) {
        (q.z0 == p.z1 ? p.z1 : p.z0) = (q.z0 == p.z1 ? q.z1 : q.z0);
        p.nz += q.nz;
        p.z = p.z0;
        return true;
    }
    if (p.x0 == q.x0 && p.z0 == q.z0 && p.nx == q.nx && p.nz == q.nz && (q.y0 == p.y1 || p.y0 == q.y1)) {
        (q.y0 == p.y1 ? p.y1 : p.y0) = (q.y0 == p.y1 ? q.y1 : q.y0);
        p.ny += q.ny;
        p.y = p.y0;
        return true;
    }
    if (p.y0 == q.y0 && p.z0 == q.z0 && p.ny == q.ny && p.nz == q.nz && (q.x0 == p.x1 || p.x0 == q.x1)) {
        (q.x0 == p.x1 ? p.x1 : p.x0) = (q.x0 == p.x1 ? q.x1 : q.x0);
        p.nx += q.nx;
        p.x = p.x0;
        return true;
    }
    return false;
}

bool ReferenceStacked(CBoxBlock& p, const CBoxBlock& q) {
    if (!Same(p, q) || p.x0 != q.x0 || p.y0 != q.y0 || (q.z0 != p.z1 && p.z0 != q.z1)) return false;
    if (q.z0 == p.z1) {
        p.z1 = q.z1;
    } else {
        p.z0 = q.z0;
        p.z = q.z0;
    }
    p.nz += q.nz;
    return true;
}

bool ReferenceWidth(CBoxBlock& p, const CBoxBlock& q) {
    if (!Same(p, q) || p.x0 != q.x0 || p.z0 != q.z0 || p.nz != q.nz || (q.y0 != p.y1 && p.y0 != q.y1)) return false;
    (q.y0 == p.y1 ? p.y1 : p.y0) = (q.y0 == p.y1 ? q.y1 : q.y0);
    p.ny += q.ny;
    p.y = p.y0;
    return true;
}

bool ReferenceScan(BlockList& list, const CBoxBlock* excluded, bool (*merge)(CBoxBlock&, const CBoxBlock&),
                   bool repeat_per_block) {
    bool any = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == excluded) continue;
        bool merged = true;
        while (merged) {
            merged = false;
            for (std::size_t j = i + 1; j < list.size();) {
                if (list[j].get() != excluded && merge(*list[i], *list[j])) {
                    list.erase(list.begin() + std::ptrdiff_t(j));
                    merged = any = true;
                } else {
                    ++j;
                }
            }
            if (!repeat_per_block) break;
        }
    }
    return any;
}

}  // namespace

TEST_F(BlockMerge, RandomLayersMergeAsAPlainScan) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 150; ++round) {
        // Boxes and small blocks on a 4 x 4 x 4 grid of box places, two types, two orientations, in random order;
        // some places twice.
        List().clear();
        const int n = 5 + int(random() % 40);
        for (int k = 0; k < n; ++k) {
            const int i = int(random() % 4), j = int(random() % 4), h = int(random() % 4);
            const int nx = random() % 4 == 0 ? 2 : 1, ny = random() % 4 == 0 ? 2 : 1;
            Put(random() % 3 == 0 ? b : a, 400.0 * i, 300.0 * j, 200.0 * h, nx, ny, 1, random() % 5 == 0 ? 3 : 1);
        }
        const int excluded_at = int(random() % std::size_t(n + 1)) - 1;
        for (int kind = 0; kind < 3; ++kind) {
            BlockList mine, reference;
            CLoadModel::DeepCopyBlockList(List(), mine);
            CLoadModel::DeepCopyBlockList(List(), reference);
            if (kind == 0) {
                CBoxBlock* ex = excluded_at >= 0 ? mine[std::size_t(excluded_at)].get() : nullptr;
                CBoxBlock* ex_ref = excluded_at >= 0 ? reference[std::size_t(excluded_at)].get() : nullptr;
                m.MergeBlocks(mine, ex);
                while (ReferenceScan(reference, ex_ref, ReferenceAny, false)) {}
                if (ex == nullptr) {
                    // A merged list merges no further in any order: a read does not merge its layers' merged
                    // copies, made after the painter's order has moved the blocks, again.
                    BlockList again;
                    CLoadModel::DeepCopyBlockList(mine, again);
                    std::shuffle(again.begin(), again.end(), random);
                    const auto shuffled = Blocks(again);
                    m.MergeBlocks(again);
                    EXPECT_EQ(Blocks(again), shuffled) << "round " << round;
                }
            } else if (kind == 1) {
                m.MergeStackedBlocks(mine);
                ReferenceScan(reference, nullptr, ReferenceStacked, true);
            } else {
                m.MergeAlongWidth(mine);
                ReferenceScan(reference, nullptr, ReferenceWidth, true);
            }
            ASSERT_EQ(Blocks(mine), Blocks(reference)) << "round " << round << " kind " << kind;
            // MergeBlocks joins only blocks of the same counts across, so it keeps every box; the other two do not
            // compare those counts.
            if (kind == 0) {
                EXPECT_EQ(CLoadModel::CountLayerBoxes(mine), CLoadModel::CountLayerBoxes(List()));
            }
        }
    }
}
