#include "internal.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::shared::detail {

using dovo::win::SuiteError;

uint8_t ToByte(double value) {
    const double rounded = dovo::win::RoundHalfEven(value);
    if (!(rounded >= 0 && rounded <= 255)) {
        throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
    }
    return static_cast<uint8_t>(rounded);
}

int16_t ToInteger(double value) { return dovo::win::CInt(value); }

ProbeFile::~ProbeFile() { Discard(); }

void ProbeFile::Discard() {
    if (!made_.empty()) {
        dovo::win::DeleteFileMadeHere(made_.string(), device_, inode_);
        made_.clear();
    }
}

void ProbeFile::Create(const std::string& path, const std::string& line) {
    // Made through the writers' walk, so a link another user put on the way in a shared folder is not followed.
    std::error_code ec;
    std::filesystem::path target = dovo::win::ResolveForWrite(path);
    const int fd = dovo::win::OpenRegularFileForWrite(target, O_WRONLY | O_CREAT | O_EXCL, ec, &target);
    if (fd < 0) {
        // A file made in a folder that is not there: the path is not found, as Windows says it.
        if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
            throw SuiteError(dovo::win::kPathNotFound,
                             dovo::win::ErrorDescription(dovo::win::kPathNotFound) + ": " + target.string());
        }
        dovo::win::ThrowFrom(ec, target.string());
    }
    struct stat made {};
    ::fstat(fd, &made);
    made_ = target;
    device_ = made.st_dev;
    inode_ = made.st_ino;
    const std::string bytes = line + "\r\n";
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        dovo::win::ThrowFrom(std::error_code(err, std::generic_category()), target.string());
    }
}

void ProbeFile::Remove() {
    if (made_.empty()) {
        return;
    }
    const std::filesystem::path made = made_;
    made_.clear();
    // Gone already is no failure; another file at its name is left where it is.
    const std::error_code ec = dovo::win::DeleteFileMadeHere(made.string(), device_, inode_);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        dovo::win::ThrowFrom(ec, made.string());
    }
}

}  // namespace dovo::shared::detail
