// The user's working folders, the pack databases and the check of the main folders.
#include "dovo/shared/work_folders.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/record_file.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "internal.hpp"

namespace dovo::shared {

namespace {

using dovo::win::ToLowerAscii;

struct Pack {
    const char* section;
    const char* folder;  // under the user's folder of the master database folder
    const char* template_file;
    const char* database;
    int16_t PackDatabaseSet::*default_flag;
    std::string PackDatabaseSet::*path;
};

const Pack kPacks[] = {
    {"fca_pack", "/packs/fca/", "fcamdb", "fcas.mdb", &PackDatabaseSet::fca_default, &PackDatabaseSet::fca},
    {"pp_pack", "/packs/pp/", "primariesmdb", "primaries.mdb", &PackDatabaseSet::primary_default,
     &PackDatabaseSet::primary},
    {"sp_pack", "/packs/sp/", "secondariesmdb", "secondaries.mdb", &PackDatabaseSet::secondary_default,
     &PackDatabaseSet::secondary},
    {"bd_pack", "/packs/bundle/", "bundlesmdb", "bundles.mdb", &PackDatabaseSet::bundle_default,
     &PackDatabaseSet::bundle},
};

// The user code as the fixed three-character field, lower case: what the routines append to a folder.
std::string Code() { return ToLowerAscii(FixedField(Shared().user.UserCode, 3)); }

std::string PackSettingsFile() { return Shared().folders.TutorFolder + ToLowerAscii("dvo" + Code() + ".ini"); }

// Copies the template through a temporary file in the pack folder and a rename, so a failed copy leaves no
// half-written database.
void CopyTemplate(const std::string& from, const std::string& to) {
    std::error_code ec;
    const std::optional<std::string> bytes = dovo::win::ReadFileBytes(from, ec);
    if (!bytes) {
        throw dovo::win::SuiteError(dovo::win::kPathFileAccess, "cannot read the template " + from);
    }
    if (!dovo::win::WriteFileAtomic(to, *bytes)) {
        const bool folder_there = dovo::win::FolderExists(dovo::win::FolderPart(to));
        throw dovo::win::SuiteError(folder_there ? dovo::win::kPathFileAccess : dovo::win::kPathNotFound,
                                    "cannot write the database " + to);
    }
}

void ReportMissing(const std::string& folder) {
    BeepMessage(folder + "\n" + GetDictText(kMsgFolderMissing), 0, 16, GetDictText(kMsgErrorTitle));
}

}  // namespace

void CreateWorkFolders() {
    SharedModule& m = Shared();
    const std::string& db = m.folders.MasterDbFolder;
    const std::string& program = m.folders.ProgramFolder;
    const std::string u = Code();
    m.UserWorkFolder = db + "wks/" + u + "/";
    m.folders.DisplayPalletFolders.user = db + "displaypallet/" + u + "/";

    std::vector<std::string> folders{db + "wks/",
                                     m.UserWorkFolder,
                                     program + "webPages/",
                                     program + "webPages/" + u,
                                     program + "wppshared/",
                                     program + "globalwpp/",
                                     db + "DisplayPallet/",
                                     m.folders.DisplayPalletFolders.user};
    if (!m.folders.DisplayPalletFolders.shared.empty()) {
        folders.push_back(m.folders.DisplayPalletFolders.shared);
    }
    for (const char* tail : {"", "/packs", "/packs/pp", "/packs/sp", "/packs/bundle", "/packs/fca"}) {
        folders.push_back(db + u + tail);
    }
    // The blister shape folder is made by the installation, not here.
    for (const char* shape :
         {"Cylinder/", "Bag/", "GableEnd/", "RectBottle/", "DisplayCase/", "VariableTray/", "Oval/", "batchexports/"}) {
        folders.push_back(program + shape);
    }
    for (const std::string& folder : folders) {
        if (!dovo::win::FolderExists(folder)) {
            dovo::win::CreateFolderNoCase(folder);
        }
    }
}

void ReadPackDatabases() {
    SharedModule& m = Shared();
    const std::string settings = PackSettingsFile();
    const std::string& tutor = m.folders.TutorFolder;
    for (const Pack& pack : kPacks) {
        const std::string path = dovo::win::GetProfileString(pack.section, "Path", "", settings, 256);
        std::string folder = AddBackslash(path);
        if (path.empty() || !dovo::win::FolderExists(folder)) {
            folder = m.folders.MasterDbFolder + ToLowerAscii(Code() + pack.folder);
            // A settings file that cannot be written keeps its old value; the pack folder is still the repaired one.
            dovo::win::WriteProfileStrings({{pack.section, "path", folder}, {pack.section, "default", std::nullopt}},
                                           settings);
        }
        const std::string name = dovo::win::GetProfileString(pack.section, "dbName", "", settings, 256);
        if (name.empty() || !dovo::win::FileExists(folder + name)) {
            if (!dovo::win::FileExists(folder + pack.database) && dovo::win::FileExists(tutor + pack.template_file)) {
                CopyTemplate(tutor + pack.template_file, folder + pack.database);
            }
            dovo::win::WriteProfileString(pack.section, "dbName", pack.database, settings);
        }
    }
    PackDatabaseSet& packs = m.PackDatabases;
    for (const Pack& pack : kPacks) {
        const dovo::win::ProfileSectionReader section(pack.section, settings);
        packs.*pack.default_flag = detail::ToInteger(section.GetInt("Default", 1));
        packs.*pack.path = AddBackslash(section.GetString("Path", "", 256)) + section.GetString("dbName", "", 256);
    }
}

void CheckMainFolders() {
    const SharedModule& m = Shared();
    const std::string folders[] = {m.folders.ProgramFolder, m.user.PrivateFolder, m.folders.TutorFolder,
                                   m.folders.TempFolder};
    for (std::size_t i = 0; i < std::size(folders); ++i) {
        const std::string shown = StripBackslash(folders[i]);
        if (dovo::win::FolderExists(AddBackslash(shown))) {
            continue;
        }
        ReportMissing(shown);
        if (i == 0) {
            try {
                EndSession();
            } catch (const dovo::win::SuiteError&) {
                // The program ends in any case; what the session leaves behind stays.
            } catch (const std::filesystem::filesystem_error&) {
            }
            dovo::ui::EndProgram(detail::kStartFailedStatus);
        }
    }
    if (!dovo::win::FolderExists(m.folders.ImagesFolder)) {
        ReportMissing(m.folders.ImagesFolder);
    }
}

}  // namespace dovo::shared
