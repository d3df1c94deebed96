// The backups of writes in place, and the repair of a file whose write in place was cut off. A backup starts with a
// header that ties it to the very file it keeps (a magic line, the file's device, inode and old length, the file's
// name); only a backup that is certainly the record of a write of that file is ever put back.
#include "backups.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "dovo/win/paths.hpp"
#include "write_internal.hpp"

namespace dovo::win {

namespace {

constexpr std::string_view kBackupSuffix = ".dovopack-backup";
constexpr std::size_t kMaxName = 255;  // the longest file name the file systems take
// A backup starts with this line, then "<device> <inode> <length of the old contents>" of the file it keeps and the
// file's name, each line ended by a line feed; the old contents follow.
constexpr std::string_view kBackupMagic = "dovopack in-place backup 1\n";
// The largest old contents a write in place keeps a backup of; a backup that claims more is none of ours.
constexpr off_t kMaxBackedUp = off_t(1) << 30;
constexpr std::size_t kMaxBackupHeader = kBackupMagic.size() + 3 * 21 + kMaxName + 1;
constexpr std::size_t kCopyChunk = 64 * 1024;  // backups are copied in pieces of this size, never whole

std::string BackupName(const std::string& name) { return name + std::string(kBackupSuffix); }

// `length` bytes of one open file from `from_at` into another at `to_at`, a piece at a time. False when a read or a
// write fails or the source ends early.
bool CopyRange(int from, off_t from_at, int to, off_t to_at, off_t length) {
    char buffer[kCopyChunk];
    off_t done = 0;
    while (done < length) {
        const auto want = static_cast<std::size_t>(std::min<off_t>(length - done, static_cast<off_t>(sizeof buffer)));
        const ssize_t n = ::pread(from, buffer, want, from_at + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        std::size_t put = 0;
        while (put < static_cast<std::size_t>(n)) {
            const ssize_t w =
                ::pwrite(to, buffer + put, static_cast<std::size_t>(n) - put, to_at + done + static_cast<off_t>(put));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                return false;
            }
            put += static_cast<std::size_t>(w);
        }
        done += n;
    }
    return true;
}

// The head of a backup of the file whose status is `st` and whose name is `name`, for old contents of `length`
// bytes: what ties the backup to that very file.
std::string BackupHeader(const struct stat& st, const std::string& name, off_t length) {
    return std::string(kBackupMagic) + std::to_string(st.st_dev) + ' ' + std::to_string(st.st_ino) + ' ' +
           std::to_string(length) + '\n' + name + '\n';
}

// The old contents of a backup (open as `backup_fd`, from `header_size` on, `length` bytes) put back into the file,
// synced.
bool PutBackInto(int backup_fd, off_t header_size, off_t length, int fd) {
    return CopyRange(backup_fd, header_size, fd, 0, length) && ::ftruncate(fd, length) == 0 && ::fsync(fd) == 0;
}

// What a file found under a backup's name is to the file beside it.
enum class Backup {
    Ours,     // the record of a cut-off write in place of that very file: to be put back
    Stale,    // the writer's own, but of another file, or of the file before it was replaced: to be removed
    Foreign,  // anything else (planted, another user's, damaged, not a regular file): left alone
};

// A backup's owner could have written the file himself: the writer, the file's owner, or anyone where everybody may
// write it. (A group is no proof: a file made in a folder that hands its group down carries a group its maker need
// not be in.)
bool CouldHaveWritten(const struct stat& backup, const struct stat& file) {
    return backup.st_uid == ::geteuid() || backup.st_uid == file.st_uid || (file.st_mode & S_IWOTH) != 0;
}

// Judges the backup open as `backup_fd` (status `st`) for the file whose status is `file` and whose name is
// `name`; for one of ours, the length of the old contents and where they start.
Backup JudgeBackup(int backup_fd, const struct stat& st, const struct stat& file, const std::string& name,
                   off_t& length, off_t& header_size) {
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size > kMaxBackedUp + static_cast<off_t>(kMaxBackupHeader)) {
        return Backup::Foreign;
    }
    std::string head(static_cast<std::size_t>(std::min<off_t>(st.st_size, kMaxBackupHeader)), '\0');
    if (::pread(backup_fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) ||
        head.compare(0, kBackupMagic.size(), kBackupMagic) != 0) {
        return Backup::Foreign;
    }
    // The third number of the line after the magic text is the length; the whole head is then rebuilt from the
    // file itself and compared, which checks its device, inode and name at once.
    const std::size_t line_end = head.find('\n', kBackupMagic.size());
    const std::size_t last_blank = head.rfind(' ', line_end);
    if (line_end == std::string::npos || last_blank == std::string::npos || last_blank < kBackupMagic.size()) {
        return Backup::Foreign;
    }
    off_t recorded = -1;
    const auto [end, ec] = std::from_chars(head.data() + last_blank + 1, head.data() + line_end, recorded);
    if (ec != std::errc() || end != head.data() + line_end || recorded < 0 || recorded > kMaxBackedUp) {
        return Backup::Foreign;
    }
    const std::string expected = BackupHeader(file, name, recorded);
    if (head.compare(0, expected.size(), expected) != 0 ||
        static_cast<off_t>(expected.size()) + recorded != st.st_size) {
        return st.st_uid == ::geteuid() ? Backup::Stale : Backup::Foreign;
    }
    if (!CouldHaveWritten(st, file)) {
        return Backup::Foreign;
    }
    length = recorded;
    header_size = static_cast<off_t>(expected.size());
    return Backup::Ours;
}

// Removes the entry `name` of the place's folder when it is still the file whose status is `st`.
void RemoveIfStill(const detail::FilePlace& place, const std::string& name, const struct stat& st) {
    struct stat now {};
    if (::fstatat(place.folder.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && detail::SameFile(now, st)) {
        ::unlinkat(place.folder.get(), name.c_str(), 0);
    }
}

}  // namespace

bool IsBackupFileName(const std::string& name) {
    return name.size() > kBackupSuffix.size() &&
           name.compare(name.size() - kBackupSuffix.size(), kBackupSuffix.size(), kBackupSuffix) == 0;
}

namespace detail {

// Puts back the old contents of a file whose write in place was cut off (its backup is still there). The file's own
// lock is taken without waiting: a writer that holds it is still at work; once it is had, a backup still there is
// one its writer can no longer remove. A file that cannot be opened or written is left with its backup; a backup
// that is not certainly the record of that file's write is left alone (JudgeBackup).
void MendInterruptedWrite(const FilePlace& place) {
    const std::string backup_name = BackupName(place.name);
    struct stat backup_st {};
    if (::fstatat(place.folder.get(), backup_name.c_str(), &backup_st, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
    const UniqueFd fd(::openat(place.folder.get(), place.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    const UniqueFd backup_fd(
        ::openat(place.folder.get(), backup_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!backup_fd || ::fstat(backup_fd.get(), &backup_st) != 0) {
        return;
    }
    off_t length = 0;
    off_t header_size = 0;
    switch (JudgeBackup(backup_fd.get(), backup_st, st, place.name, length, header_size)) {
    case Backup::Ours:
        if (MayWrite(place, st) == 0 && PutBackInto(backup_fd.get(), header_size, length, fd.get())) {
            RemoveIfStill(place, backup_name, backup_st);
        }
        break;
    case Backup::Stale: RemoveIfStill(place, backup_name, backup_st); break;
    case Backup::Foreign: break;
    }
}

InPlaceBackup::InPlaceBackup(const FilePlace& place, int fd, const struct stat& st) : place_(place) {
    const std::string backup_name = BackupName(place.name);
    if (st.st_size > kMaxBackedUp || backup_name.size() > kMaxName) {
        return;
    }
    std::string temp;
    struct stat temp_st {};
    const int backup_fd = CreateLockedTemporary(place.folder.get(), temp, temp_st);
    if (backup_fd < 0) {
        return;
    }
    // The group's bits stay only when the backup can belong to the file's group.
    const bool same_group = temp_st.st_gid == st.st_gid || ::fchown(backup_fd, static_cast<uid_t>(-1), st.st_gid) == 0;
    ::fchmod(backup_fd, st.st_mode & (same_group ? 0666 : 0606));
    const std::string header = BackupHeader(st, place.name, st.st_size);
    const bool ok = WriteAll(backup_fd, header) &&
                    CopyRange(fd, 0, backup_fd, static_cast<off_t>(header.size()), st.st_size) &&
                    ::fsync(backup_fd) == 0 &&
                    ::renameat(place.folder.get(), temp.c_str(), place.folder.get(), backup_name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(place.folder.get(), temp.c_str(), 0);
        ::close(backup_fd);
        return;
    }
    fd_ = backup_fd;
    st_ = temp_st;
    header_size_ = static_cast<off_t>(header.size());
    length_ = st.st_size;
}

InPlaceBackup::~InPlaceBackup() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool InPlaceBackup::PutBack(int fd) const { return fd_ >= 0 && PutBackInto(fd_, header_size_, length_, fd); }

void InPlaceBackup::Remove() {
    if (fd_ >= 0) {
        RemoveIfStill(place_, BackupName(place_.name), st_);
    }
}

}  // namespace detail

}  // namespace dovo::win
