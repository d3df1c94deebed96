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

}  // namespace

int16_t SetLangFile(const std::string& path) { return Dictionary().Open(path) ? 1 : 0; }

ScopedLangFile::ScopedLangFile() : previous_(std::make_unique<LanguageFile>(Dictionary())) {}

ScopedLangFile::~ScopedLangFile() { Dictionary() = *previous_; }

std::string MessageString(int32_t id) {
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
