#pragma once
// The registry as an ini-format file: DOVO_REGISTRY if set, else $XDG_CONFIG_HOME/dovopack/registry.ini.
// One section per key path, e.g. [HKEY_LOCAL_MACHINE\SOFTWARE\Dovo pack\paths]; names compare ignoring case.
// The values Windows itself supplies (HKEY_CURRENT_USER\Volatile Environment "AppData", and
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion "CommonFilesDir") come from the file when it holds
// them, else from the XDG folders; with neither they are missing.
// A value reads back exactly as it was written, blanks and quotes at its ends included; one holding a line break
// cannot be stored and is refused. Every change is a read-change-write of the store under its lock (file_lock.hpp).
#include <cstdint>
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
// Makes a key (an empty section) unless it exists. False when the store cannot be written.
bool RegistryCreateKey(const std::string& root, const std::string& key_path);

// The root keys by the numbers the suite's programs pass.
enum class RegistryRoot : uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};
// "HKEY_LOCAL_MACHINE" and so on; empty for a number that names no root.
std::string RegistryRootName(RegistryRoot root);

// One registry value as text. False with an empty result when the key or value is missing or the value is blank;
// the store keeps every value as text, so a number comes back as its decimal text.
bool ReadRegistryValue(RegistryRoot root, const std::string& sub_key, const std::string& value_name,
                       std::string& result);

}  // namespace dovo::win
