#include "record_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::shared::detail {

namespace {

[[noreturn]] void Fail(const std::string& path) {
    dovo::win::ThrowFrom(std::error_code(errno, std::generic_category()), path);
}

}  // namespace

std::string Field(std::string_view text, std::size_t length) {
    std::string field(text.substr(0, length));
    field.resize(length, ' ');
    return field;
}

RecordFile::RecordFile(const std::string& path, std::size_t record_length, bool create)
    : path_(dovo::win::ResolveForWrite(path).string()), length_(record_length) {
    if (!create && !dovo::win::FileExists(path_)) {
        return;
    }
    // The lock first, so that the file is found or made under it; without it another program's change could be lost,
    // so nothing is opened. The file is opened where the lock found it, through the folder it found it in: links on
    // the way only where the writers' rule lets them be followed (a link another user planted in a shared folder is
    // refused), and nothing put at the name since is taken for it.
    lock_ = std::make_unique<dovo::win::ScopedFileLock>(path_);
    if (!lock_->Held()) {
        dovo::win::ThrowFrom(lock_->Error(), path_);
    }
    std::error_code ec;
    fd_ = lock_->Open(O_RDWR | (create ? O_CREAT : 0), ec);
    if (fd_ < 0 && !create && ec == std::errc::no_such_file_or_directory) {
        return;  // gone in the meantime
    }
    if (fd_ < 0) {
        dovo::win::ThrowFrom(ec, path_);
    }
}

RecordFile::~RecordFile() {
    if (fd_ >= 0) {
        ::close(fd_);  // before the lock goes
    }
}

int RecordFile::Count() const {
    // A file shorter than record 1 holds no count: two stray bytes are not taken for one.
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0 || st.st_size < static_cast<off_t>(length_)) {
        return 0;
    }
    unsigned char bytes[2] = {0, 0};
    if (::pread(fd_, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return 0;
    }
    const auto count = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    return count < 0 ? 0 : count;
}

std::optional<std::string> RecordFile::Read(int record) const {
    if (fd_ < 0 || record < 1) {
        return std::nullopt;
    }
    std::string bytes(length_, '\0');
    const off_t at = static_cast<off_t>(record - 1) * static_cast<off_t>(length_);
    std::size_t got = 0;
    while (got < length_) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, length_ - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Fail(path_);
        }
        if (n == 0) {
            return std::nullopt;  // the file ends inside or before the record
        }
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::vector<std::string> RecordFile::ReadRange(int first, int last) const {
    std::vector<std::string> records;
    if (fd_ < 0 || first < 1 || last < first) {
        return records;
    }
    const std::size_t wanted = static_cast<std::size_t>(last - first + 1) * length_;
    std::string bytes(wanted, '\0');
    const off_t at = static_cast<off_t>(first - 1) * static_cast<off_t>(length_);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd_, bytes.data() + got, wanted - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Fail(path_);
        }
        if (n == 0) {
            break;  // the end of the file
        }
        got += static_cast<std::size_t>(n);
    }
    records.reserve(got / length_);
    for (std::size_t offset = 0; offset + length_ <= got; offset += length_) {
        records.push_back(bytes.substr(offset, length_));
    }
    return records;
}

void RecordFile::WriteRange(int first, const std::vector<std::string>& records) {
    std::string data;
    data.reserve(records.size() * length_);
    for (const std::string& record : records) {
        data += Field(record, length_);
    }
    WriteBytes(first, data);
}

void RecordFile::Write(int record, std::string_view bytes) { WriteBytes(record, Field(bytes, length_)); }

void RecordFile::WriteBytes(int record, const std::string& data) {
    const off_t at = static_cast<off_t>(record - 1) * static_cast<off_t>(length_);
    std::size_t put = 0;
    while (put < data.size()) {
        const ssize_t n = ::pwrite(fd_, data.data() + put, data.size() - put, at + static_cast<off_t>(put));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(path_);
        }
        put += static_cast<std::size_t>(n);
    }
}

void RecordFile::WriteCount(int count) {
    const auto value = static_cast<uint16_t>(static_cast<int16_t>(count));
    const unsigned char bytes[2] = {static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>(value >> 8)};
    if (::pwrite(fd_, bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        Fail(path_);
    }
}

}  // namespace dovo::shared::detail
