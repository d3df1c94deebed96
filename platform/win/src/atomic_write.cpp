// The one writer of whole files: a locked temporary file beside the final target, given the old file's owner, group
// and mode, synced, then renamed over it. A new file is written as a file without a name in its folder (where the
// file system makes one) and given its name once it is whole: no temporary name to lock or sweep, the mode the
// process's umask gives, and a handful of system calls a file. A file whose owner or group the temporary cannot be
// given (another user's file, a process without the right to give it away) is written in place instead, behind a backup
// of its old contents (backups.cpp), so it keeps its owner. A file the process may not write is never replaced, nor one
// a link leads to that the writer may not follow. Everything after the walk to the file (walk.cpp) is done relative to
// the descriptor of the folder that holds it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "backups.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/paths.hpp"
#include "write_internal.hpp"

namespace dovo::win {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempPrefix = ".dovopack-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandom = 6;  // six random letters or digits
constexpr int kCreateAttempts = 8;
constexpr int kNameAttempts = 100;  // names taken already before one is free
constexpr std::size_t kCopyChunk = 64 * 1024;

thread_local std::error_code g_last_write_error;

std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

bool Fail(std::error_code ec) {
    g_last_write_error = ec;
    return false;
}

detail::Written Failed(std::error_code ec) {
    g_last_write_error = ec;
    return detail::Written::No;
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A fresh temporary file name: the prefix, six random letters or digits, the suffix.
std::string TemporaryName() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string name(kTempPrefix);
    for (std::size_t i = 0; i < kTempRandom; ++i) {
        name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
    }
    name += kTempSuffix;
    return name;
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

// The new contents over the old ones of an open file, synced.
bool OverwriteInPlace(int fd, const std::string& bytes) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && detail::WriteAll(fd, bytes) &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}

// Our temporary files in the folder that no process holds: left by a run that was killed while it wrote. A live
// writer holds its lock from before anyone can see the file until it is renamed away, so taking the lock here means
// the writer is gone. The lock is taken without waiting; a file that cannot be opened or locked is left alone.
void TidyFolder(const detail::FilePlace& place) {
    const int list_fd = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (listing == nullptr) {
        if (list_fd >= 0) {
            ::close(list_fd);
        }
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryFileName(entry->d_name)) {
            continue;
        }
        const detail::UniqueFd fd(::openat(list_fd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        struct stat held {};
        struct stat now {};
        if (fd && ::fstat(fd.get(), &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(list_fd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && detail::SameFile(now, held)) {
            ::unlinkat(list_fd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

// Writes the existing file at the place where it stands, so it keeps its owner, group and mode. The file's own lock
// is held throughout (waited for at most the lock bound: past it the file is busy and left as it is); the old
// contents wait in a backup beside it until the new ones are synced. Where the folder takes no backup, the write
// goes on without one, the old contents kept in memory meanwhile, so that a write that fails half-way can still put
// them back. With `read_as`, only that very file is written.
detail::Written WriteInPlace(const detail::FilePlace& place, const std::string& bytes, const struct stat* read_as) {
    const int at = place.folder.get();
    detail::UniqueFd fd(::openat(at, place.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const bool readable = static_cast<bool>(fd);
    if (!fd && errno == EACCES) {
        fd = detail::UniqueFd(::openat(at, place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    if (!fd) {
        return Failed(ErrnoCode(errno));
    }
    if (!detail::LockBefore(fd.get(), std::chrono::steady_clock::now() + LockWait())) {
        return Failed(ErrnoCode(errno));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return Failed(std::make_error_code(std::errc::operation_not_supported));
    }
    if (read_as != nullptr && !detail::SameFile(st, *read_as)) {
        return detail::Written::Changed;
    }
    std::optional<detail::InPlaceBackup> backup;
    if (readable) {
        backup.emplace(place, fd.get(), st);
    }
    const bool backed_up = backup && backup->Made();
    const std::optional<std::string> old = !backed_up && readable ? ReadAllFrom(fd.get()) : std::nullopt;
    const bool ok = OverwriteInPlace(fd.get(), bytes);
    const int error = errno;
    // A write that fails half-way puts the old contents back at once rather than leave half a file.
    bool whole = ok;
    if (!ok) {
        whole = backed_up ? backup->PutBack(fd.get()) : old && OverwriteInPlace(fd.get(), *old);
    }
    if (backed_up && whole) {
        backup->Remove();
    }
    return ok ? detail::Written::Yes : Failed(ErrnoCode(error));
}

}  // namespace

std::error_code LastWriteError() { return g_last_write_error; }

namespace detail {

void SetLastWriteError(std::error_code ec) { g_last_write_error = ec; }

// Tidies each folder once per process: a later write into the same folder finds nothing new that a killed run left,
// and a batch of files into one folder does not list it again for every file. A folder is known by its path and its
// identity both: a folder made anew (under its old path, or with the inode of one removed) is another folder.
void TidyFolderOnce(const FilePlace& place) {
    static std::mutex mutex;
    static std::set<std::tuple<std::string, dev_t, ino_t>> tidied;
    {
        std::lock_guard lock(mutex);
        if (!tidied.emplace(place.FolderPath().string(), place.folder_st.st_dev, place.folder_st.st_ino).second) {
            return;
        }
    }
    TidyFolder(place);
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

int CreateLockedTemporary(int folder_fd, std::string& temp, struct stat& st) {
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        int fd = -1;
        for (int name = 0; name < kNameAttempts && fd < 0; ++name) {
            temp = TemporaryName();
            fd = ::openat(folder_fd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno != EEXIST) {
                return -1;
            }
        }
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

int MayWrite(const FilePlace& place, const struct stat& st) {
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
    return ::faccessat(place.folder.get(), place.name.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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

namespace {

ScopedSyncBatch* g_batch = nullptr;

// How the temporary file reaches the disk before its rename: synced itself (no batch), left to the batch, or with
// the whole batch synced at once (the batch's last file).
enum class SyncMode { File, Batch, WholeBatch };

SyncMode DefaultMode() { return g_batch ? SyncMode::Batch : SyncMode::File; }

detail::Written WriteAtomic(const detail::FilePlace& place, const std::string& bytes, SyncMode mode, bool was_read,
                            const struct stat* read_as);

// The whole-file write of a path as the walk finds it.
bool WritePath(const std::string& path, detail::FileName file_name, const std::string& bytes, SyncMode mode) {
    g_last_write_error.clear();
    std::error_code ec;
    const auto place = detail::WalkToFile(path, file_name, ec);
    if (!place) {
        return Fail(ec);
    }
    return WriteAtomic(*place, bytes, mode, false, nullptr) == detail::Written::Yes;
}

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
    return WritePath(path, detail::FileName::MatchCase, bytes, DefaultMode());
}

bool WriteFileAtomicSyncingBatch(const std::string& path, const std::string& bytes) {
    return WritePath(path, detail::FileName::MatchCase, bytes, g_batch ? SyncMode::WholeBatch : SyncMode::File);
}

bool WriteFileAtomicAt(const fs::path& path, const std::string& bytes) {
    return WritePath(path.string(), detail::FileName::AsGiven, bytes, DefaultMode());
}

std::error_code CheckMayWrite(const std::string& path) {
    std::error_code ec;
    const auto place = detail::WalkToFile(path, detail::FileName::MatchCase, ec);
    if (!place) {
        return ec;
    }
    if (!place->exists) {
        return {};  // nothing there yet: the folder decides when the file is made
    }
    if (!S_ISREG(place->st.st_mode)) {
        return std::make_error_code(S_ISDIR(place->st.st_mode) ? std::errc::is_a_directory
                                                               : std::errc::operation_not_supported);
    }
    const int error = detail::MayWrite(*place, place->st);
    return error == 0 ? std::error_code() : ErrnoCode(error);
}

namespace detail {

Written WriteAtPlace(const FilePlace& place, const std::string& bytes, bool was_read, const struct stat* read_as) {
    g_last_write_error.clear();
    return WriteAtomic(place, bytes, DefaultMode(), was_read, read_as);
}

}  // namespace detail

namespace {

// The temporary file's data on its way to the disk, by the mode: false when a sync failed.
bool SyncTemporary(int fd, const detail::FilePlace& place, SyncMode mode) {
    if (mode == SyncMode::File) {
        return ::fsync(fd) == 0;
    }
    // A sync of the file system takes every file on it: a batch that holds a folder there needs no other.
    const dev_t device = place.folder_st.st_dev;
    if (!g_batch->NoteOnHeldDevice(static_cast<unsigned long>(device))) {
        const int folder_fd = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd < 0) {
            return ::fsync(fd) == 0;  // the batch cannot hold this folder: the file syncs itself
        }
        g_batch->Note(folder_fd, static_cast<unsigned long>(device));
    }
    return mode == SyncMode::Batch || g_batch->Sync();
}

enum class NewFile { Written, Failed, Taken, Otherwise };

// A new file written without a name in its folder and given its name once whole (and synced as the mode asks). The
// kernel gives it the mode 0666 less the umask, as any new file. Taken when a file took the name meanwhile;
// Otherwise when the folder's file system makes no such file: then the file is written the other way.
NewFile WriteNewFile(const detail::FilePlace& place, const std::string& bytes, SyncMode mode) {
    const detail::UniqueFd fd(::openat(place.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd) {
        return NewFile::Otherwise;
    }
    if (!detail::WriteAll(fd.get(), bytes) || !SyncTemporary(fd.get(), place, mode)) {
        Fail(ErrnoCode(errno));
        return NewFile::Failed;
    }
    char own_path[32];
    std::snprintf(own_path, sizeof own_path, "/proc/self/fd/%d", fd.get());
    if (::linkat(AT_FDCWD, own_path, place.folder.get(), place.name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return NewFile::Written;
    }
    if (errno == EEXIST) {
        return NewFile::Taken;
    }
    if (errno == ENOENT) {
        return NewFile::Otherwise;  // no /proc to name it through
    }
    Fail(ErrnoCode(errno));
    return NewFile::Failed;
}

// Why an existing entry is no file of ours to replace (a folder, a FIFO, a device, a link put there since the walk;
// a file the process may not write), or nothing.
std::error_code Refused(const detail::FilePlace& place, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) {
        return std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory
                                                        : std::errc::operation_not_supported);
    }
    const int error = detail::MayWrite(place, st);
    return error == 0 ? std::error_code() : ErrnoCode(error);
}

detail::Written WriteAtomic(const detail::FilePlace& place, const std::string& bytes, SyncMode mode, bool was_read,
                            const struct stat* read_as) {
    const int at = place.folder.get();
    detail::TidyFolderOnce(place);
    // A write in place of this file that was cut off is mended first (a read-change-write did so before its read).
    if (!was_read) {
        detail::MendInterruptedWrite(place);
    }
    struct stat old_stat {};
    bool exists = place.StatNow(old_stat);
    const auto changed = [&](bool now_exists, const struct stat& now) {
        return was_read && (now_exists != (read_as != nullptr) || (now_exists && !detail::SameFile(now, *read_as)));
    };
    if (changed(exists, old_stat)) {
        return detail::Written::Changed;
    }
    if (exists) {
        if (const std::error_code refused = Refused(place, old_stat)) {
            return Failed(refused);
        }
    } else {
        switch (WriteNewFile(place, bytes, mode)) {
        case NewFile::Written: return detail::Written::Yes;
        case NewFile::Failed: return detail::Written::No;
        case NewFile::Taken:
            // A file that took the name meanwhile is replaced as any existing file is, unless the file read is what
            // must be replaced.
            if (was_read) {
                return detail::Written::Changed;
            }
            exists = place.StatNow(old_stat);
            if (exists) {
                if (const std::error_code refused = Refused(place, old_stat)) {
                    return Failed(refused);
                }
            }
            break;
        case NewFile::Otherwise: break;
        }
    }

    std::string temp;
    struct stat temp_stat {};
    const int fd = detail::CreateLockedTemporary(at, temp, temp_stat);
    if (fd < 0) {
        const int error = errno;
        // A folder the process may not write may still hold a file it may: that one is written where it stands.
        if (exists && (error == EACCES || error == EPERM)) {
            return WriteInPlace(place, bytes, was_read ? read_as : nullptr);
        }
        return Failed(ErrnoCode(error));
    }
    const detail::UniqueFd temp_fd(fd);
    const auto drop_temp = [&] { ::unlinkat(at, temp.c_str(), 0); };
    if (exists) {
        // The new file takes the old one's owner and group, and then its mode (a change of owner drops the set-id
        // bits). Where the process may not give them away, the old file is written in place and keeps them.
        if ((temp_stat.st_uid != old_stat.st_uid || temp_stat.st_gid != old_stat.st_gid) &&
            ::fchown(fd, old_stat.st_uid, old_stat.st_gid) != 0) {
            drop_temp();
            return WriteInPlace(place, bytes, was_read ? read_as : nullptr);
        }
        ::fchmod(fd, old_stat.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The lock is held until the file has its final name, so no sweep can take it for a stale one.
    if (!detail::WriteAll(fd, bytes) || !SyncTemporary(fd, place, mode)) {
        const int error = errno;
        drop_temp();
        return Failed(ErrnoCode(error));
    }
    // The file that was read must still be the one at the name: one put there since is not replaced.
    if (was_read) {
        struct stat now {};
        const bool now_exists = place.StatNow(now);
        if (changed(now_exists, now)) {
            drop_temp();
            return detail::Written::Changed;
        }
    }
    if (::renameat(at, temp.c_str(), at, place.name.c_str()) != 0) {
        const int error = errno;
        drop_temp();
        return Failed(ErrnoCode(error));
    }
    return detail::Written::Yes;
}

}  // namespace

}  // namespace dovo::win
