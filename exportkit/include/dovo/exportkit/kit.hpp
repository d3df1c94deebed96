#pragma once
// The run state both exporters keep (one set per process): the error list with its flag, the export file taken
// from the command line and the path of the exporter's log; with the log writer and the export-file check.
#include <string>
#include <vector>

namespace dovo::exportkit {

class ExportKit {
public:
    // log_file_name: "skidbook.log" or "RefGrid.log"; the log lies in the program folder.
    explicit ExportKit(std::string log_file_name);

    // Error texts of the run. The main procedure starts it with one empty entry (index 0); each failure appends
    // one entry. Blank entries never reach the log.
    std::vector<std::string> ErrorList{std::string()};
    // True once any failure was recorded; the main procedure runs each further step only while it is false.
    bool ErrorFlag = false;
    // Path of the XML file to write, as the command line gave it.
    std::string ExportFile;
    // Full path of the log, set by ResetLogFile.
    std::string LogPath;

    // Appends the message to ErrorList and sets ErrorFlag.
    void RecordError(const std::string& message);

    // LogPath = program folder & the log file name; an existing log there is deleted.
    void ResetLogFile();

    // ResetLogFile, then the kernel logger gets every non-blank entry of ErrorList, one line each, in order.
    void WriteErrorsToLog();

    // Checks that ExportFile can be written, stopping at the first failure, which is recorded: no name, no folder
    // part, a missing folder, or a failing write test. The write test creates (or empties) the file, writes "test",
    // closes it and deletes it again. It works on the final target of symbolic links at the path (the links stay,
    // and the catalogue is later written there), and only on a regular file or a path where nothing is yet: a FIFO
    // or a device there fails the test at once.
    void CheckExportFile();

    const std::string& LogFileName() const { return log_file_name_; }

private:
    std::string log_file_name_;
};

}  // namespace dovo::exportkit
