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

#include "dovo/win/paths.hpp"
#include "write_internal.hpp"

namespace dovo::win {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLockSuffix = ".lock";
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// Each new try follows a change another process made at the lock's name (a lock file made or replaced meanwhile);
// a name that keeps changing under the writer is taken for a busy one.
constexpr int kAttempts = 16;

std::atomic<std::chrono::milliseconds::rep> g_lock_wait{std::chrono::milliseconds(kLockWait).count()};

// What this thread holds: each lock by what it locks (a lock file, or a folder: its path and '/'), with its
// descriptor and how many holders share it; and for each file the lock that stands for it.
struct HeldLock {
    int fd = -1;
    int count = 0;
};
struct ThreadLocks {
    std::map<std::string, HeldLock> by_key;
    std::map<std::string, std::pair<std::string, int>> by_file;  // file -> its lock's key, holders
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

// Whether the open lock file still has its name: one removed or replaced while its lock was waited for excludes
// nobody who opens the name now.
bool StillNamed(const std::string& path, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// A lock file made already locked: written under a temporary name, locked, then given the lock file's name, so no
// other process can find it unlocked. -1 with errno (EEXIST: another process made it first).
int MakeLockedLockFile(const std::string& path, const fs::path& folder) {
    std::string temp;
    struct stat st {};
    const int fd = detail::CreateLockedTemporary(folder, temp, st);
    if (fd < 0) {
        return -1;
    }
    ::fchmod(fd, 0644);  // whatever the umask: every user's processes must be able to open it
    const bool named = ::link(temp.c_str(), path.c_str()) == 0;
    const int error = errno;
    ::unlink(temp.c_str());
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
    static Try Of(Kind kind, int fd = -1) { return {kind, fd, {}}; }
    static Try FailedWith(int error) { return {Failed, -1, ErrnoCode(error)}; }
    Kind kind;
    int fd;
    std::error_code error;
};

// One try at the lock file: held, made and held, to be tried again (its name changed meanwhile), to be stood in for
// by the folder (nothing at its name can ever be a lock file), or failed.
Try TryLockFile(const std::string& path, const fs::path& folder, std::chrono::steady_clock::time_point deadline) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
        if (!StillNamed(path, fd)) {
            ::close(fd);
            return Try::Of(Try::Again);
        }
        return Try::Of(Try::Held, fd);
    }
    switch (errno) {
    case ENOENT: {
        const int made = MakeLockedLockFile(path, folder);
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

void ScopedFileLock::Take(const std::string& file, std::chrono::milliseconds max_wait) {
    std::error_code ec;
    const auto target = FinalLinkTarget(ResolveForWrite(file), ec);
    if (!target || target->filename().empty()) {
        error_ = ec ? ec : std::make_error_code(std::errc::invalid_argument);
        return;
    }
    target_ = *target;
    ThreadLocks& mine = HeldByThisThread();
    // Held already by this thread for this file, whatever stands for it.
    if (const auto it = mine.by_file.find(target_.string()); it != mine.by_file.end()) {
        ++it->second.second;
        ++mine.by_key[it->second.first].count;
        key_ = it->second.first;
        held_ = true;
        return;
    }
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const std::string lock_path = target_.string() + std::string(kLockSuffix);
    const std::string folder_key = folder.string() + "/";
    const auto deadline = std::chrono::steady_clock::now() + max_wait;

    auto hold = [&](const std::string& key, int fd) {
        HeldLock& lock = mine.by_key[key];
        if (fd >= 0) {
            lock.fd = fd;
        }
        ++lock.count;
        mine.by_file[target_.string()] = {key, 1};
        key_ = key;
        held_ = true;
    };

    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Try got = TryLockFile(lock_path, folder, deadline);
        switch (got.kind) {
        case Try::Held: hold(lock_path, got.fd); return;
        case Try::MadeHeld: {
            // A process that found no lock file and could make none may hold the folder for this file: it is waited
            // for once, so the new lock file's holders never overlap with it.
            if (mine.by_key.count(folder_key) == 0) {
                const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
            hold(lock_path, got.fd);
            return;
        }
        case Try::Again: continue;
        case Try::Failed: error_ = got.error; return;
        case Try::Folder: break;
        }
        // The folder stands in; a thread that holds it already for another file of the folder shares it.
        if (mine.by_key.count(folder_key) != 0) {
            hold(folder_key, -1);
            return;
        }
        const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd < 0) {
            error_ = ErrnoCode(errno);
            return;
        }
        if (!detail::LockBefore(folder_fd, deadline)) {
            error_ = ErrnoCode(errno);
            ::close(folder_fd);
            return;
        }
        // A lock file made meanwhile is the lock from now on.
        struct stat st {};
        if (::lstat(lock_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::close(folder_fd);
            continue;
        }
        hold(folder_key, folder_fd);
        return;
    }
    error_ = Busy();
}

ScopedFileLock::~ScopedFileLock() {
    if (!held_) {
        return;
    }
    ThreadLocks& mine = HeldByThisThread();
    if (const auto it = mine.by_file.find(target_.string()); it != mine.by_file.end() && --it->second.second <= 0) {
        mine.by_file.erase(it);
    }
    const auto it = mine.by_key.find(key_);
    if (it != mine.by_key.end() && --it->second.count <= 0) {
        if (it->second.fd >= 0) {
            ::close(it->second.fd);  // and the lock with it
        }
        mine.by_key.erase(it);
    }
}

}  // namespace dovo::win
