#pragma once
// Opening a suite file for reading the way every reader does: the exact spelling first, then ignoring case, without
// blocking, and kept only when it is a regular file. A FIFO, a device or a socket is refused at once: a reader never
// waits for a writer at the other end, nor reads a device that never ends. And opening one for writing where it is
// changed where it stands (appended to, fixed records written) rather than replaced whole.
#include <sys/stat.h>

#include <filesystem>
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

// The descriptor of the regular file at `path` (closed by the caller) opened for writing with `flags` (O_WRONLY or
// O_RDWR, with O_CREAT, O_EXCL, O_APPEND or O_TRUNC as wanted; a new file gets 0666 less the umask), or -1 with `ec`
// set. The file is found by the writers' walk (paths.hpp): symbolic links at any part of the path are followed only
// where the writers' rule lets them be (a link planted in a shared sticky folder is refused, permission_denied, and
// nothing behind it is opened), and the file is opened relative to the folder the walk found it in, without
// following a link (a link put there meanwhile gives too_many_symbolic_link_levels) and without blocking; a folder, a
// FIFO or a device is refused (is_a_directory, operation_not_supported). In a folder others may write, a file with
// more than one name is refused (permission_denied): where the system lets anybody link to another's file, such a
// name may have been put there to lead the write to a file the writer never meant. `target`, when given, gets the
// path that was opened.
int OpenRegularFileForWrite(const std::filesystem::path& path, int flags, std::error_code& ec,
                            std::filesystem::path* target = nullptr);

// Appends `bytes` to the regular file at `path`, made when missing, opened as OpenRegularFileForWrite opens it (the
// writers' rule for links, no waiting, regular files only). Empty, or why the file could not be opened, written to
// the end or closed.
std::error_code AppendToRegularFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace dovo::win
