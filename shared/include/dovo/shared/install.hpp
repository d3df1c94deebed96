#pragma once
// Finding the installation at start: the program folder, the suite settings file dvsetup.ini in it and the folders
// it names, with the repairs the suite makes (a complete default settings file, default folders, values written
// back, the first user of the user table). The results are the folders of Shared().folders.
#include <string>

namespace dovo::shared {

// Finds the installation and sets the folders, the install type, the units and login flags, the dictionary
// settings and the help-file table. No settings file, a stored program folder that is gone and the user cancels
// the repair, or a registry that cannot be written: a box and the end of the program (status 1). With a valid
// stored program folder a step that fails is skipped; after a default settings file has been written, an error of
// a later step goes to the caller (SuiteError).
void SetupInstallPaths();
// The same, with the delete and write checks of the program folder once it is known.
void SetupInstallPathsChecked();
// Writes the default dvsetup.ini into the folder (ending with '/'), copies the installation's user texts into it,
// seeds the user table of its tutor folder, and registers the folder for install type 1. Sets ProgramFolder.
void WriteDefaultSetup(const std::string& folder);
// Makes the program folder the current folder (SuiteError 76 when it cannot).
void ChangeToProgramFolder();
// The temporary folder with a trailing '/'; the tutor folder when there is none, it is longer than 100
// characters, or it is not a folder.
std::string GetTempFolder();

}  // namespace dovo::shared
