#pragma once
// The suite's files are Windows-1252 bytes. They stay std::string bytes inside the programs and are converted only
// at the edges (widgets, XML output).
#include <cstddef>
#include <string>

namespace dovo::win {

// Every byte maps; the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+FFFD.
std::string Cp1252ToUtf8(const std::string& bytes);
// Characters outside Windows-1252 (U+FFFD included) and malformed UTF-8 become '?'.
std::string Utf8ToCp1252(const std::string& utf8);

// Reads the UTF-8 sequence at byte i (i < size) into cp and moves i past it. A malformed sequence (a stray or
// missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF) gives false, with i moved past
// the bytes that began it, to where reading resumes.
bool NextUtf8(const std::string& utf8, std::size_t& i, char32_t& cp);

}  // namespace dovo::win
