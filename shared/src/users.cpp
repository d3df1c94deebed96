// The user table, the session files of the tutor folder and the end of a session.
#include "dovo/shared/users.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/settings_files.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/file_lock.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"
#include "record_file.hpp"

namespace dovo::shared {

using detail::Field;
using detail::RecordFile;
using dovo::win::SuiteError;
using dovo::win::ToLowerAscii;
using dovo::win::ToUpperAscii;
using dovo::win::Trim;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCodeLength = 3;
constexpr std::size_t kNameLength = 30;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kTimeLength = 8;
constexpr std::size_t kFolderLength = 40;
constexpr std::size_t kPathLength = 256;
constexpr std::size_t kPathOffset = kCodeLength + kNameLength + kDateLength + kTimeLength;
constexpr int kLastConnectedRecord = kMaxConnectedEntries + 1;

constexpr int16_t kYesNo = 4;
constexpr int16_t kInformationIcon = 64;
constexpr int16_t kAnswerYes = 6;

std::string InTutorFolder(const std::string& name) { return Shared().folders.TutorFolder + name; }
std::string UserTableFile() { return InTutorFolder("dvadmin.dul"); }
std::string LoggedInFile() { return InTutorFolder("conwpp.dul"); }
std::string SessionFile() { return InTutorFolder("connect.dul"); }
std::string OpenFilesFile() { return InTutorFolder("cwpp.dul"); }

// The user code as the module holds it: three characters, a shorter code padded with blanks.
std::string FixedCode(const std::string& code) { return Field(code, kCodeLength); }
std::string CurrentCode() { return FixedCode(Shared().user.UserCode); }

std::string TempListFile() { return InTutorFolder("TempList." + CurrentCode()); }

// The date and time fields of a new entry.
std::string Stamp() {
    const dovo::ui::LocalDateTime now = dovo::ui::Now();
    return Field(FormatShortDate(now), kDateLength) + Field(FormatTime(now), kTimeLength);
}

std::string ConnectedEntry(const std::string& code) {
    const CurrentUser& user = Shared().user;
    return FixedCode(code) + Field(user.UserName, kNameLength) + Stamp() + Field(user.PrivateFolder, kFolderLength);
}

// The entries 2 to count + 1 that lie whole in the file, at most up to record `last`.
std::vector<std::string> ReadEntries(const RecordFile& file, int last) {
    return file.ReadRange(2, std::min(file.Count() + 1, last));
}

// The first entry (2 to count + 1) the predicate accepts, read a block at a time so a long file is read only as far
// as the entry.
template <class Accept>
std::optional<std::string> FindEntry(const RecordFile& file, Accept accept) {
    constexpr int kBlock = 256;
    const int end = file.Count() + 1;
    for (int first = 2; first <= end; first += kBlock) {
        const int last = std::min(end, first + kBlock - 1);
        const std::vector<std::string> block = file.ReadRange(first, last);
        for (const std::string& entry : block) {
            if (accept(entry)) {
                return entry;
            }
        }
        if (static_cast<int>(block.size()) < last - first + 1) {
            break;  // the file ends before its count
        }
    }
    return std::nullopt;
}

// Blank records up to `records` entries.
void FillWithBlanks(std::vector<std::string>& entries, std::size_t records, std::size_t length) {
    entries.resize(std::max(entries.size(), records), std::string(length, ' '));
}

bool SameCode(std::string_view entry_code, const std::string& code) {
    return ToLowerAscii(Trim(entry_code)) == ToLowerAscii(Trim(code));
}

// A path as an open-file entry keeps it (256 bytes), trimmed, in lower case: the form paths are compared in.
std::string PathKey(std::string_view path) { return ToLowerAscii(Trim(path.substr(0, kPathLength))); }

// Whether an entry's path field is the path of the key, compared in place (a long list is compared without a copy
// of each entry).
bool PathFieldIs(std::string_view entry, const std::string& key) {
    const std::string_view field = dovo::win::TrimView(entry.substr(kPathOffset, kPathLength));
    return field.size() == key.size() && std::equal(field.begin(), field.end(), key.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// A user of the table whose `key` equals the wanted text (case ignored); the outputs as the look-up rules say.
bool FindUser(const char* key, const std::string& wanted, UserEntry& user) {
    const std::string table = UserTableFile();
    const int16_t count = GetUserCount();
    const std::string wanted_upper = ToUpperAscii(wanted);
    const bool by_guid = std::string_view(key) == "GUID";
    for (int i = 1; i <= count; ++i) {
        const std::string section = "User" + std::to_string(i);
        if (ToUpperAscii(dovo::win::GetProfileString(section, key, "", table, 256)) != wanted_upper) {
            continue;
        }
        const dovo::win::ProfileSectionReader reader(section, table);
        // A key that is there with an empty value leaves the caller's value.
        const auto given = [&](const char* name) -> std::optional<std::string> {
            std::optional<std::string> value = reader.Find(name);
            if (value) {
                *value = Trim(*value);
            }
            return value;
        };
        const std::optional<std::string> name = given("Name");
        if (!name) {
            user.name = "User Name Omitted";
        } else if (!name->empty()) {
            user.name = *name;
        }
        const std::optional<std::string> folder = given("PrivatePath");
        if (!folder) {
            user.private_folder = Shared().folders.ProgramFolder + "private/";
        } else if (!folder->empty()) {
            user.private_folder = AddBackslash(*folder);
        }
        const std::optional<std::string> default_ut = given("DefaultUT");
        if (!default_ut) {
            user.default_ut = 1;
        } else if (!default_ut->empty()) {
            user.default_ut = detail::ToByte(dovo::win::ParseProfileInt(*default_ut));
        }
        const std::optional<std::string> other = given(by_guid ? "ID" : "GUID");
        if (other && !other->empty()) {
            (by_guid ? user.user_code : user.guid) = *other;
        }
        const std::optional<std::string> field = reader.Find("Field");
        if (field && !field->empty()) {
            user.field = by_guid ? Trim(*field) : *field;
        }
        const std::optional<std::string> mode = given("Mode");
        if (!mode) {
            user.mode = 1;
        } else if (!mode->empty()) {
            user.mode = detail::ToInteger(dovo::win::ParseProfileInt(*mode));
        }
        user.index = detail::ToByte(i);
        return true;
    }
    return false;
}

// Whether a path lies in one of the folders (their real paths, links resolved).
bool LiesUnder(const fs::path& real, const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (Trim(folder).empty()) {
            continue;
        }
        const std::optional<fs::path> found = dovo::win::ResolvePath(AddBackslash(folder));
        std::error_code ec;
        const fs::path base = found ? fs::canonical(*found, ec) : fs::path();
        if (ec || base.empty()) {
            continue;
        }
        const auto [base_end, real_end] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
        if (base_end == base.end() && real_end != real.end()) {
            return true;
        }
    }
    return false;
}

// The suite's own files, which lie in the same folders as a session's scratch files and which no scratch list may
// delete: the user table and the session files, the settings files, the dictionary, pallet and load files, the pack
// databases and their templates, the users' scratch lists, and what the writers keep beside the files they write
// (lock files, backups, temporary files still being written).
// The pack database templates have no extension; every other kind is told by its extension.
constexpr std::array kOwnFileNames = {"fcamdb", "primariesmdb", "secondariesmdb", "bundlesmdb"};
constexpr std::array kOwnExtensions = {"ini", "duf", "dul", "cnf", "lan", "pa4", "dlf", "dl2", "map", "rel", "mdb"};

// A load file of the editor: its extension is "L" and two digits (the load number).
bool IsLoadFileExtension(const std::string& ext) {
    return ext.size() == 3 && (ext[0] == 'l' || ext[0] == 'L') && std::isdigit(static_cast<unsigned char>(ext[1])) &&
           std::isdigit(static_cast<unsigned char>(ext[2]));
}

bool IsSuiteOwnFile(const std::string& name) {
    const std::string lower = ToLowerAscii(name);
    const std::size_t dot = lower.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : lower.substr(dot + 1);
    const std::string& dictionary = Shared().dictionary.DictFileName;
    return std::find(kOwnFileNames.begin(), kOwnFileNames.end(), lower) != kOwnFileNames.end() ||
           std::find(kOwnExtensions.begin(), kOwnExtensions.end(), ext) != kOwnExtensions.end() ||
           IsLoadFileExtension(ext) || lower.rfind("templist.", 0) == 0 ||
           (!Trim(dictionary).empty() && lower == ToLowerAscii(Trim(dictionary))) || dovo::win::IsLockFileName(lower) ||
           dovo::win::IsBackupFileName(lower) || dovo::win::IsTemporaryFileName(name);
}

// Deletes a listed scratch file when it is a regular file (not a link) in one of the session's own folders and not
// one of the suite's own files.
void DeleteScratchFile(const std::string& listed, const std::vector<std::string>& folders) {
    const std::optional<fs::path> found = dovo::win::ResolvePath(listed);
    if (!found || IsSuiteOwnFile(found->filename().string())) {
        return;
    }
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(*found, ec))) {
        return;
    }
    const fs::path real = fs::canonical(found->parent_path(), ec) / found->filename();
    if (!ec && LiesUnder(real, folders)) {
        dovo::win::DeleteFileNoCase(real.string());
    }
}

}  // namespace

int16_t GetUserCount() {
    const std::string text = dovo::win::GetProfileString("NetworkAdmin", "NumofUsers", "0", UserTableFile(), 256);
    return detail::ToInteger(dovo::win::RoundHalfEven(dovo::win::Val(text)));
}

bool FindUserById(const std::string& user_code, UserEntry& user) { return FindUser("ID", user_code, user); }

bool FindUserByGuid(const std::string& guid, UserEntry& user) { return FindUser("GUID", guid, user); }

bool LoginUser() {
    const std::string code = CurrentCode();
    if (IsUserConnected(code)) {
        const std::string prompt = GetDictText(kMsgUserLoggedIn) + " '" + code + "' " + GetDictText(kMsgUserLoggedIn1) +
                                   "\n" + GetDictText(kMsgUserLoggedIn2) + "\n" + GetDictText(kMsgUserLoggedIn3) +
                                   "\n" + GetDictText(kMsgUserLoggedIn4) + "\n" + GetDictText(kMsgUserLoggedIn5) +
                                   "\n" + GetDictText(kMsgUserLoggedIn6);
        const int16_t answer = BeepMessage(prompt, kYesNo, kInformationIcon, Shared().program.title);
        RemoveConnectedUser(code);
        if (answer != kAnswerYes) {
            return false;
        }
    }
    AddConnectedUser(code);
    return true;
}

bool IsUserConnected(const std::string& user_code) {
    const RecordFile file(LoggedInFile(), kConnectedUserRecordLength, false);
    if (!file.IsOpen()) {
        return false;
    }
    const std::string wanted = ToLowerAscii(FixedCode(user_code));
    return FindEntry(file,
                     [&](const std::string& entry) { return ToLowerAscii(entry.substr(0, kCodeLength)) == wanted; })
        .has_value();
}

int16_t GetConnectedCount() {
    const RecordFile file(LoggedInFile(), kConnectedUserRecordLength, false);
    return static_cast<int16_t>(file.Count());
}

void AddConnectedUser(const std::string& user_code) {
    RecordFile file(LoggedInFile(), kConnectedUserRecordLength, true);
    const std::string entry = ConnectedEntry(user_code);
    const int count = file.Count();
    if (count != 0) {
        if (count >= kMaxConnectedEntries) {
            throw SuiteError(dovo::win::kSubscriptOutOfRange, "conwpp.dul holds " + std::to_string(count) +
                                                                  " entries already; no more than " +
                                                                  std::to_string(kMaxConnectedEntries) + " are kept");
        }
        file.WriteCount(count + 1);
        file.Write(count + 2, entry);
        return;
    }
    std::vector<std::string> records = {entry};
    FillWithBlanks(records, kMaxConnectedEntries - 1, kConnectedUserRecordLength);
    file.WriteCount(1);
    file.WriteRange(2, records);
}

void RemoveConnectedUser(const std::string& user_code) {
    RecordFile file(LoggedInFile(), kConnectedUserRecordLength, false);
    if (!file.IsOpen() || file.Count() == 0) {
        return;
    }
    std::vector<std::string> kept;
    for (std::string& entry : ReadEntries(file, kLastConnectedRecord)) {
        if (!SameCode(std::string_view(entry).substr(0, kCodeLength), user_code)) {
            kept.push_back(std::move(entry));
        }
    }
    const int count = static_cast<int>(kept.size());
    FillWithBlanks(kept, kMaxConnectedEntries, kConnectedUserRecordLength);
    file.WriteCount(count);
    file.WriteRange(2, kept);
}

void AddOpenFile(const std::string& path) {
    {
        RecordFile file(OpenFilesFile(), kOpenFileRecordLength, true);
        const int count = file.Count();
        if (count >= INT16_MAX) {
            throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
        }
        const CurrentUser& user = Shared().user;
        file.WriteCount(count + 1);
        file.Write(count + 2, CurrentCode() + Field(user.UserName, kNameLength) + Stamp() + Field(path, kPathLength));
    }
    for (int i = 0; i < 4; ++i) {
        dovo::ui::RunPendingMessages();
    }
}

bool FindOpenFile(const std::string& path, std::string& user_name) {
    const RecordFile file(OpenFilesFile(), kOpenFileRecordLength, false);
    const int count = file.Count();
    if (count <= 0) {
        return false;
    }
    const std::string wanted = PathKey(path);
    const std::optional<std::string> entry =
        FindEntry(file, [&](const std::string& record) { return PathFieldIs(record, wanted); });
    if (!entry) {
        return false;
    }
    user_name = Trim(std::string_view(*entry).substr(kCodeLength, kNameLength));
    return true;
}

void RemoveOpenFile(const std::string& path) {
    RecordFile file(OpenFilesFile(), kOpenFileRecordLength, false);
    if (!file.IsOpen() || file.Count() == 0) {
        return;
    }
    const std::string wanted = PathKey(path);
    std::vector<std::string> kept;
    for (std::string& entry : ReadEntries(file, INT16_MAX)) {
        if (!PathFieldIs(entry, wanted)) {
            kept.push_back(std::move(entry));
        }
    }
    file.WriteCount(static_cast<int>(kept.size()));
    file.WriteRange(2, kept);
}

void AppendTempList(const std::string& path) {
    const fs::path list = dovo::win::ResolveForWrite(TempListFile());
    // The list lies in the shared tutor folder: a link there is followed only where the writers' rule lets it be.
    if (dovo::win::AppendToRegularFile(list, path + "\r\n")) {
        throw SuiteError(dovo::win::kPathFileAccess,
                         dovo::win::ErrorDescription(dovo::win::kPathFileAccess) + ": " + list.string());
    }
}

void CleanTempFiles() {
    const std::string list = TempListFile();
    const std::optional<std::string> bytes = dovo::win::ReadFileBytes(list);
    if (!bytes) {
        return;
    }
    const SharedModule& m = Shared();
    // The list lies in the shared tutor folder, so anyone who may write there may write it: only the session's
    // own scratch files are deleted, never a file elsewhere that the list might name.
    const std::vector<std::string> folders = {m.folders.TempFolder, m.folders.TutorFolder, m.user.PrivateFolder,
                                              m.UserWorkFolder};
    std::size_t start = 0;
    while (start < bytes->size()) {
        std::size_t end = bytes->find('\n', start);
        if (end == std::string::npos) {
            end = bytes->size();
        }
        const std::string line = Trim(Trim(std::string_view(*bytes).substr(start, end - start), "\r"));
        if (!line.empty()) {
            DeleteScratchFile(line, folders);
        }
        start = end + 1;
    }
    dovo::win::DeleteFileNoCase(list);
}

void EndSession() {
    SharedModule& m = Shared();
    const std::string code = ToUpperAscii(CurrentCode());
    {
        RecordFile file(SessionFile(), kConnectedUserRecordLength, true);
        std::vector<std::string> kept;
        for (std::string& entry : ReadEntries(file, kLastConnectedRecord)) {
            if (ToUpperAscii(entry.substr(0, kCodeLength)) != code) {
                kept.push_back(std::move(entry));
            }
        }
        const int count = static_cast<int>(kept.size());
        FillWithBlanks(kept, kMaxConnectedEntries, kConnectedUserRecordLength);
        file.WriteRange(2, kept);
        file.WriteCount(count);
    }
    for (const char* stem : {"PLI.", "DCS."}) {
        const std::string scratch = m.folders.TempFolder + stem + CurrentCode();
        if (dovo::win::FileExists(scratch)) {
            dovo::win::DeleteFileNoCase(scratch);
        }
    }
    if (m.user.CleanUpFlag == 1) {
        CleanTempFiles();
    }
    if (!m.user.UserSettingsFile.empty()) {
        dovo::win::WriteProfileString("Other", "cleanup", std::to_string(m.user.CleanUpFlag), m.user.UserSettingsFile);
    }
    ResetHalvorLink();
    ResetExtLinkFlags();
}

}  // namespace dovo::shared
