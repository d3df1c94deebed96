#pragma once
// Opening a suite file for reading the way every reader does: the exact spelling first, then ignoring case, without
// blocking, and kept only when it is a regular file. A FIFO, a device or a socket is refused at once: a reader never
// waits for a writer at the other end, nor reads a device that never ends.
#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>

namespace dovo::win {

// The descriptor of the file at `path` (closed by the caller) with its status in `st`, or -1 with `ec` set: not
// found, not openable, a folder (is_a_directory) or another kind of file (operation_not_supported).
int OpenRegularFileForRead(const std::string& path, struct stat& st, std::error_code& ec);

// The rest of the file open at `fd` (left open), read to its end; `st` is its status from the open, whose size
// sizes the first read. std::nullopt with the cause in `ec` when a read fails.
std::optional<std::string> ReadOpenedFile(int fd, const struct stat& st, std::error_code& ec);

}  // namespace dovo::win
