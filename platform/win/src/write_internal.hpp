#pragma once
// What the writer, the lock and the profile functions share inside dovo_win.
#include <filesystem>
#include <string>
#include <system_error>

namespace dovo::win::detail {

// The cause of the failed write LastWriteError gives.
void SetLastWriteError(std::error_code ec);

// Once per folder and process: removes the temporary files killed writers left there and gives files whose write in
// place was cut off their old contents back.
void TidyFolderOnce(const std::filesystem::path& folder);

// Whether this thread holds the lock of a file on the file itself (where no lock file could be made beside it).
bool ThisThreadLocksFileItself(const std::filesystem::path& target);

}  // namespace dovo::win::detail
