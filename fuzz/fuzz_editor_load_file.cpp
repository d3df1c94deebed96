// The load editor's load file: any bytes read without harm (a damaged file is refused with the archive error); a
// load that reads is saved, read again and saved again, and both saves hold the same load. The settings point the
// pallet outers at the sample pallets and the nested loads at the sample loads, so both readers take part.
//
// "The same load": the same set of boxes (each box's inner type, orientation and place, whatever their order,
// running numbers and layer numbers) and every other byte the same. The file keeps boxes, not blocks or layers: a
// read regroups them, and the grouping depends on the order of the records, which a save changes (it writes the
// painter's order of the blocks, whose sort stops after six passes where boxes overlap). What follows from the
// grouping is compared only where both reads grouped alike:
// - the layer numbers and the pad bits of the layers: a layered load derives its layers from the heights of its
//   boxes, and boxes without height make a layer of their own on the first read that the next read cannot tell from
//   the layer above;
// - the statistics a save writes: each block loads the axles as one weight at its centre, and the centre of gravity
//   takes each block's middle height in whole units.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "fuzz_support.hpp"

namespace editor = dovo::editor;

namespace {

struct SavedLoad {
    std::string header;                  // with the inner-type records
    std::string trailing;                // the flag, axle and zone records
    std::vector<std::string> boxes;      // each box's inner type, orientation and place, sorted
    std::vector<std::string> in_layers;  // each record but its running number, sorted
};

constexpr std::size_t kPadBits = 7;  // where the pad bits begin in the flag record, the first of the trailing records
constexpr std::size_t kAxles = editor::kFlagRecordSize, kZones = kAxles + editor::kAxleRecordSize;

struct ByteRange {
    std::size_t from, to;
};
// What a save computes from the blocks: the load's size, weight, centre of gravity and volume efficiency in the
// header; the axle and zone loads (kilograms and pounds) in the trailing records.
constexpr ByteRange kHeaderStatistics[] = {{74, 78}, {104, 160}};
constexpr ByteRange kTrailingStatistics[] = {
    {kAxles + 18, kAxles + 34}, {kAxles + 86, kAxles + 102}, {kZones + 22, kZones + 34}, {kZones + 42, kZones + 54}};
constexpr ByteRange kPadBitRange[] = {{kPadBits, editor::kFlagRecordSize}};

template <std::size_t N>
void Clear(std::string& bytes, const ByteRange (&ranges)[N]) {
    for (const ByteRange& r : ranges)
        for (std::size_t i = r.from; i < r.to && i < bytes.size(); ++i) bytes[i] = 0;
}

// The blocks of each load layer, as inner type, orientation, extents and counts, in no order.
std::vector<std::vector<std::array<int32_t, 11>>> Grouping(const editor::CLoadModel& m) {
    std::vector<std::vector<std::array<int32_t, 11>>> layers;
    for (std::size_t l = 1; l < m.layers.size(); ++l) {
        auto& blocks = layers.emplace_back();
        for (const auto& b : m.layers[l]->blocks)
            blocks.push_back({b->inner_type ? b->inner_type->number : -1, b->orientation, b->x0, b->y0, b->z0, b->x1,
                              b->y1, b->z1, b->nx, b->ny, b->nz});
        std::sort(blocks.begin(), blocks.end());
    }
    return layers;
}

SavedLoad Split(const std::string& bytes) {
    const auto count = [&bytes](std::size_t at) {
        int16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return std::size_t(std::max<int16_t>(v, 0));
    };
    SavedLoad s;
    const std::size_t first = 1773 + 248 * count(1386), boxes = count(52);
    DOVO_FUZZ_CHECK(bytes.size() >= first + 20 * boxes, "a saved load holds its records");
    s.header = bytes.substr(0, first);
    s.trailing = bytes.substr(first + 20 * boxes);
    for (std::size_t i = 0; i < boxes; ++i) {
        const std::string record = bytes.substr(first + 20 * i, 20);
        s.in_layers.push_back(record.substr(2));
        s.boxes.push_back(record.substr(2, 2) + record.substr(6));
    }
    std::sort(s.boxes.begin(), s.boxes.end());
    std::sort(s.in_layers.begin(), s.in_layers.end());
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dovo::fuzz::InstallQuietHost();
    static const editor::ScopedProfileFile profile(dovo::fuzz::EditorSettingsFile());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input =
        dovo::fuzz::WriteScratch("INPUT.L01", std::string_view(reinterpret_cast<const char*>(data), size));
    editor::LoadFileRead read =
        editor::ReadLoadFile(input, editor::LoadReadSettings::FromProfile(editor::ProfileFile()));
    const std::unique_ptr<editor::CLoadModel> first = std::move(read.model);
    if (!first) {
        DOVO_FUZZ_CHECK(read.status != editor::LoadFileStatus::Ok, "a load that is not given was not read");
        return 0;
    }
    const std::string saved1 = dovo::fuzz::ScratchFolder() + "SAVED1.L01";
    const std::string saved2 = dovo::fuzz::ScratchFolder() + "SAVED2.L01";
    // A load beyond the file's limits is refused with a message; nothing more to compare then.
    if (!editor::SaveLoadFile(*first, saved1)) return 0;
    auto second = editor::ReadLoadFile(saved1, editor::LoadReadSettings::FromProfile(editor::ProfileFile())).model;
    DOVO_FUZZ_CHECK(second != nullptr, "a saved load reads back");
    DOVO_FUZZ_CHECK(editor::SaveLoadFile(*second, saved2), "a load read back saves again");
    SavedLoad a = Split(dovo::fuzz::ReadWhole(saved1)), b = Split(dovo::fuzz::ReadWhole(saved2));
    DOVO_FUZZ_CHECK(a.boxes == b.boxes, "read -> save -> read -> save keeps every box in its place");
    DOVO_FUZZ_CHECK(a.trailing.size() == b.trailing.size(), "both saves have the trailing records");
    if (Grouping(*first) != Grouping(*second)) {
        Clear(a.header, kHeaderStatistics);
        Clear(b.header, kHeaderStatistics);
        Clear(a.trailing, kTrailingStatistics);
        Clear(b.trailing, kTrailingStatistics);
    }
    if (a.in_layers != b.in_layers) {
        Clear(a.trailing, kPadBitRange);
        Clear(b.trailing, kPadBitRange);
    }
    DOVO_FUZZ_CHECK(a.header == b.header, "read -> save -> read -> save keeps the header and the types");
    DOVO_FUZZ_CHECK(a.trailing == b.trailing, "read -> save -> read -> save keeps the trailing records");
    return 0;
}
