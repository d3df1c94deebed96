// The current user's working folders and pack databases, and the check of the installation's main folders.
#include "dovo/shared/work_folders.hpp"

#include <array>
#include <filesystem>
#include <system_error>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

namespace {

namespace fs = std::filesystem;

constexpr int16_t kStopIcon = 16;

// The user code as folder and file names take it: three characters, in lower case.
std::string UserPart() {
    std::string code = Shared().user.UserCode.substr(0, 3);
    code.resize(3, ' ');
    return dovo::win::ToLowerAscii(code);
}

// Makes a folder that is missing; the folder as it stands on disk (an existing one in another case is kept).
std::string Ensure(const std::string& folder) { return dovo::win::CreateFolderNoCase(folder); }

struct PackRow {
    const char* section;
    const char* folder;  // below MasterDbFolder & user code
    const char* template_file;
    const char* database;
};
constexpr std::array<PackRow, kPackCount> kPacks = {{
    {"fca_pack", "/packs/fca/", "fcamdb", "fcas.mdb"},
    {"pp_pack", "/packs/pp/", "primariesmdb", "primaries.mdb"},
    {"sp_pack", "/packs/sp/", "secondariesmdb", "secondaries.mdb"},
    {"bd_pack", "/packs/bundle/", "bundlesmdb", "bundles.mdb"},
}};

std::string UserSettings() { return Shared().folders.TutorFolder + "dvo" + UserPart() + ".ini"; }

// Copies a template database into place: through the whole-file writer (a temporary file beside the target, renamed
// over it), so no half-copied database is ever found there, and on the writers' walk, so no link another user put on
// the way in a shared pack folder is followed. What a cut-off copy of an earlier run left at its own temporary name
// is removed, never opened.
void CopyTemplate(const std::string& source, const std::string& target) {
    const fs::path to = dovo::win::ResolveForWrite(target);
    dovo::win::DeleteFileNoCase((to.parent_path() / ("." + to.filename().string() + ".copy")).string());
    std::error_code ec;
    const std::optional<std::string> bytes = dovo::win::ReadFileBytes(source, ec);
    // A pack folder that is not there is a path not found (76); any other failure to copy, a template that went
    // away included, is a path/file access error (75), never "file not found".
    if (!dovo::win::FolderExists(dovo::win::FolderPart(target))) {
        throw dovo::win::SuiteError(dovo::win::kPathNotFound, target);
    }
    if (!bytes) {
        throw dovo::win::SuiteError(dovo::win::kPathFileAccess, target);
    }
    if (!dovo::win::WriteFileAtomic(target, *bytes)) {
        const std::error_code cause = dovo::win::LastWriteError();
        if (!cause || dovo::win::ErrorNumberFrom(cause) == dovo::win::kFileNotFound) {
            throw dovo::win::SuiteError(dovo::win::kPathFileAccess, target);
        }
        dovo::win::ThrowFrom(cause, target);
    }
}

}  // namespace

void CreateWorkFolders() {
    SharedModule& m = Shared();
    const SuiteFolders& f = m.folders;
    const std::string u = UserPart();

    Ensure(f.MasterDbFolder + "wks/");
    m.UserWorkFolder = f.MasterDbFolder + "wks/" + u + "/";
    m.UserWorkFolder = Ensure(m.UserWorkFolder);

    Ensure(f.ProgramFolder + "webPages/");
    Ensure(f.ProgramFolder + "webPages/" + u + "/");
    Ensure(f.ProgramFolder + "wppshared/");
    Ensure(f.ProgramFolder + "globalwpp/");

    Ensure(f.MasterDbFolder + "DisplayPallet/");
    m.folders.DisplayPalletFolders.user = f.MasterDbFolder + "DisplayPallet/" + u + "/";
    m.folders.DisplayPalletFolders.user = Ensure(m.folders.DisplayPalletFolders.user);
    if (!dovo::win::Trim(f.DisplayPalletFolders.shared).empty()) {
        Ensure(f.DisplayPalletFolders.shared);
    }

    Ensure(f.MasterDbFolder + u + "/");
    for (const char* pack : {"packs/", "packs/pp/", "packs/sp/", "packs/bundle/", "packs/fca/"}) {
        Ensure(f.MasterDbFolder + u + "/" + pack);
    }

    // The shape folders of the program folder (the blister shapes have none here) and the batch exports.
    for (const char* folder :
         {"Cylinder/", "Bag/", "GableEnd/", "RectBottle/", "DisplayCase/", "VariableTray/", "Oval/", "batchexports/"}) {
        Ensure(f.ProgramFolder + folder);
    }
}

void ReadPackDatabases() {
    SharedModule& m = Shared();
    const std::string settings = UserSettings();
    const std::string u = UserPart();
    constexpr std::size_t kLimit = 256;
    for (const PackRow& pack : kPacks) {
        std::string folder = AddBackslash(dovo::win::GetProfileString(pack.section, "Path", "", settings, kLimit));
        if (folder.empty() || !dovo::win::FolderExists(folder)) {
            folder = m.folders.MasterDbFolder + u + pack.folder;
            // A settings file that cannot be written keeps its old value; the default folder is used all the same.
            dovo::win::WriteProfileString(pack.section, "path", folder, settings);
            dovo::win::DeleteProfileKey(pack.section, "default", settings);
        }
        const std::string database = dovo::win::GetProfileString(pack.section, "dbName", "", settings, kLimit);
        if (database.empty() || !dovo::win::FileExists(folder + database)) {
            const std::string template_file = m.folders.TutorFolder + pack.template_file;
            if (!dovo::win::FileExists(folder + pack.database) && dovo::win::FileExists(template_file)) {
                CopyTemplate(template_file, folder + pack.database);
            }
            dovo::win::WriteProfileString(pack.section, "dbName", std::string(pack.database), settings);
        }
    }
    for (std::size_t i = 0; i < kPacks.size(); ++i) {
        const char* section = kPacks[i].section;
        m.PackDatabases.default_flags[i] =
            static_cast<int16_t>(dovo::win::GetProfileInt(section, "Default", 1, settings));
        m.PackDatabases.paths[i] = AddBackslash(dovo::win::GetProfileString(section, "Path", "", settings, kLimit)) +
                                   dovo::win::GetProfileString(section, "dbName", "", settings, kLimit);
    }
}

void CheckMainFolders() {
    const SharedModule& m = Shared();
    const auto report = [](const std::string& name) {
        BeepMessage(name + "\n" + GetDictText(kMsgFolderMissing), 0, kStopIcon, GetDictText(kMsgErrorTitle));
    };
    const auto missing = [](const std::string& folder) {
        try {
            return !dovo::win::FolderExists(folder);
        } catch (const std::exception&) {
            return false;  // an error while testing is ignored
        }
    };
    const std::string program = StripBackslash(m.folders.ProgramFolder);
    if (missing(AddBackslash(program))) {
        report(program);
        try {
            EndSession();
        } catch (const dovo::win::SuiteError&) {
            // the program ends all the same
        } catch (const fs::filesystem_error&) {}
        dovo::ui::EndProgram(detail::kStartFailedStatus);
    }
    for (const std::string* folder : {&m.user.PrivateFolder, &m.folders.TutorFolder, &m.folders.TempFolder}) {
        const std::string name = StripBackslash(*folder);
        if (missing(AddBackslash(name))) {
            report(name);
        }
    }
    if (missing(m.folders.ImagesFolder)) {
        report(m.folders.ImagesFolder);
    }
}

}  // namespace dovo::shared
