#pragma once
// The suite's further settings: the help-file table of dvsetup.ini and the installation file dvsetup.duf.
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

}  // namespace dovo::shared
