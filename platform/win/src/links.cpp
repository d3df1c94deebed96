// The one rule for symbolic links met on the way to a file that is written, and the openers that keep it. The suite's
// writers read links themselves (to replace the file a link points to and keep the link), so the kernel's protection
// of links in shared sticky folders never gets a say: the same rule is kept here instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "write_internal.hpp"

namespace dovo::win {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows before it gives ELOOP

std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

// The folder a link lies in, as a path that can be asked about.
fs::path FolderOf(const fs::path& link) { return link.has_parent_path() ? link.parent_path() : fs::path("."); }

// The rule for the link at `link`, whose own status is `link_st`.
std::error_code MayFollow(const fs::path& link, const struct stat& link_st) {
    const uid_t me = ::geteuid();
    if (link_st.st_uid == me) {
        return {};
    }
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        return ErrnoCode(EACCES);  // a folder that cannot be judged is not trusted
    }
    const bool shared_sticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!shared_sticky || link_st.st_uid == folder.st_uid) {
        return {};
    }
    return ErrnoCode(EACCES);
}

}  // namespace

std::error_code MayFollowLinkForWrite(const fs::path& link) {
    struct stat st {};
    if (::lstat(link.c_str(), &st) != 0) {
        return ErrnoCode(errno);
    }
    if (!S_ISLNK(st.st_mode)) {
        return {};
    }
    return MayFollow(link, st);
}

std::optional<fs::path> FinalLinkTarget(const fs::path& path, std::error_code& ec) {
    ec.clear();
    fs::path current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;  // not a link, nothing there yet, or a folder we cannot see into: the write will tell
        }
        if ((ec = MayFollow(current, st))) {
            return std::nullopt;
        }
        const fs::path link = fs::read_symlink(current, ec);
        if (ec) {
            return std::nullopt;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::optional<fs::path> FinalLinkTarget(const fs::path& path) {
    std::error_code ec;
    return FinalLinkTarget(path, ec);
}

int OpenRegularFileForWrite(const fs::path& path, int flags, std::error_code& ec, fs::path* target) {
    const auto final_target = FinalLinkTarget(path, ec);
    if (!final_target) {
        return -1;
    }
    const int fd = ::open(final_target->c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        ec = ErrnoCode(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::make_error_code(std::errc::operation_not_supported);
        ::close(fd);
        return -1;
    }
    if (target != nullptr) {
        *target = *final_target;
    }
    return fd;
}

std::error_code AppendToRegularFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    const int fd = OpenRegularFileForWrite(path, O_WRONLY | O_APPEND | O_CREAT, ec);
    if (fd < 0) {
        return ec;
    }
    const bool written = detail::WriteAll(fd, bytes);
    const int write_error = errno;
    if (::close(fd) != 0 && written) {
        return ErrnoCode(errno);
    }
    return written ? std::error_code() : ErrnoCode(write_error != 0 ? write_error : EIO);
}

}  // namespace dovo::win
