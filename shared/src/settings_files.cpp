// The help-file table of dvsetup.ini and what the installation file dvsetup.duf holds.
#include "dovo/shared/settings_files.hpp"

#include <array>
#include <optional>
#include <vector>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/registry.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

namespace {

// The help keys: HELP1 to HELP27, then HELP30 to HELP47 (28 and 29 have none).
int HelpKeyNumber(int index) { return index < 27 ? index + 1 : index + 3; }

struct TextSection {
    const char* name;
    const char* key_stem;  // "text" or "field"
    int keys;
};

const TextSection kUserText1{"usertext1", "text", 6}, kUserText2{"usertext2", "text", 6},
    kUserText3{"usertext3", "text", 6}, kUserText4{"usertext4", "text", 6}, kUserText5{"usertext5", "text", 6},
    kUserText7{"usertext7", "text", 6}, kUserField1{"userfield1", "field", 4}, kUserField2{"userfield2", "field", 4},
    kUserField3{"userfield3", "field", 4}, kUserField4{"userfield4", "field", 4}, kUserField5{"userfield5", "field", 4},
    kUserField7{"userfield7", "field", 4};

// The sections an install language takes over from dvsetup.duf, in the order they are copied.
std::vector<TextSection> SectionsFor(int16_t language) {
    if (language >= 0 && language <= 7) {
        return {kUserText1,  kUserText2,  kUserText3,  kUserText4,  kUserText5,  kUserText7,
                kUserField1, kUserField2, kUserField3, kUserField4, kUserField5, kUserField7};
    }
    if (language == 8 || language == 9) {
        return {kUserText1, kUserText2, kUserField1, kUserField2};
    }
    return {};
}

const std::array<const char*, 10> kLanguageNames{"Earlier Version/None",
                                                 "American English",
                                                 "European English",
                                                 "French",
                                                 "German",
                                                 "Spanish",
                                                 "Swedish",
                                                 "Italiano",
                                                 "Polski",
                                                 "Japanese"};

// The names of the two office sites an installation can be registered to.
const std::array<const char*, 3> kSiteNames{"<none set>", "Dovo Pack Harbour Office", "Dovo Pack Valley Office"};

// A number read from a settings file as the integer it names, rounded half to even; std::nullopt when it lies
// outside 16 bits (callers with a fixed range of answers map that to their fallback instead of overflowing).
std::optional<int16_t> SmallInteger(const std::string& text) {
    const double value = dovo::win::RoundHalfEven(dovo::win::Val(text));
    if (!(value >= -32768.0 && value <= 32767.0)) {
        return std::nullopt;
    }
    return static_cast<int16_t>(value);
}

std::string HalvorFile() { return GetWindowsFolder() + "halvordovo.ini"; }
std::string NameMapIn(const std::string& folder) { return folder + "name.map"; }
const std::string& UserSettings() { return Shared().user.UserSettingsFile; }

}  // namespace

void ReadHelpFiles() {
    SharedModule& m = Shared();
    const dovo::win::ProfileSectionReader help_files("HelpFiles", detail::SuiteSettingsFile());
    for (int i = 0; i < kHelpFileCount; ++i) {
        const int n = HelpKeyNumber(i);
        const std::string fallback = "DVSP" + std::to_string(n) + (n <= 33 ? ".chm" : ".CHM");
        m.HelpFileTable[static_cast<std::size_t>(i)] = help_files.GetString("HELP" + std::to_string(n), fallback, 81);
    }
}

int16_t GetInstallLanguage() {
    const std::string text = dovo::win::GetProfileString("InstallType", "lang", "0",
                                                         detail::InstallFileIn(Shared().folders.ProgramFolder), 256);
    const double value = dovo::win::RoundHalfEven(dovo::win::Val(text));
    // Every code of 10 or more counts as 2, however large: only a value below the 16-bit range overflows.
    return value >= 10 ? 2 : detail::ToInteger(value);
}

void CopyUserTextSections(const std::string& target) {
    const std::string install_file = detail::InstallFileIn(Shared().folders.ProgramFolder);
    // Each section is tested before anything is written and gets only its own keys, so the copies can all go in
    // one write of the target.
    std::vector<dovo::win::ProfileWrite> writes;
    for (const TextSection& section : SectionsFor(GetInstallLanguage())) {
        if (!dovo::win::GetProfileSection(section.name, target).empty()) {
            continue;
        }
        const dovo::win::ProfileSectionReader source(section.name, install_file);
        for (int k = 1; k <= section.keys; ++k) {
            const std::string key = section.key_stem + std::to_string(k);
            writes.push_back({section.name, key, source.GetString(key, "", 101)});
        }
    }
    if (!writes.empty()) {
        dovo::win::WriteProfileStrings(writes, target);
    }
}

void ReadHelpPath() {
    if (UserSettings().empty()) {
        return;
    }
    const std::string path = dovo::win::GetProfileString("DOVO_HELP", "Path", "", UserSettings(), 513);
    if (!path.empty()) {
        Shared().folders.HelpFolder = path;
    }
}

std::string GetInstallLanguageName() {
    const int16_t code = GetInstallLanguage();
    if (code < 0 || code >= static_cast<int16_t>(kLanguageNames.size())) {
        return "";
    }
    return kLanguageNames[static_cast<std::size_t>(code)];
}

int16_t GetInstallSite() {
    const std::string text = dovo::win::GetProfileString("InstallType", "Site", "0",
                                                         detail::InstallFileIn(Shared().folders.ProgramFolder), 256);
    const std::optional<int16_t> site = SmallInteger(text);
    return site == 1 || site == 2 ? *site : int16_t{0};
}

std::string GetSiteName() { return kSiteNames[static_cast<std::size_t>(GetInstallSite())]; }

std::string ExchangeFile() {
    const std::string suite_folder = GetUserSuiteFolder();
    if (!suite_folder.empty() && dovo::win::FileExists(suite_folder + "dvExt.ini")) {
        return suite_folder + "dvExt.ini";
    }
    return GetWindowsFolder() + "dvExt.ini";
}

bool ReadExtLinkFlags() {
    ExternalLinkFlags& links = Shared().links;
    links.KartoloLink = 0;
    links.CadLinkSuspended = 0;
    const dovo::win::ProfileSectionReader general("general", ExchangeFile());
    const bool active = general.GetInt("ActiveConnection", 0) == 1;
    if (active) {
        links.KartoloLink = general.GetInt("kartolo", 0) == 1 ? 1 : 0;
        if (links.KartoloLink == 0) {
            links.CadLinkSuspended = general.GetInt("ACAD-SUSPEND-LINK", 0) == 1 ? 1 : 0;
        }
    }
    return active;
}

void ResetExtLinkFlags() {
    if (Shared().links.ExtLinkActive == 0) {
        return;
    }
    dovo::win::WriteProfileStrings({{"general", "ActiveConnection", "0"}, {"general", "kartolo", "0"}}, ExchangeFile());
}

bool IsHalvorLinkActive() { return dovo::win::GetProfileInt("general", "ActiveConnection", 0, HalvorFile()) == 1; }

void ResetHalvorLink() {
    if (Shared().links.HalvorLinkActive != 0) {
        dovo::win::WriteProfileString("general", "ActiveConnection", "0", HalvorFile());
    }
}

void WriteNameMap(const std::string& catalog_name, const std::string& folder) {
    const CurrentUser& user = Shared().user;
    const dovo::ui::LocalDateTime now = dovo::ui::Now();
    dovo::win::WriteProfileStrings({{"connected", "name", user.UserName},
                                    {"connected", "catalogname", catalog_name},
                                    {"connected", "userid", user.UserCode},
                                    {"connected", "date", dovo::win::Trim(FormatShortDate(now))},
                                    {"connected", "time", dovo::win::Trim(FormatTime(now))},
                                    {"general", "type", "3"}},
                                   NameMapIn(folder));
}

int16_t ReadNameMapUser(const std::string& folder, std::string& user_name) {
    const std::string file = NameMapIn(folder);
    if (dovo::win::GetProfileSection("connected", file).empty()) {
        user_name.clear();
        return -1;
    }
    user_name = dovo::win::GetProfileString("connected", "name", "", file, 512);
    if (user_name.empty()) {
        user_name = "Unknown User";
    }
    return 0;
}

void ClearNameMap(const std::string& folder) { dovo::win::DeleteProfileSection("connected", NameMapIn(folder)); }

std::string GetProgramRelease() {
    const std::string release =
        dovo::win::GetProfileString("program release", "release", "", Shared().folders.BinFolder + "program.rel", 256);
    return release.empty() ? "Unknown" : release;
}

int16_t ReadDifPrompt() {
    if (UserSettings().empty()) {
        return 0;
    }
    const std::optional<int16_t> value =
        SmallInteger(dovo::win::GetProfileString("Main-Viewer", "DifPrompt", "0", UserSettings(), 6));
    return value && *value >= 0 && *value <= 2 ? *value : int16_t{0};
}

}  // namespace dovo::shared
