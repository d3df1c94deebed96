#pragma once
// The suite's random-access files of fixed-length records (the session lists of the tutor folder). Record r starts
// at byte (r - 1) x length; record 1 holds the number of entries as a signed 16-bit little-endian number in its first
// two bytes (its other bytes are never written); entries are records 2 onward. Text fields are Windows-1252 bytes,
// left-aligned, padded with blanks and cut in bytes.
//
// The files are shared by every program of an installation. While a RecordFile is open it holds an advisory lock on
// a lock file beside the data file ("<name>.lck"), so two routines of ours never interleave their reads and writes;
// programs that take no lock, and file systems that ignore such locks, are not held off.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dovo::shared {

class RecordFile {
public:
    enum class Mode { Read, Write };

    // Opens the file (Write creates it when missing). Read gives std::nullopt for a missing file. A file that
    // cannot be opened, or that is not a regular file, raises SuiteError (75; 76 when its folder is missing).
    static std::optional<RecordFile> Open(const std::string& path, std::size_t record_length, Mode mode);

    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&&) = delete;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    std::size_t RecordLength() const { return length_; }
    // The count of record 1; 0 when the file is shorter than record 1 or the count is negative.
    int Count() const;
    // The complete records from `first` on, at most `n` of them: fewer where the file ends.
    std::vector<std::string> Read(int first, int n) const;
    // Writes the count into the first two bytes of record 1, and records from `first` on (each exactly one record
    // long). SuiteError 75 when the write fails.
    void WriteCount(int count);
    void Write(int first, const std::vector<std::string>& records);

private:
    RecordFile(int fd, int lock_fd, std::size_t length) : fd_(fd), lock_fd_(lock_fd), length_(length) {}
    std::size_t Size() const;

    int fd_ = -1;
    int lock_fd_ = -1;
    std::size_t length_ = 0;
};

// A text field: the bytes left-aligned, blank-padded or cut to `length` bytes.
std::string FixedField(const std::string& text, std::size_t length);
// The count of a record file's bytes, as Count() reads it (for readers that hold the bytes already).
int RecordCount(const std::string& bytes, std::size_t record_length);

}  // namespace dovo::shared
