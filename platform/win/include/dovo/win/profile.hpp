#pragma once
// Profile (ini) functions with the Windows semantics the suite's files rely on:
// - section and key names compare ignoring case; the first match wins;
// - values are trimmed and one pair of surrounding double quotes is removed;
// - only a ';' at the start of a line (after blanks) is a comment: "Color1=255 0 0 ; RED" reads back whole;
// - lines before the first section are ignored; CR LF and LF files both read;
// - an integer read takes optional blanks, an optional sign and the leading digits ("12abc" -> 12, "abc" -> 0,
//   blank value -> 0... as GetPrivateProfileInt does); a missing key gives the default;
// - reads never create a file;
// - a write keeps every other line and its order, puts a new key at the end of its section and a new section at the
//   end of the file; lines are written with CR LF; the file is written to a temporary file in the same folder and
//   renamed over the old one, so a failed write leaves the old file intact.
// Paths go through the case-insensitive resolver (paths.hpp). Everything is Windows-1252 bytes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dovo::win {

// Read a string. size_limit is the caller's buffer size as the Windows call takes it: at most size_limit - 1 bytes
// come back (0 means no limit).
std::string GetProfileString(const std::string& section, const std::string& key, const std::string& default_value,
                             const std::string& path, std::size_t size_limit = 0);

// Read an integer (see the rules above).
int GetProfileInt(const std::string& section, const std::string& key, int default_value, const std::string& path);

// All "key=value" lines of a section, in file order, comments dropped; empty when the section or file is missing.
std::vector<std::string> GetProfileSection(const std::string& section, const std::string& path);

// Replace a whole section with the given "key=value" lines (the section is created at the end when missing).
// Returns false when the file cannot be written (the old file is left as it was).
bool WriteProfileSection(const std::string& section, const std::vector<std::string>& lines, const std::string& path);

// Write a value. std::nullopt deletes the key. Returns false when the file cannot be written.
bool WriteProfileString(const std::string& section, const std::string& key, const std::optional<std::string>& value,
                        const std::string& path);

// Delete a key / a whole section. Return false when the file cannot be written; deleting what is absent is true.
bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path);
bool DeleteProfileSection(const std::string& section, const std::string& path);

// The names of all sections, in file order.
std::vector<std::string> GetProfileSectionNames(const std::string& path);

} // namespace dovo::win
