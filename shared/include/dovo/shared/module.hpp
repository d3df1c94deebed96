#pragma once
// The shared module's globals: one set per process. A program sets its title, file name and version at start;
// SetupInstallPaths fills the folders and the dictionary settings, OpenDictionary the language number; the
// current user stays empty until a suite command line names one. Tests reset the whole set between cases.
#include <array>
#include <cstdint>
#include <string>

#include "dovo/ui/hooks.hpp"

namespace dovo::shared {

// A database folder with its fixed file name.
struct DatabaseLocation {
    std::string folder;
    std::string file_name;
};

// The user's display-pallet folder and the shared one.
struct DisplayPalletLocation {
    std::string user;
    std::string shared;
};

// The eight shape folders, in the order the settings file lists them.
struct ShapeFolderSet {
    std::string bottle;
    std::string bag;
    std::string gable_end;
    std::string rect_bottle;
    std::string display_case;
    std::string variable_tray;
    std::string oval;
    std::string blister;
};

// The installation's folders. Every folder ends with '/' unless it is empty.
struct SuiteFolders {
    std::string ProgramFolder;
    std::string TutorFolder;
    std::string ImagesFolder;
    std::string SharedWppFolder;
    std::string MasterDbFolder;
    DatabaseLocation CaseFillDb;
    std::string AuditDbFolder;
    DisplayPalletLocation DisplayPalletFolders;
    std::string DieCutsFolder;
    ShapeFolderSet ShapeFolders;
    std::string MetricUnitsFolder;
    std::string EnglishUnitsFolder;
    std::string GlobalWppFolder;
    std::string BinFolder;
    std::string ShortProgramFolder;
    std::string HelpFolder;
    std::string TempFolder;
};

// Where the language file is and what to say when it cannot be opened.
struct DictionarySettings {
    std::string DictFileName;          // at most 80 characters, such as "dvlang1.lan"
    std::string DictFolder;            // with a trailing '/'
    std::string DictOpenErrorText;     // the library refused the file
    std::string DictNotFoundText;      // ... & " (" & DictFileName & ")"
    std::string DictPathNotFoundText;  // ... & " (" & DictFolder & ")"
    uint8_t PhraseLanguage = 0;
    int16_t LanguageNumber = 0;  // set once the library has accepted the file
};

// The user a suite command line names; empty in programs that parse none (the report viewer).
struct CurrentUser {
    std::string UserCode;  // three characters, lower case
    std::string UserName;
    std::string PrivateFolder;
    uint8_t UserDefaultUT = 0;
    std::string UserSettingsFile;  // tutor folder & "dvo" & code & ".ini"; empty until a command line is parsed
    int16_t CleanUpFlag = 0;
};

// What the program tells about itself at start (title of its message boxes, name and version in the kernel log).
struct ProgramInfo {
    std::string title;
    std::string file_name;  // without extension
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The design resolution the forms are scaled to, chosen per user (screen mode 1 to 8), and its factors against the
// 640 x 480 design of every form. SetScreenLayout fills it.
struct ScreenLayout {
    int16_t design_width = 0;  // pixels, after the task bar correction
    int16_t design_height = 0;
    int16_t twips_per_pixel_x = 0;  // always 15 once set
    int16_t twips_per_pixel_y = 0;
    float factor_x = 0.0F;  // design width / 640
    float factor_y = 0.0F;  // design height / 480
    int16_t reset_word = 0;
    int16_t screen_mode = 0;  // 1 to 8 once set
};

// The help files, in the order of the keys HELP1 to HELP27 and HELP30 to HELP47.
inline constexpr int kHelpFileCount = 45;
using HelpFileList = std::array<std::string, kHelpFileCount>;

// The current user's four pack databases, in the order fca, primary, secondary, bundle.
enum PackKind : int { kFcaPack = 0, kPrimaryPack = 1, kSecondaryPack = 2, kBundlePack = 3 };
inline constexpr int kPackCount = 4;
struct PackDatabaseSet {
    std::array<int16_t, kPackCount> default_flags{};  // [<pack>] Default
    std::array<std::string, kPackCount> paths;        // Path & dbName
};

// ImportRequest: an import switch and the file it names.
struct ImportRequestRecord {
    int16_t flag = 0;  // -1 on
    uint8_t kind = 0;  // 1 to 5: "/IMPORTCF", "/IMPORTSP", "/IMPORTPP", "/IMPORTPK", "/IMPORTFC"
    std::string file;
};

// BatchExportRequest: "/BATCHEXPORT" and the file it names.
struct BatchExportRequestRecord {
    std::string file;
    int16_t flag = 0;  // -1 on
};

// ExportSizeSettings, fields in the suite's order: valid, the [Export Size] Field #7 flag, three pairs of sizes, the
// base path (the interchange file without its last four characters) and the Field #8 flag.
struct ExportSizeRecord {
    int16_t valid = 0;  // -1 on
    uint8_t field7_flag = 0;
    std::array<int16_t, 6> sizes{};
    std::string base_path;
    int16_t field8_flag = 0;  // -1 or 0
};

// What the suite command line set (ParseSuiteCommandLine).
struct SuiteCommand {
    int16_t CommandNumber = 0;
    std::string CommandLoadFile;
    std::string CommandFileName;
    std::string CommandBaseName;
    std::string UserFilePath;
    int16_t InterchangeMode = 0;
    std::string InterchangeFile;
    std::string InterchangeTitle;
    uint8_t HalvorMode = 0;
    int16_t DcsMode = 0;
    std::string DcsModeCode;
    int16_t ExportRequested = 0;
    int16_t PrintRequested = 0;
    int16_t PrintExportRequested = 0;
    std::string ExportTarget;
    ImportRequestRecord ImportRequest;
    BatchExportRequestRecord BatchExportRequest;
    ExportSizeRecord ExportSizeSettings;
    std::string BadPa4Folder;
};

struct SharedModule {
    SuiteFolders folders;
    uint8_t InstallType = 0;  // dvsetup.duf [InstallType] type; 1 keeps the shared binaries in the common files
    int16_t UnitsFlag = 0;    // [International] Units
    int16_t LoginFlag = 0;    // [International] Login
    DictionarySettings dictionary;
    HelpFileList HelpFileTable;
    int16_t LastKernelResult = 0;  // status (low 16 bits) of the last kernel call nobody tests
    CurrentUser user;
    ProgramInfo program;
    std::string help_file;  // the program's own help file (a path); "" when it has none
    // The external link flags (-1 on, 0 off): set from ReadExtLinkFlags and IsHalvorLinkActive by the suite's
    // command-line parser, cleared at the end of a session.
    int16_t ExtLinkActive = 0;
    int16_t KartoloLink = 0;
    int16_t CadLinkSuspended = 0;
    int16_t HalvorLinkActive = 0;
    std::string UserWorkFolder;  // the current user's working folder under the master database folder
    PackDatabaseSet PackDatabases;
    ScreenLayout layout;         // the module record ScreenLayout
    std::string DecimalSymbol;   // the regional signs CheckRegionalSettings found
    std::string ThousandSymbol;  //
    // The selected printer: the one every print of the program goes to. The print dialogs choose it.
    dovo::ui::PrintSettings selected_printer;
    SuiteCommand command;  // the suite command line
};

// The one instance.
SharedModule& Shared();
// Back to the starting values (empty texts, zero numbers); the program info goes as well.
void ResetSharedModule();

}  // namespace dovo::shared
