#pragma once
// The suite's small random-access files: fixed-length records of Windows-1252 bytes, record r at (r - 1) x length,
// the entry count a signed 16-bit little-endian number in the first two bytes of record 1. Programs on several
// machines share them; while a RecordFile is open it holds the file's lock (dovo/win/file_lock.hpp), as every
// read-change-write of a shared file does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dovo/win/file_lock.hpp"

namespace dovo::shared::detail {

class RecordFile {
public:
    // Opens the file, made when missing and `create` is set. Without the file and without `create` nothing is opened
    // (IsOpen() false). A file that cannot be opened or made: SuiteError.
    RecordFile(const std::string& path, std::size_t record_length, bool create);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The count of record 1; a negative count, or a file too short to hold one, counts as 0.
    int Count() const;
    // Record r (from 1) when it lies whole in the file.
    std::optional<std::string> Read(int record) const;
    // Records first to last (from 1), as far as they lie whole in the file, in one read.
    std::vector<std::string> ReadRange(int first, int last) const;
    // Record r, its bytes padded with blanks or cut to the record length.
    void Write(int record, std::string_view bytes);
    // Whole records from record `first` on, in one write.
    void WriteRange(int first, const std::vector<std::string>& records);
    // The count into the first two bytes of record 1 (the rest of record 1 is left as it is).
    void WriteCount(int count);

private:
    void WriteBytes(int record, const std::string& data);

    std::string path_;
    std::size_t length_;
    std::unique_ptr<dovo::win::ScopedFileLock> lock_;
    int fd_ = -1;
};

// A text field: the bytes left-aligned, padded with blanks or cut to `length`.
std::string Field(std::string_view text, std::size_t length);

}  // namespace dovo::shared::detail
