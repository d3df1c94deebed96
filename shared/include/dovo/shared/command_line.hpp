#pragma once
// The suite command line: the number, the user's code, file paths and one switch, split at double quotes. The
// parser sorts the paths by extension, sets the switch flags, reads the interchange file a "/DIF" names, and opens
// the user's session (user look-up, settings file, working folders, pack databases). Results go into
// Shared().command and Shared().user.
#include <string>

namespace dovo::shared {

// The command line as one text (a program passes dovo::win::CommandTextFromArgs of its arguments). A text under
// five characters, or a user code holding '/', '\' or '.', shows "Invalid Command Line." and ends the program
// (status 1). A first token that is not a number: SuiteError 13; one beyond the 16-bit range: SuiteError 6. Folders
// that cannot be made: SuiteError from CreateWorkFolders or ReadPackDatabases.
void ParseSuiteCommandLine(const std::string& command_text);

// Fills ExportSizeSettings from the interchange file; true when it asks for an export with sizes ([General]
// Field #27 = 1 and Field #1 = 5 or 6). A missing file or key gives the defaults.
bool ReadExportSize();

}  // namespace dovo::shared
