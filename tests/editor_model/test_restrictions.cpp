// Restriction checks: each row builds a small load, runs the whole check and compares the lines in order and the
// violation flag; the single checks with their edge cases follow.
#include <gtest/gtest.h>

#include <functional>

#include "block_fixture.hpp"
#include "dovo/editor_model/text_support.hpp"

using namespace dovo::editor;
using dovo::editor::test::AddType;

namespace {

class Restrictions : public dovo::editor::test::BlockLayer {
public:
    void SetUp() override {
        ASSERT_EQ(LoadDictionaryIndex(DOVO_COMPILED_LANG_FILE), 1);
        Header(1653, 1000);  // maximum gross weight, kg
        Header(1625, 0);     // outer weight
        Header(1649, 1500);  // maximum load height, mm
        Header(1657, 1000);  // centre-of-gravity tolerance radius, mm
        Header(1661, 1500);  // maximum centre-of-gravity height, mm
        m.header.load_type = kLoadTypeUnit;
    }
    void TearDown() override { UnloadDictionary(); }

public:
    void Header(int offset, float value) { WriteFloat(m.image.header.data() + offset, value); }
    static void Counts(CInnerType* t, int16_t ordered, int16_t minimum) {
        WriteShort(t->record.data() + 169, ordered);
        WriteShort(t->record.data() + 171, minimum);
    }
    // A block in a load layer (layers are added up to it).
    CBoxBlock* PutIn(std::size_t layer, CInnerType* t, double x, double y, double z, int nx = 1, int ny = 1,
                     int nz = 1) {
        return dovo::editor::test::AddBlock(m, layer, t, int(x * 100), int(y * 100), int(z * 100), nx, ny, nz);
    }
    std::vector<std::string> Check() {
        m.Recompute(kPictureLayer, 1);
        std::vector<std::string> lines;
        m.CheckRestrictions(&lines);
        return lines;
    }
    static std::string Line(const char* severity, int text) { return severity + DictText(text); }
};

}  // namespace

TEST_F(Restrictions, LinesInCheckOrderAndTheFlag) {
    struct Case {
        const char* what;
        std::function<void(Restrictions&)> build;
        std::vector<std::string> lines;
        bool violation;
    };
    const Case cases[] = {
        {"all met", [](Restrictions& t) { t.PutIn(1, t.a, 0, 0, 0, 2, 2); }, {Line("I", 2035)}, false},
        {"an empty load", [](Restrictions&) {}, {Line("I", 2035)}, false},
        {"weight exactly at the allowed weight",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0, 2, 2);
             t.Header(1653, 40);
         },
         {Line("I", 2035)},
         false},
        {"too heavy",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0, 2, 2);
             t.Header(1653, 39.9f);
         },
         {Line("V", 2029)},
         true},
        {"axle 3 over its load",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0, 2, 2);
             WriteFloat(t.m.image.axle_record.data() + 34 + 8, -1);
         },
         {"VAxle 3 carries more than its permitted load."},
         true},
        {"half supported in its layer",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0);
             t.PutIn(1, t.a, 200, 0, 200);
         },
         {Line("V", 2030)},
         true},
        {"a centre-of-gravity warning only",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0, 2, 2);
             t.Header(1661, 50);
         },
         {Line("W", 2032)},
         false},
        {"mixed column of load type 1",
         [](Restrictions& t) {
             t.m.header.load_type = kLoadTypeColumns;
             t.PutIn(1, t.a, 0, 0, 0);
             t.PutIn(1, t.b, 0, 0, 200);
         },
         {Line("V", 2033)},
         true},
        {"mixed column of load type 3 is no finding",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0);
             t.PutIn(1, t.b, 0, 0, 200);
         },
         {Line("I", 2035)},
         false},
        // Layers 1 and 2 are uneven (two boxes high); only the first is reported. The top layer is not tested.
        {"uneven middle layers of load type 2",
         [](Restrictions& t) {
             t.m.header.load_type = kLoadTypeLayers;
             t.PutIn(1, t.a, 0, 0, 0, 1, 1, 2);
             t.PutIn(2, t.a, 0, 0, 0, 1, 1, 2);
             t.PutIn(3, t.a, 0, 0, 0);
         },
         {Line("V", 2034)},
         true},
        {"only the top layer uneven",
         [](Restrictions& t) {
             t.m.header.load_type = kLoadTypeLayers;
             t.PutIn(1, t.a, 0, 0, 0);
             t.PutIn(2, t.a, 0, 0, 0, 1, 1, 2);
         },
         {Line("I", 2035)},
         false},
        // Several findings come in the order of the checks.
        {"heavy, unsupported and too high",
         [](Restrictions& t) {
             t.PutIn(1, t.a, 0, 0, 0);
             t.PutIn(1, t.a, 300, 0, 200, 1, 1, 7);
             t.Header(1653, 1);
         },
         {Line("V", 2029), Line("V", 2030), Line("V", 2031)},
         true},
    };
    for (const Case& c : cases) {
        m.layers.resize(2);
        m.layers[1]->blocks.clear();
        SetUp();
        m.image.axle_record = {};
        Counts(a, 0, 0);
        Counts(b, 0, 0);
        c.build(*this);
        // The placed boxes are what was ordered, so the inner-type check finds nothing.
        Counts(a, int16_t(m.CountInnerTypeBoxes(a)), int16_t(m.CountInnerTypeBoxes(a)));
        Counts(b, int16_t(m.CountInnerTypeBoxes(b)), int16_t(m.CountInnerTypeBoxes(b)));
        EXPECT_EQ(Check(), c.lines) << c.what;
        EXPECT_EQ(m.stats.violation, c.violation) << c.what;
        // Without a sink the flag is the same.
        m.stats.violation = !c.violation;
        m.CheckRestrictions(nullptr);
        EXPECT_EQ(m.stats.violation, c.violation) << c.what;
    }
}

TEST_F(Restrictions, InnerTypeCountsAndTheHeaderFlags) {
    struct Case {
        int16_t ordered, minimum;  // record offsets 169 and 171; 4 boxes are placed
        const char* line;          // null: none
        int16_t flag94, flag96;
    };
    const Case cases[] = {
        {4, 4, nullptr, 1, 1},
        {6, 5, "WToo few boxes of type \"BOX\" are placed.", 0, 1},
        {6, 3, "WFewer boxes than ordered of type \"BOX\" are placed.", 1, 0},
        {3, 3, "WMore boxes than ordered of type \"BOX\" are placed.", 1, 1},
        {2, 4, nullptr, 1, 1},  // at the minimum and above the ordered count: as written, no case applies
    };
    PutIn(1, a, 0, 0, 0, 2, 2);
    for (const Case& c : cases) {
        Counts(a, c.ordered, c.minimum);
        Counts(b, 0, 0);
        WriteShort(m.image.header.data() + 94, 7);
        WriteShort(m.image.header.data() + 96, 7);
        std::vector<std::string> lines;
        EXPECT_EQ(m.CheckInnerTypes(&lines), c.line ? 1 : 0) << c.ordered << " " << c.minimum;
        EXPECT_EQ(lines, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        EXPECT_EQ(ReadShort(m.image.header.data() + 94), c.flag94) << c.ordered << " " << c.minimum;
        EXPECT_EQ(ReadShort(m.image.header.data() + 96), c.flag96) << c.ordered << " " << c.minimum;
        // Without a sink: the flags only.
        WriteShort(m.image.header.data() + 94, 7);
        EXPECT_EQ(m.CheckInnerTypes(nullptr), c.line ? 1 : 0);
        EXPECT_EQ(ReadShort(m.image.header.data() + 94), c.flag94);
    }
    // An inner-type warning alone: no "I" line and no violation.
    Counts(a, 6, 5);
    EXPECT_EQ(Check(), std::vector<std::string>{"WToo few boxes of type \"BOX\" are placed."});
    EXPECT_FALSE(m.stats.violation);
}

TEST_F(Restrictions, SupportShares) {
    CInnerType* wide = AddType(m, 400, 300, 200, 1);
    CInnerType* narrow = AddType(m, 200, 300, 200, 1);
    CInnerType* flat = AddType(m, 0, 300, 200, 1);
    struct Case {
        const char* what;
        std::function<void(Restrictions&)> build;
        bool supported;
    };
    const Case cases[] = {
        {"on the floor", [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0); }, true},
        {"on its full support", [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(1, wide, 0, 0, 200); }, true},
        {"half (50 %)", [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(1, wide, 200, 0, 200); }, false},
        {"66 %", [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(1, wide, 136, 0, 200); }, true},
        {"65 %", [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(1, wide, 140, 0, 200); }, false},
        // A support of half the length under the middle carries 50 %, not the 75 % of the far ends.
        {"a narrow support in the middle",
         [&](Restrictions& t) { t.PutIn(1, narrow, 100, 0, 0), t.PutIn(1, wide, 0, 0, 200); }, false},
        {"two halves",
         [&](Restrictions& t) {
             t.PutIn(1, narrow, 0, 0, 0), t.PutIn(1, narrow, 200, 0, 0), t.PutIn(1, wide, 0, 0, 200);
         },
         true},
        {"tops 3 units below carry",
         [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(1, wide, 0, 0, 200.03); }, true},
        {"tops 4 units below do not",
         [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(1, wide, 0, 0, 200.04); }, false},
        {"a block without footprint", [&](Restrictions& t) { t.PutIn(1, flat, 0, 0, 500); }, true},
        {"a layer on the layer below", [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(2, wide, 100, 0, 0); },
         true},
        {"a layer beside the layer below",
         [&](Restrictions& t) { t.PutIn(1, wide, 0, 0, 0), t.PutIn(2, wide, 400, 0, 0); }, false},
    };
    for (const Case& c : cases) {
        m.layers.resize(2);
        m.layers[1]->blocks.clear();
        c.build(*this);
        m.Recompute(kPictureLayer, 1);
        EXPECT_EQ(m.CheckSupport(), c.supported) << c.what;
    }
    // A block that DropToRest settled onto another is supported.
    m.layers.resize(2);
    m.layers[1]->blocks.clear();
    Put(b, 0, 0, 0, 2, 2);
    CBoxBlock* falling = Put(a, 100, 100, 1000);
    m.DropToRest(List(), *falling);
    m.Recompute(kPictureLayer, 1);
    EXPECT_EQ(falling->z0, 20000);
    EXPECT_TRUE(m.CheckSupport());
}

TEST_F(Restrictions, HeightWithThePadUnderATopFrame) {
    CInnerType* base = AddType(m, 1200, 800, 1100.5f, 0);
    dovo::editor::test::AddBlock(m, 0, base, 0, 0, 0);
    PutIn(1, a, 0, 0, 0, 1, 1, 2);  // 400 mm: the load reaches 1500.5 mm
    struct Case {
        float max_height;
        int32_t top_frame;
        double pad;
        bool too_high;
    };
    const Case cases[] = {
        {1500, 0, 0, false},    // 0.5 mm above passes
        {1499.9f, 0, 0, true},  // 0.6 mm above fails
        {1500, 0, 50, false},   // the pad counts only under a top frame
        {1500, 1, 0.1, true},   // 0.6 mm above with the pad
        {1501, 1, 1, false},
    };
    for (const Case& c : cases) {
        Header(1649, c.max_height);
        m.switches.top_frame = c.top_frame;
        m.layer_edit.pad_thickness = c.pad;
        m.Recompute(kPictureLayer, 1);
        EXPECT_EQ(m.CheckHeight(), c.too_high) << c.max_height << " " << c.top_frame << " " << c.pad;
    }
}

TEST_F(Restrictions, CentreOfGravity) {
    PutIn(1, a, 400, 250, 0, 1, 1, 1);  // centre at (600, 400, 100) mm, the middle of the 1200 x 800 space
    m.Recompute(kPictureLayer, 1);
    struct Case {
        float radius, max_height;
        double scale;
        bool within;
    };
    const Case cases[] = {
        {1, 1500, 100, true},       {0, 1500, 100, true},   {1000, 100, 100, false},
        {1000, 100.01f, 100, true}, {1000, 1500, 0, false},  // scale 0 gives false, never a division
    };
    for (const Case& c : cases) {
        Header(1657, c.radius);
        Header(1661, c.max_height);
        m.header.scale = c.scale;
        EXPECT_EQ(m.CheckCenterOfGravity(), c.within) << c.radius << " " << c.max_height << " " << c.scale;
    }
    m.header.scale = 100;
    PutIn(1, a, 0, 0, 0);  // the centre moves to (400, 275) mm: 200 and 125 mm off the middle, 235.8 mm away
    m.Recompute(kPictureLayer, 1);
    Header(1661, 1500);
    Header(1657, 236);
    EXPECT_TRUE(m.CheckCenterOfGravity());
    Header(1657, 235);
    EXPECT_FALSE(m.CheckCenterOfGravity());
}

TEST_F(Restrictions, MoveOverlapAndEvenLayers) {
    CBoxBlock* moved = Put(a, 0, 0, 200);
    struct Move {
        double x, z;
        bool overlapping;
    };
    // The moved block stands at z 200 mm; the other block's top reaches above that, or touches it, or lies beside.
    const Move moves[] = {{100, 0.01, true}, {100, 0, false}, {400, 100, false}, {100, 300, true}, {100, 400, true}};
    for (const Move& c : moves) {
        List().resize(1);
        Put(b, c.x, 0, c.z);
        EXPECT_EQ(CLoadModel::IsMoveOverlapping(List(), *moved), c.overlapping) << c.x << " " << c.z;
    }
    struct Even {
        const char* what;
        std::vector<std::array<double, 3>> blocks;  // x, z0 (mm), nz
        bool uneven;
    };
    const Even layers[] = {
        {"empty", {}, false},
        {"one level", {{0, 0, 1}, {400, 0, 1}}, false},
        {"off the floor", {{0, 0.01, 1}}, true},
        {"two boxes high", {{0, 0, 2}}, true},
    };
    for (const Even& c : layers) {
        List().clear();
        for (const auto& blk : c.blocks) Put(a, blk[0], 0, blk[1], 1, 1, int(blk[2]));
        EXPECT_EQ(CLoadModel::IsLayerUneven(List()), c.uneven) << c.what;
    }
    // Tops 3 units apart are even, 4 apart are not.
    for (int32_t apart : {3, 4}) {
        List().clear();
        Put(a, 0, 0, 0);
        Put(a, 400, 0, 0)->z1 += apart;
        EXPECT_EQ(CLoadModel::IsLayerUneven(List()), apart > 3) << apart;
    }
}
