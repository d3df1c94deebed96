#pragma once
// The language file (message dictionary) of the suite:
// - bytes 0 to 32007: the index, 8002 little-endian 32-bit file offsets; entry 0 is not used;
// - text n (0 to 7999) is the record from offset index[n + 1] up to offset index[n + 2]; equal offsets mean that
//   text n is absent;
// - a record holds two zero-terminated strings; the first is skipped, the second is the text.
// Texts are Windows-1252 bytes. The index is read once; every look-up checks that the file can still be opened
// (a look-up after the file has gone fails) and reads the record as the file holds it now. A reader keeps the
// file's bytes and the file open between calls: a look-up asks the held file's status (no walk of the path) and
// takes the file again by its path whenever it has changed, been renamed, replaced or removed, so a look-up costs one
// status query rather than an open, a read and a close.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace dovo::lang {

inline constexpr int kTextCount = 8000;                        // ids 0 to 7999
inline constexpr int kIndexEntries = kTextCount + 2;           // 8002
inline constexpr std::size_t kIndexBytes = kIndexEntries * 4;  // 32008

enum class LookupStatus {
    Found,         // the record's second string, not empty
    Empty,         // the record's second string is empty
    Absent,        // equal offsets: the file holds no text for the id
    OutOfRange,    // id outside 0 to 7999
    NotLoaded,     // no index has been read
    CannotOpen,    // the file could not be opened again
    BadOffsets,    // offsets going backwards or pointing outside the file
    Unterminated,  // the record lacks one of its two terminators
};

struct LookupResult {
    LookupStatus status = LookupStatus::NotLoaded;
    std::string text;  // the second string when status is Found (whole, not cut)
};

class LanguageFile {
public:
    // Reads the index of the file at path (resolved ignoring case). False when the file cannot be opened or is
    // shorter than its index; the reader is then empty (no path, every look-up NotLoaded).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    // The offset stored in index entry i (0 to 8001); 0 when not loaded.
    uint32_t IndexEntry(int i) const;

    LookupResult Find(int id) const;

private:
    // Which file, in which state, the kept bytes are: a file replaced, written or touched since is read again.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        std::timespec modified{};
        std::timespec changed{};
        bool operator==(const Identity& o) const;
    };
    // The file's bytes as they are now (at least those from begin to end), or nullptr with the status to give:
    // CannotOpen when the file cannot be opened (gone, no longer a regular file, unreadable), BadOffsets when it
    // cannot be read there.
    const std::string* CurrentBytes(uint32_t begin, uint32_t end, LookupStatus& failure) const;

    // The file the kept bytes were read from, open; a copy of a reader holds none and opens the file again.
    class HeldFile {
    public:
        HeldFile() = default;
        ~HeldFile();
        HeldFile(const HeldFile&) {}
        HeldFile& operator=(const HeldFile& o) {
            if (this != &o) Reset();
            return *this;
        }
        HeldFile(HeldFile&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
        HeldFile& operator=(HeldFile&& o) noexcept;
        int Descriptor() const { return fd_; }
        void Reset(int fd = -1);

    private:
        int fd_ = -1;
    };

    std::string path_;
    mutable std::string stat_path_;  // the path as the folder spells it (the file is found ignoring case)
    std::array<uint32_t, kIndexEntries> index_{};
    mutable std::string bytes_;
    mutable Identity identity_;
    mutable bool kept_ = false;
    mutable HeldFile held_;
};

// Builds the bytes of a language file from id -> text (ids 0 to 7999; other ids are ignored). Each record holds the
// id in decimal as its first string and the text as its second.
std::string BuildLanguageFile(const std::map<int, std::string>& texts);

}  // namespace dovo::lang
