#pragma once
// The reference grid exporter RefGrid: its command line, its XML writer and the whole run.
#include <string>

#include "dovo/exportkit/kit.hpp"
#include "dovo/refgrid/inputs.hpp"

namespace dovo::refgrid {

// Sets UserId, UserIniFile and kit.ExportFile from the command text, or records the first failure.
// Token 1 is the user id (exactly three characters before the quote that opens token 2); token 2 holds
// "/EXPORTFILE=" (any case) and the path. Without the switch, or with a path lacking a proper file name, the file is
// DVRefGrid.xml in the program folder. An id holding a path separator or a dot is refused too, since the id becomes
// part of a file name.
void ParseRefGridCommandLine(exportkit::ExportKit& kit, RefGridModule& module, const std::string& command_text);

// Writes the ref_grid document to the path; false (with no message) when it cannot be built or saved.
bool ExportRefGridXML(const RefGridModule& module, const std::string& path);

// The whole run on a command text; returns the process exit code (0 success, 1 failure in the log, 2 the failure
// handler ran).
int RefGridMain(const std::string& command_text);

// The standard pack styles the file lists (types 1 to 12 and 1 to 11).
extern const char* const kPrimaryPackTypes[12];
extern const char* const kSecondaryPackTypes[11];

}  // namespace dovo::refgrid
