// Hostile load files. The ranges: a value the reader would turn into units beyond what 32-bit arithmetic holds, a
// float that is not a number, or a count beyond its table is refused as a damaged file before any arithmetic is done
// with it; values at the edge of the ranges still read; the pallet-file reader holds its boards to the same units.
// And the inputs that fuzzing found, kept in tests/data/editor_model/, among them loads whose save did not read back
// with every box in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "load_files.hpp"
#include "pallet_files.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::TypeSpec;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A version 3 pallet load: one case type, a 2 x 2 x 2 grid of cases, a 20 mm negative overhang, two axles and three
// zones, so every record the ranges cover is present.
LoadFileBuilder GoodLoad() {
    LoadFileBuilder b;
    b.overhang_length = -20;
    b.types = {TypeSpec{}};
    for (int i = 0; i < 8; ++i) b.boxes.push_back({1, 1, (i % 2) * 40000, (i / 2 % 2) * 30000, (i / 4) * 20000});
    b.axle_count = 2;
    b.axle_positions = {900, 200};
    b.zone_count = 3;
    b.zone_end1 = 400;
    b.zone_end2 = 800;
    return b;
}

// Offsets of the records of a file made by GoodLoad.
constexpr std::size_t kFirstType = 1773;
constexpr std::size_t kFirstBox = kFirstType + 248;

std::size_t AxleRecord(const std::string& bytes) { return bytes.size() - 54 - 138; }
std::size_t ZoneRecord(const std::string& bytes) { return bytes.size() - 54; }

// What the read says of a file it refuses as damaged.
const ModelMessages kDamaged{{ModelMessage::Id::kArchiveError, {kArchiveBadSchema, 0}, {}}};

class LoadFileHostile : public ::testing::Test {
protected:
    // Reads the bytes as a load file; gives the model (null when refused) and what the read has for the person.
    std::unique_ptr<CLoadModel> Read(const std::string& bytes, ModelMessages* messages) {
        const std::string path = dir_.Write("loads/RANGE.L01", bytes);
        LoadFileRead read = ReadLoadFile(path, LoadReadSettings::FromProfile(ProfileFile()));
        EXPECT_EQ(read.model != nullptr, read.status == LoadFileStatus::Ok);
        *messages = std::move(read.messages);
        return std::move(read.model);
    }

    std::unique_ptr<CLoadModel> ReadFinding(const std::string& name, ModelMessages* messages) {
        return Read(dovo::test_support::ReadAll(std::string(DOVO_TEST_DATA_DIR) + "/editor_model/" + name), messages);
    }

    dovo::test_support::ScratchFolder dir_;
    ScopedProfileFile profile_{dir_.Write("setup.ini", "[Pallet]\r\nPath=" + (dir_ / "pallets/") + "\r\n")};
};

}  // namespace

TEST_F(LoadFileHostile, AValueBeyondItsRangeIsRefusedAsDamaged) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    };
    const auto header_float = [](std::size_t at, float v) {
        return [at, v](std::string& s) { LoadFileBuilder::PutFloat(s, at, v); };
    };
    const auto axle_float = [](std::size_t at, float v) {
        return [at, v](std::string& s) { LoadFileBuilder::PutFloat(s, AxleRecord(s) + at, v); };
    };
    const auto zone_float = [](std::size_t at, float v) {
        return [at, v](std::string& s) { LoadFileBuilder::PutFloat(s, ZoneRecord(s) + at, v); };
    };
    const auto box_int = [](std::size_t at, int32_t v) {
        return [at, v](std::string& s) { LoadFileBuilder::PutInt(s, kFirstBox + 20 * 5 + at, v); };
    };
    const Case cases[] = {
        {"an outer length of 3e7 mm at scale 100", header_float(1613, 3e7f)},
        {"an outer width that is no number", header_float(1617, kNaN)},
        {"an outer height of minus infinity", header_float(1621, -kInf)},
        {"an overhang length that is no number", header_float(1629, kNaN)},
        {"an overhang width of 1e20 mm", header_float(1633, 1e20f)},
        {"a height limit of infinity", header_float(1649, kInf)},
        {"a centre-of-gravity tolerance of 1e30 mm", header_float(1657, 1e30f)},
        {"a centre-of-gravity height of -1e30 mm", header_float(1661, -1e30f)},
        {"a reference length of 1e20 mm", header_float(1669, 1e20f)},
        {"a reference width that is no number", header_float(1673, kNaN)},
        {"a reference height of 2.7e6 mm at scale 100", header_float(1677, 2.7e6f)},
        {"an inner-type length of 1e20 mm", header_float(kFirstType + 137, 1e20f)},
        {"an inner-type width that is no number", header_float(kFirstType + 141, kNaN)},
        {"an inner-type height of -3e7 mm", header_float(kFirstType + 145, -3e7f)},
        {"an inner-type height of -0.04 mm", header_float(kFirstType + 145, -0.04f)},
        {"an inner-type length of -1 mm", header_float(kFirstType + 137, -1)},
        {"a box x near the 32-bit limit", box_int(8, 2147483000)},
        {"a box y just beyond the range", box_int(12, kMaxFileUnits + 1)},
        {"a box z just below the range", box_int(16, -kMaxFileUnits - 1)},
        {"a first axle position of 1e20 mm", axle_float(2, 1e20f)},
        {"an unused axle position that is no number", axle_float(14, kNaN)},
        {"a zone end of minus infinity", zone_float(14, -kInf)},
        {"a second zone end of 1e10 mm", zone_float(18, 1e10f)},
        // Weights: a sum that is no number passes every limit, a negative one hides the weight of other boxes.
        {"a box weight that is no number", header_float(kFirstType + 149, kNaN)},
        {"a box weight of -2500 kg", header_float(kFirstType + 149, -2500)},
        {"a box weight of infinity", header_float(kFirstType + 149, kInf)},
        {"an outer weight that is no number", header_float(1625, kNaN)},
        {"an outer weight of -1 kg", header_float(1625, -1)},
        {"a maximum gross weight that is no number", header_float(1653, kNaN)},
        {"a maximum gross weight of minus infinity", header_float(1653, -kInf)},
        {"a permitted axle load that is no number", axle_float(34, kNaN)},
        {"a fourth permitted axle load of -1 kg", axle_float(46, -1)},
        {"an unladen axle load that is no number", axle_float(50, kNaN)},
        {"an unladen axle load of -3800 kg", axle_float(54, -3800)},
        {"scale 32767 with an outer of 8193 mm",
         [](std::string& s) {
             LoadFileBuilder::PutShort(s, 464, 32767);
             LoadFileBuilder::PutFloat(s, 1613, 8193);
         }},
    };
    const std::string good = GoodLoad().Bytes();
    ModelMessages messages;
    ASSERT_TRUE(Read(good, &messages));
    for (const Case& c : cases) {
        std::string bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(Read(bytes, &messages)) << c.what;
        EXPECT_EQ(messages, kDamaged) << c.what;
    }
}

TEST_F(LoadFileHostile, ValuesAtTheEdgesOfTheRangesRead) {
    LoadFileBuilder b = GoodLoad();
    // A layered load: column building would push the boxes, which are far larger than their places, apart.
    b.type_code = "DPL";
    b.type_digit = '2';
    b.scale = 32767;
    b.outer_length = 8192;  // 268,427,264 units
    b.reference_length = 8192;
    b.overhang_length = -8191;
    b.types[0].length = 8192;
    b.boxes[0].x = kMaxFileUnits;
    b.boxes[1].z = -kMaxFileUnits;
    b.axle_count = 4;
    b.axle_positions = {8192, -8192, 0, 1};
    std::string bytes = b.Bytes();
    LoadFileBuilder::PutShort(bytes, ZoneRecord(bytes), 0);
    ModelMessages messages;
    const auto m = Read(bytes, &messages);
    ASSERT_TRUE(m);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(m->header.outer_length, 268427264);
    EXPECT_EQ(m->vehicle.axle_count, 4);
    // The negative overhang moves every box by its size: the stored edge value lands beyond it, still in 32 bits.
    int32_t highest_x = 0;
    for (std::size_t i = 1; i < m->layers.size(); ++i)
        for (const auto& block : m->layers[i]->blocks) highest_x = std::max(highest_x, block->x);
    EXPECT_EQ(highest_x, kMaxFileUnits + m->header.iscale * 8191);
}

// Axle and zone counts beyond the records' four axles and three zones (or below none) are read: the load keeps the
// bytes and gets no axle or zone loads. Zone ends stored the other way round are taken in order.
TEST_F(LoadFileHostile, CountsBeyondTheRecordsReadWithoutAxleOrZoneLoads) {
    LoadFileBuilder b = GoodLoad();
    b.LoadType(4);
    b.unladen_loads = {4200, 3800, 0, 0};
    struct Case {
        const char* what;
        int16_t axles, zones;
    };
    for (const Case c : {Case{"five axles", 5, 3}, Case{"a negative axle count", -1, 3}, Case{"four zones", 2, 4},
                         Case{"a negative zone count", 2, -2}}) {
        std::string bytes = b.Bytes();
        LoadFileBuilder::PutShort(bytes, AxleRecord(bytes), c.axles);
        LoadFileBuilder::PutShort(bytes, ZoneRecord(bytes), c.zones);
        ModelMessages messages;
        const auto m = Read(bytes, &messages);
        ASSERT_TRUE(m) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
        m->Recompute(kPictureLayer, 1);
        const bool axles = c.axles >= 0 && c.axles <= 4, zones = c.zones >= 0 && c.zones <= 3;
        EXPECT_EQ(m->stats.axle_loads[0] + m->stats.axle_loads[1] > 8000, axles) << c.what;
        EXPECT_EQ(m->stats.axle_loads[2] + m->stats.axle_loads[3], 0) << c.what;
        EXPECT_EQ(m->stats.zone_loads[0] + m->stats.zone_loads[1] + m->stats.zone_loads[2] > 0, zones) << c.what;
        const std::string saved = dir_ / "loads/COUNTS.L01";
        ASSERT_TRUE(SaveLoadFile(*m, saved)) << c.what;
        const std::string back = dovo::test_support::ReadAll(saved);
        EXPECT_EQ(ReadShort(reinterpret_cast<const uint8_t*>(back.data()) + AxleRecord(back)), c.axles) << c.what;
        EXPECT_EQ(ReadShort(reinterpret_cast<const uint8_t*>(back.data()) + ZoneRecord(back)), c.zones) << c.what;
    }
}

TEST_F(LoadFileHostile, ZoneEndsStoredTheOtherWayRoundAreTakenInOrder) {
    LoadFileBuilder b = GoodLoad();
    b.LoadType(4);
    std::array<std::array<double, 3>, 2> loads{};
    for (int reversed = 0; reversed < 2; ++reversed) {
        b.zone_end1 = reversed ? 800 : 400;
        b.zone_end2 = reversed ? 400 : 800;
        ModelMessages messages;
        const auto m = Read(b.Bytes(), &messages);
        ASSERT_TRUE(m);
        EXPECT_LE(m->vehicle.zone_bounds[1], m->vehicle.zone_bounds[0]) << reversed;
        m->Recompute(kPictureLayer, 1);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_GE(m->stats.zone_loads[i], 0) << reversed << " zone " << i + 1;
            loads[std::size_t(reversed)][i] = m->stats.zone_loads[i];
        }
    }
    EXPECT_EQ(loads[0], loads[1]);
    EXPECT_GT(loads[0][1], 0);  // the middle zone holds boxes
}

TEST_F(LoadFileHostile, APalletBeyondTheUnitsAtTheLoadsScaleIsNotRead) {
    // A board 9000 mm from the pallet's corner: 294,903,000 units at scale 32767, beyond the range. The pallet is
    // left unread, as a damaged one, and the outer comes from the header sizes; at scale 100 the same file reads.
    dir_.Write("pallets/FAR.PA4", dovo::test_support::PalletFileText("    -2", -2, {{3, {2, 2}, {{0, 0}, {9000, 0}}}},
                                                                     {0, 22}, {{1200, 100, 22}}));
    LoadFileBuilder b = GoodLoad();
    b.outer_kind = 3;
    b.pallet_name = "FAR.PA4";
    b.outer_length = 8000;
    b.reference_length = 8000;
    for (int16_t scale : {int16_t(32767), int16_t(100)}) {
        b.scale = scale;
        b.overhang_length = 0;
        ModelMessages messages;
        const auto m = Read(b.Bytes(), &messages);
        ASSERT_TRUE(m) << scale;
        const std::size_t boards = scale == 100 ? 2u : 1u;  // the box outer from the header is one block
        EXPECT_EQ(m->layers[0]->blocks.size(), boards) << scale;
        EXPECT_EQ(m->outer_types.size(), 1u) << scale;
    }
}

TEST_F(LoadFileHostile, ALoadWhoseBoxesAreAllDroppedSavesAndReadsBackEmpty) {
    // no_boxes.L02: every box names an inner type the file does not hold, so the read reports and drops them all.
    // The save then holds no box record, and reading that back reads an empty list of records (it used to copy
    // into the storage of an empty list, which does not exist).
    ModelMessages messages;
    auto m = ReadFinding("no_boxes.L02", &messages);
    ASSERT_TRUE(m);
    EXPECT_FALSE(messages.empty());
    EXPECT_TRUE(m->layers[1]->blocks.empty());
    const std::string saved = dir_ / "loads/SAVED.L02";
    ASSERT_TRUE(SaveLoadFile(*m, saved));
    auto back = Read(dovo::test_support::ReadAll(saved), &messages);
    ASSERT_TRUE(back);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(back->layers[1]->blocks.empty());
}

namespace {

// The boxes of a saved load file, each as its inner type, orientation and place (x, y, z as stored), in no order:
// what the file holds of a load, whatever its records' order, running numbers and layer numbers.
std::multiset<std::array<int32_t, 5>> BoxesOf(const std::string& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t first = kFirstType + 248 * std::size_t(ReadShort(p + 1386));
    std::multiset<std::array<int32_t, 5>> boxes;
    for (int i = 0; i < ReadShort(p + 52); ++i) {
        const BoxRecord r = DecodeBoxRecord(p + first + 20 * std::size_t(i));
        boxes.insert({r.inner_type, r.orientation, r.x, r.y, r.z});
    }
    return boxes;
}

// The header and the inner-type records of a saved load file.
std::string HeaderOf(const std::string& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    return bytes.substr(0, kFirstType + 248 * std::size_t(ReadShort(p + 1386)));
}

}  // namespace

// A load read, saved, read back and saved again: the second save holds every box of the first in its place.
class LoadFileReadBack : public LoadFileHostile {
protected:
    struct Cycle {
        std::unique_ptr<CLoadModel> first, second;
        std::string saved1, saved2;
    };

    Cycle ReadSaveReadSave(const std::string& bytes) {
        Cycle c;
        ModelMessages messages;
        c.first = Read(bytes, &messages);
        EXPECT_TRUE(c.first);
        if (!c.first) return c;
        const std::string path = dir_ / "loads/SAVED.L01";
        EXPECT_TRUE(SaveLoadFile(*c.first, path));
        c.saved1 = dovo::test_support::ReadAll(path);
        c.second = Read(c.saved1, &messages);
        EXPECT_TRUE(c.second);
        if (!c.second) return c;
        EXPECT_TRUE(SaveLoadFile(*c.second, path));
        c.saved2 = dovo::test_support::ReadAll(path);
        return c;
    }
};

// Inputs that fuzzing found whose save did not read back as the load that was saved.
TEST_F(LoadFileReadBack, FoundLoadsKeepEveryBoxInItsPlace) {
    struct Case {
        const char* name;
        const char* what;
    };
    const Case cases[] = {
        {"flat_boxes.L02",
         "a layered load with a layer of boxes without height (an orientation code outside the table): the next read "
         "cannot tell that layer from the one above it and joins them, every box staying where it was"},
        {"no_type_digit.L03",
         "a load type code without the type digit, so read without column building: the save wrote the digit, and "
         "the next read stacked its columns and closed their gaps"},
        {"column_order.L03",
         "overlapping boxes leave the painter's order unsettled with an upper box of a column listed first: the next "
         "read stacked that column in list order and changed the places of its boxes"},
        {"axle_grouping.L04",
         "a truck load whose next read groups its boxes into other blocks (a row of 11 and a box, then a row of 10 "
         "and two boxes across): the axle loads differ, as each block weighs on the axles at its centre, but every "
         "box stays where it was"},
        {"stacked_footprint.L03",
         "boxes 160.04 mm wide stacked on floor boxes 160 mm wide took the floor boxes' footprint, merged with "
         "neighbours they do not touch, and the save spread the merged block at their own width"},
        {"repaired_floor_box.L03",
         "a floor box that overlapped its neighbour was moved to the neighbour's end; the boxes above its new place "
         "were left where they floated, and the next read, finding the floor box there, stacked them onto it"},
        {"sizeless_floor_box.L03",
         "boxes without size on the floor: the next read stacked columns on them, which gave the boxes above an "
         "empty footprint and a floor at their height of 0"},
    };
    for (const Case& c : cases) {
        const Cycle cycle =
            ReadSaveReadSave(dovo::test_support::ReadAll(std::string(DOVO_TEST_DATA_DIR) + "/editor_model/" + c.name));
        ASSERT_TRUE(cycle.second) << c.name;
        EXPECT_TRUE(BoxesOf(cycle.saved2) == BoxesOf(cycle.saved1)) << c.name << ": " << c.what;
        EXPECT_TRUE(HeaderOf(cycle.saved2) == HeaderOf(cycle.saved1)) << c.name << ": " << c.what;
    }
}

// flat_boxes.L02 reads as four load layers, the third of boxes without height. Its save writes the fourth layer's
// boxes at the height of the third (which adds none), so the next read makes one layer of the two: only the
// grouping differs, which the file does not hold.
TEST_F(LoadFileReadBack, ALayerOfBoxesWithoutHeightJoinsTheLayerAbove) {
    const Cycle cycle =
        ReadSaveReadSave(dovo::test_support::ReadAll(std::string(DOVO_TEST_DATA_DIR) + "/editor_model/flat_boxes.L02"));
    ASSERT_TRUE(cycle.second);
    EXPECT_EQ(cycle.first->layers.size(), 5u);
    EXPECT_EQ(cycle.second->layers.size(), 4u);
    EXPECT_EQ(cycle.first->CountLoadBoxes(), cycle.second->CountLoadBoxes());
    EXPECT_TRUE(BoxesOf(cycle.saved2) == BoxesOf(cycle.saved1));
}

// A load type code without the digit: the read builds no columns, so a box above a gap stays where it is, and the
// save keeps the file without the digit (the code still gives the load type), so the next read leaves it there too.
TEST_F(LoadFileReadBack, ALoadWithoutTheTypeDigitKeepsItsGaps) {
    LoadFileBuilder b;
    b.types = {TypeSpec{}};
    b.type_code = "LSU";
    b.type_digit = ' ';
    b.boxes = {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 40000}};  // 200 mm boxes, the second one 200 mm above the first
    const Cycle cycle = ReadSaveReadSave(b.Bytes());
    ASSERT_TRUE(cycle.second);
    EXPECT_EQ(cycle.first->header.load_type, kLoadTypeUnit);
    EXPECT_EQ(cycle.saved1[49], ' ');
    EXPECT_TRUE(BoxesOf(cycle.saved1) == BoxesOf(b.Bytes()));
    EXPECT_TRUE(BoxesOf(cycle.saved2) == BoxesOf(b.Bytes()));
    // With the digit the read builds columns, and the upper box keeps its place above the gap all the same: a read
    // puts every box where the save put it.
    b.type_digit = '3';
    const Cycle stacked = ReadSaveReadSave(b.Bytes());
    ASSERT_TRUE(stacked.second);
    EXPECT_EQ(stacked.saved1[49], '3');
    EXPECT_TRUE(BoxesOf(stacked.saved1) == BoxesOf(b.Bytes()));
    EXPECT_TRUE(BoxesOf(stacked.saved2) == BoxesOf(b.Bytes()));
}

// A box whose orientation code names no row of the table has no size: standing on the floor it carries no column,
// so the box at its place above it keeps its height instead of dropping to the floor.
TEST_F(LoadFileReadBack, BoxesWithoutSizeCarryNoColumn) {
    LoadFileBuilder b;
    b.types = {TypeSpec{}};
    b.boxes = {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 20000}, {1, 1, 40000, 0, 0}, {1, 1, 40000, 0, 30000}};
    const Cycle cycle = ReadSaveReadSave(b.Bytes());
    ASSERT_TRUE(cycle.second);
    int32_t lowest_above_sizeless = -1;
    for (const auto& block : cycle.first->layers[1]->blocks)
        if (block->x == 0 && block->orientation == 1) lowest_above_sizeless = block->z;
    EXPECT_EQ(lowest_above_sizeless, 20000);
    // The column on the box with a size is built as well; its upper box, saved 100 mm above it, keeps its place.
    EXPECT_TRUE(BoxesOf(cycle.saved1) == BoxesOf(b.Bytes()));
    EXPECT_TRUE(BoxesOf(cycle.saved2) == BoxesOf(cycle.saved1));
}

// Column building stacks a box on the floor box at its place. A lid 401 mm long on cases 400 mm long keeps its own
// length: two such lids side by side do not touch, so they stay two blocks and keep their places. Given the cases'
// footprint they merged into one block of two, which a save wrote 401 mm apart.
TEST_F(LoadFileReadBack, AStackedBoxKeepsItsOwnFootprint) {
    LoadFileBuilder b;
    TypeSpec lid;
    lid.number = 2;
    lid.length = 401;
    b.types = {TypeSpec{}, lid};
    b.boxes = {{1, 1, 0, 0, 0}, {1, 1, 40000, 0, 0}, {2, 1, 0, 0, 20000}, {2, 1, 40000, 0, 20000}};
    const Cycle cycle = ReadSaveReadSave(b.Bytes());
    ASSERT_TRUE(cycle.second);
    std::vector<std::array<int32_t, 3>> lids;
    for (const auto& block : cycle.first->layers[1]->blocks)
        if (block->inner_type->number == 2) lids.push_back({block->x0, block->x1, block->nx});
    std::sort(lids.begin(), lids.end());
    EXPECT_EQ(lids, (std::vector<std::array<int32_t, 3>>{{0, 40100, 1}, {40000, 80100, 1}}));
    EXPECT_TRUE(BoxesOf(cycle.saved1) == BoxesOf(b.Bytes()));
    EXPECT_TRUE(BoxesOf(cycle.saved2) == BoxesOf(b.Bytes()));
}

// Column building moves a floor box that overlaps its neighbour by up to a millimetre to the neighbour's end. A box
// resting above that new place joins the floor box's stack at once (so the first read settles it), as the next
// read, which finds the floor box there, would do.
TEST_F(LoadFileReadBack, BoxesAboveARepairedFloorBoxJoinItsStack) {
    LoadFileBuilder b;
    b.types = {TypeSpec{}};
    // Cases 400 mm long at x = 0 and 399.5 mm (moved to 400 mm); a case half a millimetre above the top of the second
    // one at its new place.
    b.boxes = {{1, 1, 0, 0, 0}, {1, 1, 39950, 0, 0}, {1, 1, 40000, 0, 20050}};
    const Cycle cycle = ReadSaveReadSave(b.Bytes());
    ASSERT_TRUE(cycle.second);
    EXPECT_EQ(BoxesOf(cycle.saved1),
              (std::multiset<std::array<int32_t, 5>>{{1, 1, 0, 0, 0}, {1, 1, 40000, 0, 0}, {1, 1, 40000, 0, 20000}}));
    EXPECT_TRUE(BoxesOf(cycle.saved2) == BoxesOf(cycle.saved1));
}

// A box of negative size is refused as a damaged file: such a layer tops out below its own floor.
TEST_F(LoadFileHostile, AFoundLoadWithBoxesOfNegativeHeightIsRefused) {
    ModelMessages messages;
    EXPECT_FALSE(ReadFinding("negative_height.L02", &messages));
    EXPECT_EQ(messages, kDamaged);
}
