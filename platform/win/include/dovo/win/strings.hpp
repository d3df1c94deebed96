#pragma once
// Trimming text, with one rule for the whole suite: by default only the blank (' ') is removed, as the suite's own
// Trim and RTrim do; a tab, CR or LF at an end is kept. Readers that also drop other white space (the ini reader,
// the dictionary source) pass the characters they remove, so each call site says exactly what it trims.
// Case helpers (EqualsNoCase, ToUpperAscii, ToLowerAscii) live in paths.hpp.
#include <string>
#include <string_view>

namespace dovo::win {

// The blank: what Trim and RTrim remove unless told otherwise.
inline constexpr std::string_view kBlank = " ";

// The text without any of `chars` at both ends; "" when it holds nothing else.
std::string Trim(std::string_view text, std::string_view chars = kBlank);

// The text without any of `chars` at its end; "" when it holds nothing else.
std::string RTrim(std::string_view text, std::string_view chars = kBlank);

// The same as views into `text`, for readers that parse without copying.
std::string_view TrimView(std::string_view text, std::string_view chars = kBlank);
std::string_view RTrimView(std::string_view text, std::string_view chars = kBlank);

}  // namespace dovo::win
