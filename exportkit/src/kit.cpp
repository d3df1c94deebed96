#include "dovo/exportkit/kit.hpp"

#include <cstdio>
#include <filesystem>

#include "dovo/exportkit/environment.hpp"
#include "dovo/gk/gk.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::exportkit {

namespace {

using dovo::win::Trim;

// Opens the file for output (created or emptied), writes one line, closes it. False when any of that fails.
bool WriteTestLine(const std::string& path) {
    const std::filesystem::path target = dovo::win::ResolveForWrite(path);
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fputs("test\r\n", file) >= 0;
    const bool closed = std::fclose(file) == 0;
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
        return;
    }
    dovo::win::DeleteFileNoCase(ExportFile);
}

}  // namespace dovo::exportkit
