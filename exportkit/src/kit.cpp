#include "dovo/exportkit/kit.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "dovo/exportkit/environment.hpp"
#include "dovo/gk/gk.hpp"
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
// stay. Only a regular file, or a path where nothing is yet, is opened, and never in a way that waits: a FIFO or a
// device there cannot be written.
bool WriteTestLine(const std::string& path) {
    const auto target = dovo::win::FinalLinkTarget(dovo::win::ResolveForWrite(path));
    if (!target || dovo::win::CheckMayWrite(target->string())) {
        return false;
    }
    struct stat st {};
    const bool existed = ::stat(target->c_str(), &st) == 0;
    const int fd = ::open(target->c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    // Checked again on what was opened: the path may have changed since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (existed) {
        return ::close(fd) == 0;
    }
    static constexpr char kLine[] = "test\r\n";
    const bool written = ::write(fd, kLine, sizeof kLine - 1) == sizeof kLine - 1;
    const bool closed = ::close(fd) == 0;
    if (written && closed) {
        ::unlink(target->c_str());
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
