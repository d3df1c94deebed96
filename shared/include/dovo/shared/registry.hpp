#pragma once
// The installation's registry entries, the system folders and the two write checks of the program folder. The
// registry is the platform's store (an ini file); the "Windows folder" is the platform's as well.
#include <cstdint>
#include <string>

#include "dovo/win/folders.hpp"
#include "dovo/win/registry.hpp"

namespace dovo::shared {

using dovo::win::GetUserSuiteFolder;
using dovo::win::GetWindowsFolder;
using dovo::win::ReadRegistryValue;
using dovo::win::RegistryRoot;

// The key of the installation's values AppPath and BinPath under HKEY_LOCAL_MACHINE.
inline constexpr const char* kSuitePathsKey = "SOFTWARE\\dovo pack\\paths";

// Value types of WriteRegistryValue (both are kept as text).
inline constexpr int32_t kRegString = 1;
inline constexpr int32_t kRegDWord = 4;
// Statuses of CreateRegistryKey and WriteRegistryValue, as the registry calls give them.
inline constexpr int32_t kRegSuccess = 0;
inline constexpr int32_t kRegKeyNotFound = 2;
inline constexpr int32_t kRegAccessDenied = 5;
inline constexpr int32_t kRegInvalidRoot = 6;

bool RegistryKeyExists(RegistryRoot root, const std::string& sub_key);
int32_t CreateRegistryKey(RegistryRoot root, const std::string& sub_key);
// Writes into an existing key only (kRegKeyNotFound otherwise).
int32_t WriteRegistryValue(RegistryRoot root, const std::string& sub_key, const std::string& value_name, int32_t type,
                           const std::string& value);

// AppPath with a trailing '/', else the program folder (dovo::win::ProgramFolder()).
std::string GetRegistryAppPath();
// BinPath in its on-disk form with a trailing '/', else "".
std::string GetRegistryBinPath();
// Makes the common-files folders "dovo pack/bin", the key, and writes BinPath (no trailing separator) and AppPath
// (the program folder without its trailing separator). A key or value that cannot be written shows its box and
// ends the program (status 1); a folder that cannot be made goes to the caller.
void RepairRegistryPaths(const std::string& program_folder);

// The boxes of a registry that cannot be written; each ends the program (status 1).
[[noreturn]] void RegistryKeyNotCreated();
[[noreturn]] void RegistryValueNotWritten();

// The Windows folder under its second name, the system folder inside it ("system/"), and the user's
// application-data folder (AppData) with a trailing '/'.
std::string GetWindowsDir();
std::string GetSystemFolder();
std::string GetAppDataFolder();

// Write test: a probe file "dv<time>.txt" made and removed in the program folder. Delete test: "dvDrop.txt" there
// is removed when it exists. A failure shows a box (with how to make the folder writable for an access error) and
// ends the program (status 1).
void checkpermission1();
void checkpermission2();

}  // namespace dovo::shared
