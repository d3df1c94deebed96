#pragma once
// The shared module's globals: one set per process. A program sets its title, file name and version at start;
// SetupInstallPaths fills the folders and the dictionary settings, OpenDictionary the language number; the
// current user stays empty until a suite command line names one. Tests reset the whole set between cases.
#include <array>
#include <cstdint>
#include <string>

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

// The external-link flags: read once by the command-line parser, cleared at the end of the session.
struct ExternalLinkFlags {
    int16_t ExtLinkActive = 0;     // dvext.ini [general] ActiveConnection = 1
    int16_t KartoloLink = 0;       // [general] kartolo = 1
    int16_t CadLinkSuspended = 0;  // [general] ACAD-SUSPEND-LINK = 1
    int16_t HalvorLinkActive = 0;  // halvordovo.ini [general] ActiveConnection = 1
};

// The user's four pack databases: the default flags, then the full path of each database.
struct PackDatabaseSet {
    int16_t fca_default = 0;
    int16_t primary_default = 0;
    int16_t secondary_default = 0;
    int16_t bundle_default = 0;
    std::string fca;
    std::string primary;
    std::string secondary;
    std::string bundle;
};

// What the program tells about itself at start (title of its message boxes, name and version in the kernel log).
struct ProgramInfo {
    std::string title;
    std::string file_name;  // without extension
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The help files, in the order of the keys HELP1 to HELP27 and HELP30 to HELP47.
inline constexpr int kHelpFileCount = 45;
using HelpFileList = std::array<std::string, kHelpFileCount>;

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
    ExternalLinkFlags links;
    std::string UserWorkFolder;  // master database folder & "wks/" & user code & "/"
    PackDatabaseSet PackDatabases;
};

// The one instance.
SharedModule& Shared();
// Back to the starting values (empty texts, zero numbers); the program info goes as well.
void ResetSharedModule();

}  // namespace dovo::shared
