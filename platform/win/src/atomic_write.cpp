// The atomic writer: a locked temporary file beside the final target, synced, then renamed over it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "dovo/win/paths.hpp"

namespace dovo::win {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempPrefix = ".dovopack-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandom = 6;  // the XXXXXX of mkstemps
constexpr int kMaxLinks = 40;           // as many as the kernel follows before it gives ELOOP
constexpr int kCreateAttempts = 8;

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Our temporary files in the folder that no process holds: left by a run that was killed while it wrote. A live
// writer holds its lock from before anyone can see the file until it is renamed away, so taking the lock here means
// the writer is gone. The lock is taken without waiting; a file that cannot be opened or locked is left alone.
void RemoveStaleTemporaryFiles(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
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

// Sweeps each folder once per process: a later write into the same folder finds nothing new that a killed run left,
// and a batch of files into one folder does not list it again for every file.
void RemoveStaleTemporaryFilesOnce(const fs::path& folder) {
    static std::mutex mutex;
    static std::unordered_set<std::string> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert(folder.string()).second) {
            return;
        }
    }
    RemoveStaleTemporaryFiles(folder);
}

// A new temporary file in the folder, open for writing and locked; its path in `temp`. -1 when none can be made.
int CreateLockedTemporary(const fs::path& folder, std::string& temp) {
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
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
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

}  // namespace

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

std::optional<fs::path> FinalLinkTarget(const fs::path& path) {
    fs::path current = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(current, ec);
        if (ec || !fs::is_symlink(status)) {
            return current;  // not a link, nothing there yet, or a folder we cannot see into: the write will tell
        }
        const fs::path link = fs::read_symlink(current, ec);
        if (ec) {
            return std::nullopt;
        }
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return std::nullopt;
}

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

namespace {

// The temporary file's data on its way to the disk, by the mode: false when a sync failed.
bool SyncTemporary(int fd, const fs::path& folder, SyncMode mode) {
    if (mode == SyncMode::File) {
        return ::fsync(fd) == 0;
    }
    // A sync of the file system takes every file on it: a batch that holds a folder there needs no other.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return ::fsync(fd) == 0;
    }
    if (!g_batch->NoteOnHeldDevice(static_cast<unsigned long>(st.st_dev))) {
        const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd < 0) {
            return ::fsync(fd) == 0;  // the batch cannot hold this folder: the file syncs itself
        }
        g_batch->Note(folder_fd, static_cast<unsigned long>(st.st_dev));
    }
    return mode == SyncMode::Batch || g_batch->Sync();
}

bool WriteAtomic(const fs::path& path, const std::string& bytes, SyncMode mode) {
    if (path.filename().empty()) {
        return false;
    }
    const auto target = FinalLinkTarget(path);
    if (!target || target->filename().empty()) {
        return false;
    }
    struct stat old_stat {};
    const bool exists = ::stat(target->c_str(), &old_stat) == 0;
    if (exists && !S_ISREG(old_stat.st_mode)) {
        return false;  // a folder, a FIFO, a device: not a file of ours to replace
    }
    const fs::path folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
    RemoveStaleTemporaryFilesOnce(folder);

    std::string temp;
    const int fd = CreateLockedTemporary(folder, temp);
    if (fd < 0) {
        return false;
    }
    // Keep the old file's permission bits; a new file gets the usual ones.
    if (exists) {
        ::fchmod(fd, old_stat.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The lock is held until the file has its final name, so no sweep can take it for a stale one.
    const bool ok =
        WriteAll(fd, bytes) && SyncTemporary(fd, folder, mode) && std::rename(temp.c_str(), target->c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    ::close(fd);
    return ok;
}

}  // namespace

}  // namespace dovo::win
