// Finding the installation at start, its repairs and the default suite settings file.
#include "dovo/shared/install.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/registry.hpp"
#include "dovo/shared/settings_files.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

using dovo::win::SuiteError;

namespace {

namespace fs = std::filesystem;

constexpr const char* kPaths = "Paths";
constexpr int16_t kStopIcon = 16;
constexpr int16_t kInformationIcon = 64;
constexpr int16_t kOkCancel = 1;
constexpr std::size_t kPathLimit = 256;  // a buffer of 256: at most 255 characters come back

// The programs whose folder is an installation's program folder, with or without ".exe" and in any case.
constexpr std::array<const char*, 4> kLaunchers = {"dvzeno.exe", "dvzeno", "tovik.exe", "tovik"};

// The shape folders: member, key, default folder below the program folder.
struct ShapeRow {
    std::string ShapeFolderSet::*member;
    const char* key;
    const char* folder;
};
const std::array<ShapeRow, 8> kShapeRows = {{
    {&ShapeFolderSet::bottle, "BottleShape", "Cylinder/"},
    {&ShapeFolderSet::bag, "BagShape", "Bag/"},
    {&ShapeFolderSet::gable_end, "GableShape", "GableEnd/"},
    {&ShapeFolderSet::rect_bottle, "RectBotShape", "RectBottle/"},
    {&ShapeFolderSet::display_case, "DCaseShape", "DisplayCase/"},
    {&ShapeFolderSet::variable_tray, "VTrayShape", "VariableTray/"},
    {&ShapeFolderSet::oval, "OvalShape", "Oval/"},
    {&ShapeFolderSet::blister, "BlisterShape", "Blister/"},
}};

// The dictionary number of an install language.
int DictionaryNumberFor(int16_t language) {
    switch (language) {
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 7: return 7;
    case 8:
    case 9: return 6;
    default: return 1;
    }
}

const std::string& Title() { return Shared().program.title; }

[[noreturn]] void EndStart() { dovo::ui::EndProgram(detail::kStartFailedStatus); }

// Runs the steps of SetupInstallPaths. Once a valid stored program folder is known, a step that fails is skipped
// and the routine goes on; before that (and after a default settings file was written) the error goes on.
class StepRunner {
public:
    void SkipFailedSteps() { skip_ = true; }
    template <class Body>
    void operator()(Body&& body) const {
        if (!skip_) {
            body();
            return;
        }
        try {
            body();
        } catch (const SuiteError&) {
            // Skipped: whatever the step would have set keeps the value it had.
        }
    }

private:
    bool skip_ = false;
};

void CreateWhenMissing(const std::string& folder) {
    if (!dovo::win::FolderExists(folder)) {
        dovo::win::CreateFolderNoCase(folder);
    }
}

// A [Paths] value with a trailing separator ("" when missing or blank). The section is read once for all keys: a
// value written back changes only its own key, which is never read again.
std::string ReadPath(const dovo::win::ProfileSectionReader& paths, const char* key) {
    return AddBackslash(paths.GetString(key, "", kPathLimit));
}

void WritePath(const std::string& settings, const char* key, const std::string& value) {
    // A key that cannot be written is left as it is; the folder in use stays the one found.
    dovo::win::WriteProfileString(kPaths, key, value, settings);
}

// Tutor, Images, SharedWPP and the shape folders: a folder that exists in its on-disk form, else the default.
std::string ExistingOr(const std::string& value, const std::string& fallback) {
    return value.empty() || !dovo::win::FolderExists(value) ? fallback : ShortFolderPath(value);
}

void ReadFolderKeys(const StepRunner& step, const dovo::win::ProfileSectionReader& paths) {
    SuiteFolders& f = Shared().folders;
    const std::string settings = detail::SuiteSettingsFile();
    const std::string& program = f.ProgramFolder;

    step([&] { f.TutorFolder = ExistingOr(ReadPath(paths, "Tutor"), program + "tutor/"); });
    step([&] { f.ImagesFolder = ExistingOr(ReadPath(paths, "Images"), program + "images/"); });
    step([&] {
        const std::string value = ReadPath(paths, "SharedWPP");
        const std::string fallback = program + "WPPSHARED/";
        if (value.empty() || !dovo::win::FolderExists(value)) {
            CreateWhenMissing(fallback);
            f.SharedWppFolder = fallback;
        } else {
            f.SharedWppFolder = ShortFolderPath(value);
        }
    });
    step([&] {
        const std::string value = ReadPath(paths, "MasterDB");
        const std::string fallback = program + "Databases/";
        if (value.empty()) {
            CreateWhenMissing(fallback);
            f.MasterDbFolder = ShortFolderPath(fallback);
            WritePath(settings, "MasterDB", f.MasterDbFolder);
        } else if (!dovo::win::FolderExists(value)) {
            CreateWhenMissing(fallback);
            f.MasterDbFolder = fallback;
            WritePath(settings, "MasterDB", fallback);
        } else {
            f.MasterDbFolder = ShortFolderPath(value);
        }
    });
    step([&] {
        const std::string value = ReadPath(paths, "CFDB");
        const std::string fallback = f.MasterDbFolder + "casefill/";
        if (value.empty() || !dovo::win::FolderExists(value)) {
            CreateWhenMissing(fallback);
            f.CaseFillDb.folder = fallback;
            WritePath(settings, "CFDB", fallback);
        } else {
            f.CaseFillDb.folder = ShortFolderPath(value);
        }
    });
    step([&] { f.CaseFillDb.file_name = "casefill.mdb"; });
    // AuditDB and DPShared: a default folder is made only when the key was missing.
    const auto database_key = [&](const char* key, const std::string& fallback, std::string& global) {
        step([&] {
            const std::string value = ReadPath(paths, key);
            if (value.empty()) {
                CreateWhenMissing(fallback);
                global = fallback;
                WritePath(settings, key, fallback);
            } else if (!dovo::win::FolderExists(value)) {
                global = fallback;
                WritePath(settings, key, fallback);
            } else {
                global = ShortFolderPath(value);
            }
        });
    };
    database_key("AuditDB", f.MasterDbFolder + "Audit/", f.AuditDbFolder);
    database_key("DPShared", f.MasterDbFolder + "displaypallet/shared/", f.DisplayPalletFolders.shared);
    step([&] {
        const std::string value = ReadPath(paths, "DieCuts");
        const std::string fallback = program + "diecuts/";
        if (value.empty() || !dovo::win::FolderExists(value)) {
            dovo::win::CreateFolderNoCase(fallback);  // an existing folder is no error
            f.DieCutsFolder = fallback;
            WritePath(settings, "DieCuts", fallback);
        } else {
            f.DieCutsFolder = ShortFolderPath(value);
        }
    });
}

void ReadInternational(const StepRunner& step) {
    SharedModule& m = Shared();
    const std::string settings = detail::SuiteSettingsFile();
    step([&] { m.UnitsFlag = detail::ToInteger(dovo::win::GetProfileInt("International", "Units", 0, settings)); });
    step([&] { m.LoginFlag = detail::ToInteger(dovo::win::GetProfileInt("International", "Login", 0, settings)); });
}

void ReadShapeFolders(const StepRunner& step, const dovo::win::ProfileSectionReader& paths) {
    SuiteFolders& f = Shared().folders;
    for (const ShapeRow& row : kShapeRows) {
        step([&] { f.ShapeFolders.*row.member = ExistingOr(ReadPath(paths, row.key), f.ProgramFolder + row.folder); });
    }
}

void FindBinFolder(const StepRunner& step) {
    SharedModule& m = Shared();
    if (m.InstallType == 1) {
        step([&] { m.folders.BinFolder = GetRegistryBinPath(); });
        step([&] {
            const std::string& bin = m.folders.BinFolder;
            if (bin.empty() || !dovo::win::FolderExists(bin)) {
                RepairRegistryPaths(m.folders.ProgramFolder);
            }
        });
    } else {
        step([&] { m.folders.BinFolder = ShortFolderPath(m.folders.ProgramFolder); });
    }
}

// The first user of a user table that is not there. Looked for and written under the table's lock: a table another
// program makes (and adds users to) meanwhile is left as it is. Without the lock nothing is written (silently, as
// the shared module's settings writes are).
void SeedUserTable(const std::string& table, const std::string& name, const std::string& private_folder) {
    if (dovo::win::FileExists(table)) {
        return;
    }
    const dovo::win::ScopedFileLock lock(table);
    if (!lock.Held() || dovo::win::FileExists(table)) {
        return;
    }
    dovo::win::WriteProfileStrings({{"NetworkAdmin", "numofusers", "1"},
                                    {"User1", "ID", "dov"},
                                    {"User1", "Name", name},
                                    {"User1", "PrivatePath", private_folder},
                                    {"User1", "DefaultUT", "1"}},
                                   table);
}

// The legacy user table dvadmin.cnf takes the new name; otherwise a missing table gets its first user.
void SetUpUserTable(const StepRunner& step) {
    const SuiteFolders& f = Shared().folders;
    const std::string legacy = f.TutorFolder + "dvadmin.cnf";
    const std::string table = f.TutorFolder + "dvadmin.dul";
    if (dovo::win::FileExists(legacy)) {
        // A table under the new name beside it stays the one in use: neither file is touched.
        if (!dovo::win::FileExists(table)) {
            step([&] {
                const std::error_code ec = dovo::win::RenameFileNoCase(legacy, "dvadmin.dul");
                if (ec && ec != std::errc::no_such_file_or_directory) {
                    dovo::win::ThrowFrom(ec, legacy);
                }
            });
        }
        return;
    }
    step([&] { SeedUserTable(table, "dovo pack Default User", f.ProgramFolder + "private/"); });
}

std::string RepairPrompt(const std::string& stored, const std::string& candidate) {
    return "Application Path NOT Found ! (" + dovo::win::ToLowerAscii(stored) +
           ").\n"
           "Damaged path could have happened as a result of moving DOVO PACK to\n"
           "a new folder or a new drive location or an invalid mapped drive.\n"
           "\n"
           "DOVO PACK path will be set to (" +
           candidate +
           ")\n"
           "Please check your Private Path(s), they may be invalid.\n"
           "\n"
           "Select OK to Proceed with paths repair or Cancel to End.";
}

void Setup(bool checked) {
    SharedModule& m = Shared();
    StepRunner step;

    // The candidate folder: the program's own folder when a launcher of the suite lies there, else the
    //    registered one.
    const std::string own_folder = AddBackslash(dovo::win::ProgramFolder());
    bool launcher_here = false;
    for (const char* name : kLaunchers) {
        launcher_here = launcher_here || dovo::win::FileExists(own_folder + name);
    }
    const std::string candidate = launcher_here ? own_folder : GetRegistryAppPath();

    // No settings file: nothing to start from.
    if (!dovo::win::FileExists(detail::SetupFileIn(candidate))) {
        std::string prompt = "Application path is not valid. Run 'mendo32.exe' to fix\nAborting Program";
        if (checked) {
            prompt += "\n" + candidate;
        }
        BeepMessage(prompt, 0, kStopIcon, Title());
        EndStart();
    }

    // The install type.
    m.InstallType = detail::ToByte(
        dovo::win::Val(dovo::win::GetProfileString("InstallType", "type", "0", detail::InstallFileIn(candidate))));

    // The program folder: the stored one, a default settings file, or the repair.
    const std::string stored =
        dovo::win::GetProfileString(kPaths, "Program", "", detail::SetupFileIn(candidate), kPathLimit);
    if (stored.empty()) {
        WriteDefaultSetup(candidate);
        m.folders.ProgramFolder = candidate;
    } else {
        m.folders.ProgramFolder = AddBackslash(stored);
        if (dovo::win::FolderExists(m.folders.ProgramFolder)) {
            m.folders.ProgramFolder = ShortFolderPath(m.folders.ProgramFolder);
            step.SkipFailedSteps();
        } else if (BeepMessage(RepairPrompt(m.folders.ProgramFolder, candidate), kOkCancel, kInformationIcon,
                               "Repair Paths") == static_cast<int16_t>(dovo::ui::MsgAnswer::Ok)) {
            WriteDefaultSetup(candidate);
            m.folders.ProgramFolder = candidate;
        } else {
            EndStart();
        }
    }

    // The program folder becomes the current folder (and is checked).
    step([] { ChangeToProgramFolder(); });
    if (checked) {
        checkpermission2();
        checkpermission1();
    }

    // The folders the settings name, the dictionary settings, help files, flags, fixed folders, the bin and
    // temporary folders, and the user table.
    const dovo::win::ProfileSectionReader paths(kPaths, detail::SuiteSettingsFile());
    ReadFolderKeys(step, paths);
    detail::ReadDictionarySettings(detail::SuiteSettingsFile(), true);
    step([] { ReadHelpFiles(); });
    ReadInternational(step);
    ReadShapeFolders(step, paths);
    step([&] {
        SuiteFolders& f = m.folders;
        f.MetricUnitsFolder = f.ProgramFolder + "um/mm/";
        f.EnglishUnitsFolder = f.ProgramFolder + "um/lb/";
        f.GlobalWppFolder = f.ProgramFolder + "globalWPP/";
    });
    FindBinFolder(step);
    step([&] {
        m.folders.ShortProgramFolder = ShortFolderPath(m.folders.ProgramFolder);
        m.folders.HelpFolder = ShortFolderPath(m.folders.ProgramFolder);
    });
    step([&] { m.folders.TempFolder = ShortFolderPath(GetTempFolder()); });
    SetUpUserTable(step);
}

}  // namespace

void SetupInstallPaths() { Setup(false); }

void SetupInstallPathsChecked() { Setup(true); }

void WriteDefaultSetup(const std::string& folder) {
    SharedModule& m = Shared();
    const std::string p = GetUniversalPath(ShortFolderPath(folder));
    const std::string d = p + "Databases/";
    m.folders.ProgramFolder = p;
    const std::string settings = detail::SetupFileIn(folder);
    // Every key in one write of the file; a file that cannot be written is left as it was.
    std::vector<dovo::win::ProfileWrite> writes;
    const auto write = [&writes](const char* section, const char* key, const std::string& value) {
        writes.push_back({section, key, value});
    };

    const std::array<std::pair<const char*, std::string>, 17> paths = {{
        {"Program", p},
        {"Tutor", p + "Tutor/"},
        {"Images", p + "Images/"},
        {"sharedWPP", p + "wppshared/"},
        {"MasterDB", d},
        {"DPShared", d + "displaypallet/shared/"},
        {"CFDB", d + "casefill/"},
        {"AuditDB", d + "Audit/"},
        {"BottleShape", p + "Cylinder/"},
        {"BagShape", p + "Bag/"},
        {"GableShape", p + "GableEnd/"},
        {"RectBotShape", p + "RectBottle/"},
        {"DCaseShape", p + "DisplayCase/"},
        {"VTrayShape", p + "VariableTray/"},
        {"OvalShape", p + "Oval/"},
        {"BlisterShape", p + "Blister/"},
        {"DieCuts", p + "DieCuts/"},
    }};
    for (const auto& [key, value] : paths) {
        write(kPaths, key, value);
    }

    const int16_t language = GetInstallLanguage();
    const std::string n = std::to_string(DictionaryNumberFor(language));
    write("Dictionary", "DictPath", p + "Tutor/");
    write("Dictionary", "LangFile", "dvlang" + n + ".lan");
    write("Dictionary", "ErrorMsg", "Error Opening Dictionary");
    write("Dictionary", "ErrorMsg1", "Dictionary not found");
    write("Dictionary", "ErrorMsg2", "Dictionary Path not found");
    write("Dictionary", "PhraseLang", n);
    write("Pallet", "Path", p + "Tutor/");

    const std::array<std::pair<const char*, const char*>, 15> colors = {{
        {"NumColors", "12"},
        {"PalletDeckIndex", "7"},
        {"PalletBoardIndex", "6"},
        {"Color1", "255   0   0   ; RED"},
        {"Color2", "0 255   0   ; GREEN"},
        {"Color3", "0   0 255   ; BLUE"},
        {"Color4", "0 255 255   ; CYAN"},
        {"Color5", "255   0 255   ; MAGENTA"},
        {"Color6", "255 255   0   ; YELLOW"},
        {"Color7", "128 128   0   ; DARK YELLOW"},
        {"Color8", "128   0 128   ; DARK MAGENTA"},
        {"Color9", "0 128 128   ; DARK CYAN"},
        {"Color10", "0   0 128   ; DARK BLUE"},
        {"Color11", "0 128   0   ; DARK GREEN"},
        {"Color12", "128   0   0   ; DARK RED"},
    }};
    for (const auto& [key, value] : colors) {
        write("Colors", key, value);
    }
    write("International", "units", language == 1 ? "1" : "0");
    dovo::win::WriteProfileStrings(writes, settings);

    CopyUserTextSections(settings);

    // The user table of the tutor folder, found in any case; a folder that is not there is not made.
    SeedUserTable(folder + "tutor/dvadmin.dul", "Default User", folder + "private/");

    if (m.InstallType == 1) {
        if (!RegistryKeyExists(RegistryRoot::LocalMachine, kSuitePathsKey) &&
            CreateRegistryKey(RegistryRoot::LocalMachine, kSuitePathsKey) != kRegSuccess) {
            RegistryKeyNotCreated();
        }
        if (WriteRegistryValue(RegistryRoot::LocalMachine, kSuitePathsKey, "AppPath", kRegString, folder) !=
            kRegSuccess) {
            RegistryValueNotWritten();
        }
    }
}

void ChangeToProgramFolder() {
    const std::string folder = AddBackslash(Shared().folders.ProgramFolder);
    const auto found = dovo::win::ResolvePath(folder);
    std::error_code ec;
    if (!found) {
        ec = std::make_error_code(std::errc::not_a_directory);
    } else {
        fs::current_path(*found, ec);
    }
    if (ec) {
        throw SuiteError(dovo::win::kPathNotFound, dovo::win::ErrorDescription(dovo::win::kPathNotFound) + ": " +
                                                       (folder.empty() ? std::string("no program folder") : folder));
    }
}

std::string GetTempFolder() {
    const std::string& tutor = Shared().folders.TutorFolder;
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec || temp.empty()) {
        return tutor;
    }
    const std::string folder = AddBackslash(temp.string());
    if (folder.size() > 100 || !dovo::win::FolderExists(folder)) {
        return tutor;
    }
    return folder;
}

}  // namespace dovo::shared
