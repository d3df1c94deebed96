// The help-file table of dvsetup.ini and what the installation file dvsetup.duf holds.
#include "dovo/shared/settings_files.hpp"

#include <array>
#include <vector>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/folders.hpp"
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

constexpr int16_t kFlagOn = -1;
constexpr const char* kGeneral = "general";
constexpr const char* kActiveConnection = "ActiveConnection";
constexpr const char* kConnected = "connected";
// The read buffers, as the profile read takes them: the characters a value may have and its terminating NUL.
constexpr std::size_t kHelpPathBuffer = 512 + 1;
constexpr std::size_t kDifPromptBuffer = 5 + 1;

// The integer a profile value holds, rounded as a form's Integer takes it; values beyond 16 bits are out of every
// range the callers accept, so they come back as a value outside it.
double IntegerValue(const std::string& text) { return dovo::win::RoundHalfEven(dovo::win::Val(text)); }

bool IsOne(const std::string& section, const std::string& key, const std::string& file) {
    return dovo::win::GetProfileInt(section, key, 0, file) == 1;
}

std::string NameMapIn(const std::string& folder) { return folder + "name.map"; }

std::string HalvorFile() { return dovo::win::GetWindowsFolder() + "halvordovo.ini"; }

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

}  // namespace dovo::shared

namespace dovo::shared {

std::string GetInstallLanguageName() {
    static constexpr std::array<const char*, 10> kNames = {"Earlier Version/None",
                                                           "American English",
                                                           "European English",
                                                           "French",
                                                           "German",
                                                           "Spanish",
                                                           "Swedish",
                                                           "Italiano",
                                                           "Polski",
                                                           "Japanese"};
    const int16_t code = GetInstallLanguage();
    return code >= 0 && code <= 9 ? kNames[static_cast<std::size_t>(code)] : "";
}

int16_t GetInstallSite() {
    const double site = IntegerValue(dovo::win::GetProfileString(
        "InstallType", "Site", "0", detail::InstallFileIn(Shared().folders.ProgramFolder), 256));
    return site == 1 ? 1 : site == 2 ? 2 : 0;
}

std::string GetSiteName() {
    switch (GetInstallSite()) {
    case 1: return "Dovo pack Americas";
    case 2: return "Dovo pack Europe";
    default: return "<none set>";
    }
}

void ReadHelpPath() {
    const std::string& settings = Shared().user.UserSettingsFile;
    if (settings.empty()) {
        return;  // no user, no settings file of one
    }
    const std::string path = dovo::win::GetProfileString("DOVO_HELP", "Path", "", settings, kHelpPathBuffer);
    if (!path.empty()) {
        Shared().folders.HelpFolder = path;
    }
}

int16_t ReadDifPrompt() {
    const std::string& settings = Shared().user.UserSettingsFile;
    if (settings.empty()) {
        return 0;
    }
    const double prompt =
        IntegerValue(dovo::win::GetProfileString("Main-Viewer", "DifPrompt", "0", settings, kDifPromptBuffer));
    return prompt == 1 ? 1 : prompt == 2 ? 2 : 0;
}

std::string GetProgramRelease() {
    const std::string release =
        dovo::win::GetProfileString("program release", "release", "", Shared().folders.BinFolder + "program.rel", 256);
    return release.empty() ? "Unknown" : release;
}

std::string ExchangeFileForLinks() {
    constexpr const char* kExchangeFile = "dvExt.ini";
    // Without a suite folder of the user's the name alone would point into the current folder: none is looked at.
    const std::string user_folder = dovo::win::GetUserSuiteFolder();
    if (!user_folder.empty() && dovo::win::FileExists(user_folder + kExchangeFile)) {
        return user_folder + kExchangeFile;
    }
    return dovo::win::GetWindowsFolder() + kExchangeFile;
}

bool ReadExtLinkFlags() {
    SharedModule& m = Shared();
    m.KartoloLink = 0;
    m.CadLinkSuspended = 0;
    const std::string file = ExchangeFileForLinks();
    const bool active = IsOne(kGeneral, kActiveConnection, file);
    if (active) {
        m.KartoloLink = IsOne(kGeneral, "kartolo", file) ? kFlagOn : 0;
        if (m.KartoloLink == 0) {
            m.CadLinkSuspended = IsOne(kGeneral, "ACAD-SUSPEND-LINK", file) ? kFlagOn : 0;
        }
    }
    return active;
}

void ResetExtLinkFlags() {
    if (Shared().ExtLinkActive == 0) {
        return;
    }
    const std::string file = ExchangeFileForLinks();
    dovo::win::WriteProfileString(kGeneral, kActiveConnection, std::string("0"), file);
    dovo::win::WriteProfileString(kGeneral, "kartolo", std::string("0"), file);
}

bool IsHalvorLinkActive() { return IsOne(kGeneral, kActiveConnection, HalvorFile()); }

void ResetHalvorLink() {
    if (Shared().HalvorLinkActive != 0) {
        dovo::win::WriteProfileString(kGeneral, kActiveConnection, std::string("0"), HalvorFile());
    }
}

void WriteNameMap(const std::string& catalog_name, const std::string& folder) {
    const SharedModule& m = Shared();
    const std::string file = NameMapIn(folder);
    const dovo::ui::LocalDateTime now = dovo::ui::Now();
    const std::pair<const char*, std::string> entries[] = {
        {"name", m.user.UserName},
        {"catalogname", catalog_name},
        {"userid", m.user.UserCode},
        {"date", dovo::win::Trim(FormatShortDate(now))},
        {"time", dovo::win::Trim(FormatTime(now))},
    };
    for (const auto& [key, value] : entries) {
        dovo::win::WriteProfileString(kConnected, key, value, file);
    }
    dovo::win::WriteProfileString(kGeneral, "type", std::string("3"), file);
}

int16_t ReadNameMapUser(const std::string& folder, std::string& name) {
    const std::string file = NameMapIn(folder);
    if (dovo::win::GetProfileSection(kConnected, file).empty()) {
        name.clear();
        return -1;
    }
    name = dovo::win::GetProfileString(kConnected, "name", "", file, 512);
    if (name.empty()) {
        name = "Unknown User";
    }
    return 0;
}

void ClearNameMap(const std::string& folder) { dovo::win::DeleteProfileSection(kConnected, NameMapIn(folder)); }

}  // namespace dovo::shared
