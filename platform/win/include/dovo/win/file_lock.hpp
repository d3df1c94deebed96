#pragma once
// The one lock for a read-change-write of a file that several processes share (the settings files, the registry
// store, the user table, the session files): an exclusive advisory lock (flock) on a lock file "<file>.lock" beside
// the file, held from before the file is read until the changed file stands in place. The lock file is made when
// missing (readable by everyone, so that every user's processes can lock it) and never removed: a process waiting on
// it would otherwise hold a lock on a file nobody else sees. Where no lock file can be opened or made (a folder the
// process may not write), the file itself is locked instead.
//
// The file is named as the writers name it: found ignoring case, symbolic links followed to the final target, so
// every spelling and every link to one file shares its lock. A thread that holds the lock of a file already may take
// it again (a nested read-change-write inside a larger one): only the outermost holder locks and unlocks.
//
// Programs that take no lock, and file systems that ignore flock, are not held off.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace dovo::win {

class ScopedFileLock {
public:
    // Waits as long as another process holds the lock.
    explicit ScopedFileLock(const std::string& file);
    // Waits at most `max_wait`; Held() tells whether the lock was had.
    ScopedFileLock(const std::string& file, std::chrono::milliseconds max_wait);
    ~ScopedFileLock();
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;

    bool Held() const { return held_; }
    // The file the lock stands for (its final target), empty when the path names none.
    const std::filesystem::path& Target() const { return target_; }

private:
    void Take(const std::string& file, std::optional<std::chrono::milliseconds> max_wait);

    std::filesystem::path target_;
    std::string key_;  // the lock file's path: the key of the thread's held locks
    int fd_ = -1;
    bool held_ = false;
};

// True for the name of a lock file of this kind: it ends with ".lock".
bool IsLockFileName(const std::string& name);

}  // namespace dovo::win
