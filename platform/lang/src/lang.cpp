#include "dovo/lang/lang.hpp"

#include <algorithm>
#include <cstring>

#include "dovo/lang/language_file.hpp"

namespace dovo::lang {
namespace {

LanguageFile& Dictionary() {
    static LanguageFile file;
    return file;
}

constexpr const char* kMissingText = "***";

// Texts the suite asks for by ids beyond the language file's index (which ends at 7999): the pallet-restrictions
// question. They are English whatever the language file.
struct BuiltInText {
    int32_t id;
    const char* text;
};
constexpr BuiltInText kBuiltInTexts[] = {
    {8269, "The pallet of this load has restrictions of its own. Do you want to apply them to the load?"},
    {8270, "Pallet Restrictions"},
    {8271, "Do not ask again"},
};

}  // namespace

int16_t SetLangFile(const std::string& path) { return Dictionary().Open(path) ? 1 : 0; }

ScopedLangFile::ScopedLangFile() : previous_(std::make_unique<LanguageFile>(Dictionary())) {}

ScopedLangFile::~ScopedLangFile() { Dictionary() = *previous_; }

std::string MessageString(int32_t id) {
    for (const BuiltInText& built_in : kBuiltInTexts) {
        if (built_in.id == id) {
            return built_in.text;
        }
    }
    LookupResult r = Dictionary().Find(id);
    return r.status == LookupStatus::Found ? r.text : std::string(kMissingText);
}

int32_t GetMessageString(int32_t id, char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::string text = MessageString(id);
    const std::size_t n = std::min(text.size(), std::size_t(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int32_t(n);
}

}  // namespace dovo::lang
