// Registry entries of the installation, system folders and the write checks of the program folder.
#include "dovo/shared/registry.hpp"

#include <filesystem>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

using dovo::win::SuiteError;
using dovo::win::Trim;

namespace {

constexpr int16_t kStopIcon = 16;

const std::string& Title() { return Shared().program.title; }

std::string ReadValue(RegistryRoot root, const std::string& sub_key, const std::string& name) {
    std::string value;
    ReadRegistryValue(root, sub_key, name, value);
    return value;
}

// How to make the program folder writable: shown after an access error of the write checks.
void ShowPermissionHelp() {
    const std::string& folder = Shared().folders.ProgramFolder;
    const std::string text = "Dovo pack needs to write into its program folder:\n\n    " + folder +
                             "\n\n"
                             "Every user who runs Dovo pack must be allowed to create, change and delete files there. "
                             "The owner of the folder or an administrator can allow it by giving the folder to the "
                             "group of Dovo pack users and letting that group write in it, for example:\n\n"
                             "    chgrp -R users \"" +
                             folder + "\"\n    chmod -R g+rwX \"" + folder +
                             "\"\n\n"
                             "When the folder lies on a network share, ask the share's administrator for the right "
                             "to modify it. Then start Dovo pack again.";
    dovo::ui::ShowMessage(text, "Program folder permissions", dovo::ui::MsgButtons::Ok, dovo::ui::MsgIcon::Information);
}

[[noreturn]] void PermissionFailure(const SuiteError& error, const std::string& tag) {
    std::string prompt = "Run-time error #" + std::to_string(error.number) + "\n" + error.description + "\n";
    if (error.number == dovo::win::kPathFileAccess) {
        prompt += "\nTo fix error, make sure your dovo pack folder (" + Shared().folders.ProgramFolder +
                  ") has security permission/Rights 'Modify' for the current user profile, " +
                  "usually 'users' or 'authenticated users' profile. You will be shown " +
                  "screen shots of how to set 'Modify' permission next." + "\n";
    }
    prompt += tag;
    BeepMessage(prompt, 0, kStopIcon, Title());
    if (error.number == dovo::win::kPathFileAccess) {
        ShowPermissionHelp();
    }
    dovo::ui::EndProgram(detail::kStartFailedStatus);
}

// The time of day as a fraction of a day, times 10^15, as the name of the write probe.
std::string PermissionProbeNumber(const dovo::ui::LocalDateTime& now) {
    const double day_fraction = ((now.hour * 60.0 + now.minute) * 60.0 + now.second) / 86400.0;
    return Trim(dovo::win::NumberToText(day_fraction * 1e15));
}

}  // namespace

bool RegistryKeyExists(RegistryRoot root, const std::string& sub_key) {
    const std::string name = dovo::win::RegistryRootName(root);
    return !name.empty() && dovo::win::RegistryKeyExists(name, sub_key);
}

int32_t CreateRegistryKey(RegistryRoot root, const std::string& sub_key) {
    const std::string name = dovo::win::RegistryRootName(root);
    if (name.empty()) {
        return kRegInvalidRoot;
    }
    return dovo::win::RegistryCreateKey(name, sub_key) ? kRegSuccess : kRegAccessDenied;
}

int32_t WriteRegistryValue(RegistryRoot root, const std::string& sub_key, const std::string& value_name, int32_t type,
                           const std::string& value) {
    (void)type;  // the store keeps every value as text
    const std::string name = dovo::win::RegistryRootName(root);
    if (name.empty()) {
        return kRegInvalidRoot;
    }
    if (!dovo::win::RegistryKeyExists(name, sub_key)) {
        return kRegKeyNotFound;
    }
    return dovo::win::RegistrySetValue(name, sub_key, value_name, value) ? kRegSuccess : kRegAccessDenied;
}

std::string GetRegistryAppPath() {
    const std::string stored = Trim(ReadValue(RegistryRoot::LocalMachine, kSuitePathsKey, "AppPath"));
    return AddBackslash(stored.empty() ? dovo::win::ProgramFolder() : stored);
}

std::string GetRegistryBinPath() {
    const std::string stored = Trim(ReadValue(RegistryRoot::LocalMachine, kSuitePathsKey, "BinPath"));
    return stored.empty() ? std::string() : AddBackslash(ShortFolderPath(stored));
}

void RegistryKeyNotCreated() {
    BeepMessage(
        "Could not create a subkey under HKEY_LOCAL_MACHINE in your Windows Registry !\nProgram will shut down !",
        kStopIcon, 0, Title());
    dovo::ui::EndProgram(detail::kStartFailedStatus);
}

void RegistryValueNotWritten() {
    BeepMessage(
        "Can not save values to a subkey under HKEY_LOCAL_MACHINE in your Windows Registry !\nProgram will shut down !",
        kStopIcon, 0, Title());
    dovo::ui::EndProgram(detail::kStartFailedStatus);
}

void RepairRegistryPaths(const std::string& program_folder) {
    const std::string common = AddBackslash(
        Trim(ReadValue(RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir")));
    if (!dovo::win::FolderExists(common + "dovo pack")) {
        dovo::win::CreateFolderNoCase(common + "dovo pack");
    }
    if (!dovo::win::FolderExists(common + "dovo pack/bin")) {
        dovo::win::CreateFolderNoCase(common + "dovo pack/bin");
    }
    if (!RegistryKeyExists(RegistryRoot::LocalMachine, kSuitePathsKey) &&
        CreateRegistryKey(RegistryRoot::LocalMachine, kSuitePathsKey) != kRegSuccess) {
        RegistryKeyNotCreated();
    }
    if (WriteRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "BinPath", kRegString,
                           common + "dovo pack/" + "bin") != kRegSuccess) {
        RegistryValueNotWritten();
    }
    if (WriteRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "AppPath", kRegString,
                           StripBackslash(program_folder)) != kRegSuccess) {
        RegistryValueNotWritten();
    }
}

std::string GetWindowsDir() { return GetWindowsFolder(); }

std::string GetSystemFolder() { return GetWindowsFolder() + "system/"; }

std::string GetAppDataFolder() {
    return AddBackslash(ShortFolderPath(ReadValue(RegistryRoot::CurrentUser, "Volatile Environment", "AppData")));
}

void checkpermission1() {
    const dovo::ui::LocalDateTime now = dovo::ui::Now();
    detail::ProbeFile probe;
    try {
        probe.Create(Shared().folders.ProgramFolder + "dv" + PermissionProbeNumber(now) + ".txt",
                     "Test Line " + FormatGeneralDate(now));
        probe.Remove();
    } catch (const SuiteError& error) {
        probe.Discard();
        PermissionFailure(error, "(checkpermission1)");
    }
}

void checkpermission2() {
    const std::string drop = Shared().folders.ProgramFolder + "dvDrop.txt";
    try {
        if (dovo::win::FileExists(drop)) {
            std::error_code ec;
            const auto found = dovo::win::ResolvePath(drop);
            if (found && !std::filesystem::remove(*found, ec) && ec) {
                dovo::win::ThrowFrom(ec, found->string());
            }
        }
    } catch (const SuiteError& error) {
        PermissionFailure(error, "(checkpermission2)");
    }
}

}  // namespace dovo::shared
