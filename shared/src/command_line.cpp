// The suite command line and the interchange file's export sizes.
#include "dovo/shared/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/settings_files.hpp"
#include "dovo/shared/users.hpp"
#include "dovo/shared/work_folders.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {
namespace {

using dovo::win::GetProfileInt;
using dovo::win::GetProfileString;
using dovo::win::ToLowerAscii;
using dovo::win::ToUpperAscii;

constexpr int16_t kFlagOn = -1;
constexpr int16_t kStopIcon = 16;
constexpr std::size_t kMinCommandLength = 5;
constexpr std::size_t kMaxTokens = 10;  // tokens after the tenth are ignored (our rule)
constexpr std::size_t kCodeLength = 3;
constexpr int kTitleLimit = 256;  // [General] Field #18: at most 255 characters
constexpr char kInvalidCommandText[] = "Invalid Command Line.";
constexpr char kSuiteBoxTitle[] = "dovo pack";
constexpr char kGeneral[] = "General";
constexpr char kExportSize[] = "Export Size";
constexpr std::array<int16_t, 6> kDefaultSizes = {40, 60, 50, 60, 60, 75};

// The slots the sorted tokens go to (token 3 + index - 1 after sorting); slot 6 is the user file.
enum Slot : std::size_t { kLoadSlot = 0, kDcsSlot = 1, kInterchangeSlot = 2, kSwitchSlot = 3, kTargetSlot = 4 };
constexpr std::size_t kSlotCount = 5;

enum class SwitchAction { kDcs, kPlain, kWithTarget };
struct SwitchEntry {
    const char* text;
    SwitchAction action;
};
constexpr std::array<SwitchEntry, 11> kSwitches = {{
    {"/DCS", SwitchAction::kDcs},
    {"/DIF", SwitchAction::kPlain},
    {"/IMPORTCF", SwitchAction::kPlain},
    {"/IMPORTSP", SwitchAction::kPlain},
    {"/IMPORTPP", SwitchAction::kPlain},
    {"/IMPORTPK", SwitchAction::kPlain},
    {"/BATCHEXPORT", SwitchAction::kPlain},
    {"/IMPORTFC", SwitchAction::kPlain},
    {"/FOLIOPRN", SwitchAction::kPlain},
    {"/EXPORT", SwitchAction::kWithTarget},
    {"/PRINTEXPORT", SwitchAction::kWithTarget},
}};

// The import switches in the order of their kinds 1 to 5.
constexpr std::array<const char*, 5> kImportSwitches = {"/IMPORTCF", "/IMPORTSP", "/IMPORTPP", "/IMPORTPK",
                                                        "/IMPORTFC"};

[[noreturn]] void RefuseCommandLine() {
    BeepMessage(kInvalidCommandText, 0, kStopIcon, kSuiteBoxTitle);
    dovo::ui::EndProgram(detail::kStartFailedStatus);
}

// Splits at every double quote; the pieces past the tenth are dropped.
std::array<std::string, kMaxTokens> SplitTokens(std::string_view text, std::size_t& count) {
    std::array<std::string, kMaxTokens> tokens;
    count = 0;
    std::size_t start = 0;
    while (count < kMaxTokens) {
        const std::size_t quote = text.find('"', start);
        tokens[count++] = std::string(text.substr(start, quote == std::string_view::npos ? quote : quote - start));
        if (quote == std::string_view::npos) {
            break;
        }
        start = quote + 1;
    }
    return tokens;
}

// Token 1 as an Integer: a decimal number (blanks around it allowed, rounded half to even), else a type mismatch.
int16_t CommandNumberOf(const std::string& token) {
    std::string_view text = dovo::win::TrimView(token);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also takes "inf" and "nan": only digits, the point, an exponent and signs make a number here.
    const bool plain = text.find_first_not_of("0123456789.eE+-") == std::string_view::npos;
    if (text.empty() || !plain || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw dovo::win::SuiteError(dovo::win::kTypeMismatch, dovo::win::ErrorDescription(dovo::win::kTypeMismatch));
    }
    if (ec == std::errc::result_out_of_range) {
        throw dovo::win::SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
    }
    return dovo::win::CInt(value);
}

// Token 2 in lower case as three characters, cut or padded with blanks.
std::string UserCodeOf(const std::string& token) {
    std::string code = ToLowerAscii(token.substr(0, std::min(token.size(), kCodeLength)));
    code.resize(kCodeLength, ' ');
    return code;
}

// The code becomes part of file and folder names: a separator or a dot in it could point them elsewhere, and a
// control character (a line break, a tab, ...) would make names no one can type or list plainly.
bool IsSafeUserCode(const std::string& code) {
    return std::none_of(code.begin(), code.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == '.' || byte < 0x20 || byte == 0x7F;
    });
}

const SwitchEntry* FindSwitch(const std::string& token) {
    const std::string upper = ToUpperAscii(token);
    const auto* it =
        std::find_if(kSwitches.begin(), kSwitches.end(), [&](const SwitchEntry& entry) { return upper == entry.text; });
    return it == kSwitches.end() ? nullptr : it;
}

// A path: a drive or other ':' in it, a network path ("\\server"), or an absolute Linux path.
bool IsPathToken(const std::string& token) {
    return token.find(':') != std::string::npos || token.starts_with("\\\\") || token.starts_with('/');
}

// The three characters after the last '.', upper-cased (with no '.', the first three).
std::string ExtensionOf(const std::string& token) {
    const std::size_t dot = static_cast<std::size_t>(FindLastChar(token, "."));
    return ToUpperAscii(token.substr(std::min(dot, token.size()), kCodeLength));
}

// The file name part of a path: after the last separator or a drive prefix.
std::string FileNameOf(const std::string& path) {
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
        start = 2;
    }
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos && separator + 1 > start) {
        start = separator + 1;
    }
    return path.substr(start);
}

// The tokens from the third on, sorted into their slots by what they are: a known switch (with the target that
// follows it), an interchange file, a load file or the user's own file (tokens[2] is the third token).
struct SortedTokens {
    std::array<std::string, kSlotCount> slots;
    std::string user_file;
};

SortedTokens SortTokens(std::array<std::string, kMaxTokens>& tokens, std::size_t count, const std::string& code) {
    SortedTokens sorted;
    const std::string code_upper = ToUpperAscii(code);
    for (std::size_t j = 2; j < count; ++j) {
        std::string& token = tokens[j];
        if (const SwitchEntry* entry = FindSwitch(token)) {
            switch (entry->action) {
            case SwitchAction::kDcs:
                sorted.slots[kDcsSlot] = entry->text;
                sorted.slots[kLoadSlot] = tokens[2];
                tokens[2].clear();
                break;
            case SwitchAction::kPlain: sorted.slots[kSwitchSlot] = entry->text; break;
            case SwitchAction::kWithTarget:
                sorted.slots[kSwitchSlot] = entry->text;
                sorted.slots[kTargetSlot] = j + 1 < kMaxTokens ? tokens[j + 1] : std::string();
                if (j + 1 < kMaxTokens) {
                    tokens[j + 1].clear();
                }
                break;
            }
            token.clear();
        } else if (IsPathToken(token)) {
            const std::string ext = ExtensionOf(token);
            if (ext == "DIF" || ext == "DFI" || ext == "DDI" || ext == "DEZ") {
                sorted.slots[kInterchangeSlot] = token;
                token.clear();
            } else if (ext == "DLF") {
                sorted.slots[kLoadSlot] = token;
                token.clear();
            } else if (ext == code_upper) {
                sorted.user_file = token;
                token.clear();
            }
        }
    }
    return sorted;
}

// "/DIF": the interchange file names the load and the title, and says which link is active.
void ReadInterchangeFile(SuiteCommand& c) {
    SharedModule& m = Shared();
    c.InterchangeMode = kFlagOn;
    c.InterchangeTitle = GetProfileString(kGeneral, "Field #18", "", c.InterchangeFile, kTitleLimit);
    m.HalvorLinkActive = IsHalvorLinkActive() ? kFlagOn : 0;
    c.CommandLoadFile = GetProfileString(kGeneral, "Field #2", "", c.InterchangeFile);
    if (!c.CommandLoadFile.empty()) {
        c.InterchangeMode = 0;
    }
    if (m.HalvorLinkActive != 0) {
        if (!c.CommandLoadFile.empty()) {
            const int kind = GetProfileInt(kGeneral, "Field #1", 0, c.InterchangeFile);
            if (kind >= 16 && kind <= 18) {
                c.HalvorMode = static_cast<uint8_t>(kind - 14);
            } else {
                c.InterchangeFile.clear();
            }
            c.InterchangeMode = 0;
        } else {
            c.HalvorMode = 1;
        }
    }
    m.ExtLinkActive = m.HalvorLinkActive != 0 ? 0 : (ReadExtLinkFlags() ? kFlagOn : 0);
    if (m.HalvorLinkActive == 0 && m.ExtLinkActive == 0) {
        c.ExportSizeSettings.valid = ReadExportSize() ? kFlagOn : 0;
    }
}

// The switch sets the request it names, with the file or target its slot holds.
void ApplySwitch(SuiteCommand& c, const std::array<std::string, kSlotCount>& slots) {
    const std::string& which = slots[kSwitchSlot];
    if (slots[kDcsSlot] == "/DCS") {
        c.DcsMode = kFlagOn;
        c.DcsModeCode = "EC";
    } else if (which == "/DIF") {
        c.InterchangeFile = slots[kInterchangeSlot];
        ReadInterchangeFile(c);
    } else if (which == "/EXPORT") {
        c.ExportRequested = kFlagOn;
        c.ExportTarget = slots[kTargetSlot];
    } else if (which == "/FOLIOPRN") {
        c.PrintRequested = kFlagOn;
    } else if (which == "/PRINTEXPORT") {
        c.PrintExportRequested = kFlagOn;
        c.ExportTarget = slots[kTargetSlot];
    } else if (which == "/BATCHEXPORT") {
        c.BatchExportRequest.flag = kFlagOn;
        c.BatchExportRequest.file = slots[kInterchangeSlot];
    } else {
        for (std::size_t i = 0; i < kImportSwitches.size(); ++i) {
            if (which == kImportSwitches[i]) {
                c.ImportRequest.flag = kFlagOn;
                c.ImportRequest.kind = static_cast<uint8_t>(i + 1);
                c.ImportRequest.file = slots[kInterchangeSlot];
            }
        }
    }
}

// A 16-bit value of the interchange file; one outside the range is damage and gives the default.
int16_t ReadSize(const char* section, const std::string& key, int16_t default_value, const std::string& file) {
    const int value = GetProfileInt(section, key, default_value, file);
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
        return default_value;
    }
    return static_cast<int16_t>(value);
}

}  // namespace

bool ReadExportSize() {
    SuiteCommand& c = Shared().command;
    const std::string& file = c.InterchangeFile;
    const int kind = GetProfileInt(kGeneral, "Field #1", 0, file);
    const int sized = GetProfileInt(kGeneral, "Field #27", 0, file);
    if (sized != 1 || (kind != 5 && kind != 6)) {
        return false;
    }
    ExportSizeRecord& sizes = c.ExportSizeSettings;
    for (std::size_t i = 0; i < kDefaultSizes.size(); ++i) {
        sizes.sizes[i] = ReadSize(kExportSize, "Field #" + std::to_string(i + 1), kDefaultSizes[i], file);
    }
    const int field7 = GetProfileInt(kExportSize, "Field #7", 0, file);
    if (field7 == 0 || field7 == 1) {
        sizes.field7_flag = static_cast<uint8_t>(field7);
    } else {
        sizes.field7_flag = 0;
        sizes.sizes = kDefaultSizes;
    }
    sizes.base_path = file.substr(0, file.size() - std::min<std::size_t>(file.size(), 4));
    sizes.field8_flag = GetProfileInt(kExportSize, "Field #8", 0, file) != 0 ? kFlagOn : 0;
    return true;
}

void ParseSuiteCommandLine(const std::string& command_text) {
    const std::string text = dovo::win::Trim(command_text);
    if (text.size() < kMinCommandLength) {
        RefuseCommandLine();
    }
    std::size_t count = 0;
    std::array<std::string, kMaxTokens> tokens = SplitTokens(text, count);
    SharedModule& m = Shared();
    SuiteCommand& c = m.command;
    c.CommandNumber = CommandNumberOf(tokens[0]);
    const std::string code = UserCodeOf(tokens[1]);
    if (!IsSafeUserCode(code)) {
        RefuseCommandLine();
    }
    m.user.UserCode = code;

    const SortedTokens sorted = SortTokens(tokens, count, code);
    c.CommandLoadFile = sorted.slots[kLoadSlot];
    c.UserFilePath = sorted.user_file;

    c.DcsMode = 0;
    c.InterchangeMode = 0;
    c.PrintRequested = 0;
    c.ExportRequested = 0;
    c.PrintExportRequested = 0;
    c.ExportTarget.clear();
    c.ImportRequest = ImportRequestRecord{};
    ApplySwitch(c, sorted.slots);

    if (!c.CommandLoadFile.empty() && dovo::win::FileExists(c.CommandLoadFile)) {
        c.CommandFileName = FileNameOf(c.CommandLoadFile);
        c.CommandBaseName =
            c.CommandFileName.substr(0, c.CommandFileName.size() - std::min<std::size_t>(c.CommandFileName.size(), 4));
    } else {
        c.CommandLoadFile.clear();
        c.CommandFileName.clear();
        c.CommandBaseName.clear();
    }

    UserEntry entry;
    entry.name = m.user.UserName;
    entry.private_folder = m.user.PrivateFolder;
    entry.default_ut = m.user.UserDefaultUT;
    if (FindUserById(code, entry)) {
        m.user.UserName = entry.name;
        m.user.PrivateFolder = entry.private_folder;
        m.user.UserDefaultUT = entry.default_ut;
    }

    // The folder keeps its spelling on disk; only the appended name is in lower case.
    m.user.UserSettingsFile = m.folders.TutorFolder + ToLowerAscii("dvo" + code + ".ini");
    CreateWorkFolders();
    ReadPackDatabases();
    m.user.CleanUpFlag = ReadSize("Other", "CleanUp", 0, m.user.UserSettingsFile);

    c.BadPa4Folder = m.folders.TutorFolder + "badpa4s/";
    if (!dovo::win::FolderExists(c.BadPa4Folder)) {
        try {
            dovo::win::CreateFolderNoCase(c.BadPa4Folder);
        } catch (const dovo::win::SuiteError&) {
            // The folder is a convenience for later saves; its absence is not a reason to stop.
        }
    }
}

}  // namespace dovo::shared
