#pragma once
// Opening a suite file for reading the way every reader does: the exact spelling first, then ignoring case, without
// blocking, and kept only when it is a regular file.
#include <sys/stat.h>

#include <string>
#include <system_error>

namespace dovo::win {

// The descriptor of the file at `path` (closed by the caller) with its status in `st`, or -1 with `ec` set: not
// found, not openable, a folder (is_a_directory) or another kind of file (operation_not_supported).
int OpenRegularFileForRead(const std::string& path, struct stat& st, std::error_code& ec);

}  // namespace dovo::win
