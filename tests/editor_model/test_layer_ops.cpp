// Layer operations: centring and aligning, turning and mirroring, the layer list, columns, the two regroupings of a
// read and the overhang. Refusals: the beep, the status text or message, and nothing changed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "block_fixture.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "recording_host.hpp"

using namespace dovo::editor;
using dovo::editor::test::AddType;

namespace {

class LayerOps : public dovo::editor::test::BlockLayer {
public:
    void SetUp() override { ASSERT_EQ(LoadDictionaryIndex(DOVO_COMPILED_LANG_FILE), 1); }
    void TearDown() override { UnloadDictionary(); }

    CBoxBlock* PutIn(std::size_t layer, CInnerType* t, double x, double y, double z, int nx = 1, int ny = 1, int nz = 1,
                     int orientation = 1) {
        return dovo::editor::test::AddBlock(m, layer, t, int(x * 100), int(y * 100), int(z * 100), nx, ny, nz,
                                            orientation);
    }
    std::vector<std::string> LayerBlocks(std::size_t layer) {
        m.Recompute(kPictureLayer, 1);
        return Blocks(m.layers[layer]->blocks);
    }
};

}  // namespace

TEST_F(LayerOps, CentreAndAlign) {
    struct Case {
        const char* what;
        void (CLoadModel::*op)(CLoadLayer&);
        const char* after;
    };
    // A 2 x 1 block of 800 x 300 mm at (100, 100) in the 1200 x 800 mm space.
    const Case cases[] = {
        {"centre", &CLoadModel::CenterLayer, "A 200,250,0 2x1x1"},
        {"centre along the length", &CLoadModel::CenterLayerLength, "A 200,100,0 2x1x1"},
        {"centre across", &CLoadModel::CenterLayerWidth, "A 100,250,0 2x1x1"},
        {"length start", &CLoadModel::AlignLayerLengthStart, "A 0,100,0 2x1x1"},
        {"length end", &CLoadModel::AlignLayerLengthEnd, "A 400,100,0 2x1x1"},
        {"width start", &CLoadModel::AlignLayerWidthStart, "A 100,0,0 2x1x1"},
        {"width end", &CLoadModel::AlignLayerWidthEnd, "A 100,500,0 2x1x1"},
    };
    for (const Case& c : cases) {
        m.layers.resize(2);
        m.layers[1]->blocks.clear();
        PutIn(1, a, 100, 100, 0, 2);
        (m.*c.op)(*m.layers[1]);
        EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{c.after}) << c.what;
    }
    // An empty layer is left alone; all layers at once.
    m.layers.push_back(std::make_unique<CLoadLayer>());
    PutIn(4, b, 0, 0, 0);
    m.CenterAllLayers();
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A 200,250,0 2x1x1"});
    EXPECT_TRUE(m.layers[2]->blocks.empty() && m.layers[3]->blocks.empty());
    EXPECT_EQ(LayerBlocks(4), std::vector<std::string>{"B 400,250,0 1x1x1"});
    // A layer 1001 units long in a space of 2000: the move (2000 + 0 - 1001) / 2 - 0 truncates to 499.
    m.space.space_length = m.space.usable_x_to = 2000;
    CInnerType* odd = AddType(m, 10.01f, 300, 200, 1);
    m.layers[1]->blocks.clear();
    PutIn(1, odd, 0, 0, 0);
    m.CenterLayerLength(*m.layers[1]);
    m.Recompute(kPictureLayer, 1);
    EXPECT_EQ(m.layers[1]->blocks[0]->x0, 499);
}

TEST_F(LayerOps, TurnLayer) {
    PutIn(1, a, 0, 0, 0, 2, 1, 1, 5);  // code 5 lies L along x, H along y: 800 x 200 mm
    EXPECT_TRUE(m.TurnLayer(*m.layers[1]));
    // Turned: 200 x 800 mm (two boxes along y), code 8, centred in the 1200 x 800 space.
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A@8 500,0,0 1x2x1"});
    EXPECT_TRUE(m.TurnLayer(*m.layers[1]));
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A@7 200,300,0 2x1x1"});
    // 1200 mm long does not fit across 800 mm: refused with a beep, no change, and the model tells nobody itself.
    m.layers[1]->blocks.clear();
    PutIn(1, a, 0, 0, 0, 3);
    EXPECT_EQ(m.TurnLayer(*m.layers[1]), Outcome::Refused(Outcome::Status::Beep));
    EXPECT_EQ(host.BeepCount(), 0);
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A 0,0,0 3x1x1"});
}

TEST_F(LayerOps, FlipsFollowTheOrientationClass) {
    struct Case {
        bool along_length;
        int orientation_class, code, flipped;
    };
    const Case cases[] = {
        {true, 2, 13, 1}, {true, 2, 2, 4},  {true, 5, 10, 12}, {true, 1, 6, 8},  {true, 4, 11, 9},
        {true, 1, 1, 1},  {true, 3, 1, 3},  {true, 6, 7, 5},   {true, 0, 14, 2}, {false, 2, 1, 3},
        {false, 1, 5, 7}, {false, 3, 2, 4}, {false, 2, 11, 9}, {false, 6, 8, 6},
    };
    for (const Case& c : cases) {
        m.layers[1]->blocks.clear();
        a->orientation_class = c.orientation_class;
        PutIn(1, a, 100, 0, 0, 1, 1, 1, c.code);
        if (c.along_length)
            m.FlipLayerLength(*m.layers[1]);
        else
            m.FlipLayerWidth(*m.layers[1]);
        EXPECT_EQ(m.layers[1]->blocks[0]->orientation, c.flipped)
            << c.along_length << " class " << c.orientation_class << " code " << c.code;
    }
    // The mirror image of a 400 x 300 mm box at (100, 50).
    a->orientation_class = 1;
    m.layers[1]->blocks.clear();
    PutIn(1, a, 100, 50, 0);
    m.FlipLayerLength(*m.layers[1]);
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A 700,50,0 1x1x1"});
    m.FlipLayerWidth(*m.layers[1]);
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A 700,450,0 1x1x1"});
}

TEST_F(LayerOps, TheLayerList) {
    m.header.height_limit = 150000;
    // Copy: an empty layer beeps; a copy that would pass the height limit is refused with 2036.
    EXPECT_EQ(m.CopyLayer(*m.layers[1]), Outcome::Refused(Outcome::Status::Beep));
    PutIn(1, a, 0, 0, 0, 1, 1, 4);  // 800 mm high
    EXPECT_EQ(m.CopyLayer(*m.layers[1]), Outcome::Refused(Outcome::Status::StatusText, 2036));
    EXPECT_EQ(host.BeepCount(), 0);  // the refusal is only said; the model has no status bar to show it on
    EXPECT_EQ(m.layers.size(), 2u);
    m.layers[1]->blocks[0]->nz = 3;  // 600 mm: a copy fits
    EXPECT_TRUE(m.CopyLayer(*m.layers[1]));
    ASSERT_EQ(m.layers.size(), 3u);
    EXPECT_EQ(m.current_layer, 2);
    EXPECT_EQ(LayerBlocks(2), LayerBlocks(1));
    EXPECT_NE(m.layers[2]->blocks[0].get(), m.layers[1]->blocks[0].get());
    // New layer: refused at the height limit (2038), else appended and current.
    m.header.height_limit = 120000;
    EXPECT_EQ(m.NewLayer(), Outcome::Refused(Outcome::Status::StatusText, 2038));
    m.header.height_limit = 150000;
    EXPECT_TRUE(m.NewLayer());
    EXPECT_EQ(m.layers.size(), 4u);
    EXPECT_EQ(m.current_layer, 3);
    // Move down and up follow the layer.
    CLoadLayer* third = m.layers[3].get();
    m.MoveLayerDown();
    EXPECT_EQ(m.current_layer, 2);
    EXPECT_EQ(m.layers[2].get(), third);
    m.MoveLayerDown();
    m.MoveLayerDown();  // at layer 1 nothing moves
    EXPECT_EQ(m.current_layer, 1);
    EXPECT_EQ(m.layers[1].get(), third);
    m.current_layer = 3;
    m.MoveLayerUp();  // the top layer stays
    EXPECT_EQ(m.current_layer, 3);
    // Delete: the current index stays inside the list; the last load layer stays.
    m.DeleteLayer();
    EXPECT_EQ(m.layers.size(), 3u);
    EXPECT_EQ(m.current_layer, 2);
    m.current_layer = 1;
    m.DeleteLayer();
    EXPECT_EQ(m.current_layer, 1);
    m.DeleteLayer();
    EXPECT_EQ(m.layers.size(), 2u);
    EXPECT_EQ(m.current_layer, 1);
    // CopyLayerBlocks: the target's blocks become copies of the source's.
    m.layers.push_back(std::make_unique<CLoadLayer>());
    PutIn(1, b, 400, 0, 0);
    EXPECT_TRUE(m.CopyLayerBlocks(*m.layers[2], *m.layers[1]));
    EXPECT_EQ(LayerBlocks(2), LayerBlocks(1));
    // 255 load layers are the most: the 256th is refused with 2037.
    while (m.layers.size() < 256) m.layers.push_back(std::make_unique<CLoadLayer>());
    m.header.height_limit = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(m.NewLayer(), Outcome::Refused(Outcome::Status::StatusText, 2037));
    EXPECT_EQ(m.layers.size(), 256u);
}

TEST_F(LayerOps, SplitIntoLayersBottomUp) {
    CInnerType* tall = AddType(m, 400, 300, 104, 1);
    CInnerType* low = AddType(m, 400, 300, 100, 1);
    struct Case {
        const char* what;
        std::function<void(LayerOps&)> build;
        std::vector<std::vector<std::string>> layers;  // load layers bottom up
    };
    const Case cases[] = {
        {"three boxes stacked",
         [](LayerOps& t) { t.Put(t.a, 0, 0, 0), t.Put(t.a, 0, 0, 200), t.Put(t.a, 0, 0, 400); },
         {{"A 0,0,0 1x1x1"}, {"A 0,0,0 1x1x1"}, {"A 0,0,0 1x1x1"}}},
        // The tops differ by 4 mm: both boxes stay in one uneven top layer with the box above.
        {"tops 4 mm apart",
         [&](LayerOps& t) { t.Put(low, 0, 0, 0), t.Put(tall, 400, 0, 0), t.Put(t.a, 0, 0, 100); },
         {{"? 0,0,0 1x1x1", "? 400,0,0 1x1x1", "A 0,0,100 1x1x1"}}},
        // A box that reaches below the top of the level under it is placed on the floor of its layer.
        {"a box reaching down",
         [](LayerOps& t) { t.Put(t.a, 0, 0, 0), t.Put(t.a, 400, 0, 150); },
         {{"A 0,0,0 1x1x1"}, {"A 400,0,0 1x1x1"}}},
        {"lifted boxes",
         [](LayerOps& t) { t.Put(t.a, 0, 0, 50), t.Put(t.a, 400, 0, 50); },
         {{"A 0,0,0 1x1x1", "A 400,0,0 1x1x1"}}},
    };
    for (const Case& c : cases) {
        m.layers.resize(2);
        m.layers[1]->blocks.clear();
        c.build(*this);
        m.SplitIntoLayers();
        std::vector<std::vector<std::string>> layers;
        for (std::size_t i = 1; i < m.layers.size(); ++i) layers.push_back(Blocks(m.layers[i]->blocks));
        EXPECT_EQ(layers, c.layers) << c.what;
    }
}

TEST_F(LayerOps, BuildColumns) {
    CInnerType* lying = AddType(m, 400, 300, 200, 1);
    struct Case {
        const char* what;
        std::function<void(LayerOps&)> build;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        // The second box overlaps the first by 1 mm and is pushed beside it; its stack follows it.
        {"1 mm overlap pushed",
         [](LayerOps& t) { t.Put(t.a, 0, 0, 0), t.Put(t.a, 399, 0, 0), t.Put(t.a, 399, 0, 200); },
         {"A 0,0,0 1x1x1", "A 400,0,0 1x1x1", "A 400,0,200 1x1x1"}},
        {"2 mm overlap left",
         [](LayerOps& t) { t.Put(t.a, 0, 0, 0), t.Put(t.a, 398, 0, 0); },
         {"A 0,0,0 1x1x1", "A 398,0,0 1x1x1"}},
        // Each box stands on the one below by its own height (code 5: 300 mm along z); a box up to 1 mm above or
        // anywhere below that height is set on it.
        {"stacked by their own heights",
         [&](LayerOps& t) { t.Put(t.a, 0, 0, 0), t.Put(lying, 0, 0, 200.5, 1, 1, 1, 5), t.Put(t.a, 0, 0, 450); },
         {"A 0,0,0 1x1x1", "?@5 0,0,200 1x1x1", "A 0,0,500 1x1x1"}},
        // A box saved above a gap in its column (it rests on a neighbour the read does not look at) stays where it
        // was saved, and the column goes on from its top; listed before the boxes below it, it still keeps its place.
        {"a gap stays",
         [](LayerOps& t) { t.Put(t.a, 0, 0, 0), t.Put(t.a, 0, 0, 450), t.Put(t.a, 0, 0, 200), t.Put(t.a, 0, 0, 600); },
         {"A 0,0,0 1x1x1", "A 0,0,450 1x1x1", "A 0,0,200 1x1x1", "A 0,0,650 1x1x1"}},
    };
    for (const Case& c : cases) {
        m.layers[1]->blocks.clear();
        c.build(*this);
        m.BuildColumns(m.layers[1]->blocks);
        EXPECT_EQ(Blocks(m.layers[1]->blocks), c.after) << c.what;
    }
}

TEST_F(LayerOps, ColumnsToMaxAndMin) {
    m.header.height_limit = 100000;  // 1000 mm: columns of 200 mm boxes reach 800 mm (a fifth box would touch it)
    PutIn(1, a, 0, 0, 0, 2, 1, 1);
    PutIn(1, b, 0, 300, 0);
    PutIn(1, b, 0, 300, 500);  // above the B box: its column stops under it
    // Every column grows while its top stays below the limit; the B column at the floor stops under the B box.
    m.ColumnsToMax();
    EXPECT_EQ(LayerBlocks(1),
              (std::vector<std::string>{"B 0,300,0 1x1x2", "A 400,0,0 1x1x4", "B 0,300,500 1x1x2", "A 0,0,0 1x1x4"}));
    m.ColumnsToMin();
    EXPECT_EQ(LayerBlocks(1),
              (std::vector<std::string>{"A 400,0,0 1x1x1", "B 0,300,0 1x1x1", "A 0,0,0 1x1x1", "B 0,300,500 1x1x1"}));
    // A box without height ends the growth at once.
    CInnerType* flat = AddType(m, 400, 300, 0, 1);
    m.layers[1]->blocks.clear();
    PutIn(1, flat, 0, 0, 0);
    m.ColumnsToMax();
    EXPECT_EQ(m.layers[1]->blocks[0]->nz, 1);
}

TEST_F(LayerOps, Overhang) {
    auto overhang = [this](int at) { return ReadFloat(m.image.header.data() + at); };
    WriteFloat(m.image.header.data() + 1613, 1200);  // outer 1200 x 800 mm, so the space follows the overhang
    WriteFloat(m.image.header.data() + 1617, 800);
    m.ComputeOuterSize();
    m.ComputeDerivedSizes();
    dovo::editor::test::AddBlock(m, 0, AddType(m, 1200, 800, 144, 1), 0, 0, 0);
    PutIn(1, a, 100, 100, 0, 2, 2);  // 800 x 600 mm; its boxes are 400 x 300 mm
    struct Refusal {
        const char* what;
        double length, width;
        int text;
    };
    const Refusal refusals[] = {
        {"more than half a box", 150.01, 0, 2326},
        {"not a number", std::nan(""), 0, 2326},
        {"infinite", 0, std::numeric_limits<double>::infinity(), 2326},
        {"the load no longer fits", 0, -100.01, 2327},
    };
    for (const Refusal& c : refusals) {
        EXPECT_EQ(m.SetOverhang(c.length, c.width), Outcome::Refused(Outcome::Status::Message, c.text, 2324)) << c.what;
        EXPECT_EQ(overhang(1629), 0) << c.what;
    }
    // Accepted: stored in millimetres and inches as given, every layer (the outer's too) centred in the new space.
    EXPECT_TRUE(m.SetOverhang(150, -100));
    EXPECT_FLOAT_EQ(overhang(1629), 150);
    EXPECT_FLOAT_EQ(overhang(1633), -100);
    EXPECT_FLOAT_EQ(overhang(1709), float(150 * kInchesPerMm));
    EXPECT_FLOAT_EQ(overhang(1713), float(-100 * kInchesPerMm));
    EXPECT_EQ(m.space.space_length, 150000);  // 1200 + 2 x 150 mm
    EXPECT_EQ(m.GetOverhang().length, 150);
    EXPECT_EQ(LayerBlocks(1), std::vector<std::string>{"A 350,100,0 2x2x1"});  // the space stays 800 mm wide
    EXPECT_EQ(Describe(*m.layers[0]->blocks[0]).substr(2), "150,0,0 1x1x1");
    // In English units the values are inches.
    m.header.english = true;
    EXPECT_TRUE(m.SetOverhang(1, 0));
    EXPECT_FLOAT_EQ(overhang(1709), 1);
    EXPECT_FLOAT_EQ(overhang(1629), float(1 / kInchesPerMm));
    EXPECT_FLOAT_EQ(float(m.GetOverhang().length), 1);
}
