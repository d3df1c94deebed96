#pragma once
// The suite's further settings: the help-file table of dvsetup.ini, the installation file dvsetup.duf, the external
// link flags of the exchange file dvext.ini and of halvordovo.ini, the connection file name.map, the release file
// program.rel and two keys of the user's settings file. A missing file or key gives its default; a file that
// cannot be written is left as it was, and nothing is said.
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
// The name of the install language ("" for a code outside 0 to 9).
std::string GetInstallLanguageName();
// The site of dvsetup.duf ([InstallType] Site): 1 or 2, anything else 0; and its name.
int16_t GetInstallSite();
std::string GetSiteName();

// HelpFolder from [DOVO_HELP] Path of the user's settings file when it is set there (taken as it stands).
void ReadHelpPath();
// [Main-Viewer] DifPrompt of the user's settings file: 0, 1 or 2; anything else 0.
int16_t ReadDifPrompt();
// [program release] release of program.rel in the bin folder; "Unknown" when there is none.
std::string GetProgramRelease();

// The exchange file: dvExt.ini of the user's suite folder when it is there, else that of the Windows folder (the
// exporters look the other way round: each program as its own rule says).
std::string ExchangeFileForLinks();
// Reads the link flags of the exchange file: KartoloLink and CadLinkSuspended (only without the kartolo link), when
// an external link is active; whether one is.
bool ReadExtLinkFlags();
// Clears ActiveConnection and kartolo of the exchange file, when ExtLinkActive.
void ResetExtLinkFlags();
// [general] ActiveConnection of halvordovo.ini in the Windows folder is 1.
bool IsHalvorLinkActive();
// Clears it, when HalvorLinkActive.
void ResetHalvorLink();

// The connection entry of the current user in folder & "name.map": name, catalogue name, user code, the date
// (yyyy-MM-dd) and time (HH:mm:ss) of the clock hook; and the connection type 3.
void WriteNameMap(const std::string& catalog_name, const std::string& folder);
// The connected user's name (an entry without one: "Unknown User") and 0; no entry: "" and -1.
int16_t ReadNameMapUser(const std::string& folder, std::string& name);
// Deletes the connection entry.
void ClearNameMap(const std::string& folder);

}  // namespace dovo::shared
