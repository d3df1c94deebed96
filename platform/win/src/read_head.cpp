#include "dovo/win/read_head.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::win {

namespace {

// Large enough for the header of any pallet file in one read, small enough to leave a long table unread.
constexpr std::size_t kBlock = 4096;

}  // namespace

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t lines, std::error_code& ec) {
    struct stat st {};
    const int fd = OpenRegularFileForRead(path, st, ec);
    if (fd < 0) return std::nullopt;
    std::string bytes;
    std::size_t found_lines = 0;
    while (lines > 0) {
        const std::size_t done = bytes.size();
        bytes.resize(done + kBlock);
        ssize_t n = 0;
        do {
            n = ::read(fd, bytes.data() + done, kBlock);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            ec = std::error_code(errno, std::generic_category());
            ::close(fd);
            return std::nullopt;
        }
        bytes.resize(done + static_cast<std::size_t>(n));
        for (std::size_t i = done; i < bytes.size(); ++i) {
            if (bytes[i] == '\n' && ++found_lines == lines) {
                bytes.resize(i + 1);
                ::close(fd);
                return bytes;
            }
        }
        if (n == 0) {
            break;
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace dovo::win
