// The load file read and written byte for byte, damaged files, nested loads and the editor's pallet-file reader.
//
// A read builds columns or layers and merges the boxes of the file into blocks, and a save recomputes the load
// first: it rewrites the statistics of the header (74 to 77, 104 to 159), the axle loads and inch values of the axle
// record (18 to 33, 70 to 101) and the zone loads and inch values of the zone record (22 to 53), the inner-type flags
// at 94 and 96, and writes the boxes layer by layer and block by block (each block's boxes x outermost, then y, then
// z) in the painter's order of the blocks. The round-trip fixtures list their boxes in that order and ask for no
// boxes they lack, so the round trips compare every other byte with the original, check the values in these ranges,
// and check that saving again gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "load_files.hpp"
#include "pallet_files.hpp"
#include "samples.hpp"
#include "scratch.hpp"

using namespace dovo::editor;
using dovo::test_support::BoxSpec;
using dovo::test_support::LoadFileBuilder;
using dovo::test_support::ScratchFolder;
using dovo::test_support::TypeSpec;
using Id = ModelMessage::Id;

namespace {

std::string FileBytes(const std::string& path) { return dovo::win::ReadFileBytes(path).value_or("<missing>"); }

// --- The statistics a save writes ------------------------------------------------------------------------------------
// Offsets in a version 3 file: the header from the start, the axle and zone records from the end.
struct ByteRange {
    std::size_t from, to;  // [from, to)
};
std::vector<ByteRange> StatisticsRanges(std::size_t file_size) {
    const std::size_t axle = file_size - 54 - 138, zone = file_size - 54;
    return {{74, 78}, {104, 160}, {axle + 18, axle + 34}, {axle + 70, axle + 102}, {zone + 22, zone + 54}};
}

// The file with the statistics ranges zeroed, as the test builder writes them.
std::string WithoutStatistics(std::string bytes) {
    for (const ByteRange& r : StatisticsRanges(bytes.size()))
        for (std::size_t i = r.from; i < r.to; ++i) bytes[i] = 0;
    return bytes;
}

struct SavedStatistics {
    float efficiency = 0;
    std::array<float, 3> size_mm{}, size_inch{}, cog_mm{}, cog_inch{};
    float weight_kg = 0, weight_lb = 0;
    std::array<float, 4> axle_kg{}, axle_lb{}, axle_inch{}, axle_mm{};
    std::array<float, 3> zone_kg{}, zone_lb{};
    std::array<float, 2> zone_end_inch{}, zone_end_mm{};
};

SavedStatistics DecodeStatistics(const std::string& file) {
    auto at = [&file](std::size_t offset) { return ReadFloat(reinterpret_cast<const uint8_t*>(file.data()) + offset); };
    const std::size_t axle = file.size() - 54 - 138, zone = file.size() - 54;
    SavedStatistics s;
    s.efficiency = at(74);
    for (std::size_t i = 0; i < 3; ++i) {
        s.size_mm[i] = at(104 + 4 * i);
        s.cog_mm[i] = at(120 + 4 * i);
        s.size_inch[i] = at(132 + 4 * i);
        s.cog_inch[i] = at(148 + 4 * i);
        s.zone_kg[i] = at(zone + 22 + 4 * i);
        s.zone_lb[i] = at(zone + 42 + 4 * i);
    }
    s.weight_kg = at(116);
    s.weight_lb = at(144);
    for (std::size_t i = 0; i < 4; ++i) {
        s.axle_mm[i] = at(axle + 2 + 4 * i);
        s.axle_kg[i] = at(axle + 18 + 4 * i);
        s.axle_inch[i] = at(axle + 70 + 4 * i);
        s.axle_lb[i] = at(axle + 86 + 4 * i);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        s.zone_end_mm[i] = at(zone + 14 + 4 * i);
        s.zone_end_inch[i] = at(zone + 34 + 4 * i);
    }
    return s;
}

// Every inch value is its millimetre value times 0.03937, every pound value its kilogram value times 2.20462.
void ExpectUnitsAgree(const SavedStatistics& s, const std::string& what) {
    auto inch = [](float mm) { return float(double(mm) * kInchesPerMm); };
    auto lb = [](float kg) { return float(double(kg) * kPoundPerKg); };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(s.size_inch[i], inch(s.size_mm[i])) << what << i;
        EXPECT_FLOAT_EQ(s.cog_inch[i], inch(s.cog_mm[i])) << what << i;
        EXPECT_FLOAT_EQ(s.zone_lb[i], lb(s.zone_kg[i])) << what << i;
    }
    EXPECT_FLOAT_EQ(s.weight_lb, lb(s.weight_kg)) << what;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(s.axle_lb[i], lb(s.axle_kg[i])) << what << i;
        EXPECT_FLOAT_EQ(s.axle_inch[i], inch(s.axle_mm[i])) << what << i;
    }
    for (std::size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(s.zone_end_inch[i], inch(s.zone_end_mm[i])) << what << i;
}

// Boxes of one type in a grid, in the order a save writes the block they merge into: x, then y, then z rising.
std::vector<BoxSpec> Grid(int type, int nx, int ny, int nz, int32_t fx, int32_t fy, int32_t fz, int32_t x0 = 0,
                          int32_t y0 = 0) {
    std::vector<BoxSpec> boxes;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) boxes.push_back({type, 1, x0 + i * fx, y0 + j * fy, k * fz});
    return boxes;
}

// A pallet load: box outer, 2 x 2 x 2 cases, 20 mm negative overhang along the length.
LoadFileBuilder PalletLoad(const std::string& path) {
    LoadFileBuilder b;
    b.stamp_path = path;
    b.overhang_length = -20;
    b.types = {TypeSpec{}};
    b.boxes = Grid(1, 2, 2, 2, 40000, 30000, 20000);
    return b;
}

// A truck load with axles and zones.
LoadFileBuilder TruckLoad(const std::string& path) {
    LoadFileBuilder b;
    b.stamp_path = path;
    b.type_code = "LSC";
    b.type_digit = '4';
    b.Outer(2, 12000, 2400, 0, 2600);
    TypeSpec pallet;
    pallet.name = "PALLET";
    pallet.length = 1200;
    pallet.width = 800;
    pallet.height = 1000;
    pallet.weight = 400;
    b.types = {pallet};
    b.boxes = Grid(1, 3, 2, 1, 120000, 80000, 100000);
    b.axle_count = 2;
    b.axle_positions = {9000, 2000};
    b.permitted_loads = {8000, 10000};
    b.unladen_loads = {3000, 2500};
    b.zone_count = 3;
    b.zone_end1 = 4000;
    b.zone_end2 = 8000;
    return b;
}

class LoadFileTest : public ::testing::Test {
protected:
    // Reads with the settings of the test's settings file; what the read has for the person is added to told_.
    std::unique_ptr<CLoadModel> Read(const std::string& path, LoadFileStatus expected = LoadFileStatus::Ok) {
        return Read(path, LoadReadSettings::FromProfile(ProfileFile()), expected);
    }
    std::unique_ptr<CLoadModel> Read(const std::string& path, const LoadReadSettings& settings,
                                     LoadFileStatus expected = LoadFileStatus::Ok) {
        LoadFileRead read = ReadLoadFile(path, settings);
        EXPECT_EQ(read.status, expected) << path;
        EXPECT_EQ(read.model != nullptr, expected == LoadFileStatus::Ok);
        told_.insert(told_.end(), read.messages.begin(), read.messages.end());
        return std::move(read.model);
    }
    // Reads the file and saves it over itself; gives the saved bytes.
    std::string ReadAndSave(const std::string& path) {
        auto model = Read(path);
        if (!model) return {};
        EXPECT_TRUE(SaveLoadFile(*model, path));
        return FileBytes(path);
    }
    ScratchFolder dir_;
    ScopedProfileFile profile_{dir_.Write("setup.ini", "[Pallet]\r\nPath=" + (dir_ / "pallets/") +
                                                           "\r\n[PalletLoadOuter]\r\nPath=" + (dir_ / "loads\\") +
                                                           "\r\n")};
    ModelMessages told_;
};

}  // namespace

TEST_F(LoadFileTest, CanonicalFilesWriteBackTheSameBytes) {
    struct Case {
        const char* name;
        LoadFileBuilder builder;
        // Expected statistics: load size, weight, centre of gravity (mm, kg), efficiency (%), axle and zone loads.
        std::array<float, 3> size_mm;
        float weight;
        std::array<float, 3> cog_mm;
        float efficiency;
        std::array<float, 4> axle_kg;
        std::array<float, 3> zone_kg;
    };
    const std::string p1 = dir_ / "loads/PALLET.L07", p2 = dir_ / "loads/TRUCK.L12", p3 = dir_ / "loads/LAYERS.L03";
    LoadFileBuilder layered = PalletLoad(p3);
    layered.type_code = "DPL";
    layered.type_digit = '2';
    layered.boxes = Grid(1, 2, 2, 1, 40000, 30000, 20000);
    layered.pad_counters = {1, 2};
    layered.top_frame = 1;
    layered.corner_posts = 1;
    LoadFileBuilder truck = TruckLoad(p2);
    truck.load_number = 12;
    // The pallet loads stand on the 144 mm box outer, 20 mm in from the space's start (negative overhang). The
    // truck's axles lie at x = 3000 mm and 10000 mm (distances 9000 and 2000 from the reference end, listed the
    // other way round): taken from the highest down, every pallet (centres up to 3000) lies behind axle 1 and loads
    // it whole; all pallets lie in zone 3 (below 12000 - 8000 mm), which the file keeps last.
    const Case cases[] = {
        {"pallet load", PalletLoad(p1), {800, 600, 400}, 80, {420, 300, 344}, 100.0f * 0.192f / 1.44f, {}, {}},
        {"truck load",
         truck,
         {3600, 1600, 1000},
         2400,
         {1800, 800, 500},
         100.0f * 5.76f / 74.88f,
         {3000 + 2400, 2500, 0, 0},
         {0, 0, 2400}},
        {"layered load", layered, {800, 600, 200}, 40, {420, 300, 244}, 100.0f * 0.096f / 1.44f, {}, {}},
    };
    for (const Case& c : cases) {
        const std::string path = c.builder.stamp_path;
        const std::string original = c.builder.Bytes();
        dir_.Write("loads/" + path.substr(path.rfind('/') + 1), original);
        const std::string saved = ReadAndSave(path);
        ASSERT_EQ(saved.size(), original.size()) << c.name;
        EXPECT_TRUE(WithoutStatistics(saved) == original) << c.name;
        const SavedStatistics s = DecodeStatistics(saved);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(s.size_mm[i], c.size_mm[i]) << c.name << i;
            EXPECT_FLOAT_EQ(s.cog_mm[i], c.cog_mm[i]) << c.name << i;
            EXPECT_FLOAT_EQ(s.zone_kg[i], c.zone_kg[i]) << c.name << i;
        }
        for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(s.axle_kg[i], c.axle_kg[i]) << c.name << i;
        EXPECT_FLOAT_EQ(s.weight_kg, c.weight) << c.name;
        EXPECT_NEAR(s.efficiency, c.efficiency, 1e-4) << c.name;
        ExpectUnitsAgree(s, c.name);
        EXPECT_TRUE(ReadAndSave(path) == saved) << c.name;  // a second save gives the same bytes
    }
    EXPECT_TRUE(told_.empty());
}

TEST_F(LoadFileTest, ReadBuildsTheModel) {
    const std::string path = dir_ / "loads/PALLET.L07";
    dir_.Write("loads/PALLET.L07", PalletLoad(path).Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->header.load_type, 1);
    EXPECT_EQ(m->header.outer_kind, 1);
    EXPECT_EQ(m->header.load_number, 7);
    EXPECT_EQ(m->header.iscale, 100);
    EXPECT_EQ(m->scene.post_width, 5000);
    EXPECT_EQ(m->scene.frame_height, 5000);
    EXPECT_EQ(m->switches.grid_step, 1000);  // metric default of [SpaceGrid]
    EXPECT_EQ(m->CountLoadBoxes(), 8);
    EXPECT_EQ(m->selection.selected_inner_type, m->inner_types[0].get());
    // The box outer: one block of the outer's size at the start of the space (the overhang is negative).
    ASSERT_EQ(m->layers[0]->blocks.size(), 1u);
    EXPECT_EQ(m->outer_types[0]->length, 120000);
    EXPECT_EQ(m->layers[0]->blocks[0]->x, 0);
    EXPECT_EQ(m->space.load_base_height, 14400);
    EXPECT_TRUE(m->scene.top_frame_available);
    // Stored at x = 0 with an overhang of -20 mm: read back at x = 2000.
    int32_t min_x = INT32_MAX;
    for (const auto& b : m->layers[1]->blocks) min_x = std::min(min_x, b->x);
    EXPECT_EQ(min_x, 2000);
    EXPECT_EQ(m->space.usable_x_from, 2000);
    // The eight boxes merge into one 2 x 2 x 2 block; the read ends with the merged copy of layer 1 and its merged
    // block type.
    ASSERT_EQ(m->layers[1]->blocks.size(), 1u);
    const CBoxBlock& b = *m->layers[1]->blocks[0];
    EXPECT_EQ((std::array<int32_t, 3>{b.nx, b.ny, b.nz}), (std::array<int32_t, 3>{2, 2, 2}));
    EXPECT_EQ((std::array<int32_t, 3>{b.x, b.y, b.z}), (std::array<int32_t, 3>{2000, 0, 0}));
    EXPECT_EQ(m->layers[1]->block_pointers.size(), 1u);
    EXPECT_EQ(m->layers[1]->merged_copy.size(), 1u);
    ASSERT_EQ(m->merged_block_types.size(), 1u);
    EXPECT_EQ(m->merged_block_types[0]->length, 80000);
    EXPECT_EQ(m->merged_block_types[0]->nz, 2);
}

TEST_F(LoadFileTest, UnitsFollowTheHeaderThenTheCommandLine) {
    struct Case {
        bool header_english, minus_e, minus_m, english;
    };
    const Case cases[] = {
        {false, false, false, false}, {true, false, false, true}, {false, true, false, true},
        {true, false, true, false},   {false, true, true, false},  // "-M" is applied after "-E"
    };
    const std::string path = dir_ / "loads/PALLET.L07";
    for (const Case& c : cases) {
        LoadFileBuilder b = PalletLoad(path);
        b.english = c.header_english;
        dir_.Write("loads/PALLET.L07", b.Bytes());
        LoadReadSettings settings = LoadReadSettings::FromProfile(ProfileFile());
        settings.force_english = c.minus_e;
        settings.force_metric = c.minus_m;
        auto m = Read(path, settings);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->header.english, c.english) << c.header_english << c.minus_e << c.minus_m;
    }
}

// The read takes its settings from the caller, read once before it begins: the settings file is not read again
// in the middle of the read.
TEST_F(LoadFileTest, TheReadUsesTheSettingsItIsGiven) {
    const std::string path = dir_ / "loads/PALLET.L07";
    LoadFileBuilder b = PalletLoad(path);
    dir_.Write("loads/PALLET.L07", b.Bytes());
    LoadReadSettings settings = LoadReadSettings::FromProfile(ProfileFile());
    EXPECT_EQ(settings.metric_grid_step, 1000);
    settings.metric_grid_step = 777;
    settings.english_grid_step = 333;
    auto metric = Read(path, settings);
    ASSERT_TRUE(metric);
    EXPECT_EQ(metric->switches.grid_step, 777);
    b.english = true;
    dir_.Write("loads/PALLET.L07", b.Bytes());
    auto english = Read(path, settings);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->switches.grid_step, 333);
}

TEST_F(LoadFileTest, OlderVersionsAreWrittenAsVersion3) {
    for (int version : {1, 2}) {
        const std::string path = dir_ / ("loads/OLD.L0" + std::to_string(version));
        LoadFileBuilder b = PalletLoad(path);
        b.version = version;
        b.top_frame = 1;
        b.pad_counters = {2};
        const std::string old_bytes = b.Bytes();
        dir_.Write("loads/OLD.L0" + std::to_string(version), old_bytes);
        auto m = Read(path);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->switches.top_frame, version == 2 ? 1 : 0);
        EXPECT_EQ(m->layers[1]->pad, version == 2 ? 1 : 0);
        EXPECT_EQ(m->vehicle.axle_count, 0);
        ASSERT_TRUE(SaveLoadFile(*m, path));
        b.version = 3;
        std::string expected = b.Bytes();
        if (version == 1) {
            // Zero-filled trailing records.
            expected.replace(expected.size() - 230, 230, std::string(230, '\0'));
        } else {
            expected.replace(expected.size() - 192, 192, std::string(192, '\0'));
        }
        EXPECT_TRUE(WithoutStatistics(FileBytes(path)) == expected) << version;
    }
}

TEST_F(LoadFileTest, AnyOtherVersionReadsNoTrailingRecords) {
    const std::string path = dir_ / "loads/ODD.L01";
    LoadFileBuilder b = PalletLoad(path);
    b.version = 1;
    std::string bytes = b.Bytes();
    LoadFileBuilder::PutShort(bytes, 6, 9);
    dir_.Write("loads/ODD.L01", bytes);
    auto m = Read(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->CountLoadBoxes(), 8);
}

TEST_F(LoadFileTest, DamagedFilesAreRefusedCleanly) {
    const std::string path = dir_ / "loads/BAD.L01";
    const std::string good = PalletLoad(path).Bytes();
    const std::size_t types_end = 1773 + 248, boxes_end = types_end + 8 * 20;
    struct Case {
        std::string what;
        std::string bytes;
        int cause;  // of the archive error the read gives back
    };
    std::vector<Case> cases;
    for (std::size_t cut :
         {std::size_t(0), std::size_t(1772), std::size_t(1773), types_end - 1, types_end, types_end + 30, boxes_end,
          boxes_end + 37, boxes_end + 38, boxes_end + 38 + 137, good.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut), kArchiveEndOfFile});
    auto with_short = [&good](std::size_t at, int16_t v) {
        std::string s = good;
        LoadFileBuilder::PutShort(s, at, v);
        return s;
    };
    cases.push_back({"negative box count", with_short(52, -1), kArchiveBadSchema});
    cases.push_back({"box count beyond the file", with_short(52, 1000), kArchiveEndOfFile});
    cases.push_back({"negative inner-type count", with_short(1386, -5), kArchiveBadSchema});
    cases.push_back({"inner-type count beyond the file", with_short(1386, 40), kArchiveEndOfFile});
    cases.push_back({"scale 0", with_short(464, 0), kArchiveBadSchema});
    cases.push_back({"negative scale", with_short(464, -100), kArchiveBadSchema});
    for (const Case& c : cases) {
        dir_.Write("loads/BAD.L01", c.bytes);
        told_.clear();
        Read(path, LoadFileStatus::Failed);
        EXPECT_EQ(told_, (ModelMessages{{Id::kArchiveError, {c.cause, 0}, {}}})) << c.what;
    }
}

TEST_F(LoadFileTest, MissingFilesCannotBeOpened) {
    Read(dir_ / "loads/NONE.L01", LoadFileStatus::CannotOpen);
    Read(dir_ / "loads", LoadFileStatus::CannotOpen);  // a folder
    EXPECT_TRUE(told_.empty());
}

TEST_F(LoadFileTest, NamesResolveIgnoringCase) {
    const std::string path = dir_ / "loads/PALLET.L07";
    dir_.Write("loads/PALLET.L07", PalletLoad(path).Bytes());
    auto m = Read(dir_ / "LOADS/pallet.l07");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->CountLoadBoxes(), 8);
}

TEST_F(LoadFileTest, BoxesOfAMissingInnerTypeAreReportedAndDropped) {
    const std::string path = dir_ / "loads/MISS.L01";
    LoadFileBuilder b = PalletLoad(path);
    b.boxes.insert(b.boxes.begin() + 2, BoxSpec{9, 1, 0, 0, 60000});
    b.boxes.push_back(BoxSpec{9, 1, 0, 0, 80000});
    dir_.Write("loads/MISS.L01", b.Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    const ModelMessage missing{Id::kInnerTypeNotFound, {9, 0}, {}};
    EXPECT_EQ(told_, (ModelMessages{missing, missing}));
    EXPECT_EQ(m->CountLoadBoxes(), 8);
    ASSERT_TRUE(SaveLoadFile(*m, path));
    EXPECT_TRUE(WithoutStatistics(FileBytes(path)) == PalletLoad(path).Bytes());  // the file no longer holds them
}

TEST_F(LoadFileTest, NestedLoadsAreReadAndKeepTheirRecords) {
    const std::string inner_path = dir_ / "loads/INNER.L01";
    LoadFileBuilder inner = PalletLoad(inner_path);
    inner.outer_kind = 2;
    dir_.Write("loads/INNER.L01", inner.Bytes());
    const std::string outer_path = dir_ / "loads/OUTER.L02";
    LoadFileBuilder outer = PalletLoad(outer_path);
    TypeSpec nested;
    nested.number = 2;
    nested.name = "UNIT LOAD";
    nested.kind = "400";
    nested.nested_file = "inner.l01";  // other case than on disk
    outer.types.push_back(nested);
    outer.boxes.push_back(BoxSpec{2, 1, 0, 0, 40000});  // on top of the column at the origin
    const std::string original = outer.Bytes();
    dir_.Write("loads/OUTER.L02", original);
    auto m = Read(outer_path);
    ASSERT_TRUE(m);
    const CInnerType& t = *m->inner_types[1];
    EXPECT_EQ(t.inner_kind, 400);
    ASSERT_TRUE(t.nested_model);
    EXPECT_TRUE(t.nested_model->nested);
    EXPECT_EQ(t.nested_model->CountLoadBoxes(), 8);
    EXPECT_TRUE(t.nested_model->merged_block_types.empty());  // merged copies are made for the main model only
    ASSERT_TRUE(SaveLoadFile(*m, outer_path));
    EXPECT_TRUE(WithoutStatistics(FileBytes(outer_path)) == original);
}

TEST_F(LoadFileTest, SelfNestingAndMissingNestedFilesBecomePlainKinds) {
    struct Case {
        const char* what;
        std::string nested_name;
        std::string other;  // contents of B.L01, or empty
    };
    const std::string a_path = dir_ / "loads/A.L01";
    LoadFileBuilder b_load = PalletLoad(dir_ / "loads/B.L01");
    // Characters 9 to 11 of the kind code ("123") are not rewritten: kind field 9-11 keeps its value.
    TypeSpec back;
    back.number = 2;
    back.kind = "400000000123";
    back.nested_file = "A.L01";
    b_load.types.push_back(back);
    const Case cases[] = {
        {"names itself", "A.L01", ""},
        {"names B, which names A", "B.L01", b_load.Bytes()},
        {"names a missing file", "NONE.L01", ""},
    };
    for (const Case& c : cases) {
        LoadFileBuilder a = PalletLoad(a_path);
        TypeSpec nested;
        nested.number = 2;
        nested.kind = "400000000123";
        nested.nested_file = c.nested_name;
        a.types.push_back(nested);
        const std::string original = a.Bytes();
        dir_.Write("loads/A.L01", original);
        std::filesystem::remove(dir_ / "loads/B.L01");
        if (!c.other.empty()) dir_.Write("loads/B.L01", c.other);
        auto m = Read(a_path);
        ASSERT_TRUE(m) << c.what;
        const CInnerType* plain = m->inner_types[1].get();
        if (!c.other.empty()) {  // A holds B; B's reference back to A is the plain one
            ASSERT_TRUE(plain->nested_model) << c.what;
            plain = plain->nested_model->inner_types[1].get();
        }
        EXPECT_EQ(plain->inner_kind, 300) << c.what;
        EXPECT_EQ(plain->kind_15, 1) << c.what;
        EXPECT_EQ(plain->kind_6_8, 1) << c.what;
        EXPECT_EQ(plain->kind_9_11, 123) << c.what;
        EXPECT_EQ(plain->nested_model, nullptr) << c.what;
        ASSERT_TRUE(SaveLoadFile(*m, a_path));
        EXPECT_TRUE(WithoutStatistics(FileBytes(a_path)) == original) << c.what;  // the link to the nested file is kept
    }
    EXPECT_TRUE(told_.empty());
}

TEST_F(LoadFileTest, NestedLoadsWithADamagedFileEndTheRead) {
    dir_.Write("loads/INNER.L01", PalletLoad("INNER.L01").Bytes().substr(0, 100));
    const std::string path = dir_ / "loads/OUTER.L02";
    LoadFileBuilder outer = PalletLoad(path);
    TypeSpec nested;
    nested.number = 2;
    nested.kind = "400";
    nested.nested_file = "INNER.L01";
    outer.types.push_back(nested);
    dir_.Write("loads/OUTER.L02", outer.Bytes());
    Read(path, LoadFileStatus::Failed);
    EXPECT_EQ(told_, (ModelMessages{{Id::kArchiveError, {kArchiveEndOfFile, 0}, {}}}));
}

// A nested load's read is a part of the outer read: what it meets comes with the outer read's messages, in the order
// met, also when a later nested load ends the read.
TEST_F(LoadFileTest, WhatANestedLoadMeetsComesBeforeTheErrorThatEndsTheRead) {
    LoadFileBuilder first = PalletLoad("FIRST.L01");
    first.boxes.push_back(BoxSpec{9, 1, 0, 0, 60000});  // a type FIRST.L01 does not hold
    dir_.Write("loads/FIRST.L01", first.Bytes());
    dir_.Write("loads/INNER.L01", PalletLoad("INNER.L01").Bytes().substr(0, 100));
    const std::string path = dir_ / "loads/OUTER.L02";
    LoadFileBuilder outer = PalletLoad(path);
    for (const auto& [number, file] : {std::pair{2, "FIRST.L01"}, std::pair{3, "INNER.L01"}}) {
        TypeSpec nested;
        nested.number = number;
        nested.kind = "400";
        nested.nested_file = file;
        outer.types.push_back(nested);
    }
    dir_.Write("loads/OUTER.L02", outer.Bytes());
    Read(path, LoadFileStatus::Failed);
    EXPECT_EQ(told_,
              (ModelMessages{{Id::kInnerTypeNotFound, {9, 0}, {}}, {Id::kArchiveError, {kArchiveEndOfFile, 0}, {}}}));
}

TEST_F(LoadFileTest, AxlesAndZonesBecomePositionsFromTheReferenceEnd) {
    const std::string path = dir_ / "loads/TRUCK.L12";
    LoadFileBuilder b = TruckLoad(path);
    b.axle_count = 4;
    b.axle_positions = {0, 2000, 11000, 20000};  // the last lies beyond the usable length
    dir_.Write("loads/TRUCK.L12", b.Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    const int32_t u = 1200000;
    EXPECT_EQ(m->space.usable_length, u);
    EXPECT_EQ(m->vehicle.axle_count, 4);
    EXPECT_EQ(m->vehicle.axle_positions, (std::array<int32_t, 4>{u, u - 200000, u - 1100000, u}));
    EXPECT_EQ(m->vehicle.zone_count, 3);
    EXPECT_EQ(m->vehicle.zone_bounds, (std::array<int32_t, 2>{u - 400000, u - 800000}));
    EXPECT_EQ(m->vehicle.zone_colors, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(m->vehicle.zone_hatches, (std::array<int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(m->layers[0]->blocks.size(), 0u);  // load type 4: no outer part
    EXPECT_DOUBLE_EQ(m->view.view_angle_x, 10);
    EXPECT_EQ(m->space.load_base_height, 0);
    for (int zones : {1, 2}) {
        b.zone_count = int16_t(zones);
        dir_.Write("loads/TRUCK.L12", b.Bytes());
        auto z = Read(path);
        ASSERT_TRUE(z);
        EXPECT_EQ(z->vehicle.zone_bounds[1], 0);
        EXPECT_EQ(z->vehicle.zone_bounds[0], zones == 1 ? 0 : u - 400000);
    }
}

TEST_F(LoadFileTest, PadBitsOfManyLayersShareBits) {
    const std::string path = dir_ / "loads/LAYERS.L03";
    LoadFileBuilder b = PalletLoad(path);
    b.type_code = "DPL";
    b.type_digit = '2';
    b.boxes = {};
    for (int k = 15; k >= 0; --k) b.boxes.push_back(BoxSpec{1, 1, 0, 0, 0});  // 16 layers of one box
    dir_.Write("loads/LAYERS.L03", b.Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->layers.size(), 2u);  // all at z 0 so far: one layer; build 16 layers by hand
    for (int k = 2; k <= 16; ++k) {
        m->layers.push_back(std::make_unique<CLoadLayer>());
        m->layers.back()->blocks.push_back(std::make_unique<CBoxBlock>(*m->layers[1]->blocks[0]));
    }
    m->layers[1]->blocks.resize(1);
    m->layers[7]->pad = 1;  // counter 8: bit 1 of byte 8
    ASSERT_TRUE(SaveLoadFile(*m, path));
    const std::string saved = FileBytes(path);
    const std::size_t flags = 1773 + 248 + 16 * 20;
    EXPECT_EQ(uint8_t(saved[flags + 8]), 0x02);
    for (std::size_t i = 7; i < 38; ++i) {
        if (i != 8) {
            EXPECT_EQ(saved[flags + i], 0) << i;
        }
    }
    // Read back: the boxes stand on each other, the split makes 16 layers, and layer 14 (counter 15) shares
    // the bit of layer 7.
    auto again = Read(path);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->layers.size(), 17u);
    EXPECT_EQ(again->current_layer, 16);
    for (std::size_t i = 0; i < again->layers.size(); ++i)
        EXPECT_EQ(again->layers[i]->pad, (i == 7 || i == 14) ? 1 : 0) << i;
}

TEST_F(LoadFileTest, LoadsBeyondTheLayoutAreRefusedAndNotWritten) {
    const std::string path = dir_ / "loads/PALLET.L07";
    const std::string original = PalletLoad(path).Bytes();
    struct Case {
        const char* what;
        std::function<void(CLoadModel&)> grow;
        Id message;
    };
    const Case cases[] = {
        {"101 inner types",
         [](CLoadModel& m) {
             while (m.inner_types.size() < 101)
                 m.inner_types.push_back(std::make_unique<CInnerType>(*m.inner_types[0]));
         },
         Id::kTooManyInnerTypes},
        {"247 load layers",
         [](CLoadModel& m) {
             while (m.layers.size() < 248) m.layers.push_back(std::make_unique<CLoadLayer>());
         },
         Id::kTooManyLayers},
        {"40000 boxes",
         [](CLoadModel& m) {
             m.layers[1]->blocks[0]->nx = 200;
             m.layers[1]->blocks[0]->ny = 200;
         },
         Id::kTooManyBoxes},
    };
    for (const Case& c : cases) {
        dir_.Write("loads/PALLET.L07", original);
        auto m = Read(path);
        ASSERT_TRUE(m);
        c.grow(*m);
        const LoadFileSave save = SaveLoadFile(*m, path);
        EXPECT_FALSE(save) << c.what;
        ASSERT_EQ(save.messages.size(), 1u) << c.what;
        EXPECT_EQ(save.messages[0].id, c.message) << c.what;
        EXPECT_EQ(FileBytes(path), original) << c.what;
    }
}

TEST_F(LoadFileTest, AFailedWriteIsReportedAndLeavesNoFile) {
    const std::string path = dir_ / "loads/PALLET.L07";
    dir_.Write("loads/PALLET.L07", PalletLoad(path).Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    const std::string target = dir_ / "missing/folder/X.L01";
    const LoadFileSave save = SaveLoadFile(*m, target);
    EXPECT_FALSE(save);
    EXPECT_EQ(save.messages, (ModelMessages{{Id::kSaveFailed, {dovo::win::kPathFileAccess, 0}, target}}));
}

// A load the user may not write: the save says "Permission denied" and the file stays as it was.
TEST_F(LoadFileTest, AReadOnlyLoadIsNotWritten) {
    const std::string path = dir_ / "loads/PALLET.L07";
    const std::string original = PalletLoad(path).Bytes();
    dir_.Write("loads/PALLET.L07", original);
    auto m = Read(path);
    ASSERT_TRUE(m);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const LoadFileSave save = SaveLoadFile(*m, path);
    EXPECT_FALSE(save);
    EXPECT_EQ(save.messages, (ModelMessages{{Id::kSaveFailed, {dovo::win::kPermissionDenied, 0}, path}}));
    EXPECT_EQ(FileBytes(path), original);
}

TEST_F(LoadFileTest, StampComesFromTheDocumentPath) {
    const std::string path = dir_ / "loads/PALLET.L07";
    LoadFileBuilder b = PalletLoad(path);
    b.stamp_path = "";  // blank stamp in the file
    b.load_number = 5;
    dir_.Write("loads/PALLET.L07", b.Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    const std::string copy = dir_ / "loads/COPY.X99";
    ASSERT_TRUE(SaveLoadFile(*m, copy));  // the document is still PALLET.L07
    EXPECT_EQ(FileBytes(copy).substr(36, 8), "L05<<L07");
    m->header.load_number = 123;  // as the save commands set it
    ASSERT_TRUE(SaveLoadFile(*m, copy));
    EXPECT_EQ(FileBytes(copy).substr(36, 8), "L123<<L0");
    EXPECT_EQ(FileBytes(copy).substr(34, 2), std::string("\x7b\0", 2));  // the load number itself, at 34
}

TEST_F(LoadFileTest, PalletOuterFromThePalletFile) {
    CColorTable colors;
    {
        ScopedProfileFile colors_profile(dir_.Write(
            "setup2.ini", "[Colors]\r\nNumColors=1\r\nColor1=1 2 3\r\nPalletDeckIndex=4\r\nPalletBoardIndex=5\r\n"));
        colors.ReadProfile();
    }
    ScopedColorTable installed(&colors);
    dir_.Write("pallets/EUR.PA4", dovo::test_support::SamplePalletText("     2", 2));
    const std::string path = dir_ / "loads/PAL.L01";
    LoadFileBuilder b = PalletLoad(path);
    b.outer_kind = 3;
    b.pallet_name = "eur.pa4";
    b.overhang_length = 30;
    dir_.Write("loads/PAL.L01", b.Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->outer_types.size(), 3u);
    EXPECT_EQ(m->outer_types[0]->length, 120000);
    EXPECT_EQ(m->outer_types[0]->color_index, 4);  // used last by the top-kind row
    EXPECT_EQ(m->outer_types[2]->color_index, 5);
    ASSERT_EQ(m->layers[0]->blocks.size(), 4u);
    const CBoxBlock* third = nullptr;
    for (const auto& blk : m->layers[0]->blocks)
        if (blk->box_number == 3) third = blk.get();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->x, 10 * 100 + 3000);  // millimetres times the scale, shifted by the overhang
    EXPECT_EQ(third->y, 20 * 100);
    EXPECT_EQ(third->z, 22 * 100);
    EXPECT_EQ(third->orientation, 6);
    // Without the pallet file the outer comes from the header sizes.
    std::filesystem::remove(dir_ / "pallets/EUR.PA4");
    auto box = Read(path);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->layers[0]->blocks.size(), 1u);
    EXPECT_EQ(box->outer_types[0]->length, 120000);
    EXPECT_EQ(box->outer_types[0]->color_index, 5);
}

// A board whose code names no size of the table is reported once and left out; the other boards make the outer.
TEST_F(LoadFileTest, APalletBoardOfNoSizeIsReportedAndTheRestRead) {
    // Codes: size 1, size 9 (the table has two sizes), size 2 turned.
    dir_.Write("pallets/ODD.PA4",
               dovo::test_support::PalletFileText("    -2", -2, {{3, {2, 18, 5}, {{0, 0}, {300, 0}, {600, 0}}}},
                                                  {0, 22}, {{1200, 100, 22}, {800, 100, 22}}));
    InnerTypeList types;
    BlockList boards;
    CLoadModel plain;
    ASSERT_EQ(ReadPalletFile(plain, dir_ / "pallets/ODD.PA4", types, boards), 1);
    ASSERT_EQ(types.size(), 2u);
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_EQ(boards[1]->inner_type_number, 9);

    const std::string path = dir_ / "loads/ODD.L01";
    LoadFileBuilder b = PalletLoad(path);
    b.outer_kind = 3;
    b.pallet_name = "ODD.PA4";
    dir_.Write("loads/ODD.L01", b.Bytes());
    auto m = Read(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(told_, (ModelMessages{{Id::kInnerTypeNotFound, {9, 0}, {}}}));
    ASSERT_EQ(m->layers[0]->blocks.size(), 2u);
    EXPECT_EQ(m->outer_types.size(), 2u);
    for (const auto& board : m->layers[0]->blocks) EXPECT_NE(board->inner_type, nullptr);
}

// --- ReadPalletFile ------------------------------------------------------------------------------------------------
namespace {

struct PalletCase {
    const char* name;
    std::string text;
    int result;
};

class ReadPalletCases : public ::testing::TestWithParam<PalletCase> {};

}  // namespace

TEST_P(ReadPalletCases, ReadsOrRefuses) {
    const PalletCase& c = GetParam();
    ScratchFolder dir;
    const std::string path = c.text.empty() ? (dir / "none.pa4") : dir.Write("p.pa4", c.text);
    CLoadModel model;
    InnerTypeList types;
    BlockList blocks;
    ASSERT_EQ(ReadPalletFile(model, path, types, blocks), c.result);
    if (c.result == 0) return;
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[1]->length, 80000);
    EXPECT_EQ(types[1]->height, 7800);
    ASSERT_EQ(blocks.size(), 4u);
    struct Expected {
        int type, orientation, x, y, z;
    };
    const Expected expected[] = {{1, 1, 0, 0, 0}, {3, 1, 0, 655, 0}, {3, 6, 10, 20, 22}, {2, 1, 30, 40, 122}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(blocks[i]->box_number, int(i) + 1);
        EXPECT_EQ(blocks[i]->inner_type_number, expected[i].type) << i;
        EXPECT_EQ(blocks[i]->orientation, expected[i].orientation) << i;
        EXPECT_EQ(blocks[i]->x, expected[i].x) << i;
        EXPECT_EQ(blocks[i]->y, expected[i].y) << i;
        EXPECT_EQ(blocks[i]->z, expected[i].z) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadPalletCases,
    ::testing::Values(PalletCase{"Kind2Scrambled", dovo::test_support::SamplePalletText("     2", 2), 1},
                      PalletCase{"KindMinus2Plain", dovo::test_support::SamplePalletText("    -2", -2), 1},
                      PalletCase{"BlankLine1IsKind0Scrambled", dovo::test_support::SamplePalletText("", 0), 1},
                      PalletCase{"MissingFile", "", 0},
                      PalletCase{"EndsBeforeLine12",
                                 dovo::test_support::SamplePalletText("     2", 2)
                                     .substr(0, dovo::test_support::SamplePalletText("     2", 2).find(" \\", 60)),
                                 0},
                      PalletCase{"MissingTableLine", dovo::test_support::SamplePalletText("     2", 2, 1), 0},
                      PalletCase{"TooManyRows",
                                 dovo::test_support::PalletFileText(
                                     "    -2", -2, std::vector<dovo::test_support::PalletRowSpec>(11, {3, {}, {}}),
                                     std::vector<int>(12, 0), {}),
                                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPallet, ColoursFollowTheLastBoardOfEachSize) {
    ScratchFolder dir;
    ScopedProfileFile profile(dir.Write("setup.ini", "[Colors]\r\nNumColors=1\r\nColor1=1 2 3\r\nPalletDeckIndex=4\r\n"
                                                     "PalletBoardIndex=5\r\n"));
    CColorTable colors;
    colors.ReadProfile();
    ScopedColorTable installed(&colors);
    CLoadModel model;
    InnerTypeList types;
    BlockList blocks;
    // Size 1 is used by the top-kind row only; size 3 by it and, later, by the on-edge row.
    ASSERT_EQ(
        ReadPalletFile(model, dir.Write("p.pa4", dovo::test_support::SamplePalletText("    -2", -2)), types, blocks),
        1);
    EXPECT_EQ(types[0]->color_index, 4);
    EXPECT_EQ(types[1]->color_index, 5);
    EXPECT_EQ(types[2]->color_index, 5);
}

// The bundled sample loads read, build their pallet outer from the sample installation's pallet file, and write back
// their own bytes (make_sample_loads saved them through the same code), statistics included.
TEST(SampleLoads, ReadWithTheirPalletsAndWriteBack) {
    ScratchFolder dir;
    const std::string samples = dovo::test_support::SampleInstall().string();
    LoadReadSettings settings;
    settings.pallet_folder = samples + "/Tutor/";
    struct Case {
        const char* name;
        int boxes;
        std::size_t outer_parts_min;
        float weight;
        std::array<float, 4> axle_kg;
        std::array<float, 3> zone_kg;
    };
    // CASES: 150 cases of 3.2 kg and 150 of 4.5 kg. TRUCK: 33 pallets of 520 kg in 11 columns of 3 (1,560 kg a
    // column), read as one block of 11 x 3 pallets. Its axles lie at x = 10,600 and 1,500 mm: the block's centre
    // (6,600 mm) lies between them, and the lever rule gives axle 1 5,100 / 9,100 of it, axle 2 the rest. Zones share a
    // block over its length: zone 3 ends at 4,600 mm: 3 columns and 5/6 of the fourth; zone 2 ends at 9,100 mm: 1/6 of
    // the fourth, 3 columns and 7/12 of the eighth; zone 1 has 5/12 of it and 3 columns.
    const Case cases[] = {
        {"CASES.L01", 300, 3, 1155, {}, {}},
        {"TRUCK.L02",
         33,
         0,
         17160,
         {4200 + 17160.0f * 5100 / 9100, 3800 + 17160.0f * 4000 / 9100, 0, 0},
         {5330, 5850, 5980}},
    };
    for (const Case& c : cases) {
        const std::string original = FileBytes(samples + "/Loads/" + c.name);
        const std::string path = dir.Write(c.name, original);
        LoadFileRead read = ReadLoadFile(path, settings);
        EXPECT_TRUE(read.messages.empty()) << c.name;
        const std::unique_ptr<CLoadModel>& m = read.model;
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->CountLoadBoxes(), c.boxes) << c.name;
        EXPECT_GE(m->layers[0]->blocks.size(), c.outer_parts_min) << c.name;
        if (c.boxes == 300) {
            // Ten layers of 6 x 5 cases, with the pads under load layers 1 and 6; the last layer is current.
            ASSERT_EQ(m->layers.size(), 11u);
            for (std::size_t i = 1; i < 11; ++i) {
                EXPECT_EQ(m->layers[i]->pad, (i == 1 || i == 6) ? 1 : 0) << i;
                EXPECT_EQ(CLoadModel::CountLayerBoxes(m->layers[i]->blocks), 30) << i;
            }
            EXPECT_EQ(m->current_layer, 10);
        }
        ASSERT_TRUE(SaveLoadFile(*m, path));
        const std::string saved = FileBytes(path);
        EXPECT_TRUE(saved == original) << c.name;
        const SavedStatistics s = DecodeStatistics(saved);
        EXPECT_FLOAT_EQ(s.weight_kg, c.weight) << c.name;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(s.axle_kg[i], c.axle_kg[i], 0.01) << c.name << i;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(s.zone_kg[i], c.zone_kg[i], 0.01) << c.name << i;
        ExpectUnitsAgree(s, c.name);
        ASSERT_TRUE(SaveLoadFile(*m, path));
        EXPECT_TRUE(FileBytes(path) == saved) << c.name;
    }
}

// Every bundled sample load, whatever the folder holds: a save writes the file's own bytes, and reading that save and
// saving again gives the same bytes once more.
TEST(SampleLoads, EverySampleSavesReadsBackAndSavesTheSameBytes) {
    ScratchFolder dir;
    const std::filesystem::path samples = dovo::test_support::SampleInstall();
    LoadReadSettings settings;
    settings.pallet_folder = samples.string() + "/Tutor/";
    int loads = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples / "Loads")) {
        const std::string name = entry.path().filename().string();
        const std::string original = FileBytes(entry.path().string());
        const std::string path = dir.Write(name, original);
        LoadFileRead first = ReadLoadFile(path, settings);
        EXPECT_TRUE(first.messages.empty()) << name;
        ASSERT_TRUE(first.model) << name;
        ASSERT_TRUE(SaveLoadFile(*first.model, path)) << name;
        const std::string saved = FileBytes(path);
        EXPECT_TRUE(saved == original) << name;
        LoadFileRead second = ReadLoadFile(path, settings);
        EXPECT_TRUE(second.messages.empty()) << name;
        ASSERT_TRUE(second.model) << name;
        ASSERT_TRUE(SaveLoadFile(*second.model, path)) << name;
        EXPECT_TRUE(FileBytes(path) == saved) << name;
        ++loads;
    }
    EXPECT_GE(loads, 2);
}

// Three boxes stacked in one column are three records at z = 0, h and 2h; a read of load type 1, 3 or 4 merges
// them into one block, one of load type 2 makes three layers, and a save writes the three records again.
TEST_F(LoadFileTest, StackedBoxesReadAsOneBlock) {
    struct Case {
        const char* code;
        char digit;
    };
    const Case cases[] = {{"DPC", '1'}, {"LSU", '3'}, {"LSC", '4'}};
    for (const Case& c : cases) {
        const std::string path = dir_ / "loads/STACK.L01";
        LoadFileBuilder b = PalletLoad(path);
        b.type_code = c.code;
        b.type_digit = c.digit;
        b.boxes = {{1, 1, 0, 0, 0}, {1, 1, 0, 0, 20000}, {1, 1, 0, 0, 40000}};
        const std::string original = b.Bytes();
        dir_.Write("loads/STACK.L01", original);
        auto m = Read(path);
        ASSERT_TRUE(m) << c.code;
        ASSERT_EQ(m->layers[1]->blocks.size(), 1u) << c.code;
        const CBoxBlock& blk = *m->layers[1]->blocks[0];
        EXPECT_EQ((std::array<int32_t, 3>{blk.nx, blk.ny, blk.nz}), (std::array<int32_t, 3>{1, 1, 3})) << c.code;
        EXPECT_EQ(blk.z1 - blk.z0, 60000) << c.code;
        ASSERT_TRUE(SaveLoadFile(*m, path));
        EXPECT_TRUE(WithoutStatistics(FileBytes(path)) == original) << c.code;
    }
    // Load type 2 reads three layers of one box each (the last one current) and writes them back as layers 1 to 3.
    const std::string path = dir_ / "loads/STACK.L01";
    LoadFileBuilder b = PalletLoad(path);
    b.type_code = "DPL";
    b.type_digit = '2';
    b.boxes = {{1, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 20000, 2}, {1, 1, 0, 0, 40000, 3}};
    const std::string original = b.Bytes();
    dir_.Write("loads/STACK.L01", original);
    auto m = Read(path);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->layers.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        ASSERT_EQ(m->layers[i]->blocks.size(), 1u) << i;
        EXPECT_EQ(m->layers[i]->blocks[0]->z0, 0) << i;
    }
    EXPECT_EQ(m->current_layer, 3);
    ASSERT_TRUE(SaveLoadFile(*m, path));
    EXPECT_TRUE(WithoutStatistics(FileBytes(path)) == original);
}

// Three cases in an L: a box, the one beside it along x and the one behind it along y. Either neighbour can join the
// first box; the blocks read are the same whatever order the file lists the three in, so each order saves to the
// same bytes, and a save read and saved again gives them once more.
TEST_F(LoadFileTest, TheBlocksReadDoNotDependOnTheOrderOfTheRecords) {
    const BoxSpec first{1, 1, 0, 0, 0}, beside{1, 1, 40000, 0, 0}, behind{1, 1, 0, 30000, 0};
    const std::vector<BoxSpec> orders[] = {
        {first, beside, behind}, {first, behind, beside}, {beside, first, behind},
        {beside, behind, first}, {behind, first, beside}, {behind, beside, first},
    };
    const std::string path = dir_ / "loads/ELL.L01";
    std::vector<std::string> blocks_of_first;
    std::string saved_of_first;
    for (const std::vector<BoxSpec>& order : orders) {
        LoadFileBuilder b = PalletLoad(path);
        b.overhang_length = 0;
        b.boxes = order;
        dir_.Write("loads/ELL.L01", b.Bytes());
        auto m = Read(path);
        ASSERT_TRUE(m);
        std::vector<std::string> blocks;
        for (const auto& blk : m->layers[1]->blocks)
            blocks.push_back(std::to_string(blk->x0 / 100) + "," + std::to_string(blk->y0 / 100) + " " +
                             std::to_string(blk->nx) + "x" + std::to_string(blk->ny));
        ASSERT_TRUE(SaveLoadFile(*m, path));
        const std::string saved = FileBytes(path);
        if (saved_of_first.empty()) {
            blocks_of_first = blocks;
            saved_of_first = saved;
        }
        EXPECT_EQ(blocks, blocks_of_first) << order[0].x << "," << order[0].y;
        EXPECT_TRUE(saved == saved_of_first) << order[0].x << "," << order[0].y;
        EXPECT_TRUE(ReadAndSave(path) == saved) << order[0].x << "," << order[0].y;
    }
    ASSERT_EQ(blocks_of_first.size(), 2u);  // two of the boxes joined, the third stays alone
}

// A load the editor wrote after moving a block of bottles: read and saved without an edit it keeps its bytes, save
// after save.
TEST_F(LoadFileTest, ASavedLoadKeepsItsBytesSaveAfterSave) {
    const std::string saved = FileBytes(std::string(DOVO_TEST_DATA_DIR) + "/stackpad/NEW_TRAYS.L04.push");
    ASSERT_NE(saved, "<missing>");
    const std::string path = dir_.Write("loads/NEW_TRAYS.L04", saved);
    for (int generation = 1; generation <= 3; ++generation) EXPECT_TRUE(ReadAndSave(path) == saved) << generation;
}

// A nested load of load type 4 joins its stacks, then its stacks side by side along the width; a nested load of
// another type keeps its boxes as the file lists them.
TEST_F(LoadFileTest, NestedVehicleLoadsMergeStacksThenAlongWidth) {
    struct Case {
        const char* code;
        char digit;
        std::vector<std::string> blocks;  // x0, y0, z0 in mm and counts
    };
    const Case cases[] = {
        {"LSC", '4', {"0,0,0 1x2x2", "400,0,0 1x1x1"}},
        {"DPC", '1', {"0,0,0 1x1x1", "0,0,200 1x1x1", "0,300,0 1x1x1", "0,300,200 1x1x1", "400,0,0 1x1x1"}},
    };
    for (const Case& c : cases) {
        LoadFileBuilder inner = PalletLoad(dir_ / "loads/INNER.L01");
        inner.type_code = c.code;
        inner.type_digit = c.digit;
        inner.outer_kind = 2;
        inner.overhang_length = 0;
        inner.boxes = {
            {1, 1, 0, 0, 0}, {1, 1, 0, 0, 20000}, {1, 1, 0, 30000, 0}, {1, 1, 0, 30000, 20000}, {1, 1, 40000, 0, 0}};
        dir_.Write("loads/INNER.L01", inner.Bytes());
        const std::string outer_path = dir_ / "loads/OUTER.L02";
        LoadFileBuilder outer = PalletLoad(outer_path);
        TypeSpec nested;
        nested.number = 2;
        nested.kind = "400";
        nested.nested_file = "INNER.L01";
        outer.types.push_back(nested);
        dir_.Write("loads/OUTER.L02", outer.Bytes());
        auto m = Read(outer_path);
        ASSERT_TRUE(m) << c.code;
        ASSERT_TRUE(m->inner_types[1]->nested_model) << c.code;
        std::vector<std::string> blocks;
        for (const auto& blk : m->inner_types[1]->nested_model->layers[1]->blocks)
            blocks.push_back(std::to_string(blk->x0 / 100) + "," + std::to_string(blk->y0 / 100) + "," +
                             std::to_string(blk->z0 / 100) + " " + std::to_string(blk->nx) + "x" +
                             std::to_string(blk->ny) + "x" + std::to_string(blk->nz));
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ(blocks, c.blocks) << c.code;
    }
}

// The whole read of a layered load: sixteen boxes stacked make sixteen layers, and the pad bit of counter 8 (load
// layer 7) is the bit of counter 15 (load layer 14) as well.
TEST_F(LoadFileTest, LayeredLoadReadsItsLayersWithSharedPadBits) {
    const std::string path = dir_ / "loads/LAYERS.L03";
    LoadFileBuilder b = PalletLoad(path);
    b.type_code = "DPL";
    b.type_digit = '2';
    b.boxes = {};
    for (int k = 0; k < 16; ++k) b.boxes.push_back(BoxSpec{1, 1, 0, 0, k * 20000, k + 1});
    b.pad_counters = {8};
    const std::string original = b.Bytes();
    dir_.Write("loads/LAYERS.L03", original);
    auto m = Read(path);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->layers.size(), 17u);
    EXPECT_EQ(m->current_layer, 16);
    for (std::size_t i = 1; i < m->layers.size(); ++i) {
        EXPECT_EQ(m->layers[i]->pad, (i == 7 || i == 14) ? 1 : 0) << i;
        ASSERT_EQ(m->layers[i]->blocks.size(), 1u) << i;
        EXPECT_EQ(m->layers[i]->blocks[0]->z0, 0) << i;
    }
    ASSERT_TRUE(SaveLoadFile(*m, path));
    EXPECT_TRUE(WithoutStatistics(FileBytes(path)) == original);
}
