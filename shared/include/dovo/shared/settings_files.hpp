#pragma once
// The suite's further settings: the help-file table of dvsetup.ini, the installation file dvsetup.duf, the exchange
// file dvext.ini and the flag file halvordovo.ini, the connection file name.map, the release file program.rel and
// two keys of the user's settings file. A missing file or key gives its default; writes that fail are not reported.
#include <cstdint>
#include <string>

namespace dovo::shared {

// Fills HelpFileTable from [HelpFiles] HELP1 to HELP27 and HELP30 to HELP47 of dvsetup.ini; a missing key gives
// "DVSP<n>.chm" (n up to 33) or "DVSP<n>.CHM".
void ReadHelpFiles();
// The install language of dvsetup.duf ([InstallType] lang; 0 when missing; 10 and above count as 2).
int16_t GetInstallLanguage();
// Copies the user text and user field sections of dvsetup.duf into those sections of the target settings file
// that are empty (which sections depends on the install language); a section holding anything stays as it is.
void CopyUserTextSections(const std::string& target);

// HelpFolder from [DOVO_HELP] Path of the user's settings file when that is set (taken as it stands: no separator
// is added).
void ReadHelpPath();
// The name of the install language; a code outside 0 to 9 gives "".
std::string GetInstallLanguageName();
// The site of dvsetup.duf ([InstallType] Site): 1 or 2, anything else 0; and its name ("<none set>" for 0).
int16_t GetInstallSite();
std::string GetSiteName();

// The exchange file: dvExt.ini of the user's suite folder when it is there, else of the Windows folder (chosen again
// at every call).
std::string ExchangeFile();
// Reads the external-link flags of the exchange file into KartoloLink and CadLinkSuspended; true when an external
// link is active ([general] ActiveConnection = 1).
bool ReadExtLinkFlags();
// When ExtLinkActive is set: ActiveConnection and kartolo back to 0 in the exchange file.
void ResetExtLinkFlags();
// halvordovo.ini of the Windows folder: [general] ActiveConnection = 1; and back to 0 when HalvorLinkActive is set.
bool IsHalvorLinkActive();
void ResetHalvorLink();

// name.map of a folder (ending with '/'): the connection entry of the current user with the catalog name, the date
// and the time; the connected user's name (-1 and "" without an entry, "Unknown User" when it has no name); the
// entry deleted.
void WriteNameMap(const std::string& catalog_name, const std::string& folder);
int16_t ReadNameMapUser(const std::string& folder, std::string& user_name);
void ClearNameMap(const std::string& folder);

// [program release] release of program.rel in the bin folder, or "Unknown".
std::string GetProgramRelease();
// [Main-Viewer] DifPrompt of the user's settings file: 0, 1 or 2 (anything else 0).
int16_t ReadDifPrompt();

}  // namespace dovo::shared
