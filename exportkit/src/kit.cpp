#include "dovo/exportkit/kit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "dovo/exportkit/environment.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::exportkit {

namespace {

using dovo::win::Trim;

// Whether the export file can be written. Where no file is yet, one is made, a line written into it, closed and
// deleted again (a failure of the deletion ignored). An existing file is opened for writing and closed again
// without a change: emptying and deleting it here would lose the old catalogue when the export then fails, and
// would give the new one to this process's user instead of the file's owner; the writer replaces it whole later.
// A file the process may not write (read-only, or another user's without write access) fails and stays as it is.
// The file is the final target of any symbolic links at the path, as the catalogue will be written there: the links
// stay. A link the writers may not follow (another user's in a shared sticky folder) fails, and neither it nor what
// it points to is touched. Only a regular file, or a path where nothing is yet, is opened, and never in a way that
// waits: a FIFO or a device there cannot be written.
bool WriteTestLine(const std::string& path) {
    const std::filesystem::path at = dovo::win::ResolveForWrite(path);
    if (dovo::win::CheckMayWrite(at.string())) {
        return false;
    }
    std::error_code ec;
    std::filesystem::path target;
    int fd = dovo::win::OpenRegularFileForWrite(at, O_WRONLY, ec, &target);
    if (fd >= 0) {
        return ::close(fd) == 0;
    }
    if (ec != std::errc::no_such_file_or_directory) {
        return false;
    }
    // Made here, so removed here: nothing that another process put at the name meanwhile.
    fd = dovo::win::OpenRegularFileForWrite(at, O_WRONLY | O_CREAT | O_EXCL, ec, &target);
    if (fd < 0) {
        return false;
    }
    static constexpr char kLine[] = "test\r\n";
    const bool written = ::write(fd, kLine, sizeof kLine - 1) == sizeof kLine - 1;
    struct stat made {};
    const bool known = ::fstat(fd, &made) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && known) {
        dovo::win::DeleteFileMadeHere(target.string(), made.st_dev, made.st_ino);
    }
    return written && closed;
}

}  // namespace

ExportKit::ExportKit(std::string log_file_name) : log_file_name_(std::move(log_file_name)) {}

void ExportKit::RecordError(const std::string& message) {
    ErrorList.push_back(message);
    ErrorFlag = true;
}

void ExportKit::ResetLogFile() {
    LogPath = dovo::win::StripBackslash(dovo::win::ProgramFolder()) + "/" + log_file_name_;
    if (dovo::win::FileExists(LogPath)) {
        dovo::win::DeleteFileNoCase(LogPath);
    }
}

void ExportKit::WriteErrorsToLog() {
    ResetLogFile();
    dovo::gk::GkLogSetPath(LogPath);
    for (const std::string& entry : ErrorList) {
        if (!Trim(entry).empty()) {
            dovo::gk::GkLogError(entry);
        }
    }
}

void ExportKit::CheckExportFile() {
    if (Trim(ExportFile).empty()) {
        RecordError("No File Name and Path Specified.\r\nAdd path and FileName after /exportfile=");
        return;
    }
    std::string folder;
    std::string file;
    SplitPath(ExportFile, folder, file);
    if (Trim(folder).empty()) {
        RecordError("No Export file Path Specified.");
        return;
    }
    if (!FolderExists(folder)) {
        RecordError("The Export file folder specified does not exist.");
        return;
    }
    if (!WriteTestLine(ExportFile)) {
        RecordError("The file: '\r\n" + ExportFile +
                    "'  could not be written please check you have write privileges/permissions to the folder "
                    "specified.");
    }
}

}  // namespace dovo::exportkit
