// The load model core: construction, look-ups, kind decoding, units, orientation, binding and ownership.
#include <gtest/gtest.h>

#include <cstring>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "model_fixture.hpp"

using namespace dovo::editor;

using dovo::editor::test::Block;
using dovo::editor::test::MakeRecord;

TEST(LoadModel, ConstructionDefaults) {
    CLoadModel m;
    EXPECT_EQ(m.layers.size(), 2u);
    EXPECT_EQ(m.current_layer, 1);
    EXPECT_EQ(m.GetCurrentLayer(), m.layers[1].get());
    EXPECT_EQ(m.GetTopLayer(), m.layers[1].get());
    EXPECT_EQ(m.GetLayer(2), nullptr);
    EXPECT_EQ(m.GetLayer(-1), nullptr);
    EXPECT_EQ(m.header.iscale, 100);
    EXPECT_DOUBLE_EQ(m.header.scale, 100);
    EXPECT_EQ(m.switches.grid_step, 914);
    EXPECT_EQ(m.selection.selected_orientation, 1);
    EXPECT_TRUE(m.layer_edit.pattern_p);
    EXPECT_TRUE(m.layer_edit.pattern_a);
    EXPECT_FALSE(m.layer_edit.pattern_b);
    EXPECT_EQ(m.scene.post_width, 50);
    EXPECT_EQ(m.scene.post_tolerance, 5);
    EXPECT_EQ(m.scene.frame_height, 50);
    EXPECT_DOUBLE_EQ(m.view.view_angle_x, 30);
    // The forced 3D recompute of construction: 3D corner and view kind 1.
    EXPECT_EQ(m.view.active_picture, kPicture3D);
    EXPECT_EQ(m.view.corner_3d, 1);
    EXPECT_EQ(m.view.view_kind_3d, 1);
    // A new projection of it: the empty picture's fraction 1/1, the starting fraction saved.
    const CProjection p(m);
    EXPECT_EQ(p.scale_numerator_x, 1);
    EXPECT_EQ(p.scale_numerator_y, 1);
    EXPECT_EQ(p.scale_denominator, 1);
    EXPECT_EQ(p.saved_denominator, 1024);
    for (const auto& post : m.scene.posts) EXPECT_NE(post, nullptr);
    EXPECT_TRUE(std::all_of(m.image.header.begin(), m.image.header.end(), [](uint8_t b) { return b == 0; }));
}

TEST(LoadModel, LayerListForTheLayerEditor) {
    CLoadModel m;
    m.layers.push_back(std::make_unique<CLoadLayer>());
    m.layers.push_back(std::make_unique<CLoadLayer>());
    EXPECT_EQ(m.FillLayerListBox(), (std::vector<std::string>{"3", "2", "1"}));
}

TEST(LoadModel, MillimetresAndUnits) {
    CLoadModel m;
    EXPECT_EQ(m.MmToUnits(0.005f), 0);  // 0.5 + 0.49999999 truncates to 0
    EXPECT_EQ(m.MmToUnits(0.0051f), 1);
    EXPECT_EQ(m.MmToUnits(1200.0f), 120000);
    // Negative values round away from zero like positive ones, so -20 mm is -2000 units (not -1999).
    EXPECT_EQ(m.MmToUnits(-20.0f), -2000);
    EXPECT_EQ(m.MmToUnits(-0.005f), 0);
    EXPECT_DOUBLE_EQ(m.UnitsToMm(150), 1.5);
    EXPECT_EQ(m.UnitsToMmRounded(150), 2);
    EXPECT_EQ(m.UnitsToMmRounded(149), 1);
    m.header.scale = 10;
    EXPECT_EQ(m.MmToUnits(2.5f), 25);
}

TEST(Orientation, TableRowsAndCanonicalCodes) {
    struct Case {
        int code;
        OrientationAxes axes;
        int canonical;
    };
    const Case cases[] = {
        {1, {0, 1, 2}, 1},  {3, {0, 1, 2}, 1},   {13, {0, 1, 2}, 1}, {15, {0, 1, 2}, 1},
        {2, {1, 0, 2}, 2},  {16, {1, 0, 2}, 2},  {7, {0, 2, 1}, 5},  {20, {2, 0, 1}, 6},
        {11, {2, 1, 0}, 9}, {24, {1, 2, 0}, 10}, {0, {0, 1, 2}, 0},  {25, {0, 1, 2}, 25},
    };
    for (const Case& c : cases) {
        const OrientationAxes a = AxesOfOrientation(c.code);
        EXPECT_EQ(a.x, c.axes.x) << c.code;
        EXPECT_EQ(a.y, c.axes.y) << c.code;
        EXPECT_EQ(a.z, c.axes.z) << c.code;
        EXPECT_EQ(CanonicalOrientation(c.code), c.canonical) << c.code;
    }
}

TEST(Orientation, DimsByCodeAndCorner) {
    CLoadModel m;
    CInnerType t(MakeRecord(1, "000", 4, 3, 2), m);  // 400 x 300 x 200 units
    auto b = Block(&t, 1, 0, 0, 0, 2, 3, 4);
    struct Case {
        int code, corner;
        CLoadModel::OrientedDims d;
    };
    const Case cases[] = {
        {1, 1, {2, 3, 4, 400, 300, 200}}, {15, 1, {2, 3, 4, 400, 300, 200}}, {2, 1, {2, 3, 4, 300, 400, 200}},
        {9, 1, {2, 3, 4, 200, 300, 400}}, {1, 2, {3, 2, 4, 300, 400, 200}},  {1, 4, {3, 2, 4, 300, 400, 200}},
        {1, 3, {2, 3, 4, 400, 300, 200}}, {0, 1, {2, 3, 4, 0, 0, 0}},        {25, 2, {3, 2, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto d = m.OrientationDims(*b, c.code, c.corner);
        EXPECT_EQ(d.count_x, c.d.count_x) << c.code << "/" << c.corner;
        EXPECT_EQ(d.count_y, c.d.count_y) << c.code << "/" << c.corner;
        EXPECT_EQ(d.count_z, c.d.count_z) << c.code << "/" << c.corner;
        EXPECT_EQ(d.extent_x, c.d.extent_x) << c.code << "/" << c.corner;
        EXPECT_EQ(d.extent_y, c.d.extent_y) << c.code << "/" << c.corner;
        EXPECT_EQ(d.extent_z, c.d.extent_z) << c.code << "/" << c.corner;
    }
    b->inner_type = nullptr;  // no inner type: no size
    EXPECT_EQ(m.OrientationDims(*b, 1, 1).extent_x, 0);
}

TEST(Orientation, ViewCornersPlaceTheBlock) {
    CLoadModel m;
    m.view.view_length = 10000;
    m.view.view_width = 6000;
    CInnerType t(MakeRecord(1, "000", 4, 3, 2), m);
    BlockList list;
    list.push_back(Block(&t, 1, 1000, 500, 700, 2, 1, 3));  // ex = 800, ey = 300, ez = 600 at corner 1
    struct Case {
        int corner;
        int x0, y0, x1, y1;
    };
    const Case cases[] = {
        {1, 1000, 500, 1800, 800},
        {2, 10000 - 500 - 300, 1000, 10000 - 500, 1000 + 800},  // x0 = L' - y - ex with the exchanged extents
        {3, 10000 - 1000 - 800, 6000 - 500 - 300, 10000 - 1000, 6000 - 500},
        {4, 500, 6000 - 1000 - 800, 500 + 300, 6000 - 1000},
    };
    for (const Case& c : cases) {
        m.view.corner = c.corner;
        m.ToViewCorner(list);
        const CBoxBlock& b = *list[0];
        EXPECT_EQ(b.x0, c.x0) << c.corner;
        EXPECT_EQ(b.y0, c.y0) << c.corner;
        EXPECT_EQ(b.x1, c.x1) << c.corner;
        EXPECT_EQ(b.y1, c.y1) << c.corner;
        EXPECT_EQ(b.z0, 700);
        EXPECT_EQ(b.z1, 1300);
    }
    m.view.corner = 5;  // any other corner leaves x0 to y1 unchanged
    list[0]->z = 0;
    m.ToViewCorner(list);
    EXPECT_EQ(list[0]->x0, 500);
    EXPECT_EQ(list[0]->z1, 600);
}

TEST(InnerType, DecodesNamesKindsAndSizes) {
    CLoadModel m;
    CInnerType plain(MakeRecord(7, "1020340506070809", 120.5f, 80, 60, 0, "Case A", "    ", "CA"), m);
    EXPECT_EQ(plain.number, 7);
    EXPECT_EQ(plain.name, "Case A");
    EXPECT_EQ(plain.short_name, "CA");  // four blanks fall back to the 2-character short name
    EXPECT_EQ(plain.inner_kind, 102);
    EXPECT_EQ(plain.kind_3_4, 3);
    EXPECT_EQ(plain.kind_5_6, 40);
    EXPECT_EQ(plain.kind_7_8, 50);
    EXPECT_EQ(plain.kind_9_11, 607);
    EXPECT_EQ(plain.kind_12_14, 80);
    EXPECT_EQ(plain.kind_15, 9);
    EXPECT_EQ(plain.kind_6_8, 0);
    EXPECT_EQ(plain.length, 12050);
    EXPECT_EQ(plain.width, 8000);
    EXPECT_EQ(plain.height, 6000);
    EXPECT_DOUBLE_EQ(plain.weight, 2.5);
    EXPECT_EQ(plain.orientation_class, 0);
    EXPECT_EQ(plain.color_index, 3);

    CInnerType tray(MakeRecord(2, "3012345678901234", 1, 1, 1, 1, "Tray", "TR1 "), m);
    EXPECT_EQ(tray.short_name, "TR1");
    EXPECT_EQ(tray.inner_kind, 301);
    EXPECT_EQ(tray.kind_6_8, 567);
    EXPECT_EQ(tray.kind_3_4, 0);
    EXPECT_EQ(tray.kind_5_6, 0);
    EXPECT_EQ(tray.kind_7_8, 0);
    EXPECT_EQ(tray.kind_12_14, 0);
    EXPECT_EQ(tray.kind_9_11, 890);
    EXPECT_EQ(tray.kind_15, 4);

    CInnerType blank(MakeRecord(3, "", 1, 1, 1), m);  // no digits: 0
    EXPECT_EQ(blank.inner_kind, 0);
}

TEST(InnerType, CopyKeepsTheTypeButNoNestedModelOrCounts) {
    CLoadModel m;
    CInnerType t(MakeRecord(4, "400", 1, 2, 3, 2, "Nested"), m);
    t.nested_model = std::make_unique<CLoadModel>();
    t.nx = 5;
    CInnerType copy(t);
    EXPECT_EQ(copy.record, t.record);
    EXPECT_EQ(copy.name, "Nested");
    EXPECT_EQ(copy.inner_kind, 400);
    EXPECT_EQ(copy.height, 300);
    EXPECT_EQ(copy.orientation_class, 2);
    EXPECT_EQ(copy.nested_model, nullptr);
    EXPECT_EQ(copy.nx, 0);
}

TEST(LoadModel, CountsByLayerTypeAndFloor) {
    CLoadModel m;
    CInnerType a(MakeRecord(1, "000", 1, 1, 1), m);
    CInnerType b(MakeRecord(2, "000", 1, 1, 1), m);
    m.layers[0]->blocks.push_back(Block(&a, 1, 0, 0, 0, 5, 1, 1));  // outer parts: counted only by CountAllBoxes
    m.layers[1]->blocks.push_back(Block(&a, 1, 0, 0, 0, 2, 3, 4));
    m.layers[1]->blocks.push_back(Block(&b, 1, 0, 0, 100, 1, 2, 1));
    m.layers.push_back(std::make_unique<CLoadLayer>());
    m.layers[2]->blocks.push_back(Block(&b, 1, 0, 0, 0, 1, 1, 3));
    m.view.corner = 1;
    for (auto& layer : m.layers) m.ToViewCorner(layer->blocks);
    EXPECT_EQ(m.CountAllBoxes(), 5 + 24 + 2 + 3);
    EXPECT_EQ(m.CountLoadBoxes(), 24 + 2 + 3);
    EXPECT_EQ(CLoadModel::CountLayerBoxes(m.layers[1]->blocks), 26);
    EXPECT_EQ(m.CountInnerTypeBoxes(&a), 24);
    EXPECT_EQ(m.CountInnerTypeBoxes(&b), 5);
    EXPECT_EQ(CLoadModel::CountFloorBoxes(m.layers[1]->blocks), 6);  // the block at z 100 is not on the floor
    EXPECT_EQ(CLoadModel::CountFloorTypeBoxes(m.layers[1]->blocks, &b), 0);
    EXPECT_EQ(CLoadModel::CountFloorTypeBoxes(m.layers[2]->blocks, &b), 1);
    m.layers[1]->UpdateTop();
    EXPECT_EQ(m.layers[1]->top, 400);  // 4 boxes of 100 units
    m.layers[2]->blocks.clear();
    m.layers[2]->UpdateTop();
    EXPECT_EQ(m.layers[2]->top, 0);
}

TEST(LoadModel, PaintersOrderPutsLowerAndFartherBlocksFirst) {
    CLoadModel m;
    CInnerType t(MakeRecord(1, "000", 1, 1, 1), m);
    BlockList list;
    list.push_back(Block(&t, 1, 0, 0, 100));  // on top of the next one
    list.push_back(Block(&t, 1, 0, 0, 0));
    list.push_back(Block(&t, 1, 500, 0, 0));  // beside them, farther along x
    m.view.corner = 1;
    m.ToViewCorner(list);
    EXPECT_EQ(CLoadModel::SortLayerBlocks(list), 1);
    EXPECT_EQ(list[0]->x, 500);
    EXPECT_EQ(list[1]->z, 0);
    EXPECT_EQ(list[2]->z, 100);
    EXPECT_EQ(CLoadModel::SortPass(list), 0);
}

TEST(LoadModel, BindingReportsMissingTypesOncePerBlock) {
    CLoadModel m;
    InnerTypeList types;
    types.push_back(std::make_unique<CInnerType>(MakeRecord(1, "000", 1, 1, 1, 0), m));
    types.push_back(std::make_unique<CInnerType>(MakeRecord(1, "000", 1, 1, 1, 1), m));  // same number: first wins
    BlockList list;
    list.push_back(Block(nullptr, 3, 0, 0, 0));
    list.back()->inner_type_number = 1;
    list.push_back(Block(nullptr, 1, 0, 0, 0));
    list.back()->inner_type_number = 7;
    list.push_back(Block(nullptr, 30, 0, 0, 0));
    list.back()->inner_type_number = 1;
    const ModelMessages said = CLoadModel::BindInnerTypes(types, list);
    EXPECT_EQ(list[0]->inner_type, types[0].get());
    EXPECT_EQ(list[1]->inner_type, nullptr);
    EXPECT_EQ(said, (ModelMessages{{ModelMessage::Id::kInnerTypeNotFound, {7, 0}, {}}}));
    CLoadModel::NormalizeOrientations(types, list);
    EXPECT_EQ(list[0]->orientation, 1);   // class 0 type in the list: canonical codes
    EXPECT_EQ(list[2]->orientation, 30);  // outside 1 to 24: kept
    EXPECT_EQ(list[0]->GetOrientationClass(), 0);
    EXPECT_EQ(list[1]->GetOrientationClass(), 1);  // no inner type
}

TEST(LoadModel, MergedBlockTypesTakeTheBlocksWholeExtents) {
    CLoadModel m;
    CInnerType t(MakeRecord(1, "000", 4, 3, 2, 1, "Case"), m);
    BlockList list;
    list.push_back(Block(&t, 5, 0, 0, 0, 2, 3, 4));  // L along x, H along y, W along z
    list.push_back(Block(&t, 1, 0, 0, 0));
    m.view.corner = 1;
    m.ToViewCorner(list);
    InnerTypeList merged;
    merged.push_back(std::make_unique<CInnerType>(t));  // one type already there: numbering goes on from 1
    CLoadModel::MakeMergedBlockTypes(merged, list);
    ASSERT_EQ(merged.size(), 3u);
    const CInnerType& c = *merged[1];
    EXPECT_EQ(c.number, 1);
    EXPECT_EQ(c.short_name, "2");
    EXPECT_EQ(c.length, 800);  // 2 x 400 along x
    EXPECT_EQ(c.height, 600);  // 3 x 200 along y
    EXPECT_EQ(c.width, 1200);  // 4 x 300 along z
    EXPECT_EQ(c.nx, 2);
    EXPECT_EQ(c.ny, 3);
    EXPECT_EQ(c.nz, 4);
    EXPECT_EQ(c.name, "Case");
    EXPECT_EQ(list[0]->inner_type, &c);
    EXPECT_EQ(list[0]->nx * list[0]->ny * list[0]->nz, 1);
    EXPECT_EQ(merged[2]->short_name, "3");
}

TEST(LoadModel, BoxOuterBlockAndOffsets) {
    CLoadModel m;
    InnerTypeList types;
    BlockList list;
    m.AddInnerTypeBlock(types, list, 0, 0, 0, 120000, 80000, 14400, 1, 5);
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->number, 1);
    EXPECT_EQ(types[0]->length, 120000);
    EXPECT_EQ(types[0]->height, 14400);
    EXPECT_EQ(types[0]->color_index, 5);
    EXPECT_EQ(types[0]->inner_kind, 0);
    EXPECT_EQ(types[0]->name, "");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->box_number, 1);
    EXPECT_EQ(list[0]->orientation, 1);
    EXPECT_EQ(list[0]->inner_type_number, 1);
    CLoadModel::OffsetBlocks(list, 2000, 0, -5);
    EXPECT_EQ(list[0]->x, 2000);
    EXPECT_EQ(list[0]->z, -5);
}

TEST(LoadModel, BoxRecordBlocks) {
    BoxRecord r{12, 3, 9, 5, -100, 200, 300};
    CBoxBlock b(r);
    EXPECT_EQ(b.box_number, 12);
    EXPECT_EQ(b.inner_type_number, 3);
    EXPECT_EQ(b.orientation, 5);
    EXPECT_EQ(b.x, -100);
    EXPECT_EQ(b.z, 300);
    EXPECT_EQ(b.nx, 1);
    EXPECT_EQ(b.x1, 0);
    EXPECT_EQ(b.inner_type, nullptr);
}

// Every list that holds blocks or types is exercised and then torn down in pieces; AddressSanitizer reports any
// leak or double delete.
TEST(Ownership, LayersBlocksAndTypesAreFreedOnce) {
    auto m = std::make_unique<CLoadModel>();
    m->inner_types.push_back(std::make_unique<CInnerType>(MakeRecord(1, "000", 1, 1, 1), *m));
    m->inner_types.push_back(std::make_unique<CInnerType>(MakeRecord(2, "400", 1, 1, 1), *m));
    m->inner_types[1]->nested_model = std::make_unique<CLoadModel>();
    m->inner_types[1]->nested_model->inner_types.push_back(
        std::make_unique<CInnerType>(MakeRecord(1, "000", 1, 1, 1), *m));
    for (int i = 0; i < 3; ++i) m->layers.push_back(std::make_unique<CLoadLayer>());
    for (auto& layer : m->layers)
        for (int i = 0; i < 4; ++i) layer->blocks.push_back(Block(m->inner_types[0].get(), 1, i * 100, 0, 0));
    CLoadLayer& one = *m->layers[1];
    CLoadModel::CopyBlockList(one.blocks, one.block_pointers);
    CLoadModel::DeepCopyBlockList(one.blocks, one.merged_copy);
    m->view.corner = 1;
    m->ToViewCorner(one.merged_copy);
    CLoadModel::MakeMergedBlockTypes(m->merged_block_types, one.merged_copy);
    EXPECT_EQ(one.block_pointers[2], one.blocks[2].get());
    EXPECT_NE(one.merged_copy[2].get(), one.blocks[2].get());
    // Delete one block, a middle layer and an inner type the blocks no longer use.
    m->layers[2]->blocks.erase(m->layers[2]->blocks.begin());
    m->layers.erase(m->layers.begin() + 3);
    m->inner_types.pop_back();
    m.reset();
}

TEST(Units, SixteenthsRoundDown) {
    EXPECT_DOUBLE_EQ(MmToSixteenths(100), 3.9375);
    EXPECT_DOUBLE_EQ(MmToSixteenths(0), 0);
    EXPECT_DOUBLE_EQ(MmToSixteenths(25.4), 1.0);  // 25.9 x 0.03937 x 16 = 16.31
}
