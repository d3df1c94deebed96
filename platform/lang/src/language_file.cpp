#include "dovo/lang/language_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "dovo/win/open_regular.hpp"

namespace dovo::lang {
namespace {

uint32_t ReadLe32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// The file open for reading, closed with this. Only a regular file opens, without blocking: a FIFO named as the
// language file would otherwise wait for a writer for ever, and a device would never end.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) {
        std::error_code ec;
        fd_ = win::OpenRegularFileForRead(path, st_, ec);
    }
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    uint64_t Size() const { return uint64_t(st_.st_size); }
    // Reads n bytes from the offset; false when the file ends before them or a read fails.
    bool ReadAt(uint64_t offset, void* into, std::size_t n) const {
        auto* at = static_cast<char*>(into);
        while (n > 0) {
            const ssize_t got = ::pread(fd_, at, n, off_t(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            at += got;
            offset += uint64_t(got);
            n -= std::size_t(got);
        }
        return true;
    }

private:
    int fd_ = -1;
    struct stat st_ {};
};

}  // namespace

bool LanguageFile::Open(const std::string& path) {
    Close();
    const OpenFile in(path);
    if (!in.IsOpen()) return false;
    std::vector<unsigned char> bytes(kIndexBytes);
    if (!in.ReadAt(0, bytes.data(), bytes.size())) return false;  // shorter than its index
    for (int i = 0; i < kIndexEntries; ++i) index_[i] = ReadLe32(&bytes[std::size_t(i) * 4]);
    path_ = path;
    return true;
}

void LanguageFile::Close() {
    path_.clear();
    index_.fill(0);
}

uint32_t LanguageFile::IndexEntry(int i) const { return (i >= 0 && i < kIndexEntries) ? index_[std::size_t(i)] : 0; }

LookupResult LanguageFile::Find(int id) const {
    LookupResult result;
    if (id < 0 || id >= kTextCount) {
        result.status = LookupStatus::OutOfRange;
        return result;
    }
    if (!IsOpen()) return result;  // NotLoaded
    const uint32_t begin = index_[std::size_t(id) + 1];
    const uint32_t end = index_[std::size_t(id) + 2];
    if (begin == end) {
        result.status = LookupStatus::Absent;
        return result;
    }
    if (end < begin) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    const OpenFile in(path_);
    if (!in.IsOpen()) {
        result.status = LookupStatus::CannotOpen;
        return result;
    }
    // Never read past the end of the file, whatever the index claims.
    if (end > in.Size()) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    std::string record(end - begin, '\0');
    if (!in.ReadAt(begin, record.data(), record.size())) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    const std::size_t first_end = record.find('\0');
    if (first_end == std::string::npos) {
        result.status = LookupStatus::Unterminated;
        return result;
    }
    const std::size_t second_end = record.find('\0', first_end + 1);
    if (second_end == std::string::npos) {
        result.status = LookupStatus::Unterminated;
        return result;
    }
    result.text = record.substr(first_end + 1, second_end - first_end - 1);
    result.status = result.text.empty() ? LookupStatus::Empty : LookupStatus::Found;
    return result;
}

std::string BuildLanguageFile(const std::map<int, std::string>& texts) {
    std::string body;
    std::vector<uint32_t> index(kIndexEntries, 0);
    index[0] = uint32_t(kIndexBytes);
    for (int n = 0; n < kTextCount; ++n) {
        index[std::size_t(n) + 1] = uint32_t(kIndexBytes + body.size());
        auto it = texts.find(n);
        if (it == texts.end()) continue;
        body += std::to_string(n);
        body.push_back('\0');
        body += it->second;
        body.push_back('\0');
    }
    index[kIndexEntries - 1] = uint32_t(kIndexBytes + body.size());
    std::string out;
    out.reserve(kIndexBytes + body.size());
    for (uint32_t v : index) AppendLe32(out, v);
    out += body;
    return out;
}

}  // namespace dovo::lang
