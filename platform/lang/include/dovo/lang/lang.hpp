#pragma once
// The suite's dictionary library calls, as the shared module uses them: one language file per process.
#include <cstdint>
#include <string>

namespace dovo::lang {

// Opens the language file at path (ANSI path text; '\' and '/' both accepted, case ignored). Non-zero when the
// file was opened; 0 when it is refused (missing, unreadable or shorter than its index), and every later look-up
// then gives the missing-text form.
int16_t SetLangFile(const std::string& path);

// Places the text of id at the start of buffer (at most size - 1 bytes, then a NUL) and returns its length. An id
// the file does not hold, a damaged record, or no open file gives the text "***". Ids 8269 to 8271 lie beyond any
// language file's index and come from a built-in English table, with or without an open file.
int32_t GetMessageString(int32_t id, char* buffer, int32_t size);

// Convenience for C++ callers: the same text as a string.
std::string MessageString(int32_t id);

}  // namespace dovo::lang
