#pragma once
// The folders the suite's programs ask Windows for: the Windows folder, the user's suite folder under the
// application-data folder, and the form in which a program holds a folder it found on disk. Short forms are
// identity here: a folder keeps the spelling it has on disk.
#include <string>

namespace dovo::win {

// The "Windows folder" (WindowsFolder(): DOVO_WINDIR, else the XDG configuration folder) with a trailing '/'.
std::string GetWindowsFolder();

// The form of a folder path the programs hold: the existing path as it is spelled on disk, with a trailing '/'.
// Empty stays empty; a path that does not exist gives an empty text.
std::string GetShortPath(const std::string& path);

// The user's suite folder: AppData & "dovo pack/", created when missing (a failure to create is ignored). Empty
// text when it does not exist afterwards. Without an AppData value the folder is relative to the current folder.
std::string GetUserSuiteFolder();

}  // namespace dovo::win
