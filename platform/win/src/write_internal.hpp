#pragma once
// What the writer, the lock and the profile functions share inside dovo_win.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace dovo::win::detail {

// The cause of the failed write LastWriteError gives.
void SetLastWriteError(std::error_code ec);

// Once per folder and process: removes the temporary files killed writers left there and gives files whose write in
// place was cut off their old contents back.
void TidyFolderOnce(const std::filesystem::path& folder);

// Every byte written to the open file from where it stands (a write cut short by a signal goes on); false when a
// write fails.
bool WriteAll(int fd, const std::string& bytes);

// A new temporary file of the writer's (".dovopack-XXXXXX.tmp") in the folder, open for reading and writing and
// locked, so no sweep takes it for a stale one; its path in `temp`, its status in `st`. -1 (with errno) when none
// can be made.
int CreateLockedTemporary(const std::filesystem::path& folder, std::string& temp, struct stat& st);

// An exclusive flock on `fd`, waiting for another holder until `deadline` at most. False with errno EBUSY when the
// other still holds it then (or with the cause of another failure).
bool LockBefore(int fd, std::chrono::steady_clock::time_point deadline);

}  // namespace dovo::win::detail
