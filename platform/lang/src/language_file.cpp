#include "dovo/lang/language_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"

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

    const struct stat& Status() const { return st_; }
    int Descriptor() const { return fd_; }
    // The descriptor, now the caller's to close.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
    struct stat st_ {};
};

// Whether the process may read a file of this status, as an open for reading would decide.
bool MayRead(const struct stat& st) {
    // Readable by its owner, its group and everyone else: by any process, without asking who this one is.
    constexpr mode_t kReadableByAll = S_IRUSR | S_IRGRP | S_IROTH;
    if ((st.st_mode & kReadableByAll) == kReadableByAll) return true;
    const uid_t me = ::geteuid();
    if (me == 0) return true;
    if (st.st_uid == me) return (st.st_mode & S_IRUSR) != 0;
    if (st.st_gid == ::getegid()) return (st.st_mode & S_IRGRP) != 0;
    return (st.st_mode & S_IROTH) != 0;
}

// The most of a file kept in memory: a real dictionary is some tens of kilobytes; a larger file is read record by
// record.
constexpr off_t kMaxKeptBytes = 16 << 20;

bool SameTime(const std::timespec& a, const std::timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool LanguageFile::Identity::operator==(const Identity& o) const {
    return device == o.device && inode == o.inode && size == o.size && SameTime(modified, o.modified) &&
           SameTime(changed, o.changed);
}

bool LanguageFile::Open(const std::string& path) {
    Close();
    const OpenFile in(path);
    if (!in.IsOpen()) return false;
    std::vector<unsigned char> bytes(kIndexBytes);
    if (!in.ReadAt(0, bytes.data(), bytes.size())) return false;  // shorter than its index
    for (int i = 0; i < kIndexEntries; ++i) index_[i] = ReadLe32(&bytes[std::size_t(i) * 4]);
    path_ = path;
    struct stat st {};
    const auto found = ::stat(path.c_str(), &st) == 0 ? std::nullopt : win::ResolvePath(path);
    stat_path_ = found ? found->string() : path;
    return true;
}

LanguageFile::HeldFile::~HeldFile() { Reset(); }

LanguageFile::HeldFile& LanguageFile::HeldFile::operator=(HeldFile&& o) noexcept {
    if (this != &o) {
        Reset();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

void LanguageFile::HeldFile::Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

void LanguageFile::Close() {
    held_.Reset();
    path_.clear();
    stat_path_.clear();
    index_.fill(0);
    bytes_.clear();
    kept_ = false;
}

const std::string* LanguageFile::CurrentBytes(uint32_t begin, uint32_t end, LookupStatus& failure) const {
    failure = LookupStatus::CannotOpen;
    auto identity_of = [](const struct stat& s) {
        return Identity{s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_ctim};
    };
    struct stat st {};
    // The file held since the bytes were read, asked through its descriptor (no walk of the path). Renaming,
    // linking, unlinking or a change of mode all touch the file's change time, so a file still linked, of the same
    // identity, is the one the path names, as readable as it was.
    if (kept_ && held_.Descriptor() >= 0 && ::fstat(held_.Descriptor(), &st) == 0 && st.st_nlink > 0 &&
        identity_of(st) == identity_) {
        return &bytes_;
    }
    held_.Reset();
    if (::stat(stat_path_.c_str(), &st) != 0) {
        // Renamed to another spelling of the same name: looked for again ignoring case.
        const auto found = win::ResolvePath(path_);
        if (!found || ::stat(found->c_str(), &st) != 0) return nullptr;
        stat_path_ = found->string();
    }
    if (!S_ISREG(st.st_mode) || !MayRead(st)) return nullptr;
    kept_ = kept_ && identity_of(st) == identity_;
    OpenFile in(stat_path_);
    if (kept_ && in.IsOpen() && identity_of(in.Status()) == identity_) {
        held_.Reset(in.Release());
        return &bytes_;
    }
    kept_ = false;
    if (!in.IsOpen()) return nullptr;
    if (in.Status().st_size > kMaxKeptBytes) {
        // Only the record, placed where the whole file would put it (the rest is never looked at).
        failure = LookupStatus::BadOffsets;
        if (end > in.Size()) return nullptr;
        bytes_.assign(end, '\0');
        if (!in.ReadAt(begin, bytes_.data() + begin, end - begin)) return nullptr;
        return &bytes_;
    }
    std::error_code ec;
    auto bytes = win::ReadOpenedFile(in.Descriptor(), in.Status(), ec);
    if (!bytes) {
        failure = LookupStatus::BadOffsets;
        return nullptr;
    }
    bytes_ = std::move(*bytes);
    identity_ = identity_of(in.Status());
    // A file that grew or shrank while it was read is taken again at the next look-up.
    identity_.size = off_t(bytes_.size()) == in.Status().st_size ? identity_.size : -1;
    kept_ = true;
    held_.Reset(in.Release());
    return &bytes_;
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
    LookupStatus failure = LookupStatus::CannotOpen;
    const std::string* bytes = CurrentBytes(begin, end, failure);
    if (bytes == nullptr) {
        result.status = failure;
        return result;
    }
    // Never read past the end of the file, whatever the index claims.
    if (end > bytes->size()) {
        result.status = LookupStatus::BadOffsets;
        return result;
    }
    const std::string_view record(bytes->data() + begin, end - begin);
    const std::size_t first_end = record.find('\0');
    if (first_end == std::string_view::npos) {
        result.status = LookupStatus::Unterminated;
        return result;
    }
    const std::size_t second_end = record.find('\0', first_end + 1);
    if (second_end == std::string_view::npos) {
        result.status = LookupStatus::Unterminated;
        return result;
    }
    result.text = std::string(record.substr(first_end + 1, second_end - first_end - 1));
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
