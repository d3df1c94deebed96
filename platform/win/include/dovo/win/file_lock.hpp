#pragma once
// The one lock for a read-change-write of a file that several processes share (the settings files, the registry
// store, the user table, the session files): an exclusive advisory lock (flock) on a lock file "<file>.lock" beside
// the file, held from before the file is read until the changed file stands in place. The lock file is made when
// missing (readable by everyone, so that every user's processes can lock it) and never removed: a process waiting on
// it would otherwise hold a lock on a file nobody else sees. A lock file is made already locked (under another name,
// then linked to its own), so nobody finds it before its maker holds it.
//
// Where no lock file can serve, the folder is locked instead (an flock on the folder itself), which excludes as well:
// - every writer finds the same thing in the way: a name with no room for ".lock", or a link, a folder, a FIFO or a
//   device at the lock file's name (never followed, never opened for locking);
// - a process that finds no lock file and may make none (a folder it may not write) holds the folder, and the
//   process that then makes the lock file waits for the folder once before it goes on, so the two never overlap.
// The file itself is never the lock: the writers replace it by a rename, and a lock on the old file would exclude
// nobody who opens the new one. A lock file that is there but cannot be opened (another user's, unreadable), or a
// folder that cannot be opened when it must stand in, is no lock: the lock is not had and says why (Error()).
//
// A lock file that belongs neither to the writer nor to the folder's owner, in a folder others may write, is not
// enough on its own: its owner may replace it at any moment (he may rename over his own file in a sticky folder),
// and two of the writer's processes would then hold two lock files at once. The writer holds such a lock file and
// the folder as well, so the writer's own processes exclude each other whatever he does, while writers of other users
// still exclude each other through the lock file they share.
//
// Taking the lock waits at most LockWait() (kLockWait, 10 seconds) for another holder: a process of another user
// may hold any lock file it can read for as long as it likes, and a writer must not hang on it. Past the bound the
// lock is not had (Error() device_or_resource_busy): the write fails as a busy file and the file stays as it was.
//
// The file is named as the writers name it (the writers' walk, paths.hpp): found ignoring case, symbolic links at
// any part of the path followed to the final target by the writers' rule for links (a link that may not be followed
// gives no lock, Error() permission_denied), so every spelling and every link to one file shares its lock. The lock
// keeps the folder it found the file in open: the file is read and written through it (Open), never by its name
// again. A thread that holds the lock of a
// file already may take it again (a nested read-change-write inside a larger one): only the outermost holder locks
// and unlocks.
//
// Programs that take no lock, and file systems that ignore flock, are not held off.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace dovo::win {

namespace detail {
struct FilePlace;
}

// How long taking a lock waits at most for another holder, unless a ScopedLockWait says otherwise.
inline constexpr std::chrono::seconds kLockWait{10};

// The wait in force for the process: kLockWait, or what the innermost ScopedLockWait gives.
std::chrono::milliseconds LockWait();

// Another bound on taking a lock for the process while it lives (tests that must see a busy file without waiting
// the whole bound). Guards nest; each puts back the bound before it.
class ScopedLockWait {
public:
    explicit ScopedLockWait(std::chrono::milliseconds wait);
    ~ScopedLockWait();
    ScopedLockWait(const ScopedLockWait&) = delete;
    ScopedLockWait& operator=(const ScopedLockWait&) = delete;

private:
    std::chrono::milliseconds previous_;
};

class ScopedFileLock {
public:
    // Waits at most LockWait() while another process holds the lock.
    explicit ScopedFileLock(const std::string& file);
    // Waits at most `max_wait`.
    ScopedFileLock(const std::string& file, std::chrono::milliseconds max_wait);
    ~ScopedFileLock();
    ScopedFileLock(const ScopedFileLock&) = delete;
    ScopedFileLock& operator=(const ScopedFileLock&) = delete;

    // Whether the lock is had. A caller that goes on without it may lose another process's change: a write fails
    // instead, with Error() as its cause.
    bool Held() const { return held_; }
    // Why the lock is not had: device_or_resource_busy (another holder past the wait), permission_denied (a link
    // that may not be followed, a lock file that may not be opened), or what else stood in the way.
    std::error_code Error() const { return error_; }
    // The file the lock stands for (its final target), empty when the path names none.
    const std::filesystem::path& Target() const { return target_; }
    // The locked file opened with `flags` where the lock found it, through the folder's descriptor: never by its
    // name again, never following a link, never waiting; a regular file only, and in a folder others may write not
    // one with a second name. -1 with the cause in `ec`.
    int Open(int flags, std::error_code& ec) const;
    // Where the lock found the file (for the writers inside dovo_win).
    const detail::FilePlace* Place() const { return place_.get(); }

private:
    void Take(const std::string& file, std::chrono::milliseconds max_wait);
    void Hold(const std::string& key, int fd);
    bool HoldFolder(std::chrono::steady_clock::time_point deadline);
    void Release();

    std::unique_ptr<detail::FilePlace> place_;
    std::filesystem::path target_;
    std::string file_key_;
    std::vector<std::string> keys_;  // what is held: the lock file, the folder, or both
    bool held_ = false;
    std::error_code error_;
};

// True for the name of a lock file of this kind: it ends with ".lock".
bool IsLockFileName(const std::string& name);

}  // namespace dovo::win
