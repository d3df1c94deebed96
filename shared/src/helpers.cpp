// The shared module's common services: message boxes, the dictionary, text and path helpers, the kernel log.
#include "dovo/shared/helpers.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/properties.hpp"
#include "dovo/lang/lang.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

using dovo::win::SuiteError;
using dovo::win::Trim;

namespace {

constexpr int16_t kNoButtons = 0;
constexpr int16_t kStopIcon = 16;
constexpr int16_t kInformationIcon = 64;
constexpr const char* kDictionarySection = "Dictionary";
constexpr std::size_t kMessageBufferSize = 512;

const std::string& Title() { return Shared().program.title; }

std::string ErrorLine(int16_t text_id, const SuiteError& error) {
    return GetDictText(text_id) + " #" + std::to_string(error.number);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The value of the 7th character of a name: a digit gives its value, anything else (or no such character) 0.
int SeventhCharacterValue(const std::string& name) {
    if (name.size() < 7) {
        return 0;
    }
    const char c = name[6];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// ---- The dictionary settings ------------------------------------------------------------------------------------

// A dictionary that cannot be opened: the normal pointer, the stop box, the user marked as not connected, the end.
[[noreturn]] void DictionaryFailure(const std::string& prompt, bool mark_user) {
    dovo::ui::SetPointer(dovo::ui::kPointerDefault);
    BeepMessage(prompt, kNoButtons, kStopIcon, Title());
    const std::string& user_file = Shared().user.UserSettingsFile;
    if (mark_user && !user_file.empty()) {
        dovo::win::WriteProfileString("Main Menu", "Connected", std::string("0"), user_file);
    }
    dovo::ui::EndProgram(detail::kStartFailedStatus);
}

// Steps 4 to 9 of OpenDictionary on the settings as they stand.
void CheckAndOpenDictionary(bool mark_user) {
    const DictionarySettings& d = Shared().dictionary;
    dovo::ui::RunPendingMessages();
    if (!dovo::win::FolderExists(d.DictFolder)) {
        DictionaryFailure(d.DictPathNotFoundText + "\n(Dictionary path= " + d.DictFolder + ")", mark_user);
    }
    if (!dovo::win::FileExists(d.DictFolder + d.DictFileName)) {
        DictionaryFailure(d.DictNotFoundText + "\n(Dictionary FileName= " + d.DictFolder + d.DictFileName + ")",
                          mark_user);
    }
    const int16_t accepted = dovo::lang::SetLangFile(d.DictFolder + d.DictFileName);
    dovo::ui::RunPendingMessages();
    if (accepted == 0) {
        DictionaryFailure(d.DictOpenErrorText, mark_user);
    }
    Shared().dictionary.LanguageNumber = GetLanguageNumber(d.DictFileName);
}

// ---- The probe of checkSamePath ---------------------------------------------------------------------------------

// The suite's random generator: 24-bit linear congruential, seeded from the time of day in milliseconds.
class RandomGenerator {
public:
    explicit RandomGenerator(const dovo::ui::LocalDateTime& now)
        : state_(static_cast<uint32_t>(((now.hour * 60 + now.minute) * 60 + now.second) * 1000 + now.millisecond) &
                 kMask) {}
    float Next() {
        state_ = (state_ * 1140671485u + 12820163u) & kMask;
        return static_cast<float>(state_) / 16777216.0f;
    }

private:
    static constexpr uint32_t kMask = 0xFFFFFF;
    uint32_t state_;
};

[[noreturn]] void ThrowFileError(const std::string& what) {
    throw SuiteError(dovo::win::kPathFileAccess, dovo::win::ErrorDescription(dovo::win::kPathFileAccess) + ": " + what);
}

// The first line of a file (up to its first CR or LF).
std::string ReadFirstLine(const std::string& path) {
    std::error_code ec;
    const auto bytes = dovo::win::ReadFileBytes(path, ec);
    if (!bytes) {
        if (ec) {
            dovo::win::ThrowFrom(ec, path);
        }
        ThrowFileError(path);
    }
    return bytes->substr(0, bytes->find_first_of("\r\n"));
}

void RunPendingMessages(int times) {
    for (int i = 0; i < times; ++i) {
        dovo::ui::RunPendingMessages();
    }
}

}  // namespace

// ---- Fixed message boxes ------------------------------------------------------------------------------------------

void ShowPrintError(const SuiteError& error) {
    BeepMessage(ErrorLine(kMsgRunTimeError, error) + "\n" + error.description, kNoButtons, kStopIcon,
                GetDictText(kMsgErrorTitle));
}

void ShowErrorMessage(const SuiteError& error) {
    BeepMessage(GetDictText(kMsgUnexpectedError) + "\n" + ErrorLine(kMsgErrorNumber, error) + "\n" + error.description,
                kNoButtons, kStopIcon, GetDictText(kMsgErrorTitle));
}

void ShowNoticeMessage() {
    BeepMessage(GetDictText(kMsgNotAvailable), kNoButtons, kInformationIcon,
                GetDictText(kMsgSuiteTitle) + " " + GetDictText(kMsgNoticeTitle));
}

void ShowStopMessage() {
    BeepMessage(GetDictText(kMsgStopFirstLine) + "\n" + GetDictText(kMsgStopSecondLine), kStopIcon, 0,
                GetDictText(kMsgSuiteTitle));
}

// ---- The message dictionary ---------------------------------------------------------------------------------------

std::string GetDictText(int16_t id) {
    std::array<char, kMessageBufferSize> buffer;
    buffer.fill(' ');
    const int32_t n = dovo::lang::GetMessageString(id, buffer.data(), static_cast<int32_t>(buffer.size()));
    const std::size_t length = n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), buffer.size());
    return Trim(std::string_view(buffer.data(), length));
}

void OpenDictionary() {
    SharedModule& m = Shared();
    const std::string& user_file = m.user.UserSettingsFile;
    const std::string source = user_file.empty() ? detail::SuiteSettingsFile() : user_file;
    if (!user_file.empty()) {
        const std::string user_folder =
            AddBackslash(dovo::win::GetProfileString(kDictionarySection, "DictPath", "", user_file, 256));
        const bool same = checkSamePath(m.dictionary.DictFolder, user_folder);
        const bool empty = dovo::win::GetProfileSection(kDictionarySection, user_file).empty();
        if (!same || empty) {
            dovo::win::WriteProfileSection(
                kDictionarySection, dovo::win::GetProfileSection(kDictionarySection, detail::SuiteSettingsFile()),
                user_file);
        }
    }
    detail::ReadDictionarySettings(source, false);
    CheckAndOpenDictionary(true);
}

void OpenSuiteDictionary() {
    detail::ReadDictionarySettings(detail::SuiteSettingsFile(), false);
    CheckAndOpenDictionary(false);
}

void SetDictionaryFile() { CheckAndOpenDictionary(true); }

int16_t GetLanguageNumber(const std::string& file_name) {
    const std::string name = Trim(file_name);
    if (name.size() < 8 || !dovo::win::EqualsNoCase(name.substr(0, 6), "dvlang")) {
        return 1;
    }
    return static_cast<int16_t>(SeventhCharacterValue(name));
}

// ---- Text and path helpers ----------------------------------------------------------------------------------------

void StripBackslashInPlace(std::string& text) { text = StripBackslash(text); }

std::string FirstLine(const std::string& text) {
    if (Trim(text).empty()) {
        return {};
    }
    const auto cr = text.find('\r');
    return cr == std::string::npos ? text : text.substr(0, cr);
}

int16_t FindLastChar(const std::string& text, const std::string& character) {
    if (character.size() != 1) {
        return 0;
    }
    const char wanted = LowerAscii(character[0]);
    for (std::size_t i = text.size(); i > 0; --i) {
        if (LowerAscii(text[i - 1]) == wanted) {
            // A position beyond the 16-bit range cannot be given back.
            return i <= 32767 ? static_cast<int16_t>(i) : 0;
        }
    }
    return 0;
}

bool FolderHasBlank(const std::string& path) {
    std::size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) {
        --i;
    }
    if (i == 0) {
        return false;
    }
    return path.substr(0, i - 1).find(' ') != std::string::npos;
}

bool ShareNameHasBlank(const std::string& path) {
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) {
        return false;
    }
    std::size_t first = 2;  // the first separator from position 3
    while (first < path.size() && !IsSeparator(path[first])) {
        ++first;
    }
    std::size_t next = first + 1;
    while (next < path.size() && !IsSeparator(path[next])) {
        ++next;
    }
    if (first >= path.size() || next >= path.size()) {
        return false;
    }
    return path.substr(first + 1, next - first - 1).find(' ') != std::string::npos;
}

std::string ShortFolderPath(const std::string& folder) {
    const std::string name = Trim(folder);
    if (name.empty()) {
        return {};
    }
    // Short names are the long ones here: an existing folder keeps its spelling on disk and its case. An error
    // while testing the folder counts as no folder.
    std::error_code ec;
    if (const auto found = dovo::win::ResolvePath(name); found && std::filesystem::is_directory(*found, ec)) {
        return AddBackslash(found->string());
    }
    return AddBackslash(name);
}

std::string GetUniversalPath(const std::string& path) { return path; }

std::string ShortenLoadPath(const std::string& path) {
    if (path.size() < 4) {
        return {};
    }
    const std::string extension = dovo::win::ToUpperAscii(path.substr(path.size() - 4));
    if (extension != ".DLF" && extension != ".DL2") {
        return {};
    }
    if (path.size() <= 28) {
        return path;
    }
    std::size_t a = path.size();  // position (from 1) of the last separator; 0 when none
    while (a > 0 && !IsSeparator(path[a - 1])) {
        --a;
    }
    const char separator = a > 0 ? path[a - 1] : '\\';
    std::string name = path.substr(a);
    if (name.size() > 21) {
        name = "..." + name.substr(name.size() - 18);
    }
    const bool drive = path[1] == ':' && IsSeparator(path[2]);
    const std::string prefix = drive ? path.substr(0, 2) : std::string(1, separator);
    return prefix + separator + "..." + separator + name;
}

std::string SamePathProbeNumber(const dovo::ui::LocalDateTime& now) {
    RandomGenerator random(now);
    std::string drawn;
    // 1 + r as text, until it has more than three characters ("1", "1.5" and "2" do not).
    for (int tries = 0; tries < 1000 && drawn.size() <= 3; ++tries) {
        drawn = Trim(dovo::win::SingleToText(1.0f + random.Next()));
    }
    if (drawn.size() <= 3) {
        return "0";
    }
    return std::to_string(dovo::win::CInt(dovo::win::Val(drawn.substr(drawn.size() - 3))));
}

bool checkSamePath(const std::string& first, const std::string& second) {
    const std::string b = AddBackslash(second);
    if (Trim(second).empty() || !dovo::win::FolderExists(b)) {
        return false;
    }
    const std::string a = AddBackslash(first);
    if (Trim(first).empty() || !dovo::win::FolderExists(a)) {
        return true;
    }
    const dovo::ui::LocalDateTime now = dovo::ui::Now();
    const std::string t = SamePathProbeNumber(now);
    const std::string probe_name = "dv" + t + ".txt";
    bool compared = false;
    bool same = false;
    detail::ProbeFile probe;
    try {
        const std::string test_line = "Test Line and Random Seed " + t + " " + FormatGeneralDate(now);
        probe.Create(a + probe_name, test_line);
        RunPendingMessages(1000);
        std::string line_read;
        if (dovo::win::FileExists(b + probe_name)) {
            line_read = ReadFirstLine(b + probe_name);
            RunPendingMessages(1000);
        }
        same = Trim(line_read) == Trim(test_line);
        compared = true;
        // Only the probe made here goes: a file of that name in the second folder is someone else's unless it is
        // this very file.
        probe.Remove();
    } catch (const SuiteError& error) {
        probe.Discard();
        std::string prompt = ErrorLine(kMsgRunTimeError, error) + "\n" + error.description + "\n(checkSamePath)";
        if (error.number == dovo::win::kPathFileAccess) {
            prompt += "\nTo fix error, make sure your dovo pack folder (" + Shared().folders.ProgramFolder +
                      ") has security permission/Rights 'Modify' for the current user profile, usually 'users' or "
                      "'authenticated users'.";
        }
        BeepMessage(prompt, kNoButtons, kStopIcon, GetDictText(kMsgErrorTitle));
    }
    return compared && same;
}

// ---- Dates --------------------------------------------------------------------------------------------------------

std::string FormatShortDate(const dovo::ui::LocalDateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year % 10000, t.month % 100, t.day % 100);
    return text;
}

std::string FormatTime(const dovo::ui::LocalDateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

std::string FormatGeneralDate(const dovo::ui::LocalDateTime& t) { return FormatShortDate(t) + " " + FormatTime(t); }

// ---- Kernel log and kernel loads ----------------------------------------------------------------------------------

void StartKernelLog() {
    const std::string log = Shared().folders.ProgramFolder + "dovopack.log";
    if (dovo::win::FileExists(log)) {
        dovo::win::DeleteFileNoCase(log);
    }
    dovo::gk::GkLogSetFlags(dovo::gk::kGkLogOn);
    dovo::gk::GkLogSetPath(log);
    dovo::gk::GkLogError("*** Start Log Block *** ");
}

void WriteKernelLogLine(const std::string& text) {
    if (text.empty()) {
        return;
    }
    const ProgramInfo& p = Shared().program;
    dovo::gk::GkLogError("(" + p.file_name + ") (" + std::to_string(p.major) + "." + std::to_string(p.minor) + "." +
                         std::to_string(p.revision) + ") " + "Date/Time : " + FormatGeneralDate(dovo::ui::Now()) +
                         "     " + text);
}

int32_t LoadKernelFile(const std::string& path, int32_t& file) {
    file = 0;
    const int32_t f = dovo::gk::GkNewFile();
    const int32_t status = dovo::gk::GkFileLoad(f, path);
    Shared().LastKernelResult = static_cast<int16_t>(status & 0xFFFF);
    if ((status & 0xFFFF) == 0) {
        const int32_t load = dovo::gk::GkFileGetLoad(f, 0);
        if (load != 0) {
            file = f;
            return load;
        }
    }
    if (f != 0) {
        Shared().LastKernelResult = static_cast<int16_t>(dovo::gk::GkDeleteFile(f) & 0xFFFF);
    }
    return 0;
}

void SetImageScale(int32_t load, double value) {
    const int16_t scale = dovo::win::CInt(value);
    SharedModule& m = Shared();
    if (const int32_t old = dovo::gk::GkLoadFindOuterByName(load, kImageScaleOuterName); old != 0) {
        m.LastKernelResult = static_cast<int16_t>(dovo::gk::GkLoadDeleteOuter(old) & 0xFFFF);
    }
    const int32_t outer = dovo::gk::GkLoadNewBoxOuter(load);
    m.LastKernelResult =
        static_cast<int16_t>(dovo::gk::GkSetString(outer, dovo::gk::prop::kName, kImageScaleOuterName) & 0xFFFF);
    m.LastKernelResult = static_cast<int16_t>(
        dovo::gk::GkSetWord(outer, dovo::gk::prop::kImageScale, static_cast<uint16_t>(scale)) & 0xFFFF);
}

namespace detail {

void ReadDictionarySettings(const std::string& source, bool skip_failed_statements) {
    SharedModule& m = Shared();
    DictionarySettings& d = m.dictionary;
    const dovo::win::ProfileSectionReader dictionary(kDictionarySection, source);
    const auto statement = [skip_failed_statements](auto&& body) {
        if (!skip_failed_statements) {
            body();
            return;
        }
        try {
            body();
        } catch (const SuiteError&) {
            // The statement is skipped; its setting keeps the value it had.
        }
    };
    statement([&] { d.DictFileName = dictionary.GetString("LangFile", "DVLANG1.LAN", 81); });
    statement([&] { d.DictFolder = AddBackslash(dictionary.GetString("DictPath", m.folders.TutorFolder, 256)); });
    statement([&] {
        d.DictNotFoundText = dictionary.GetString("ErrorMsg1", "Dictionary Not Found") + " (" + d.DictFileName + ")";
    });
    statement([&] {
        d.DictPathNotFoundText =
            dictionary.GetString("ErrorMsg2", "Dictionary Path Not Found") + " (" + d.DictFolder + ")";
    });
    statement([&] { d.DictOpenErrorText = dictionary.GetString("ErrorMsg", "Error Opening Dictionary"); });
    statement([&] {
        const int phrase = dictionary.GetInt("PhraseLang", 0);
        d.PhraseLanguage = ToByte(phrase != 0 ? phrase : SeventhCharacterValue(d.DictFileName));
    });
}

}  // namespace detail

}  // namespace dovo::shared
