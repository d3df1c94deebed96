// The help-file table of dvsetup.ini and what the installation file dvsetup.duf holds.
#include "dovo/shared/settings_files.hpp"

#include <vector>

#include "dovo/shared/module.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/profile.hpp"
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
