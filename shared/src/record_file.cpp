// Fixed-length record files with an advisory lock beside them.
#include "dovo/shared/record_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::shared {

namespace {

using dovo::win::SuiteError;

[[noreturn]] void Fail(int error, const std::string& path) {
    const int number = error == ENOENT || error == ENOTDIR ? dovo::win::kPathNotFound : dovo::win::kPathFileAccess;
    throw SuiteError(number, "cannot use the record file " + path);
}

bool ReadExactly(int fd, char* buffer, std::size_t n, off_t offset) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = pread(fd, buffer + done, n - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteExactly(int fd, const char* buffer, std::size_t n, off_t offset) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = pwrite(fd, buffer + done, n - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

std::string FixedField(const std::string& text, std::size_t length) {
    std::string field = text.substr(0, length);
    field.resize(length, ' ');
    return field;
}

int RecordCount(const std::string& bytes, std::size_t record_length) {
    if (record_length < 2 || bytes.size() < record_length) {
        return 0;
    }
    const auto low = static_cast<unsigned char>(bytes[0]);
    const auto high = static_cast<unsigned char>(bytes[1]);
    const auto count = static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
    return count < 0 ? 0 : count;
}

std::optional<RecordFile> RecordFile::Open(const std::string& path, std::size_t record_length, Mode mode) {
    const std::string target = dovo::win::ResolveForWrite(path).string();
    const int lock_fd = open((target + ".lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A reader in a folder it may not write goes on without the lock; a writer may not.
    if (lock_fd < 0 && mode == Mode::Write) {
        Fail(errno, path);
    }
    if (lock_fd >= 0) {
        while (flock(lock_fd, mode == Mode::Write ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {}
    }
    const int flags = mode == Mode::Write ? O_RDWR | O_CREAT : O_RDONLY;
    const int fd = open(target.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666);
    const int open_error = errno;
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) {
            close(fd);
        }
        if (lock_fd >= 0) {
            close(lock_fd);
        }
        if (fd < 0 && open_error == ENOENT && mode == Mode::Read) {
            return std::nullopt;
        }
        Fail(fd < 0 ? open_error : EACCES, path);
    }
    return RecordFile(fd, lock_fd, record_length);
}

RecordFile::RecordFile(RecordFile&& other) noexcept : fd_(other.fd_), lock_fd_(other.lock_fd_), length_(other.length_) {
    other.fd_ = -1;
    other.lock_fd_ = -1;
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
    if (lock_fd_ >= 0) {
        close(lock_fd_);  // releases the lock
    }
}

std::size_t RecordFile::Size() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0 || st.st_size < 0) {
        return 0;
    }
    return static_cast<std::size_t>(st.st_size);
}

int RecordFile::Count() const {
    if (Size() < length_) {
        return 0;
    }
    std::string head(2, '\0');
    if (!ReadExactly(fd_, head.data(), 2, 0)) {
        return 0;
    }
    return RecordCount(head + std::string(length_ - 2, '\0'), length_);
}

std::vector<std::string> RecordFile::Read(int first, int n) const {
    std::vector<std::string> records;
    if (first < 1 || n <= 0) {
        return records;
    }
    const std::size_t start = static_cast<std::size_t>(first - 1) * length_;
    const std::size_t size = Size();
    if (size <= start) {
        return records;
    }
    const std::size_t available = std::min<std::size_t>((size - start) / length_, static_cast<std::size_t>(n));
    std::string bytes(available * length_, '\0');
    if (available == 0 || !ReadExactly(fd_, bytes.data(), bytes.size(), static_cast<off_t>(start))) {
        return records;
    }
    records.reserve(available);
    for (std::size_t i = 0; i < available; ++i) {
        records.push_back(bytes.substr(i * length_, length_));
    }
    return records;
}

void RecordFile::WriteCount(int count) {
    const auto value = static_cast<uint16_t>(static_cast<int16_t>(count));
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    if (!WriteExactly(fd_, bytes, 2, 0)) {
        throw SuiteError(dovo::win::kPathFileAccess, "cannot write a record file");
    }
}

void RecordFile::Write(int first, const std::vector<std::string>& records) {
    if (records.empty()) {
        return;
    }
    std::string bytes;
    bytes.reserve(records.size() * length_);
    for (const std::string& record : records) {
        bytes += FixedField(record, length_);
    }
    const auto start = static_cast<off_t>(static_cast<std::size_t>(first - 1) * length_);
    if (first < 2 || !WriteExactly(fd_, bytes.data(), bytes.size(), start)) {
        throw SuiteError(dovo::win::kPathFileAccess, "cannot write a record file");
    }
}

}  // namespace dovo::shared
