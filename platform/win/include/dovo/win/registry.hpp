#pragma once
// The registry as an ini-format file: DOVO_REGISTRY if set, else $XDG_CONFIG_HOME/dovopack/registry.ini.
// One section per key path, e.g. [HKEY_LOCAL_MACHINE\SOFTWARE\Dovo pack\paths]; names compare ignoring case.
// The values Windows itself supplies (HKEY_CURRENT_USER\Volatile Environment "AppData", and
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion "CommonFilesDir") come from the file when it holds
// them, else from the XDG folders; with neither they are missing.
#include <optional>
#include <string>

namespace dovo::win {

std::string RegistryFile();

// root is "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", ... ; key_path like "SOFTWARE\Dovo pack\paths".
std::optional<std::string> RegistryGetValue(const std::string& root, const std::string& key_path,
                                            const std::string& name);
bool RegistrySetValue(const std::string& root, const std::string& key_path, const std::string& name,
                      const std::string& value);
bool RegistryKeyExists(const std::string& root, const std::string& key_path);

}  // namespace dovo::win
