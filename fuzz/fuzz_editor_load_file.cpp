// The load editor's load file: any bytes read without harm (a damaged file is refused with the archive error); a
// load that reads is saved, read again and saved again, and both saves hold the same load. The settings point the
// pallet outers at the sample pallets and the nested loads at the sample loads, so both readers take part.
//
// "The same load": every byte outside the box records is the same, and the boxes are the same set of boxes: each
// box's inner type, orientation and place, whatever their order, running numbers and layer numbers. The file keeps
// boxes, not blocks or layers: a read regroups them, and the grouping depends on the order of the records, which a
// save changes (it writes the painter's order of the blocks, whose sort stops after six passes where boxes overlap).
// A layered load derives its layers from the heights of its boxes, and boxes without height leave a layer of their
// own on the first read that the next read cannot tell from the layer above; so the layer numbers, and the pad bits
// of the layers, are compared only where the boxes keep their layers.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/win/profile.hpp"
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
    namespace fs = std::filesystem;
    dovo::fuzz::InstallQuietHost();
    const std::string& scratch = dovo::fuzz::ScratchFolder();
    const fs::path samples = fs::path(DOVO_SOURCE_DIR) / "samples" / "install";
    fs::create_directories(scratch + "pallets");
    fs::create_directories(scratch + "nested");
    for (const auto& e : fs::directory_iterator(samples / "Tutor"))
        if (e.path().extension() == ".pa4")
            fs::copy_file(e.path(), scratch + "pallets/" + e.path().filename().string());
    for (const auto& e : fs::directory_iterator(samples / "Loads"))
        fs::copy_file(e.path(), scratch + "nested/" + e.path().filename().string());
    const std::string ini = scratch + "stackpad.ini";
    dovo::win::WriteProfileString("Pallet", "Path", scratch + "pallets/", ini);
    dovo::win::WriteProfileString("PalletLoadOuter", "Path", scratch + "nested/", ini);
    static const editor::ScopedProfileFile profile(ini);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string input =
        dovo::fuzz::WriteScratch("INPUT.L01", std::string_view(reinterpret_cast<const char*>(data), size));
    editor::LoadFileStatus status;
    auto first = editor::ReadLoadFile(input, &status);
    if (!first) {
        DOVO_FUZZ_CHECK(status != editor::LoadFileStatus::Ok, "a load that is not given was not read");
        return 0;
    }
    const std::string saved1 = dovo::fuzz::ScratchFolder() + "SAVED1.L01";
    const std::string saved2 = dovo::fuzz::ScratchFolder() + "SAVED2.L01";
    // A load beyond the file's limits is refused with a message; nothing more to compare then.
    if (!editor::SaveLoadFile(*first, saved1)) return 0;
    auto second = editor::ReadLoadFile(saved1, &status);
    DOVO_FUZZ_CHECK(second != nullptr, "a saved load reads back");
    DOVO_FUZZ_CHECK(editor::SaveLoadFile(*second, saved2), "a load read back saves again");
    SavedLoad a = Split(dovo::fuzz::ReadWhole(saved1)), b = Split(dovo::fuzz::ReadWhole(saved2));
    DOVO_FUZZ_CHECK(a.header == b.header, "read -> save -> read -> save keeps the header and the types");
    DOVO_FUZZ_CHECK(a.boxes == b.boxes, "read -> save -> read -> save keeps every box in its place");
    DOVO_FUZZ_CHECK(a.trailing.size() == b.trailing.size(), "both saves have the trailing records");
    if (a.in_layers != b.in_layers) {
        for (std::string* t : {&a.trailing, &b.trailing})
            std::fill(t->begin() + kPadBits, t->begin() + editor::kFlagRecordSize, '\0');
    }
    DOVO_FUZZ_CHECK(a.trailing == b.trailing, "read -> save -> read -> save keeps the trailing records");
    return 0;
}
