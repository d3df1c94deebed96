#pragma once
// What the writer, the backups, the lock and the profile functions share inside dovo_win.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "walk.hpp"

namespace dovo::win::detail {

// The cause of the failed write LastWriteError gives.
void SetLastWriteError(std::error_code ec);

// Once per folder and process: removes the temporary files killed writers left in the place's folder.
void TidyFolderOnce(const FilePlace& place);

// Under the file's lock, before the file is read or written: gives the file back its old contents when a write in
// place of it was cut off (its backup is still there), by the rules of the backups (backups.cpp). One status query
// when there is no backup.
void MendInterruptedWrite(const FilePlace& place);

// Every byte written to the open file from where it stands (a write cut short by a signal goes on); false when a
// write fails.
bool WriteAll(int fd, const std::string& bytes);

// A new temporary file of the writer's (".dovopack-XXXXXX.tmp") in the folder open as `folder_fd`, open for reading
// and writing and locked, so no sweep takes it for a stale one; its name in `temp`, its status in `st`. -1 (with
// errno) when none can be made.
int CreateLockedTemporary(int folder_fd, std::string& temp, struct stat& st);

// An exclusive flock on `fd`, waiting for another holder until `deadline` at most. False with errno EBUSY when the
// other still holds it then (or with the cause of another failure).
bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline);

// The regular file at the place opened with `flags` (never following a link, never blocking); -1 with the cause in
// `ec`. In a folder others may write, a file with more than one name is refused (permission_denied).
int OpenAt(const FilePlace& place, int flags, std::error_code& ec);

// Whether the process may write the existing file at the place (status `st`): 0, or the reason it may not. A file
// without any write permission is read-only for everyone, the superuser too (as the read-only attribute is on
// Windows); otherwise the system's rule for the process decides.
int MayWrite(const FilePlace& place, const struct stat& st);

// What a write that must replace the very file a read-change-write read gave.
enum class Written { Yes, No, Changed };

// The whole-file write of the bytes at the place (paths.hpp: WriteFileAtomic). With `read_as`, only the file that
// was read is replaced: `read_as` is its status (a null `read_as` with `was_read` set: nothing was there); when
// another file (or one where there was none) stands at the name by the time of the write, nothing is written and
// the answer is Changed.
Written WriteAtPlace(const FilePlace& place, const std::string& bytes, bool was_read = false,
                     const struct stat* read_as = nullptr);

}  // namespace dovo::win::detail
