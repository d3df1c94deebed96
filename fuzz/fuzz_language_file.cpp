// The language file: any bytes as a language file open and answer look-ups without harm, through the file reader,
// the dictionary library calls (with any buffer size) and the load editor's dictionary. A file built from texts
// gives those texts back.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dovo/editor_model/text_support.hpp"
#include "dovo/lang/lang.hpp"
#include "dovo/lang/language_file.hpp"
#include "fuzz_support.hpp"

namespace lang = dovo::lang;

namespace {

void LookUp(const std::string& path, const std::vector<int>& ids) {
    lang::LanguageFile file;
    if (file.Open(path)) {
        for (int i : {-1, 0, 1, lang::kIndexEntries - 1, lang::kIndexEntries}) file.IndexEntry(i);
        for (int id : ids) file.Find(id);
    }
    const lang::ScopedLangFile restore;
    lang::SetLangFile(path);
    char buffer[64];
    for (int id : ids) {
        const int32_t room = static_cast<int32_t>(static_cast<unsigned>(id) % (sizeof buffer + 1));
        std::memset(buffer, 'x', sizeof buffer);
        const int32_t n = lang::GetMessageString(id, buffer, room);
        if (room > 0) {
            DOVO_FUZZ_CHECK(n >= 0 && n < room, "a text fits the buffer it was given");
            DOVO_FUZZ_CHECK(buffer[n] == '\0', "a text ends with its terminator");
        }
    }
    dovo::editor::LoadDictionaryIndex(path);
    for (int id : ids) dovo::editor::DictText(id);
    dovo::editor::UnloadDictionary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    dovo::fuzz::InputSplitter in(data, size);
    std::vector<int> ids = {0, 7999, 8000, -1, 65535};
    for (int i = 0; i < 8; ++i) ids.push_back(static_cast<int>(in.Word()) - 16);

    // The input as a language file.
    const std::string raw(reinterpret_cast<const char*>(data), size);
    LookUp(dovo::fuzz::WriteScratch("fuzz.lan", raw), ids);

    // A language file built from texts taken from the rest of the input (a text holds no NUL).
    std::map<int, std::string> texts;
    std::string rest(in.Rest());
    std::size_t at = 0;
    for (int id : ids) {
        if (id < 0 || id >= lang::kTextCount || at > rest.size()) continue;
        const std::size_t end = std::min(rest.size(), rest.find('\0', at));
        texts[id] = rest.substr(at, end - at);
        at = end + 1;
    }
    lang::LanguageFile built;
    DOVO_FUZZ_CHECK(built.Open(dovo::fuzz::WriteScratch("built.lan", lang::BuildLanguageFile(texts))),
                    "a built language file opens");
    for (int id : ids) {
        const lang::LookupResult r = built.Find(id);
        if (id < 0 || id >= lang::kTextCount) {
            DOVO_FUZZ_CHECK(r.status == lang::LookupStatus::OutOfRange, "an id beyond the file is out of range");
            continue;
        }
        const auto it = texts.find(id);
        if (it == texts.end()) {
            DOVO_FUZZ_CHECK(r.status == lang::LookupStatus::Absent, "a text not built is absent");
        } else if (it->second.empty()) {
            DOVO_FUZZ_CHECK(r.status == lang::LookupStatus::Empty, "an empty text reads as empty");
        } else {
            DOVO_FUZZ_CHECK(r.status == lang::LookupStatus::Found && r.text == it->second, "a built text reads back");
        }
    }
    return 0;
}
