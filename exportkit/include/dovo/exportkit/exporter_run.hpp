#pragma once
// The frame both windowless exporters share: the command text split into tokens, the start of a run (log, exchange
// file, link check, program folder, tutor folder), its end (log or success, ActiveCon) and the failure handler.
// A program fills in only its own steps between the start and the end.
#include <array>
#include <functional>
#include <string>

#include "dovo/exportkit/kit.hpp"

namespace dovo::exportkit {

// The command text, trimmed, split at double quotes into tokens 1 to 10. A token ended by a quote is kept as it is
// (blanks and all, possibly empty); the rest after the last quote is trimmed. An eleventh token throws
// dovo::win::SuiteError 9 (subscript out of range), which ends the run in the failure handler.
class CommandTokens {
public:
    explicit CommandTokens(const std::string& command_text);
    // Token k, 1 to 10.
    const std::string& operator[](int k) const { return tokens_.at(static_cast<std::size_t>(k - 1)); }

private:
    std::array<std::string, 10> tokens_;
};

// What tells the two exporters apart in the shared frame.
struct ExporterNames {
    std::string utility;          // "skidbook" or "RefGrid", as the messages name the program
    std::string log_file;         // "skidbook.log" or "RefGrid.log"
    std::string returns_section;  // "SkidbookUtilityReturns" or "RefGridUtilityReturns"
};

// What the start of a run found.
struct ExporterStart {
    std::string ExchangeFile;  // full path of dvext.ini (it may not exist)
    std::string AppFolder;     // the program folder with a trailing '/'
    std::string TutorPath;     // [Paths] Tutor of dvsetup.ini as stored; empty when the start failed
};

// The start of a run:
//  1. ResetLogFile; the exchange file path (ExchangeFilePath); ErrorList = one empty entry.
//  2. No exchange file: the link message goes to entry 0 and to the log, ErrorFlag set. Otherwise the returns
//     section is emptied, its logfile = LogPath, and the log gets "<utility> utility crashed unexpectedly.", which
//     stays only when the process dies before it ends.
//  3. AppFolder = program folder; no dvsetup.ini there: "<utility> utility is in an invalid location" (checked
//     after a failure of step 2 too).
//  4. While no failure: [Paths] Tutor of dvsetup.ini; empty: "Invalid Tutor Path. Run 'MENDO32.exe' to fix
//     problem.".
ExporterStart BeginExport(ExportKit& kit, const ExporterNames& names);

// The normal end: with a failure recorded WriteErrorsToLog, else ResetLogFile and success = "1" in the returns
// section; in both cases [SkidbookUtility] ActiveCon = "0" (the profile call creates the file if it is missing).
void FinishExport(ExportKit& kit, const ExporterNames& names, const std::string& exchange_file);

// The failure handler's log: ResetLogFile, then the single line "Error Code=<number> <description>".
void LogFailure(ExportKit& kit, int number, const std::string& description);

// A whole run: BeginExport, then the program's own steps, then FinishExport. Any exception escaping them ends the
// run in the failure handler (LogFailure; no success, no ActiveCon). The steps see the kit and the start and run
// each of their parts only while kit.ErrorFlag is false.
// Returns the process exit code: 0 success, 1 failure recorded in the log, 2 the failure handler ran.
int RunExporter(const ExporterNames& names, const std::function<void(ExportKit&, const ExporterStart&)>& steps);

}  // namespace dovo::exportkit
