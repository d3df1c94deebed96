#include "internal.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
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
        std::error_code ec;
        std::filesystem::remove(made_, ec);
        made_.clear();
    }
}

void ProbeFile::Create(const std::string& path, const std::string& line) {
    const std::filesystem::path target = dovo::win::ResolveForWrite(path);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        // A file made in a folder that is not there: the path is not found, as Windows says it.
        if (err == ENOENT || err == ENOTDIR) {
            throw SuiteError(dovo::win::kPathNotFound,
                             dovo::win::ErrorDescription(dovo::win::kPathNotFound) + ": " + target.string());
        }
        dovo::win::ThrowFrom(std::error_code(err, std::generic_category()), target.string());
    }
    made_ = target;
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
    std::error_code ec;
    if (!std::filesystem::remove(made, ec) && ec) {
        dovo::win::ThrowFrom(ec, made.string());
    }
}

}  // namespace dovo::shared::detail
