// Recomputation of the load model: tops and bases, statistics and their file image, weights, axle and zone loads,
// corner posts and the top frame.
//
// The fixtures run at scale 1, so a unit is a millimetre and the expected values read directly.
#include <gtest/gtest.h>

#include <cmath>

#include "dovo/editor_model/load_model.hpp"
#include "model_fixture.hpp"

using namespace dovo::editor;
using dovo::editor::test::AddBlock;
using dovo::editor::test::AddType;

namespace {

void AtScaleOne(CLoadModel& m, int load_type = kLoadTypeColumns) {
    m.header.scale = 1;
    m.header.iscale = 1;
    m.header.load_type = load_type;
    m.space.space_length = m.space.space_width = m.space.space_height = 20000;
}

void SetHeaderFloat(CLoadModel& m, int offset, float v) { WriteFloat(m.image.header.data() + offset, v); }
float HeaderFloat(const CLoadModel& m, int offset) { return ReadFloat(m.image.header.data() + offset); }

// Layer 0: the outer (1000 x 800 x 100, 25 kg). Layer 1: two cases of 400 x 300 x 200 (10 kg) side by side
// along x and one more beside them along y. Layer 2: a 200 x 200 x 500 column of 4 kg.
// Bases 0, 100, 300; the load spans 800 x 600 from z 100 to 800 and weighs 34 kg.
struct ThreeLayers {
    ThreeLayers() {
        AtScaleOne(m);
        outer = AddType(m, 1000, 800, 100, 25);
        a = AddType(m, 400, 300, 200, 10);
        b = AddType(m, 200, 200, 500, 4);
        AddBlock(m, 0, outer, 0, 0, 0);
        AddBlock(m, 1, a, 0, 0, 0, 2, 1, 1);
        AddBlock(m, 1, a, 0, 300, 0);
        column = AddBlock(m, 2, b, 100, 100, 0);
        for (int i = 0; i < 3; ++i) SetHeaderFloat(m, 1669 + 4 * i, 1000);  // reference 1000 x 1000 x 1000 mm
        SetHeaderFloat(m, 1625, 25);                                        // outer weight
        SetHeaderFloat(m, 1653, 1000);                                      // maximum gross weight
    }
    CLoadModel m;
    CInnerType *outer, *a, *b;
    CBoxBlock* column;
};

}  // namespace

TEST(Recompute, TopsBasesAndStatistics) {
    ThreeLayers f;
    CLoadModel& m = f.m;
    AddBlock(m, 1, nullptr, 5000, 5000, 0);  // no inner type: counted as a box, but no size and no weight
    m.Recompute(kPictureLayer, 1);
    const int32_t tops[] = {100, 200, 500}, bases[] = {0, 100, 300};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m.layers[i]->top, tops[i]) << i;
        EXPECT_EQ(m.layers[i]->base, bases[i]) << i;
    }
    const LoadStatistics& st = m.stats;
    EXPECT_EQ(st.load_x_min, 0);
    EXPECT_EQ(st.load_x_max, 800);
    EXPECT_EQ(st.load_y_min, 0);
    EXPECT_EQ(st.load_y_max, 600);
    EXPECT_EQ(st.load_z_min, 100);
    EXPECT_EQ(st.load_z_max, 800);
    EXPECT_EQ(st.load_length, 800);
    EXPECT_EQ(st.load_width, 600);
    EXPECT_EQ(st.load_height, 700);
    EXPECT_EQ(st.box_count, 5);
    EXPECT_DOUBLE_EQ(st.weight, 34);
    EXPECT_DOUBLE_EQ(st.net_volume, 800.0 * 300 * 200 + 400.0 * 300 * 200 + 200.0 * 200 * 500);
    EXPECT_DOUBLE_EQ(st.reference_volume, 1e9);
    EXPECT_DOUBLE_EQ(st.volume_efficiency, 9.2);
    // Moments: x 20 x 400 + 10 x 200 + 4 x 200, y 20 x 150 + 10 x 450 + 4 x 200, z 20 x 200 + 10 x 200 + 4 x 550.
    EXPECT_DOUBLE_EQ(st.cog_x, 10800.0 / 34);
    EXPECT_DOUBLE_EQ(st.cog_y, 8300.0 / 34);
    EXPECT_DOUBLE_EQ(st.cog_z, 8200.0 / 34);
}

// The centre of gravity needs a weight, the efficiency a reference volume: without them both are 0.
TEST(Recompute, WeightAndReferenceVolumeZero) {
    struct Case {
        const char* what;
        float weight;
        float reference;  // each side, mm
        double cog_x, efficiency;
    };
    const Case cases[] = {
        {"weightless", 0, 1000, 0, 1.6},
        {"no reference volume", 5, 0, 200, 0},
        {"negative reference side", 5, -1000, 200, 0},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        AtScaleOne(m);
        AddBlock(m, 1, AddType(m, 400, 200, 100, c.weight), 0, 0, 0);
        AddBlock(m, 1, AddType(m, 400, 200, 100, c.weight), 0, 200, 0);
        SetHeaderFloat(m, 1669, c.reference);
        SetHeaderFloat(m, 1673, 1000);
        SetHeaderFloat(m, 1677, 1000);
        m.Recompute(kPictureLayer, 1);
        EXPECT_DOUBLE_EQ(m.stats.cog_x, c.cog_x) << c.what;
        EXPECT_DOUBLE_EQ(m.stats.cog_y, c.weight ? 200 : 0) << c.what;
        EXPECT_DOUBLE_EQ(m.stats.cog_z, c.weight ? 50 : 0) << c.what;
        EXPECT_DOUBLE_EQ(m.stats.volume_efficiency, c.efficiency) << c.what;
    }
}

// A layer-picture recompute writes the statistics into the file image; a 3D one from another corner changes the
// extents but not the image.
TEST(Recompute, OnlyTheLayerPictureWritesTheFileImage) {
    ThreeLayers f;
    CLoadModel& m = f.m;
    m.Recompute(kPictureLayer, 1);
    struct Float {
        int offset;
        float value;
    };
    const Float floats[] = {
        {74, 9.2f},
        {104, 800},
        {108, 600},
        {112, 700},
        {116, 34},
        {120, float(10800.0 / 34)},
        {124, float(8300.0 / 34)},
        {128, float(8200.0 / 34)},
        {132, float(800 * kInchesPerMm)},
        {136, float(600 * kInchesPerMm)},
        {140, float(700 * kInchesPerMm)},
        {144, float(34 * kPoundPerKg)},
        {148, float(10800.0 / 34 * kInchesPerMm)},
        {156, float(8200.0 / 34 * kInchesPerMm)},
    };
    for (const Float& e : floats) EXPECT_FLOAT_EQ(HeaderFloat(m, e.offset), e.value) << e.offset;
    const auto image = m.image.header;
    m.view.corner_3d = 3;
    m.space.space_length = 1000;
    m.Recompute(kPicture3D, 1);
    EXPECT_EQ(m.stats.load_x_min, 200);  // seen from corner 3: x0 = L - x - 800
    EXPECT_TRUE(m.image.header == image);
}

// With the 3D picture active, a recompute that is not forced does nothing at all, even after an edit.
TEST(Recompute, UnforcedRecomputeOfTheActivePictureDoesNothing) {
    ThreeLayers f;
    CLoadModel& m = f.m;
    m.Recompute(kPicture3D, 1);
    const int32_t x_max = m.stats.load_x_max;
    f.column->x = 1000;
    m.Recompute(kPicture3D, 0);
    EXPECT_EQ(f.column->x0, 100);
    EXPECT_EQ(m.stats.load_x_max, x_max);
    m.Recompute(kPictureLayer, 0);  // another picture: runs
    EXPECT_EQ(f.column->x0, 1000);
    EXPECT_EQ(m.stats.load_x_max, 1200);
}

TEST(Recompute, WeightGetters) {
    ThreeLayers f;
    CLoadModel& m = f.m;
    AddBlock(m, 2, nullptr, 0, 0, 0);  // weighs nothing
    EXPECT_DOUBLE_EQ(m.GetLoadWeight(), 34);
    EXPECT_DOUBLE_EQ(CLoadModel::GetLayerWeight(m.layers[1]->blocks), 30);
    EXPECT_DOUBLE_EQ(CLoadModel::GetLayerWeight(m.layers[0]->blocks), 25);
    EXPECT_DOUBLE_EQ(m.GetInnerTypeWeight(f.a), 30);
    EXPECT_DOUBLE_EQ(m.GetInnerTypeWeight(f.b), 4);
    EXPECT_DOUBLE_EQ(m.GetInnerTypeWeight(f.outer), 0);  // layer 0 is not the load
    EXPECT_DOUBLE_EQ(CLoadModel::GetLayerTypeWeight(m.layers[2]->blocks, f.a), 0);
    EXPECT_DOUBLE_EQ(CLoadModel::GetLayerTypeWeight(m.layers[2]->blocks, f.b), 4);
    EXPECT_DOUBLE_EQ(m.GetAllowedWeight(), 975);
}

// The space and usable area from the header: a negative overhang keeps the load that far inside at both ends.
TEST(Recompute, DerivedSizesWithANegativeOverhang) {
    CLoadModel m;  // scale 100
    SetHeaderFloat(m, 1613, 12000);
    SetHeaderFloat(m, 1617, 2400);
    SetHeaderFloat(m, 1629, -20);
    SetHeaderFloat(m, 1649, 2600);
    m.ComputeOuterSize();
    m.ComputeDerivedSizes();
    EXPECT_EQ(m.space.space_length, 1200000);
    EXPECT_EQ(m.space.space_width, 240000);
    EXPECT_EQ(m.space.space_height, 260000);
    EXPECT_EQ(m.space.usable_x_from, 2000);
    EXPECT_EQ(m.space.usable_x_to, 1198000);
    EXPECT_EQ(m.space.usable_length, 1196000);
    EXPECT_EQ(m.space.usable_y_from, 0);
    EXPECT_EQ(m.space.usable_width, 240000);
}

// --- Axles and zones -----------------------------------------------------------------------------------------------
namespace {

// A vehicle load with one 60 kg block per centre, each 100 long.
void VehicleLoad(CLoadModel& m, std::initializer_list<int32_t> centres) {
    AtScaleOne(m, kLoadTypeVehicle);
    CInnerType* t = AddType(m, 100, 100, 100, 60);
    for (int32_t c : centres) AddBlock(m, 1, t, c - 50, 0, 0);
}

}  // namespace

TEST(Recompute, AxleLoads) {
    struct Case {
        const char* what;
        int count;
        std::array<int32_t, 4> positions;
        int32_t centre;
        std::array<double, 4> expected;
    };
    const Case cases[] = {
        {"between two: half each", 2, {8000, 2000}, 5000, {30, 30, 0, 0}},
        {"in front of axle 1", 2, {8000, 2000}, 9000, {60, 0, 0, 0}},
        {"behind the last", 2, {8000, 2000}, 1000, {0, 60, 0, 0}},
        {"on the last", 2, {8000, 2000}, 2000, {0, 60, 0, 0}},
        {"on axle 1: lever", 2, {8000, 2000}, 8000, {60, 0, 0, 0}},
        {"one axle takes all", 1, {5000}, 1000, {60, 0, 0, 0}},
        {"three: between 1 and 2", 3, {9000, 6000, 2000}, 7000, {20, 40, 0, 0}},
        {"three: between 2 and 3", 3, {9000, 6000, 2000}, 4000, {0, 30, 30, 0}},
        {"three: on axle 2", 3, {9000, 6000, 2000}, 6000, {0, 60, 0, 0}},
        {"three: behind", 3, {9000, 6000, 2000}, 1000, {0, 0, 60, 0}},
        // Axles listed the other way: the rule walks the positions falling, each axle keeps its own sum.
        {"listed rising: half each", 2, {2000, 8000}, 5000, {30, 30, 0, 0}},
        {"listed rising: in front of the far axle", 2, {2000, 8000}, 9000, {0, 60, 0, 0}},
        {"listed rising: behind the near axle", 2, {2000, 8000}, 1000, {60, 0, 0, 0}},
        {"listed rising: on the near axle", 2, {2000, 8000}, 2000, {60, 0, 0, 0}},
        {"listed rising: beyond both", 2, {3000, 10000}, 1800, {60, 0, 0, 0}},
        {"three in no order: lever", 3, {6000, 9000, 2000}, 7000, {40, 20, 0, 0}},
        {"three in no order: behind", 3, {6000, 9000, 2000}, 1000, {0, 0, 60, 0}},
        {"equal positions divide by nothing", 2, {5000, 5000}, 5000, {0, 60, 0, 0}},
        {"no axles", 0, {5000}, 1000, {0, 0, 0, 0}},
        {"more than four", 5, {9000, 7000, 5000, 3000}, 1000, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        VehicleLoad(m, {c.centre});
        m.vehicle.axle_count = c.count;
        m.vehicle.axle_positions = c.positions;
        m.Recompute(kPictureLayer, 1);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(m.stats.axle_loads[i], c.expected[i]) << c.what << i;
    }
}

// The sums start at the unladen loads of the axle record; a load that is not a vehicle load gets only those.
TEST(Recompute, AxleSumsStartAtTheUnladenLoads) {
    for (int load_type : {kLoadTypeVehicle, kLoadTypeColumns}) {
        CLoadModel m;
        VehicleLoad(m, {9000, 1000});
        m.header.load_type = load_type;
        m.vehicle.axle_count = 2;
        m.vehicle.axle_positions = {8000, 2000};
        const float unladen[] = {4200, 3800, 7, 9};
        for (int i = 0; i < 4; ++i) WriteFloat(m.image.axle_record.data() + 50 + 4 * i, unladen[i]);
        m.Recompute(kPictureLayer, 1);
        const bool vehicle = load_type == kLoadTypeVehicle;
        const std::array<double, 4> expected{4200.0 + (vehicle ? 60 : 0), 3800.0 + (vehicle ? 60 : 0), 7, 9};
        EXPECT_EQ(m.stats.axle_loads, expected) << load_type;
        const uint8_t* a = m.image.axle_record.data();
        EXPECT_FLOAT_EQ(ReadFloat(a + 18), float(expected[0])) << load_type;
        EXPECT_FLOAT_EQ(ReadFloat(a + 86 + 12), float(9 * kPoundPerKg)) << load_type;
    }
}

// Zones with b1 = 3000 and b2 = 6000; the sums in the file's order: zone 1 (x >= b2), zone 2, zone 3 (x < b1).
TEST(Recompute, ZoneLoads) {
    struct Case {
        const char* what;
        int zones;
        std::array<int32_t, 2> bounds;  // as read: the end of zone 1 (b2), the end of zone 2 (b1)
        const char* kind;
        float length, width, height;
        int32_t x0;
        std::array<double, 3> expected;
    };
    const std::array<int32_t, 2> three{6000, 3000};
    const Case cases[] = {
        {"low only", 3, three, "000", 1000, 100, 100, 1000, {0, 0, 60}},
        {"across b1", 3, three, "000", 2000, 100, 100, 2000, {0, 30, 30}},
        {"across both: 1/6, 1/2, 1/3", 3, three, "000", 6000, 100, 100, 2000, {20, 30, 10}},
        {"middle only", 3, three, "000", 2000, 100, 100, 3000, {0, 60, 0}},
        {"across b2", 3, three, "000", 4000, 100, 100, 4000, {30, 30, 0}},
        {"high only", 3, three, "000", 1000, 100, 100, 6000, {60, 0, 0}},
        {"upright cylinder across b1: its centre", 3, three, "200", 800, 800, 2000, 2500, {0, 0, 60}},
        {"upright cylinder, centre in the middle", 3, three, "200", 800, 800, 2000, 2800, {0, 60, 0}},
        {"cylinder lying along x: shared", 3, three, "200", 2000, 500, 500, 2000, {0, 30, 30}},
        {"cylinder lying across: its centre", 3, three, "200", 500, 2000, 500, 2800, {0, 60, 0}},
        {"one zone: all in zone 1", 1, {0, 0}, "000", 2000, 100, 100, 2000, {60, 0, 0}},
        {"two zones: zone 3 stays empty", 2, {6000, 0}, "000", 6000, 100, 100, 2000, {20, 40, 0}},
        {"no zones", 0, three, "000", 1000, 100, 100, 1000, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        AtScaleOne(m, kLoadTypeVehicle);
        AddBlock(m, 1, AddType(m, c.length, c.width, c.height, 60, c.kind), c.x0, 0, 0);
        m.vehicle.zone_count = c.zones;
        m.vehicle.zone_bounds = c.bounds;
        m.Recompute(kPictureLayer, 1);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m.stats.zone_loads[i], c.expected[i], 1e-9) << c.what << i;
        const uint8_t* z = m.image.zone_record.data();
        EXPECT_FLOAT_EQ(ReadFloat(z + 22), float(c.expected[0])) << c.what;  // the high-x zone first
        EXPECT_FLOAT_EQ(ReadFloat(z + 30), float(c.expected[2])) << c.what;
    }
}

// --- Corner posts and top frame ------------------------------------------------------------------------------------
TEST(Recompute, PostsAndFrameAreShownOnlyIn3DForLoadsWithAnOuter) {
    struct Case {
        const char* what;
        int32_t the_switch;
        int picture, load_type, view_kind_3d;
        int32_t outer_height;
        bool shown;
    };
    const Case cases[] = {
        {"shown", 1, kPicture3D, kLoadTypeColumns, 1, 10, true},
        {"front view", 1, kPicture3D, kLoadTypeUnit, 2, 10, true},
        {"switch off", 0, kPicture3D, kLoadTypeColumns, 1, 10, false},
        {"layer picture", 1, kPictureLayer, kLoadTypeColumns, 1, 10, false},
        {"vehicle load", 1, kPicture3D, kLoadTypeVehicle, 1, 10, false},
        {"3D top view", 1, kPicture3D, kLoadTypeColumns, 3, 10, false},
        {"outer without height", 1, kPicture3D, kLoadTypeColumns, 1, 0, false},
    };
    for (const Case& c : cases) {
        CLoadModel m;
        m.header.load_type = c.load_type;
        m.header.outer_height = c.outer_height;
        m.view.view_kind_3d = c.view_kind_3d;
        m.view.active_picture = c.picture;
        m.switches.corner_posts = c.the_switch;
        EXPECT_EQ(m.AreCornerPostsShown(), c.shown) << c.what;
        EXPECT_FALSE(m.IsTopFrameShown()) << c.what;
        m.switches.corner_posts = 0;
        m.switches.top_frame = c.the_switch;
        EXPECT_EQ(m.IsTopFrameShown(), c.shown) << c.what;
        EXPECT_FALSE(m.AreCornerPostsShown()) << c.what;
    }
}

namespace {

// Layer 1: A (0..100, 0..100, 50 high), B (100..200, 0..100, 80 high), C (0..102, 100..200, 120 high); layer 2
// (base 120): D (3..100, 2..100, 60 high).
void PostLoad(CLoadModel& m) {
    AtScaleOne(m);
    m.header.outer_height = 10;
    AddBlock(m, 1, AddType(m, 100, 100, 50, 1), 0, 0, 0);
    AddBlock(m, 1, AddType(m, 100, 100, 80, 1), 100, 0, 0);
    AddBlock(m, 1, AddType(m, 102, 100, 120, 1), 0, 100, 0);
    AddBlock(m, 2, AddType(m, 97, 98, 60, 1), 3, 2, 0);
}

}  // namespace

// Each post goes to the nearest facing block corner: post 1 to A's, post 2 to C's (nearer than A's), post 3 to
// B's, post 4 to C's far corner (9604 squared units from the load corner, nearer than B's 10000). D lies within
// the 5-unit tolerance of post 1 and raises it to 180, and all four take the highest.
TEST(Recompute, CornerPostsWhileShown) {
    CLoadModel m;
    PostLoad(m);
    m.switches.corner_posts = 1;
    m.Recompute(kPicture3D, 1);
    const CCornerPost expected[] = {{0, 0, 180}, {0, 200, 180}, {200, 0, 180}, {102, 200, 180}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(m.scene.posts[k]->x, expected[k].x) << k;
        EXPECT_EQ(m.scene.posts[k]->y, expected[k].y) << k;
        EXPECT_EQ(m.scene.posts[k]->height, expected[k].height) << k;
    }
}

TEST(Recompute, PostsStayAsTheyWereWhileNotShown) {
    for (int picture : {kPictureLayer, kPicture3D}) {
        CLoadModel m;
        PostLoad(m);
        m.switches.corner_posts = picture == kPictureLayer ? 1 : 0;
        for (auto& post : m.scene.posts) *post = CCornerPost{7, 8, 9};
        m.scene.frame_z_top = 11;
        m.Recompute(picture, 1);
        for (const auto& post : m.scene.posts) {
            EXPECT_EQ(post->x, 7) << picture;
            EXPECT_EQ(post->height, 9) << picture;
        }
        EXPECT_EQ(m.scene.frame_z_top, 11) << picture;
    }
}

// Layer 1: L (0..1000, 0..800, 400 high). Layer 2, the top (base 400): T1 (900..1100, 700..900, 300 high) and T2
// (1050..1150, 300..400, 100 high). The posts stand at (0, 0), (0, 800), (1000, 0) and (1100, 900), all 700 high,
// so the frame spans x 0..1100, y 0..900 unless T2 reaches into it (its top above the frame's bottom).
TEST(Recompute, TopFrameOnTheTopLayer) {
    struct Case {
        int32_t frame_height;
        double pad;  // mm
        int32_t bottom, top, x_to;
    };
    const Case cases[] = {
        {50, 0, 650, 700, 1100},    // T2 (top 500) stays below the bottom
        {250, 0, 450, 700, 1150},   // T2 reaches into the frame
        {400, 0, 400, 800, 1150},   // the bottom would lie below the layer: it is the layer's base
        {50, 20, 650, 720, 1100},   // the pad raises the top
        {320, 20, 400, 720, 1150},  // with the pad: top = base + frame height
    };
    for (const Case& c : cases) {
        CLoadModel m;
        AtScaleOne(m);
        m.header.outer_height = 10;
        AddBlock(m, 1, AddType(m, 1000, 800, 400, 1), 0, 0, 0);
        AddBlock(m, 2, AddType(m, 200, 200, 300, 1), 900, 700, 0);
        AddBlock(m, 2, AddType(m, 100, 100, 100, 1), 1050, 300, 0);
        m.switches.top_frame = 1;
        m.scene.frame_height = c.frame_height;
        m.layer_edit.pad_thickness = c.pad;
        m.Recompute(kPicture3D, 1);
        EXPECT_EQ(m.scene.posts[3]->x, 1100) << c.frame_height;
        EXPECT_EQ(m.scene.posts[0]->height, 700) << c.frame_height;
        EXPECT_EQ(m.scene.frame_x_from, 0) << c.frame_height;
        EXPECT_EQ(m.scene.frame_y_from, 0) << c.frame_height;
        EXPECT_EQ(m.scene.frame_x_to, c.x_to) << c.frame_height;
        EXPECT_EQ(m.scene.frame_y_to, 900) << c.frame_height;
        EXPECT_EQ(m.scene.frame_z_bottom, c.bottom) << c.frame_height;
        EXPECT_EQ(m.scene.frame_z_top, c.top) << c.frame_height;
    }
}

// The pad term is the pad thickness times the scale, truncated.
TEST(Recompute, TopFramePadAtTheModelsScale) {
    CLoadModel m;
    m.header.outer_height = 1000;
    m.header.load_type = kLoadTypeColumns;
    AddBlock(m, 1, AddType(m, 100, 100, 60, 1), 0, 0, 0);  // 6000 units high at scale 100
    m.switches.top_frame = 1;
    m.scene.frame_height = 5000;
    m.layer_edit.pad_thickness = 2.555;  // 255.49... units: 255
    m.Recompute(kPicture3D, 1);
    EXPECT_EQ(m.scene.frame_z_top, 6000 + 255);
    EXPECT_EQ(m.scene.frame_z_bottom, 6000 + 255 - 5000 - 255);
}

// Extents, bases, sums and the image at the ends of 32 bits stay defined (the sanitizers would stop the test).
TEST(Recompute, SizesNearThe32BitLimitStayDefined) {
    CLoadModel m;
    m.header.load_type = kLoadTypeVehicle;
    m.header.outer_height = INT32_MAX;
    m.space.space_length = m.space.space_width = m.space.space_height = INT32_MAX;
    CInnerType* huge = AddType(m, 3e7f, 3e7f, 3e7f, 1e38f);  // beyond 32 bits in units: the largest size
    EXPECT_EQ(huge->length, INT32_MAX);
    AddBlock(m, 1, huge, INT32_MAX - 5, INT32_MIN, INT32_MAX, 3, 3, 3);
    AddBlock(m, 1, huge, INT32_MIN, INT32_MAX, 0);
    AddBlock(m, 2, huge, 0, 0, INT32_MIN);
    m.vehicle.axle_count = 3;
    m.vehicle.axle_positions = {INT32_MAX, 0, INT32_MIN};
    m.vehicle.zone_count = 3;
    m.vehicle.zone_bounds = {INT32_MAX, INT32_MIN};
    m.switches.top_frame = m.switches.corner_posts = 1;
    m.layer_edit.pad_thickness = 1e300;
    m.view.picture_rect_3d = {0, 0, 800, 500};
    for (int corner : {1, 2, 3, 4}) {
        m.view.corner_3d = corner;
        m.Recompute(kPicture3D, 1);
    }
    m.Recompute(kPictureLayer, 1);
    EXPECT_TRUE(std::isfinite(m.stats.net_volume));
    EXPECT_TRUE(std::isinf(HeaderFloat(m, 116)));  // a weight beyond single precision
}
