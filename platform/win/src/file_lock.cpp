#include "dovo/win/file_lock.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::map<std::string, int>& HeldByThisThread();

// A child process holds none of its parent's locks: what it inherits are the parent's, which it must wait for.
void ForgetLocksInChild() { HeldByThisThread().clear(); }

// The locks this thread holds, by lock file, with how many holders nest in each.
std::map<std::string, int>& HeldByThisThread() {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, &ForgetLocksInChild) == 0;
    (void)registered;
    thread_local std::map<std::string, int> held;
    return held;
}

// The lock file, opened (made when missing); -1 when it can be neither opened nor made.
int OpenLockFile(const std::string& path) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) {
            return fd;
        }
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);  // whatever the umask: every user's processes must be able to open it
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

bool Lock(int fd, std::optional<std::chrono::milliseconds> max_wait) {
    if (!max_wait) {
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                return false;
            }
        }
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + *max_wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

namespace detail {

bool ThisThreadLocksFileItself(const fs::path& target) { return HeldByThisThread().count(target.string()) != 0; }

}  // namespace detail

bool IsLockFileName(const std::string& name) {
    return name.size() > kLockSuffix.size() &&
           name.compare(name.size() - kLockSuffix.size(), kLockSuffix.size(), kLockSuffix) == 0;
}

ScopedFileLock::ScopedFileLock(const std::string& file) { Take(file, std::nullopt); }

ScopedFileLock::ScopedFileLock(const std::string& file, std::chrono::milliseconds max_wait) { Take(file, max_wait); }

void ScopedFileLock::Take(const std::string& file, std::optional<std::chrono::milliseconds> max_wait) {
    const auto target = FinalLinkTarget(ResolveForWrite(file));
    if (!target || target->filename().empty()) {
        return;
    }
    target_ = *target;
    auto& held = HeldByThisThread();
    // Held already by this thread: on the lock file, or on the file itself.
    for (std::string key : {target_.string() + std::string(kLockSuffix), target_.string()}) {
        if (const auto it = held.find(key); it != held.end()) {
            ++it->second;
            key_ = std::move(key);
            held_ = true;
            return;
        }
    }
    key_ = target_.string() + std::string(kLockSuffix);
    fd_ = OpenLockFile(key_);
    if (fd_ < 0) {
        // No lock file here: the file itself, when it is there, stands in.
        key_ = target_.string();
        fd_ = ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd_ < 0) {
        return;
    }
    if (!Lock(fd_, max_wait)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    held[key_] = 1;
    held_ = true;
}

ScopedFileLock::~ScopedFileLock() {
    if (!held_) {
        return;
    }
    auto& held = HeldByThisThread();
    const auto it = held.find(key_);
    if (it != held.end() && --it->second > 0) {
        return;  // an outer holder keeps it
    }
    if (it != held.end()) {
        held.erase(it);
    }
    if (fd_ >= 0) {
        ::close(fd_);  // and the lock with it
    }
}

}  // namespace dovo::win
