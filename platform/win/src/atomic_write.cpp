// The one writer of whole files: a locked temporary file beside the final target, given the old file's owner, group
// and mode, synced, then renamed over it. A new file is written as a file without a name in its folder (where the
// file system makes one) and given its name once it is whole: no temporary name to lock or sweep, the mode the
// process's umask gives, and a handful of system calls a file. A file whose owner or group the temporary cannot be
// given (another user's file, a process without the right to give it away) is written in place instead, behind a backup
// of its old contents, so it keeps its owner. A file the process may not write is never replaced, nor one a link leads
// to that the writer may not follow.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dovo/win/file_lock.hpp"
#include "dovo/win/paths.hpp"
#include "write_internal.hpp"

namespace dovo::win {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempPrefix = ".dovopack-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kBackupSuffix = ".dovopack-backup";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemps
constexpr std::size_t kMaxName = 255;   // the longest file name the file systems take
constexpr int kCreateAttempts = 8;
// A backup starts with this line, then "<device> <inode> <length of the old contents>" of the file it keeps and the
// file's name, each line ended by a line feed; the old contents follow.
constexpr std::string_view kBackupMagic = "dovopack in-place backup 1\n";
// The largest old contents a write in place keeps a backup of; a backup that claims more is none of ours.
constexpr off_t kMaxBackedUp = off_t(1) << 30;
constexpr std::size_t kMaxBackupHeader = kBackupMagic.size() + 3 * 21 + kMaxName + 1;
constexpr std::size_t kCopyChunk = 64 * 1024;  // backups are copied in pieces of this size, never whole

thread_local std::error_code g_last_write_error;

std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

bool Fail(std::error_code ec) {
    g_last_write_error = ec;
    return false;
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool EndsWith(const std::string& name, std::string_view suffix) {
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The whole contents of an open file, from its start.
std::optional<std::string> ReadAllFrom(int fd) {
    std::string bytes;
    char buffer[kCopyChunk];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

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

// The new contents over the old ones of an open file, synced.
bool OverwriteInPlace(int fd, const std::string& bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && detail::WriteAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// The head of a backup of the file whose status is `st` and whose name is `name`, for old contents of `length`
// bytes: what ties the backup to that very file.
std::string BackupHeader(const struct stat& st, const std::string& name, off_t length) {
    return std::string(kBackupMagic) + std::to_string(st.st_dev) + ' ' + std::to_string(st.st_ino) + ' ' +
           std::to_string(length) + '\n' + name + '\n';
}

// The old contents of a backup (open as `backup_fd`, from `header_size` on, `length` bytes) put back into the file,
// synced.
bool PutBack(int backup_fd, off_t header_size, off_t length, int fd) {
    return CopyRange(backup_fd, header_size, fd, 0, length) && ::ftruncate(fd, length) == 0 && ::fsync(fd) == 0;
}

// Whether the process may write the existing file: 0, or the reason it may not. A file without any write permission
// is read-only for everyone, the superuser too (as the read-only attribute is on Windows); otherwise the system's
// rule for the process decides.
int MayWrite(const struct stat& st, const fs::path& target) {
    if ((st.st_mode & 0222) == 0) {
        return EACCES;
    }
    const uid_t me = ::geteuid();
    if (me == 0) {
        return 0;
    }
    if (st.st_uid == me) {
        return (st.st_mode & S_IWUSR) ? 0 : EACCES;  // the owner's bits alone count for the owner
    }
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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

// Judges the backup open as `backup_fd` for the file whose status is `file` and whose name is `name`; for one of
// ours, the length of the old contents and where they start.
Backup JudgeBackup(int backup_fd, const struct stat& file, const std::string& name, off_t& length, off_t& header_size) {
    struct stat st {};
    if (::fstat(backup_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        st.st_size > kMaxBackedUp + static_cast<off_t>(kMaxBackupHeader)) {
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

// Puts back the old contents of a file whose write in place was cut off (its backup is still there). The file's own
// lock is taken without waiting: a writer that holds it is still at work; once it is had, a backup still there is
// one its writer can no longer remove. A file that cannot be opened or written is left with its backup; a backup
// that is not certainly the record of that file's write is left alone (JudgeBackup).
void RestoreInterruptedWrite(const fs::path& folder, const std::string& backup_name) {
    const std::string name = backup_name.substr(0, backup_name.size() - kBackupSuffix.size());
    const fs::path target = folder / name;
    const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const fs::path backup = folder / backup_name;
        const int backup_fd = ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (backup_fd >= 0) {
            off_t length = 0;
            off_t header_size = 0;
            switch (JudgeBackup(backup_fd, st, name, length, header_size)) {
            case Backup::Ours:
                if (MayWrite(st, target) == 0 && PutBack(backup_fd, header_size, length, fd)) {
                    ::unlink(backup.c_str());
                }
                break;
            case Backup::Stale: ::unlink(backup.c_str()); break;
            case Backup::Foreign: break;
            }
            ::close(backup_fd);
        }
    }
    ::close(fd);
}

// Our temporary files in the folder that no process holds: left by a run that was killed while it wrote. A live
// writer holds its lock from before anyone can see the file until it is renamed away, so taking the lock here means
// the writer is gone. The lock is taken without waiting; a file that cannot be opened or locked is left alone. And
// the backups of writes in place that were cut off: their files get their old contents back.
void TidyFolder(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (EndsWith(name, kBackupSuffix)) {
            RestoreInterruptedWrite(folder, name);
            continue;
        }
        if (!IsTemporaryFileName(name)) {
            continue;
        }
        const fs::path path = it->path();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat held {};
        struct stat now {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
}

// The old contents of a file about to be written in place (open as `fd`, its status `st`, its name `name`), kept
// beside it as `backup` under the header that ties them to the file, until the write is done; readable by those
// who may read the file. The backup's descriptor (open for reading, the old contents from `header_size` on), or -1
// when no backup can be made there.
int WriteBackup(const fs::path& backup, int fd, const struct stat& st, const std::string& name, off_t& header_size) {
    std::string temp;
    struct stat temp_st {};
    const int backup_fd = detail::CreateLockedTemporary(backup.parent_path(), temp, temp_st);
    if (backup_fd < 0) {
        return -1;
    }
    // The group's bits stay only when the backup can belong to the file's group.
    const bool same_group = temp_st.st_gid == st.st_gid || ::fchown(backup_fd, static_cast<uid_t>(-1), st.st_gid) == 0;
    ::fchmod(backup_fd, st.st_mode & (same_group ? 0666 : 0606));
    const std::string header = BackupHeader(st, name, st.st_size);
    const bool ok = detail::WriteAll(backup_fd, header) &&
                    CopyRange(fd, 0, backup_fd, static_cast<off_t>(header.size()), st.st_size) &&
                    ::fsync(backup_fd) == 0 && std::rename(temp.c_str(), backup.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        ::close(backup_fd);
        return -1;
    }
    header_size = static_cast<off_t>(header.size());
    return backup_fd;
}

// Writes the existing file in place, so it keeps its owner, group and mode. The file's own lock is held throughout
// (waited for at most the lock bound: past it the file is busy and left as it is); the old contents wait in a
// backup beside it until the new ones are synced. Where the folder takes no backup, the write goes on without one,
// the old contents kept in memory meanwhile, so that a write that fails half-way can still put them back.
bool WriteInPlace(const fs::path& target, const std::string& bytes) {
    int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool readable = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        return Fail(ErrnoCode(errno));
    }
    if (!detail::LockBefore(fd, std::chrono::steady_clock::now() + LockWait())) {
        const int error = errno;
        ::close(fd);
        return Fail(ErrnoCode(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Fail(std::make_error_code(std::errc::operation_not_supported));
    }
    const fs::path backup = target.string() + std::string(kBackupSuffix);
    off_t header_size = 0;
    const int backup_fd = readable && st.st_size <= kMaxBackedUp && backup.filename().string().size() <= kMaxName
                              ? WriteBackup(backup, fd, st, target.filename().string(), header_size)
                              : -1;
    const std::optional<std::string> old = backup_fd < 0 && readable ? ReadAllFrom(fd) : std::nullopt;
    const bool ok = OverwriteInPlace(fd, bytes);
    const int error = errno;
    // A write that fails half-way puts the old contents back at once rather than leave half a file.
    bool whole = ok;
    if (!ok) {
        whole = backup_fd >= 0 ? PutBack(backup_fd, header_size, st.st_size, fd) : old && OverwriteInPlace(fd, *old);
    }
    if (backup_fd >= 0) {
        if (whole) {
            ::unlink(backup.c_str());
        }
        ::close(backup_fd);
    }
    ::close(fd);
    return ok ? true : Fail(ErrnoCode(error));
}

}  // namespace

std::error_code LastWriteError() { return g_last_write_error; }

namespace detail {

void SetLastWriteError(std::error_code ec) { g_last_write_error = ec; }

// Tidies each folder once per process: a later write into the same folder finds nothing new that a killed run left,
// and a batch of files into one folder does not list it again for every file.
void TidyFolderOnce(const fs::path& folder) {
    static std::mutex mutex;
    static std::unordered_set<std::string> tidied;
    {
        std::lock_guard lock(mutex);
        if (!tidied.insert(folder.string()).second) {
            return;
        }
    }
    TidyFolder(folder);
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int CreateLockedTemporary(const fs::path& folder, std::string& temp, struct stat& st) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temp =
            (folder / (std::string(kTempPrefix) + std::string(kTempRandom, 'X') + std::string(kTempSuffix))).string();
        const int fd = ::mkostemps(temp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
        if (fd < 0) {
            return -1;
        }
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {}
        // Between the creation and the lock another run's sweep may have taken the file for a stale one and removed
        // it; then it has no name any more, and we make another.
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            return fd;
        }
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

}  // namespace detail

bool IsTemporaryFileName(const std::string& name) {
    const std::size_t size = kTempPrefix.size() + kTempRandom + kTempSuffix.size();
    if (name.size() != size || name.compare(0, kTempPrefix.size(), kTempPrefix) != 0 ||
        name.compare(size - kTempSuffix.size(), kTempSuffix.size(), kTempSuffix) != 0) {
        return false;
    }
    for (std::size_t i = kTempPrefix.size(); i < kTempPrefix.size() + kTempRandom; ++i) {
        if (!IsLetterOrDigit(name[i])) {
            return false;
        }
    }
    return true;
}

bool IsBackupFileName(const std::string& name) { return EndsWith(name, kBackupSuffix); }

namespace {

ScopedSyncBatch* g_batch = nullptr;

// How the temporary file reaches the disk before its rename: synced itself (no batch), left to the batch, or with
// the whole batch synced at once (the batch's last file).
enum class SyncMode { File, Batch, WholeBatch };

bool WriteAtomic(const fs::path& path, const std::string& bytes, SyncMode mode);

}  // namespace

ScopedSyncBatch::ScopedSyncBatch() : previous_(g_batch) { g_batch = this; }

ScopedSyncBatch::~ScopedSyncBatch() {
    if (pending_) {
        Sync();
    }
    for (const auto& [device, fd] : folders_) {
        ::close(fd);
    }
    g_batch = previous_;
}

bool ScopedSyncBatch::Sync() {
    bool ok = true;
    for (const auto& [device, fd] : folders_) {
        ok = ::syncfs(fd) == 0 && ok;
    }
    pending_ = false;
    return ok;
}

void ScopedSyncBatch::Note(int folder_fd, unsigned long device) {
    pending_ = true;
    for (const auto& [known, fd] : folders_) {
        if (known == device) {
            ::close(folder_fd);
            return;
        }
    }
    folders_.emplace_back(device, folder_fd);
}

bool ScopedSyncBatch::NoteOnHeldDevice(unsigned long device) {
    for (const auto& entry : folders_) {
        if (entry.first == device) {
            pending_ = true;
            return true;
        }
    }
    return false;
}

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    return WriteAtomic(ResolveForWrite(path), bytes, g_batch ? SyncMode::Batch : SyncMode::File);
}

bool WriteFileAtomicSyncingBatch(const std::string& path, const std::string& bytes) {
    return WriteAtomic(ResolveForWrite(path), bytes, g_batch ? SyncMode::WholeBatch : SyncMode::File);
}

bool WriteFileAtomicAt(const fs::path& path, const std::string& bytes) {
    return WriteAtomic(path, bytes, g_batch ? SyncMode::Batch : SyncMode::File);
}

std::error_code CheckMayWrite(const std::string& path) {
    std::error_code ec;
    const auto target = FinalLinkTarget(ResolveForWrite(path), ec);
    if (!target) {
        return ec ? ec : std::make_error_code(std::errc::too_many_symbolic_link_levels);
    }
    struct stat st {};
    if (::lstat(target->c_str(), &st) != 0) {
        return {};  // nothing there yet: the folder decides when the file is made
    }
    if (!S_ISREG(st.st_mode)) {
        return std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                        : std::errc::operation_not_supported);
    }
    const int error = MayWrite(st, *target);
    return error == 0 ? std::error_code() : ErrnoCode(error);
}

namespace {

// The temporary file's data on its way to the disk, by the mode: false when a sync failed. `device` is the file
// system the file is on, when known (0: asked of the file).
bool SyncTemporary(int fd, const fs::path& folder, SyncMode mode, dev_t device = 0) {
    if (mode == SyncMode::File) {
        return ::fsync(fd) == 0;
    }
    // A sync of the file system takes every file on it: a batch that holds a folder there needs no other.
    if (device == 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            return ::fsync(fd) == 0;
        }
        device = st.st_dev;
    }
    if (!g_batch->NoteOnHeldDevice(static_cast<unsigned long>(device))) {
        const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd < 0) {
            return ::fsync(fd) == 0;  // the batch cannot hold this folder: the file syncs itself
        }
        g_batch->Note(folder_fd, static_cast<unsigned long>(device));
    }
    return mode == SyncMode::Batch || g_batch->Sync();
}

// The file system of a folder a batch writes into, asked once per folder and batch-less process alike: a folder
// that is removed and made again in a run keeps its file system.
dev_t FolderDevice(const fs::path& folder) {
    static std::mutex mutex;
    static std::unordered_map<std::string, dev_t> known;
    std::lock_guard lock(mutex);
    const auto it = known.find(folder.string());
    if (it != known.end()) {
        return it->second;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return 0;
    }
    known.emplace(folder.string(), st.st_dev);
    return st.st_dev;
}

enum class NewFile { Written, Failed, Otherwise };

// A new file written without a name in its folder and given its name once whole (and synced as the mode asks). The
// kernel gives it the mode 0666 less the umask, as any new file. Otherwise when the folder's file system makes no
// such file or the name came into being meanwhile: then the file is written the other way.
NewFile WriteNewFile(const fs::path& target, const fs::path& folder, const std::string& bytes, SyncMode mode) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return NewFile::Otherwise;
    }
    const dev_t device = mode == SyncMode::File ? 0 : FolderDevice(folder);
    if (!detail::WriteAll(fd, bytes) || !SyncTemporary(fd, folder, mode, device)) {
        const int error = errno;
        ::close(fd);
        Fail(ErrnoCode(error));
        return NewFile::Failed;
    }
    char own_path[32];
    std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", fd);
    const bool named = ::linkat(AT_FDCWD, own_path, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    const int error = errno;
    ::close(fd);
    if (named) {
        return NewFile::Written;
    }
    if (error == EEXIST || error == ENOENT) {
        return NewFile::Otherwise;  // a file took the name meanwhile, or no /proc to name it through
    }
    Fail(ErrnoCode(error));
    return NewFile::Failed;
}

bool WriteAtomic(const fs::path& path, const std::string& bytes, SyncMode mode) {
    g_last_write_error.clear();
    if (path.filename().empty()) {
        return Fail(std::make_error_code(std::errc::invalid_argument));
    }
    // One status query of the path when it is no link (the common case); a link is followed to its final target, where
    // the writer may follow it. The final target is asked about without following a link: one that appears there
    // meanwhile is no file to replace.
    struct stat old_stat {};
    std::optional<fs::path> target;
    bool exists = false;
    const bool found = ::lstat(path.c_str(), &old_stat) == 0;
    if (found ? !S_ISLNK(old_stat.st_mode) : errno == ENOENT) {
        target = path;
        exists = found;
    } else {
        std::error_code ec;
        target = FinalLinkTarget(path, ec);
        if (!target || target->filename().empty()) {
            return Fail(ec ? ec : std::make_error_code(std::errc::too_many_symbolic_link_levels));
        }
        exists = ::lstat(target->c_str(), &old_stat) == 0;
    }
    // A folder, a FIFO, a device, a link: not a file of ours to replace; nor a file the process may not write.
    auto refused = [&] {
        if (!S_ISREG(old_stat.st_mode)) {
            return Fail(std::make_error_code(S_ISDIR(old_stat.st_mode) ? std::errc::is_a_directory
                                                                       : std::errc::operation_not_supported));
        }
        if (const int error = MayWrite(old_stat, *target)) {
            return Fail(ErrnoCode(error));
        }
        return true;
    };
    if (exists && !refused()) {
        return false;
    }
    const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
    detail::TidyFolderOnce(folder);
    if (!exists) {
        switch (WriteNewFile(*target, folder, bytes, mode)) {
        case NewFile::Written: return true;
        case NewFile::Failed: return false;
        case NewFile::Otherwise: break;
        }
        // A file that took the name meanwhile is replaced as any existing file is.
        exists = ::lstat(target->c_str(), &old_stat) == 0;
        if (exists && !refused()) {
            return false;
        }
    }

    std::string temp;
    struct stat temp_stat {};
    const int fd = detail::CreateLockedTemporary(folder, temp, temp_stat);
    if (fd < 0) {
        const int error = errno;
        // A folder the process may not write may still hold a file it may: that one is written where it stands.
        if (exists && (error == EACCES || error == EPERM)) {
            return WriteInPlace(*target, bytes);
        }
        return Fail(ErrnoCode(error));
    }
    if (exists) {
        // The new file takes the old one's owner and group, and then its mode (a change of owner drops the set-id
        // bits). Where the process may not give them away, the old file is written in place and keeps them.
        if ((temp_stat.st_uid != old_stat.st_uid || temp_stat.st_gid != old_stat.st_gid) &&
            ::fchown(fd, old_stat.st_uid, old_stat.st_gid) != 0) {
            ::unlink(temp.c_str());
            ::close(fd);
            return WriteInPlace(*target, bytes);
        }
        ::fchmod(fd, old_stat.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The lock is held until the file has its final name, so no sweep can take it for a stale one.
    const bool ok = detail::WriteAll(fd, bytes) && SyncTemporary(fd, folder, mode) &&
                    std::rename(temp.c_str(), target->c_str()) == 0;
    const int error = errno;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    ::close(fd);
    return ok ? true : Fail(ErrnoCode(error));
}

}  // namespace

}  // namespace dovo::win
