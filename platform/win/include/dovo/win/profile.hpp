#pragma once
// Profile (ini) functions with the Windows semantics the suite's files rely on:
// - section and key names compare ignoring case; the first match wins;
// - values are trimmed and one pair of surrounding quotes (single or double, the same at both ends) is removed;
// - only a ';' at the start of a line (after blanks) is a comment: "Color1=255 0 0 ; RED" reads back whole;
// - lines before the first section are ignored; CR LF and LF files both read;
// - an integer read takes optional blanks, an optional sign, an optional "0x" (hex), "0o" (octal) or "0b" (binary)
//   prefix (lower case only: "0X10" -> 0) and the leading digits, wrapping around in 32 bits ("12abc" -> 12,
//   "abc" -> 0, "-3" -> -3); a missing key and a key whose value is blank give the default, as GetPrivateProfileInt
//   does;
// - reads never create a file;
// - a write keeps every other line and its order, puts a new key at the end of its section and a new section at the
//   end of the file; lines are written with CR LF; the file is written by the whole-file writer (paths.hpp:
//   WriteFileAtomic), so a failed write leaves the old file intact, a file the process may not write is refused, and
//   a file keeps its mode, owner and group; the cause of a failed write is in LastWriteError();
// - every write is one read-change-write under the file's lock (file_lock.hpp), so writers in several processes at
//   once lose none of each other's changes; a caller whose change takes several calls (read, decide, write) holds a
//   ScopedFileLock on the file around them; a write whose lock cannot be had within the bound (another process
//   holds it: LastWriteError() device_or_resource_busy) fails and leaves the file as it was;
// - a file is parsed once while it is unchanged (same identity, size and times) and read again after any change, by
//   this process or another.
// Paths go through the case-insensitive resolver (paths.hpp). Everything is Windows-1252 bytes.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace dovo::win {

// Read a string. size_limit is the caller's buffer size as the Windows call takes it: at most size_limit - 1 bytes
// come back (0 means no limit).
std::string GetProfileString(const std::string& section, const std::string& key, const std::string& default_value,
                             const std::string& path, std::size_t size_limit = 0);

// Read an integer (see the rules above).
int GetProfileInt(const std::string& section, const std::string& key, int default_value, const std::string& path);

// The value of a key (trimmed, one pair of quotes removed), or std::nullopt when the file, section or key is missing.
// Lets a caller tell a missing key from an empty value.
std::optional<std::string> FindProfileString(const std::string& section, const std::string& key,
                                             const std::string& path);

// The integer rule of GetProfileInt applied to a text ("" gives 0).
int ParseProfileInt(const std::string& text);

// All "key=value" lines of a section, in file order, comments dropped; empty when the section or file is missing.
std::vector<std::string> GetProfileSection(const std::string& section, const std::string& path);

// Replace a whole section with the given "key=value" lines (the section is created at the end when missing).
// Returns false when the file cannot be written (the old file is left as it was).
bool WriteProfileSection(const std::string& section, const std::vector<std::string>& lines, const std::string& path);

// Write a value. std::nullopt deletes the key. Returns false when the file cannot be written.
bool WriteProfileString(const std::string& section, const std::string& key, const std::optional<std::string>& value,
                        const std::string& path);

// Several writes into one file, one after the other as WriteProfileString makes them, with one read and one write
// of the file: all of them land or, when the file cannot be written, none. A std::nullopt value deletes its key.
struct ProfileWrite {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};
bool WriteProfileStrings(const std::vector<ProfileWrite>& writes, const std::string& path);

// Delete a key / a whole section. Return false when the file cannot be written; deleting what is absent is true.
bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path);
bool DeleteProfileSection(const std::string& section, const std::string& path);

// The steps of one read-change-write at which a test may act as another process would: once the file's lock is
// had (before the file is read), and once the file is read (before the changed file is written).
enum class UpdateStep { Locked, Read };

// While it lives, every read-change-write of the process calls `hook` at each step as it reaches it. For tests of
// what another process may do between the steps; guards nest, each puts back the hook before it.
class ScopedUpdateStepHook {
public:
    explicit ScopedUpdateStepHook(std::function<void(UpdateStep)> hook);
    ~ScopedUpdateStepHook();
    ScopedUpdateStepHook(const ScopedUpdateStepHook&) = delete;
    ScopedUpdateStepHook& operator=(const ScopedUpdateStepHook&) = delete;

private:
    std::function<void(UpdateStep)> previous_;
};

// The names of all sections, in file order.
std::vector<std::string> GetProfileSectionNames(const std::string& path);

// One section read once, for readers that take many keys of it (numbered lists such as "1", "2", ... or "Pack1",
// "Pack2", ...): each look-up answers exactly as the single reads above, without reading the file again, so a list
// costs one read of the file whatever its length.
class ProfileSectionReader {
public:
    ProfileSectionReader(const std::string& section, const std::string& path);
    // As FindProfileString, GetProfileString and GetProfileInt for a key of this section.
    std::optional<std::string> Find(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& default_value, std::size_t size_limit = 0) const;
    int GetInt(const std::string& key, int default_value) const;

private:
    std::unordered_map<std::string, std::string> values_;  // key in lower case -> value; the first of a name
};

}  // namespace dovo::win
