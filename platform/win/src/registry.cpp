#include "dovo/win/registry.hpp"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "dovo/win/file_lock.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "write_internal.hpp"

namespace dovo::win {

namespace {

// Key paths are written with '\'; accept '/' too and drop separators at either end.
std::string NormalizeKeyPath(const std::string& key_path) {
    std::string out = key_path;
    for (char& c : out) {
        if (c == '/') {
            c = '\\';
        }
    }
    const auto first = out.find_first_not_of('\\');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = out.find_last_not_of('\\');
    return out.substr(first, last - first + 1);
}

std::string SectionName(const std::string& root, const std::string& key_path) {
    const std::string key = NormalizeKeyPath(key_path);
    return key.empty() ? root : root + "\\" + key;
}

// A value that Windows keeps itself, with the folder that stands in for it here.
struct SuppliedValue {
    const char* root;
    const char* key_path;
    const char* name;
    std::string (*folder)();
};

const SuppliedValue kSupplied[] = {
    {"HKEY_CURRENT_USER", "Volatile Environment", "AppData", &XdgConfigHome},
    {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", &XdgDataHome},
};

// The stand-in folder, without its trailing separator as Windows gives these values; nullopt when missing.
std::optional<std::string> SuppliedFolder(const SuppliedValue& v) {
    const std::string folder = v.folder();
    if (folder.empty()) {
        return std::nullopt;
    }
    return StripBackslash(folder);
}

// The store's file, its folder made first: Windows always has a registry.
std::string RegistryFileForWrite() {
    const std::string file = RegistryFile();
    const std::string folder = FolderPart(file);
    if (!folder.empty() && !FolderExists(folder)) {
        std::error_code ec;
        std::filesystem::create_directories(ToNativeSeparators(folder), ec);
    }
    return file;
}

// What a profile read loses at a value's ends, and the quotes it removes: a value that would lose anything is stored
// between double quotes, which the read takes off again, so a value reads back as it was written.
constexpr std::string_view kValueBlanks = " \t\r\v\f";

std::optional<std::string> StoredForm(const std::string& value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        return std::nullopt;  // a line of the store cannot hold it
    }
    if (value.empty()) {
        return value;
    }
    const bool loses_blanks = kValueBlanks.find(value.front()) != std::string_view::npos ||
                              kValueBlanks.find(value.back()) != std::string_view::npos;
    const bool loses_quotes =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return loses_blanks || loses_quotes ? "\"" + value + "\"" : value;
}

}  // namespace

std::string RegistryFile() {
    const char* env = std::getenv("DOVO_REGISTRY");
    if (env && *env) {
        return env;
    }
    const std::string config = XdgConfigHome();
    if (config.empty()) {
        return WindowsFolder() + "registry.ini";
    }
    return config + "dovopack/registry.ini";
}

std::optional<std::string> RegistryGetValue(const std::string& root, const std::string& key_path,
                                            const std::string& name) {
    if (auto stored = FindProfileString(SectionName(root, key_path), name, RegistryFile())) {
        return stored;
    }
    for (const auto& v : kSupplied) {
        if (EqualsNoCase(root, v.root) && EqualsNoCase(NormalizeKeyPath(key_path), v.key_path) &&
            EqualsNoCase(name, v.name)) {
            return SuppliedFolder(v);
        }
    }
    return std::nullopt;
}

bool RegistrySetValue(const std::string& root, const std::string& key_path, const std::string& name,
                      const std::string& value) {
    const std::optional<std::string> stored = StoredForm(value);
    if (!stored) {
        return false;
    }
    const std::string file = RegistryFileForWrite();
    return WriteProfileString(SectionName(root, key_path), name, stored, file);
}

bool RegistryKeyExists(const std::string& root, const std::string& key_path) {
    // A key exists when it has a section of its own or a sub-key below it has one.
    const std::string wanted = SectionName(root, key_path);
    for (const auto& section : GetProfileSectionNames(RegistryFile())) {
        if (EqualsNoCase(section, wanted) || (section.size() > wanted.size() && section[wanted.size()] == '\\' &&
                                              EqualsNoCase(section.substr(0, wanted.size()), wanted))) {
            return true;
        }
    }
    for (const auto& v : kSupplied) {
        if (EqualsNoCase(root, v.root) && EqualsNoCase(NormalizeKeyPath(key_path), v.key_path) && SuppliedFolder(v)) {
            return true;
        }
    }
    return false;
}

bool RegistryCreateKey(const std::string& root, const std::string& key_path) {
    const std::string file = RegistryFileForWrite();
    // Looked for and made under one lock: a key another process makes (and fills) meanwhile is not emptied.
    const ScopedFileLock lock(file);
    if (!lock.Held()) {
        detail::SetLastWriteError(lock.Error());
        return false;
    }
    if (RegistryKeyExists(root, key_path)) {
        return true;
    }
    return WriteProfileSection(SectionName(root, key_path), {}, file);
}

std::string RegistryRootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
    }
    return {};
}

bool ReadRegistryValue(RegistryRoot root, const std::string& sub_key, const std::string& value_name,
                       std::string& result) {
    const std::string root_name = RegistryRootName(root);
    if (root_name.empty() || !RegistryKeyExists(root_name, sub_key)) {
        result.clear();
        return false;
    }
    const auto value = RegistryGetValue(root_name, sub_key, value_name);
    if (!value || value->find_first_not_of(' ') == std::string::npos) {
        result.clear();
        return false;
    }
    result = *value;
    return true;
}

}  // namespace dovo::win
