#include "dovo/win/folders.hpp"

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/registry.hpp"

namespace dovo::win {

std::string GetWindowsFolder() { return AddBackslash(WindowsFolder()); }

std::string GetShortPath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    const auto found = ResolvePath(path);
    if (!found) {
        return {};
    }
    return AddBackslash(found->string());
}

std::string GetUserSuiteFolder() {
    std::string app_data;
    ReadRegistryValue(RegistryRoot::CurrentUser, "Volatile Environment", "AppData", app_data);
    // The application-data folder as it is spelled on disk when it exists; without one the name stays relative.
    const std::string on_disk = GetShortPath(AddBackslash(app_data));
    const std::string base = on_disk.empty() ? AddBackslash(app_data) : on_disk;
    std::string folder = base + "dovo pack/";
    // Only the suite folder itself is made, never the application-data folder above it.
    if (!FolderExists(folder) && (base.empty() || FolderExists(base))) {
        try {
            CreateFolderNoCase(folder);
        } catch (const SuiteError&) {
            // No suite folder: the caller gets the empty text below.
        }
    }
    folder = GetShortPath(folder);
    return FolderExists(folder) ? folder : std::string();
}

}  // namespace dovo::win
