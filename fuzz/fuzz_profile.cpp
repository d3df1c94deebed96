// The profile functions over any bytes as an ini file: every read runs without harm, a written value reads back, and
// the write (and a delete) leaves every other key with the value it had.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "fuzz_support.hpp"

namespace win = dovo::win;

namespace {

// Keys checked per input: each check reads the file again.
constexpr std::size_t kMaxChecked = 48;

struct Key {
    std::string section;
    std::string key;
};

// The section and key names of the file, as the section reads list them (first section of a name only).
std::vector<Key> KeysOf(const std::string& path) {
    std::vector<Key> keys;
    std::vector<std::string> seen;
    for (const std::string& section : win::GetProfileSectionNames(path)) {
        bool repeated = false;
        for (const std::string& s : seen) repeated = repeated || win::EqualsNoCase(s, section);
        if (repeated) continue;
        seen.push_back(section);
        for (const std::string& line : win::GetProfileSection(section, path)) {
            if (keys.size() == kMaxChecked) return keys;
            keys.push_back({section, line.substr(0, line.find('='))});
        }
    }
    return keys;
}

using Values = std::vector<std::optional<std::string>>;

Values ValuesOf(const std::vector<Key>& keys, const std::string& path) {
    Values values;
    for (const Key& k : keys) values.push_back(win::FindProfileString(k.section, k.key, path));
    return values;
}

bool Same(const Key& a, const std::string& section, const std::string& key) {
    return win::EqualsNoCase(a.section, section) && win::EqualsNoCase(a.key, key);
}

void CheckOthersKept(const std::vector<Key>& keys, const Values& before, const std::string& section,
                     const std::string& key, const std::string& path, const char* what) {
    const Values after = ValuesOf(keys, path);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (Same(keys[i], section, key)) continue;
        DOVO_FUZZ_CHECK(after[i] == before[i], std::string(what) + " changed [" + keys[i].section + "] " + keys[i].key +
                                                   " while writing [" + section + "] " + key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    const uint8_t pick_section = in.Byte();
    const uint8_t pick_key = in.Byte();
    const uint16_t number = in.Word();
    const std::string path = dovo::fuzz::WriteScratch("fuzz.ini", in.Rest());

    const std::vector<Key> keys = KeysOf(path);
    const Values before = ValuesOf(keys, path);
    for (const auto& value : before)
        if (value) win::ParseProfileInt(*value);
    win::GetProfileInt("Fuzz", "Number", 7, path);
    win::GetProfileString("Fuzz", "Text", " default ", path, pick_key % 8);

    // The key written: an existing one (its section and name as the file has them) or a new one.
    std::string section = "FuzzSection";
    std::string key = "FuzzKey";
    if (!keys.empty() && pick_section % 2 == 0) {
        const Key& k = keys[pick_key % keys.size()];
        section = k.section;
        key = k.key;
    }
    const std::string value = "v " + std::to_string(number);
    DOVO_FUZZ_CHECK(win::WriteProfileString(section, key, value, path), "the scratch file can be written");
    const auto read_back = win::FindProfileString(section, key, path);
    DOVO_FUZZ_CHECK(read_back && *read_back == value, "[" + section + "] " + key + " reads back what was written");
    DOVO_FUZZ_CHECK(win::GetProfileInt(section, key, 5, path) == 0, "a text that starts with a letter reads as 0");
    CheckOthersKept(keys, before, section, key, path, "a write");

    DOVO_FUZZ_CHECK(win::DeleteProfileKey(section, key, path), "the scratch file can be written");
    CheckOthersKept(keys, before, section, key, path, "a delete");
    return 0;
}
