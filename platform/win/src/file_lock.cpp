#include "dovo/win/file_lock.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <thread>
#include <vector>

#include "dovo/win/paths.hpp"
#include "walk.hpp"
#include "write_internal.hpp"

namespace dovo::win {

namespace {

constexpr std::string_view kLockSuffix = ".lock";
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// Each new try follows a change another process made at the lock's name (a lock file made or replaced meanwhile);
// a name that keeps changing under the writer is taken for a busy one.
constexpr int kAttempts = 16;

std::atomic<std::chrono::milliseconds::rep> g_lock_wait{std::chrono::milliseconds(kLockWait).count()};

// What this thread holds: each lock by the key of what it locks (a lock file, or a folder: KeyOf), with its
// descriptor and how many holders share it; and for each file the locks that stand for it.
struct HeldLock {
    int fd = -1;
    int count = 0;
};
struct ThreadLocks {
    std::map<std::string, HeldLock> by_key;
    std::map<std::string, std::pair<std::vector<std::string>, int>> by_file;  // file -> its locks' keys, holders
};

ThreadLocks& HeldByThisThread();

// A child process holds none of its parent's locks: what it inherits are the parent's, which it must wait for.
void ForgetLocksInChild() {
    HeldByThisThread().by_key.clear();
    HeldByThisThread().by_file.clear();
}

ThreadLocks& HeldByThisThread() {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, &ForgetLocksInChild) == 0;
    (void)registered;
    thread_local ThreadLocks held;
    return held;
}

std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }
std::error_code Busy() { return std::make_error_code(std::errc::device_or_resource_busy); }

// Whether the lock file open as `fd` still has its name in the folder: one removed or replaced while its lock was
// waited for excludes nobody who opens the name now.
bool StillNamed(const detail::FilePlace& place, const std::string& lock_name, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 &&
           ::fstatat(place.folder.get(), lock_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           detail::SameFile(held, named);
}

// A lock file made already locked: written under a temporary name, locked, then given the lock file's name, so no
// other process can find it unlocked. -1 with errno (EEXIST: another process made it first).
int MakeLockedLockFile(const detail::FilePlace& place, const std::string& lock_name) {
    std::string temp;
    struct stat st {};
    const int folder = place.folder.get();
    const int fd = detail::CreateLockedTemporary(folder, temp, st);
    if (fd < 0) {
        return -1;
    }
    ::fchmod(fd, 0644);  // whatever the umask: every user's processes must be able to open it
    const bool named = ::linkat(folder, temp.c_str(), folder, lock_name.c_str(), 0) == 0;
    const int error = errno;
    ::unlinkat(folder, temp.c_str(), 0);
    if (!named) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// What one try at the lock gave.
struct Try {
    enum Kind { Held, MadeHeld, Again, Folder, Failed };
    static Try Of(Kind kind, int fd = -1, bool foreign = false) { return {kind, fd, foreign, {}}; }
    static Try FailedWith(int error) { return {Failed, -1, false, ErrnoCode(error)}; }
    Kind kind;
    int fd;
    bool foreign;  // held, but the lock file is another user's in a folder others may write
    std::error_code error;
};

// One try at the lock file: held, made and held, to be tried again (its name changed meanwhile), to be stood in for
// by the folder (nothing at its name can ever be a lock file), or failed. A lock file that belongs neither to the
// writer nor to the folder's owner, in a folder others may write, is held as it is found: its owner may replace it
// at any moment, so the writer's own processes exclude each other through the folder as well (Take).
Try TryLockFile(const detail::FilePlace& place, const std::string& lock_name,
                std::chrono::steady_clock::time_point deadline) {
    const int fd = ::openat(place.folder.get(), lock_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Try::Of(Try::Folder);
        }
        if (!detail::LockBefore(fd, deadline)) {
            const int error = errno;
            ::close(fd);
            return Try::FailedWith(error);
        }
        const bool foreign =
            detail::OthersMayWrite(place.folder_st) && !detail::OwnedByWriterOrFolderOwner(st, place.folder_st);
        if (!foreign && !StillNamed(place, lock_name, fd)) {
            ::close(fd);
            return Try::Of(Try::Again);
        }
        return Try::Of(Try::Held, fd, foreign);
    }
    switch (errno) {
    case ENOENT: {
        const int made = MakeLockedLockFile(place, lock_name);
        if (made >= 0) {
            return Try::Of(Try::MadeHeld, made);
        }
        if (errno == EEXIST) {
            return Try::Of(Try::Again);
        }
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            return Try::Of(Try::Folder);  // a folder this process may not write: nobody made the lock file yet
        }
        return Try::FailedWith(errno);
    }
    case ELOOP:         // a link at the lock file's name: never followed
    case ENAMETOOLONG:  // no room for ".lock" in the name
    case ENXIO:         // a socket
        return Try::Of(Try::Folder);
    default: return Try::FailedWith(errno);
    }
}

// Whether a lock file of the writer's or the folder owner's other than the one open as `fd` now stands at the name:
// the lock from now on for those who find it.
bool OwnLockFileInstead(const detail::FilePlace& place, const std::string& lock_name, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 &&
           ::fstatat(place.folder.get(), lock_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(named.st_mode) && !detail::SameFile(held, named) &&
           detail::OwnedByWriterOrFolderOwner(named, place.folder_st);
}

// The key of what is locked, the same for every spelling of a path and every link to the file: the folder's device
// and inode, then the name in it ("" for the folder itself).
std::string KeyOf(const detail::FilePlace& place, const std::string& name) {
    return std::to_string(place.folder_st.st_dev) + ':' + std::to_string(place.folder_st.st_ino) + '/' + name;
}

}  // namespace

namespace detail {

bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EBUSY;
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace detail

std::chrono::milliseconds LockWait() { return std::chrono::milliseconds(g_lock_wait.load()); }

ScopedLockWait::ScopedLockWait(std::chrono::milliseconds wait)
    : previous_(std::chrono::milliseconds(g_lock_wait.exchange(wait.count()))) {}

ScopedLockWait::~ScopedLockWait() { g_lock_wait.store(previous_.count()); }

bool IsLockFileName(const std::string& name) {
    return name.size() > kLockSuffix.size() &&
           name.compare(name.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) == 0;
}

ScopedFileLock::ScopedFileLock(const std::string& file) { Take(file, LockWait()); }

ScopedFileLock::ScopedFileLock(const std::string& file, std::chrono::milliseconds max_wait) { Take(file, max_wait); }

void ScopedFileLock::Hold(const std::string& key, int fd) {
    HeldLock& lock = HeldByThisThread().by_key[key];
    if (fd >= 0) {
        lock.fd = fd;
    }
    ++lock.count;
    keys_.push_back(key);
}

void ScopedFileLock::Release() {
    ThreadLocks& mine = HeldByThisThread();
    for (const std::string& key : keys_) {
        const auto it = mine.by_key.find(key);
        if (it != mine.by_key.end() && --it->second.count <= 0) {
            if (it->second.fd >= 0) {
                ::close(it->second.fd);  // and the lock with it
            }
            mine.by_key.erase(it);
        }
    }
    keys_.clear();
}

bool ScopedFileLock::HoldFolder(std::chrono::steady_clock::time_point deadline) {
    const std::string folder_key = KeyOf(*place_, "");
    if (HeldByThisThread().by_key.count(folder_key) != 0) {
        Hold(folder_key, -1);  // held already by this thread for another file of the folder: shared
        return true;
    }
    const int folder_fd = ::openat(place_->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        error_ = ErrnoCode(errno);
        return false;
    }
    if (!detail::LockBefore(folder_fd, deadline)) {
        error_ = ErrnoCode(errno);
        ::close(folder_fd);
        return false;
    }
    Hold(folder_key, folder_fd);
    return true;
}

void ScopedFileLock::Take(const std::string& file, std::chrono::milliseconds max_wait) {
    std::error_code ec;
    auto place = detail::WalkToFile(file, detail::FileName::MatchCase, ec);
    if (!place) {
        error_ = ec;
        return;
    }
    place_ = std::make_unique<detail::FilePlace>(std::move(*place));
    target_ = place_->path;
    ThreadLocks& mine = HeldByThisThread();
    const std::string file_key = KeyOf(*place_, place_->name);
    // Held already by this thread for this file, whatever stands for it.
    if (const auto it = mine.by_file.find(file_key); it != mine.by_file.end()) {
        ++it->second.second;
        for (const std::string& key : it->second.first) {
            Hold(key, -1);
        }
        file_key_ = file_key;
        held_ = true;
        return;
    }
    const std::string lock_name = place_->name + std::string(kLockSuffix);
    const std::string folder_key = KeyOf(*place_, "");
    const auto deadline = std::chrono::steady_clock::now() + max_wait;
    auto done = [&] {
        mine.by_file[file_key] = {keys_, 1};
        file_key_ = file_key;
        held_ = true;
    };

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Try got = TryLockFile(*place_, lock_name, deadline);
        switch (got.kind) {
        case Try::Held:
            Hold(KeyOf(*place_, lock_name), got.fd);
            if (got.foreign) {
                // Another user's lock file in a folder others may write: he may replace it at any moment and so
                // let two of the writer's processes hold two lock files at once. The folder excludes them as
                // well; a lock file of the writer's own made at the name meanwhile is the lock from now on.
                if (!HoldFolder(deadline)) {
                    Release();
                    return;
                }
                if (OwnLockFileInstead(*place_, lock_name, got.fd)) {
                    Release();
                    continue;
                }
            }
            done();
            return;
        case Try::MadeHeld:
            // A process that found no lock file and could make none, or one that found another user's, may hold the
            // folder for this file: it is waited for once, so the new lock file's holders never overlap with it.
            if (mine.by_key.count(folder_key) == 0) {
                const int folder_fd = ::openat(place_->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (folder_fd >= 0) {
                    const bool waited = detail::LockBefore(folder_fd, deadline);
                    const int error = errno;
                    ::close(folder_fd);
                    if (!waited) {
                        ::close(got.fd);
                        error_ = ErrnoCode(error);
                        return;
                    }
                }
            }
            Hold(KeyOf(*place_, lock_name), got.fd);
            done();
            return;
        case Try::Again: continue;
        case Try::Failed: error_ = got.error; return;
        case Try::Folder: break;
        }
        // The folder stands in.
        if (!HoldFolder(deadline)) {
            return;
        }
        // A lock file made meanwhile is the lock from now on.
        struct stat st {};
        if (::fstatat(place_->folder.get(), lock_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            Release();
            continue;
        }
        done();
        return;
    }
    error_ = Busy();
}

ScopedFileLock::~ScopedFileLock() {
    if (!held_) {
        return;
    }
    ThreadLocks& mine = HeldByThisThread();
    if (const auto it = mine.by_file.find(file_key_); it != mine.by_file.end() && --it->second.second <= 0) {
        mine.by_file.erase(it);
    }
    Release();
}

int ScopedFileLock::Open(int flags, std::error_code& ec) const {
    if (!held_) {
        ec = error_ ? error_ : std::make_error_code(std::errc::invalid_argument);
        return -1;
    }
    return detail::OpenAt(*place_, flags, ec);
}

}  // namespace dovo::win
