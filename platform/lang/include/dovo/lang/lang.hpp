#pragma once
// The suite's dictionary library calls, as the shared module uses them: one language file per process.
#include <cstdint>
#include <memory>
#include <string>

namespace dovo::lang {

class LanguageFile;

// Opens the language file at path (ANSI path text; '\' and '/' both accepted, case ignored). Non-zero when the
// file was opened; 0 when it is refused (missing, unreadable or shorter than its index), and every later look-up
// then gives the missing-text form.
int16_t SetLangFile(const std::string& path);

// Keeps the process's language file for the lifetime of a scope (tests): whatever SetLangFile opens inside it, the
// file in force before (or none) is in force again at its end.
class ScopedLangFile {
public:
    ScopedLangFile();
    ~ScopedLangFile();
    ScopedLangFile(const ScopedLangFile&) = delete;
    ScopedLangFile& operator=(const ScopedLangFile&) = delete;

private:
    std::unique_ptr<LanguageFile> previous_;
};

// Places the text of id at the start of buffer (at most size - 1 bytes, then a NUL) and returns its length. An id
// the file does not hold, a damaged record, or no open file gives the text "***". Ids 8269 to 8271 lie beyond any
// language file's index and come from a built-in English table, with or without an open file.
int32_t GetMessageString(int32_t id, char* buffer, int32_t size);

// Convenience for C++ callers: the same text as a string.
std::string MessageString(int32_t id);

}  // namespace dovo::lang
