// Block tests, splitting, spreading, gathering, growing, turning, settling, moving and resizing blocks of one layer.
// Each row: the blocks before, the call, the blocks after (block_fixture.hpp describes them), boxes and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "block_fixture.hpp"

using namespace dovo::editor;

namespace {

class BlockOps : public dovo::editor::test::BlockLayer {
protected:
    // Extents in millimetres: "x0..x1 y0..y1 z0..z1".
    static std::string Extents(const CBoxBlock& blk) {
        return Mm(blk.x0) + ".." + Mm(blk.x1) + " " + Mm(blk.y0) + ".." + Mm(blk.y1) + " " + Mm(blk.z0) + ".." +
               Mm(blk.z1);
    }
    int32_t Boxes() { return CLoadModel::CountLayerBoxes(List()); }
};

// A block with explicit extents in units (the tests of overlap look at extents only).
std::unique_ptr<CBoxBlock> Span(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1) {
    auto blk = std::make_unique<CBoxBlock>();
    blk->x0 = x0, blk->x1 = x1, blk->y0 = y0, blk->y1 = y1, blk->z0 = z0, blk->z1 = z1;
    blk->x = x0, blk->y = y0, blk->z = z0;
    return blk;
}

}  // namespace

// --- Tests ---------------------------------------------------------------------------------------------------------
TEST_F(BlockOps, OverlapWithToleranceAndStrictCollision) {
    // The second block sits against the first, shifted back into it by `into` units along one axis. At scale 100
    // the tolerance is 99 units.
    struct Case {
        const char* what;
        int axis;  // 0 x, 1 y, 2 z
        int32_t into;
        bool overlap, collision;
    };
    const Case cases[] = {
        {"x touching", 0, 0, false, false}, {"x by 1", 0, 1, false, true},    {"x by 99", 0, 99, false, true},
        {"x by 100", 0, 100, true, true},   {"y by 99", 1, 99, false, true},  {"y by 100", 1, 100, true, true},
        {"z touching", 2, 0, false, false}, {"z by 100", 2, 100, true, true}, {"x apart", 0, -5, false, false},
    };
    for (const Case& c : cases) {
        BlockList list;
        list.push_back(Span(0, 1000, 0, 1000, 0, 1000));
        int32_t at[3] = {0, 0, 0};
        at[c.axis] = 1000 - c.into;
        list.push_back(Span(at[0], at[0] + 1000, at[1], at[1] + 1000, at[2], at[2] + 1000));
        EXPECT_EQ(m.HasOverlap(list), c.overlap) << c.what;
        EXPECT_EQ(CLoadModel::FindCollision(list, *list[0]), c.collision ? list[1].get() : nullptr) << c.what;
        EXPECT_EQ(CLoadModel::FindCollision(list, *list[1]), c.collision ? list[0].get() : nullptr) << c.what;
    }
    BlockList empty;
    EXPECT_FALSE(m.HasOverlap(empty));
    // An overlap between the last and first of many blocks in a row is found (the sweep runs in x order).
    BlockList row;
    for (int i = 9; i >= 0; --i) row.push_back(Span(i * 1000, i * 1000 + 1000, 0, 1000, 0, 1000));
    EXPECT_FALSE(m.HasOverlap(row));
    row.push_back(Span(500, 8500, 500, 600, 500, 600));
    EXPECT_TRUE(m.HasOverlap(row));
}

TEST_F(BlockOps, FootprintsOutsideAndSpans) {
    auto p = Span(0, 100, 0, 100, 0, 10);
    EXPECT_TRUE(CBoxBlock::FootprintOverlaps(*p, *Span(99, 200, 50, 60, 500, 600)));  // z does not matter
    EXPECT_FALSE(CBoxBlock::FootprintOverlaps(*p, *Span(100, 200, 0, 100, 0, 10)));   // touching
    EXPECT_FALSE(CBoxBlock::FootprintOverlaps(*p, *Span(0, 100, 100, 200, 0, 10)));

    struct Outside {
        int32_t x0, x1, y0, y1;
        bool outside;
    };
    const Outside outside[] = {{0, 120000, 0, 80000, false},
                               {-1, 100, 0, 100, true},
                               {0, 120001, 0, 100, true},
                               {0, 100, -1, 100, true},
                               {0, 100, 0, 80001, true}};
    for (const Outside& c : outside) {
        BlockList list;
        list.push_back(Span(10, 20, 10, 20, 0, 10));
        list.push_back(Span(c.x0, c.x1, c.y0, c.y1, 0, 10));
        EXPECT_EQ(m.IsOutsideOuter(list), c.outside) << c.x0 << " " << c.x1 << " " << c.y0 << " " << c.y1;
    }
    BlockList empty;
    EXPECT_FALSE(m.IsOutsideOuter(empty));

    // A block at x 100..200, y 50..80 standing at z 0.
    BlockList list;
    list.push_back(Span(100, 200, 50, 80, 0, 10));
    struct SpanCase {
        int32_t level, a, b, c;
        bool free_x, free_y;
    };
    const SpanCase spans[] = {
        {0, 100, 200, 50, false, true},  // within the x span, across y = 50 (ends count)
        {0, 100, 200, 80, false, true}, {0, 100, 200, 81, true, true}, {0, 101, 200, 60, true, true},
        {0, 0, 300, 65, false, true},   {10, 0, 300, 65, true, true},  // another level
        {0, 50, 80, 150, true, false},                                 // y span 50..80 across x = 150
    };
    for (const SpanCase& s : spans) {
        EXPECT_EQ(CLoadModel::IsSpanFreeX(list, s.level, s.a, s.b, s.c), s.free_x) << s.a << " " << s.b << " " << s.c;
        EXPECT_EQ(CLoadModel::IsSpanFreeY(list, s.level, s.a, s.b, s.c), s.free_y) << s.a << " " << s.b << " " << s.c;
    }
}

TEST_F(BlockOps, SetCountsKeepsTheBoxSize) {
    struct Case {
        int nx, ny;
        bool keep_x, keep_y;
        const char* extents;
        const char* block;
    };
    // A 2 x 1 block at (400, 300): x 400..1200, y 300..600.
    const Case cases[] = {
        {3, 2, true, true, "400..1600 300..900 0..200", "A 400,300,0 3x2x1"},
        {3, 2, false, true, "0..1200 300..900 0..200", "A 0,300,0 3x2x1"},
        {3, 2, true, false, "400..1600 0..600 0..200", "A 400,0,0 3x2x1"},
        {1, 1, false, false, "800..1200 300..600 0..200", "A 800,300,0 1x1x1"},
    };
    for (const Case& c : cases) {
        List().clear();
        CBoxBlock* blk = Put(a, 400, 300, 0, 2);
        blk->SetCounts(c.nx, c.ny, c.keep_x, c.keep_y);
        EXPECT_EQ(Extents(*blk), c.extents);
        EXPECT_EQ(Describe(*blk), c.block);
    }
}

// --- Splitting and spreading -----------------------------------------------------------------------------------------
TEST_F(BlockOps, SplitBlockAtTakesTheClickedTopBox) {
    CBoxBlock* blk = Put(a, 0, 0, 0, 3, 2, 4);
    const XYPoint at = Pixel(1000, 450);  // box (2, 1)
    CBoxBlock* clicked = m.SplitBlockAt(projection, List(), blk, at.x, at.y);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(clicked, List().back().get());
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"A 0,0,0 3x2x3", "A 0,0,600 2x2x1", "A 800,0,600 1x1x1",
                                                  "A 800,300,600 1x1x1"}));
    EXPECT_EQ(Boxes(), 24);
}

TEST_F(BlockOps, SplitBlockAtWithoutABoxLosesNothing) {
    struct Case {
        const char* what;
        double px, py;
        bool in_list;
        bool returns_block;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"one box", 200, 150, true, true, {"A 0,0,0 1x1x1"}},
        {"no box under the point", 1000, 700, true, false, {"A 0,0,0 2x1x2"}},
        {"not in the list", 200, 150, false, false, {"A 0,0,0 2x1x2"}},
    };
    for (const Case& c : cases) {
        List().clear();
        const bool single = c.after.front() == "A 0,0,0 1x1x1";
        CBoxBlock* blk = single ? Put(a, 0, 0, 0) : Put(a, 0, 0, 0, 2, 1, 2);
        CBoxBlock outside = *blk;
        const XYPoint at = Pixel(c.px, c.py);
        CBoxBlock* result = m.SplitBlockAt(projection, List(), c.in_list ? blk : &outside, at.x, at.y);
        EXPECT_EQ(result, c.returns_block ? blk : nullptr) << c.what;
        EXPECT_EQ(Blocks(), c.after) << c.what;
    }
}

TEST_F(BlockOps, ExplodeBlockSpreadsTheBoxesOverTheSpan) {
    struct Case {
        const char* what;
        int nx, ny, nz;
        int32_t span_x, span_y;  // units
        std::vector<std::string> after;
    };
    const Case cases[] = {
        // Three boxes of 300 mm across a span of 1000 mm: gaps of 50 mm.
        {"gaps of 50", 1, 3, 1, 40000, 100000, {"A 0,0,0 1x1x1", "A 0,350,0 1x1x1", "A 0,700,0 1x1x1"}},
        // A span shorter than the boxes: gap 0; boxes x outermost, then y, then z.
        {"span too short",
         3,
         1,
         2,
         100000,
         30000,
         {"A 0,0,0 1x1x1", "A 0,0,200 1x1x1", "A 400,0,0 1x1x1", "A 400,0,200 1x1x1", "A 800,0,0 1x1x1",
          "A 800,0,200 1x1x1"}},
        {"one box", 1, 1, 1, 100000, 100000, {"A 0,0,0 1x1x1"}},
    };
    for (const Case& c : cases) {
        List().clear();
        EXPECT_TRUE(m.ExplodeBlock(List(), Put(a, 0, 0, 0, c.nx, c.ny, c.nz), c.span_x, c.span_y).empty()) << c.what;
        EXPECT_EQ(Blocks(), c.after) << c.what;
    }
    // A block that is not in the list.
    CBoxBlock stray = *List().front();
    stray.nx = 2;
    EXPECT_EQ(m.ExplodeBlock(List(), &stray, 100000, 100000),
              (ModelMessages{{ModelMessage::Id::kBlockNotInList, {}, {}}}));
    EXPECT_EQ(Blocks(), std::vector<std::string>{"A 0,0,0 1x1x1"});
    EXPECT_TRUE(m.ExplodeBlock(List(), nullptr, 1, 1).empty());
}

TEST_F(BlockOps, ExplodeAllBlocksGivesTheBoxesInReverse) {
    Put(a, 0, 0, 0, 2);
    Put(b, 0, 300, 0, 1, 1, 2);
    CLoadModel::ExplodeAllBlocks(List());
    EXPECT_EQ(Blocks(),
              (std::vector<std::string>{"B 0,300,200 1x1x1", "B 0,300,0 1x1x1", "A 400,0,0 1x1x1", "A 0,0,0 1x1x1"}));
}

// --- Gathering -----------------------------------------------------------------------------------------------------
TEST_F(BlockOps, DropBlockGathersTheBoxesInTheBand) {
    struct Blk {
        char type;
        double x, y, z;
        int nx = 1, ny = 1, nz = 1;
    };
    struct Case {
        const char* what;
        std::vector<Blk> before;
        std::size_t templ;
        double from_x, from_y, to_x, to_y;  // band corners, mm
        std::vector<std::string> after;
        const char* gathered;  // the block returned, or null
    };
    const Case cases[] = {
        {"a row inside the band",
         {{'A', 0, 0, 0, 3, 2}},
         0,
         200,
         150,
         1000,
         150,
         {"A 0,300,0 3x1x1", "A 0,0,0 3x1x1"},
         "A 0,0,0 3x1x1"},
        // The anchor is the box the person sees under the first corner, the top one: the columns are gathered whole.
        {"two of three columns",
         {{'A', 0, 0, 0, 3, 1, 2}},
         0,
         200,
         150,
         600,
         150,
         {"A 800,0,0 1x1x2", "A 0,0,0 2x1x2"},
         "A 0,0,0 2x1x2"},
        {"another type untouched",
         {{'A', 0, 0, 0, 2}, {'B', 0, 300, 0}},
         0,
         200,
         150,
         600,
         450,
         {"B 0,300,0 1x1x1", "A 0,0,0 2x1x1"},
         "A 0,0,0 2x1x1"},
        {"a band from the far corner",
         {{'A', 0, 0, 0, 2, 2}},
         0,
         600,
         450,
         200,
         150,
         {"A 0,0,0 2x2x1"},
         "A 0,0,0 2x2x1"},
        {"no box under the first corner", {{'A', 0, 0, 0, 2}}, 0, 1000, 700, 200, 150, {"A 0,0,0 2x1x1"}, nullptr},
        // Taken first, the box on top gathers the two below it: one of them goes into the column (the anchor enters
        // the list before the boxes it leaves), the other stays.
        {"a column gathered downwards",
         {{'A', 0, 0, 200}, {'A', 0, 0, 0, 2}},
         0,
         200,
         150,
         600,
         150,
         {"A 0,0,0 1x1x2", "A 400,0,0 1x1x1"},
         "A 0,0,0 1x1x2"},
        // Three boxes in the row give a block of three, but four boxes lie under it (one half a box up): the level
        // stays as it was and the anchor is one box again.
        {"an overflowing level of the anchor",
         {{'A', 0, 0, 0, 3}, {'A', 400, 0, 100}},
         0,
         200,
         150,
         1000,
         150,
         {"A 0,0,0 1x1x1", "A 400,0,0 2x1x1", "A 400,0,100 1x1x1"},
         "A 0,0,0 1x1x1"},
        // The anchor grows down over two overlapping boxes: it has one place there, so it gives that level up.
        {"an overflowing level below the anchor",
         {{'A', 0, 0, 200}, {'A', 0, 0, 0}, {'A', 100, 0, 0}},
         0,
         50,
         150,
         450,
         150,
         {"A 0,0,200 1x1x1", "A 0,0,0 1x1x1", "A 100,0,0 1x1x1"},
         "A 0,0,200 1x1x1"},
    };
    for (const Case& c : cases) {
        List().clear();
        for (const Blk& blk : c.before) Put(blk.type == 'A' ? a : b, blk.x, blk.y, blk.z, blk.nx, blk.ny, blk.nz);
        const int32_t boxes = Boxes();
        const XYPoint from = Pixel(c.from_x, c.from_y), to = Pixel(c.to_x, c.to_y);
        CBoxBlock* gathered =
            m.DropBlock(projection, List(), List()[c.templ].get(), PixelRect{from.x, from.y, to.x, to.y});
        EXPECT_EQ(Blocks(), c.after) << c.what;
        if (c.gathered) {
            ASSERT_NE(gathered, nullptr) << c.what;
            EXPECT_EQ(Describe(*gathered), c.gathered) << c.what;
            EXPECT_TRUE(std::any_of(List().begin(), List().end(), [&](auto& p) { return p.get() == gathered; }));
        } else {
            EXPECT_EQ(gathered, nullptr) << c.what;
        }
        EXPECT_EQ(Boxes(), boxes) << c.what;
    }
    EXPECT_EQ(m.DropBlock(projection, List(), nullptr, PixelRect{0, 0, 800, 500}), nullptr);
}

// --- Growing and turning -------------------------------------------------------------------------------------------
TEST_F(BlockOps, GrowStackStopsAtBlocksAndTheHeightLimit) {
    struct Case {
        const char* what;
        int nz;
        int32_t base, limit;
        bool above;  // a block of B half a box beside, over the stack's top
        bool grows;
    };
    const Case cases[] = {
        {"free", 1, 0, 150000, false, true},
        {"up to the limit", 6, 0, 140000, false, true},
        {"past the limit", 7, 0, 150000, false, false},
        {"the layer's base counts", 1, 120000, 150000, false, false},
        {"into a block above", 1, 0, 150000, true, false},
    };
    for (const Case& c : cases) {
        List().clear();
        m.header.height_limit = c.limit;
        m.layers[1]->base = c.base;
        CBoxBlock* blk = Put(a, 0, 0, 0, 1, 1, c.nz);
        if (c.above) Put(b, 200, 0, 200 * c.nz + 100);
        const std::string before = Extents(*blk);
        EXPECT_EQ(m.GrowStack(*m.layers[1], *blk), c.grows) << c.what;
        EXPECT_EQ(blk->nz, c.grows ? c.nz + 1 : c.nz) << c.what;
        if (!c.grows) {
            EXPECT_EQ(Extents(*blk), before) << c.what;
        }
    }
}

TEST_F(BlockOps, RotateBlockCodesAndAnchors) {
    struct Code {
        int code, direction, turned;
    };
    const Code codes[] = {{1, 1, 2}, {2, 1, 3},   {4, 1, 1},   {1, 0, 4},   {3, 0, 2}, {5, 1, 6},
                          {8, 1, 5}, {13, 1, 14}, {21, 0, 24}, {24, 1, 21}, {0, 1, 0}, {25, 1, 25}};
    for (const Code& c : codes) {
        CBoxBlock blk;
        blk.orientation = c.code;
        CLoadModel::RotateBlock(blk, c.direction, 1);
        EXPECT_EQ(blk.orientation, c.turned) << c.code << " " << c.direction;
    }
    // A 2 x 1 block at (400, 300): 800 x 300 mm, x 400..1200, y 300..600; turned it is 300 long and 800 wide.
    struct Anchor {
        int anchor;
        const char* extents;
    };
    const Anchor anchors[] = {
        {0, "650..950 50..850 0..200"},     // about the centre (800, 450)
        {1, "400..700 300..1100 0..200"},   // (x0, y0) kept
        {2, "400..700 -200..600 0..200"},   // (x0, y1)
        {3, "900..1200 300..1100 0..200"},  // (x1, y0)
        {4, "900..1200 -200..600 0..200"},  // (x1, y1)
    };
    for (const Anchor& c : anchors) {
        List().clear();
        CBoxBlock* blk = Put(a, 400, 300, 0, 2);
        CLoadModel::RotateBlock(*blk, 1, c.anchor);
        EXPECT_EQ(Extents(*blk), c.extents) << c.anchor;
        EXPECT_EQ(blk->orientation, 2);
        EXPECT_EQ((std::pair{blk->nx, blk->ny}), (std::pair{1, 2}));
        EXPECT_EQ((std::array<int32_t, 3>{blk->x, blk->y, blk->z}), (std::array<int32_t, 3>{blk->x0, blk->y0, 0}));
        CLoadModel::RotateBlock(*blk, 0, c.anchor);  // turning back restores the block
        EXPECT_EQ(Describe(*blk), "A 400,300,0 2x1x1") << c.anchor;
        EXPECT_EQ(Extents(*blk), "400..1200 300..600 0..200") << c.anchor;
    }
}

// --- Settling ------------------------------------------------------------------------------------------------------
TEST_F(BlockOps, DropToRestSettlesTheBlock) {
    struct Blk {
        char type;
        double x, y, z;
        int nx = 1, ny = 1, nz = 1;
    };
    struct Case {
        const char* what;
        std::vector<Blk> others;
        Blk block;
        bool nothing_to_do;
        std::string after;
    };
    const Case cases[] = {
        {"on the floor already", {}, {'A', 400, 300, 0}, true, "A 400,300,0 1x1x1"},
        {"2.5 mm above the floor", {}, {'A', 400, 300, 2.5}, false, "A 400,300,0 1x1x1"},
        {"from 1 m onto the floor", {}, {'A', 400, 300, 1000}, false, "A 400,300,0 1x1x1"},
        // Every probe within 5 mm finds the block below: the block rests on its top, at the last probed place
        // (5 mm further along x and y).
        {"onto a block", {{'B', 0, 0, 0, 2, 2}}, {'A', 200, 150, 1000}, false, "A 205,155,200 1x1x1"},
        {"just above a top", {{'B', 0, 0, 0, 2, 2}}, {'A', 200, 150, 202.5}, false, "A 205,155,200 1x1x1"},
        // The probes reach into the taller neighbour beside it; the block sinks beside it onto the floor.
        {"next to a taller neighbour", {{'B', 0, 0, 0, 1, 1, 5}}, {'A', 400, 0, 500}, false, "A 400,0,0 1x1x1"},
        // The probes meet the side of the neighbour standing on the block 2 mm away and slide beside it, at y -5 mm,
        // outside the usable area: the block keeps its place, moved only by the slide, and rests on the block.
        {"the last probe lies outside",
         {{'B', 0, 0, 0, 2, 2}, {'B', 402, 0, 200}},
         {'A', 0, 0, 1000},
         false,
         "A 2,0,200 1x1x1"},
    };
    for (const Case& c : cases) {
        List().clear();
        for (const Blk& o : c.others) Put(o.type == 'A' ? a : b, o.x, o.y, o.z, o.nx, o.ny, o.nz);
        CBoxBlock* blk = Put(c.block.type == 'A' ? a : b, c.block.x, c.block.y, c.block.z);
        EXPECT_EQ(m.DropToRest(List(), *blk), c.nothing_to_do) << c.what;
        EXPECT_EQ(Describe(*blk), c.after) << c.what;
        EXPECT_FALSE(m.HasOverlap(List())) << c.what;
        EXPECT_FALSE(m.IsOutsideOuter(List())) << c.what;
    }
}

// --- Moving --------------------------------------------------------------------------------------------------------
TEST_F(BlockOps, ClampMoveStopsAtBlocksAndTheArea) {
    struct Case {
        const char* what;
        std::function<CBoxBlock*(BlockOps&)> build;  // the other blocks; returns the block to move
        int32_t dx, dy;
        bool forced;
        int32_t picture_width;  // 0: as set up
        std::string extents;
        int32_t left_x, left_y;
    };
    auto beside = [](int32_t gap) {
        return [gap](BlockOps& t) {
            t.Put(t.b, 400, 0, 0);
            t.List().back()->x0 += gap, t.List().back()->x1 += gap;
            return t.Put(t.a, 0, 0, 0);
        };
    };
    const Case cases[] = {
        {"10 units from a neighbour by 100 (below a pixel)", beside(10), 100, 0, false, 0, "0.10..400.10 0..300 0..200",
         90, 0},
        {"10 units from a neighbour by 10000", beside(10), 10000, 0, false, 0, "0.10..400.10 0..300 0..200", 9990, 0},
        {"free", beside(100000), 20000, -10000, false, 0, "200..600 0..300 0..200", 0, 0},  // dy cut at y 0
        {"cut at the far end", beside(100000), 100000, 0, false, 0, "800..1200 0..300 0..200", 0, 0},
        // A whole step passes a thin block; with no pixel width every step is one unit and stops at it.
        {"a whole step passes a thin block",
         [](BlockOps& t) {
             CBoxBlock* thin = t.Put(t.b, 450, 0, 0);
             thin->x1 = thin->x0 + 1000;
             return t.Put(t.a, 0, 0, 0);
         },
         70000, 0, false, 0, "700..1100 0..300 0..200", 0, 0},
        {"unit steps stop at a thin block",
         [](BlockOps& t) {
             CBoxBlock* thin = t.Put(t.b, 450, 0, 0);
             thin->x1 = thin->x0 + 1000;
             return t.Put(t.a, 0, 0, 0);
         },
         70000, 0, false, -1, "50..450 0..300 0..200", 65000, 0},
        // Off a block: the block falls onto the floor after the pass; onto a block when forced.
        {"off a block onto the floor",
         [](BlockOps& t) {
             t.Put(t.b, 0, 0, 0);
             return t.Put(t.a, 0, 0, 200);
         },
         50000, 0, false, 0, "500..900 0..300 0..200", 0, 0},
        {"a forced move lifted onto a block",
         [](BlockOps& t) {
             t.Put(t.b, 0, 0, 0, 1, 1, 2);
             return t.Put(t.a, 500, 0, 0);
         },
         -40000, 0, true, 0, "100..500 0..300 400..600", 0, 0},
        // Partly outside: pushed back inside, that component dropped, the move forced (and lifted onto the block).
        {"partly outside",
         [](BlockOps& t) {
             t.Put(t.b, 0, 0, 0);
             return t.Put(t.a, -100, 0, 0);
         },
         5000, 3000, false, 0, "0..400 30..330 200..400", 0, 0},
    };
    for (const Case& c : cases) {
        List().clear();
        m.SetUpView(kPictureLayer);
        CBoxBlock* blk = c.build(*this);
        if (c.picture_width < 0) m.view.projected_width = 0;  // a pixel count over 0 is 0
        int32_t dx = c.dx, dy = c.dy;
        m.ClampMove(projection, List(), *blk, dx, dy, c.forced);
        EXPECT_EQ(Extents(*blk), c.extents) << c.what;
        EXPECT_EQ(std::pair(dx, dy), std::pair(c.left_x, c.left_y)) << c.what;
        EXPECT_EQ((std::array<int32_t, 3>{blk->x, blk->y, blk->z}),
                  (std::array<int32_t, 3>{blk->x0, blk->y0, blk->z0}));
    }
}

// A step that succeeds moves no further than what is left: after the halved steps the block ends exactly at the
// end of the usable area, not beyond it.
TEST_F(BlockOps, ClampMoveHalvingNearTheEdgeStaysInside) {
    m.space.usable_x_to = 40007;
    CBoxBlock* thin = Put(b, 0, 0, 0);  // x 40005.., y 0..10 units: in the way until the block has moved up
    thin->x0 = 40005, thin->x1 = 50000, thin->y0 = 0, thin->y1 = 10;
    CBoxBlock* blk = Put(a, 0, 0, 0);
    projection.picture_width = 1000000;  // every distance is more than a pixel
    int32_t dx = 7, dy = 20;
    m.ClampMove(projection, List(), *blk, dx, dy, false);
    EXPECT_EQ(std::pair(blk->x0, blk->x1), std::pair(7, 40007));
    EXPECT_EQ(blk->y0, 20);
    EXPECT_EQ(std::pair(dx, dy), std::pair(0, 0));
}

TEST_F(BlockOps, ClampResizePerHandle) {
    // A single box at (400, 300): x 400..800, y 300..600; dragged by 100 mm each way (or against the handle).
    struct Case {
        int handle;
        int32_t dx, dy;
        const char* extents;
    };
    const Case cases[] = {
        {1, 10000, 10000, "400..800 300..700 0..200"},   {2, 10000, -10000, "400..800 200..600 0..200"},
        {3, -10000, 10000, "300..800 300..600 0..200"},  {4, 10000, 10000, "400..900 300..600 0..200"},
        {5, -10000, 10000, "300..800 300..700 0..200"},  {6, 10000, 10000, "400..900 300..700 0..200"},
        {7, -10000, -10000, "300..800 200..600 0..200"}, {8, 10000, -10000, "400..900 200..600 0..200"},
        {4, -10000, 0, "400..800 300..600 0..200"},  // a shrink below one box keeps one box
        {0, 10000, 10000, "400..800 300..600 0..200"},
    };
    for (const Case& c : cases) {
        List().clear();
        CBoxBlock* blk = Put(a, 400, 300, 0);
        int32_t dx = c.dx, dy = c.dy;
        m.ClampResize(List(), *blk, dx, dy, c.handle, kBoxX, kBoxY);
        EXPECT_EQ(Extents(*blk), c.extents) << c.handle;
        EXPECT_EQ(std::pair(blk->x, blk->y), std::pair(blk->x0, blk->y0)) << c.handle;
    }
}

TEST_F(BlockOps, ClampResizeShrinksToTheCountsAndStopsAtBlocks) {
    struct Case {
        const char* what;
        int32_t dx;
        bool neighbour;  // a block at x 1050
        const char* extents;
        int32_t left;
    };
    // Two boxes stretched over 1000 mm: x 0..1000.
    const Case cases[] = {
        {"a shrink", -10000, false, "0..900 0..300 0..200", 0},
        {"the minimum", -30000, false, "0..800 0..300 0..200", 0},
        {"grows", 10000, false, "0..1100 0..300 0..200", 0},
        {"stops at a block", 10000, true, "0..1050 0..300 0..200", 5000},
    };
    for (const Case& c : cases) {
        List().clear();
        if (c.neighbour) Put(b, 1050, 0, 0);
        CBoxBlock* blk = Put(a, 0, 0, 0, 2);
        blk->x1 = 100000;
        int32_t dx = c.dx, dy = 0;
        m.ClampResize(List(), *blk, dx, dy, 4, kBoxX, kBoxY);
        EXPECT_EQ(Extents(*blk), c.extents) << c.what;
        EXPECT_EQ(dx, c.left) << c.what;
    }
}
