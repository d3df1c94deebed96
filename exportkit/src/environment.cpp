#include "dovo/exportkit/environment.hpp"

#include <filesystem>

#include "dovo/win/registry.hpp"
#include "dovo/win/text.hpp"

namespace dovo::exportkit {

namespace {

bool IsSeparatorAt(const std::string& path, std::size_t i) {
    const char c = path[i];
    if (c == '\\' || c == '/') {
        return true;
    }
    // A ':' separates only the drive prefix: one letter and ':' at the start.
    const auto first = static_cast<unsigned char>(path[0]);
    return c == ':' && i == 1 && ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'));
}

const char* RootName(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::Users: return "HKEY_USERS";
    }
    return "";
}

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

void SplitPath(const std::string& path, std::string& folder, std::string& file) {
    folder.clear();
    file.clear();
    if (path.empty()) {
        return;
    }
    std::size_t i = path.size();  // 1-based position of the separator; 0 when there is none
    while (i > 0 && !IsSeparatorAt(path, i - 1)) {
        --i;
    }
    folder = i == 0 ? std::string() : AddBackslash(path.substr(0, i - 1));
    file = path.substr(i);
}

bool ReadRegistryValue(RegistryRoot root, const std::string& sub_key, const std::string& value_name,
                       std::string& result) {
    const std::string root_name = RootName(root);
    if (!dovo::win::RegistryKeyExists(root_name, sub_key)) {
        result.clear();
        return false;
    }
    const auto value = dovo::win::RegistryGetValue(root_name, sub_key, value_name);
    if (!value || value->find_first_not_of(' ') == std::string::npos) {
        result.clear();
        return false;
    }
    result = *value;
    return true;
}

std::string GetUserSuiteFolder() {
    std::string app_data;
    ReadRegistryValue(RegistryRoot::CurrentUser, "Volatile Environment", "AppData", app_data);
    std::string folder = AddBackslash(app_data) + "dovo pack/";
    if (!FolderExists(folder)) {
        std::error_code ec;
        std::filesystem::create_directory(dovo::win::ToNativeSeparators(folder), ec);
    }
    folder = GetShortPath(folder);
    return FolderExists(folder) ? folder : std::string();
}

std::string GetShortPath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    const auto found = dovo::win::ResolvePath(path);
    if (!found) {
        return {};
    }
    return AddBackslash(found->string());
}

std::string GetWindowsFolder() { return AddBackslash(dovo::win::WindowsFolder()); }

std::string ExchangeFilePath() {
    const std::string windows = GetWindowsFolder();
    const std::string folder = dovo::win::FileExists(windows + "dvExt.ini") ? windows : GetUserSuiteFolder();
    return folder + "dvext.ini";
}

std::string FileNameToText(const std::string& name) { return IsValidUtf8(name) ? dovo::win::Utf8ToCp1252(name) : name; }

std::string FileNameToUtf8(const std::string& name) { return IsValidUtf8(name) ? name : dovo::win::Cp1252ToUtf8(name); }

}  // namespace dovo::exportkit
