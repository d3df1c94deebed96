// The user table and the session files of the tutor folder.
#include "dovo/shared/users.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "dovo/shared/helpers.hpp"
#include "dovo/shared/module.hpp"
#include "dovo/shared/record_file.hpp"
#include "dovo/shared/settings_files.hpp"
#include "dovo/shared/texts.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"
#include "internal.hpp"

namespace dovo::shared {

namespace {

namespace fs = std::filesystem;
using dovo::win::ToLowerAscii;
using dovo::win::ToUpperAscii;
using dovo::win::Trim;

constexpr std::size_t kCodeLength = 3;
constexpr std::size_t kNameLength = 30;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kTimeLength = 8;
constexpr std::size_t kFolderLength = 40;
constexpr std::size_t kPathLength = 256;
constexpr std::size_t kPathOffset = kCodeLength + kNameLength + kDateLength + kTimeLength;
constexpr int kLastUserRecord = kMaxConnectedUsers + 1;
constexpr int kMaxCount = 32767;

std::string Tutor(const char* name) { return Shared().folders.TutorFolder + name; }
std::string UserTable() { return Tutor("dvadmin.dul"); }
std::string LoggedInFile() { return Tutor("conwpp.dul"); }
std::string SessionFile() { return Tutor("connect.dul"); }
std::string OpenFilesFile() { return Tutor("cwpp.dul"); }
// The user code as the fixed three-character field (a short code padded with blanks).
std::string CodeField() { return FixedField(Shared().user.UserCode, kCodeLength); }
std::string TempListFile() { return Shared().folders.TutorFolder + "TempList." + CodeField(); }

std::string Blank(std::size_t length) { return std::string(length, ' '); }

// An entry's leading fields: code, user name, date and time of now.
std::string EntryHead(const std::string& code) {
    const dovo::ui::LocalDateTime now = dovo::ui::Now();
    return FixedField(code, kCodeLength) + FixedField(Shared().user.UserName, kNameLength) +
           FixedField(FormatShortDate(now), kDateLength) + FixedField(FormatTime(now), kTimeLength);
}

std::string CodeOf(const std::string& record) { return record.substr(0, kCodeLength); }
std::string PathOf(const std::string& record) { return record.substr(kPathOffset, kPathLength); }
// A path as cwpp.dul keeps and compares it.
std::string PathKey(const std::string& path) { return ToLowerAscii(Trim(FixedField(path, kPathLength))); }

int16_t NumberIn(const std::optional<std::string>& value, int16_t fallback) {
    if (!value) {
        return fallback;
    }
    return detail::ToInteger(dovo::win::RoundHalfEven(dovo::win::Val(*value)));
}

// Sets the outputs from the user's section; `by_guid` gives the ID instead of the GUID and trims the field.
void TakeUser(const dovo::win::ProfileSectionReader& section, int index, bool by_guid, UserTableEntry& user) {
    const auto take = [&](const char* key, auto&& set) {
        if (const std::optional<std::string> value = section.Find(key); value && !value->empty()) {
            set(*value);
        }
    };
    const std::optional<std::string> name = section.Find("Name");
    if (!name) {
        user.name = "User Name Omitted";
    }
    take("Name", [&](const std::string& v) { user.name = Trim(v); });
    if (!section.Find("PrivatePath")) {
        user.private_folder = Shared().folders.ProgramFolder + "private/";
    }
    take("PrivatePath", [&](const std::string& v) { user.private_folder = AddBackslash(Trim(v)); });
    const std::optional<std::string> ut = section.Find("DefaultUT");
    if (!ut || !ut->empty()) {
        user.default_ut = detail::ToByte(dovo::win::RoundHalfEven(dovo::win::Val(ut.value_or("1"))));
    }
    if (by_guid) {
        take("ID", [&](const std::string& v) { user.code = Trim(v); });
        take("Field", [&](const std::string& v) { user.field = Trim(v); });
    } else {
        take("GUID", [&](const std::string& v) { user.guid = v; });
        take("Field", [&](const std::string& v) { user.field = v; });
    }
    const std::optional<std::string> mode = section.Find("Mode");
    if (!mode || !mode->empty()) {
        user.mode = NumberIn(mode, 1);
    }
    user.index = detail::ToByte(index);
}

bool FindUser(const char* key, const std::string& wanted, bool by_guid, UserTableEntry& user) {
    const int n = GetUserCount();
    const std::string table = UserTable();
    const std::string target = ToUpperAscii(wanted);
    for (int i = 1; i <= n; ++i) {
        const dovo::win::ProfileSectionReader section("User" + std::to_string(i), table);
        if (ToUpperAscii(section.GetString(key, "", 256)) == target) {
            TakeUser(section, i, by_guid, user);
            return true;
        }
    }
    return false;
}

}  // namespace

int16_t GetUserCount() {
    return NumberIn(dovo::win::GetProfileString("NetworkAdmin", "NumofUsers", "0", UserTable()), 0);
}

bool FindUserById(const std::string& code, UserTableEntry& user) { return FindUser("ID", code, false, user); }

bool FindUserByGuid(const std::string& guid, UserTableEntry& user) { return FindUser("GUID", guid, true, user); }

bool LoginUser() {
    const std::string& code = Shared().user.UserCode;
    if (IsUserConnected(code)) {
        const std::string text = GetDictText(kMsgUserInUse) + " '" + CodeField() + "' " + GetDictText(kMsgUserInUse1) +
                                 "\n" + GetDictText(kMsgUserInUse2) + "\n" + GetDictText(kMsgUserInUse3) + "\n" +
                                 GetDictText(kMsgUserInUse4) + "\n" + GetDictText(kMsgUserInUse5) + "\n" +
                                 GetDictText(kMsgUserInUse6);
        const int16_t answer = BeepMessage(text, 4, 64, Shared().program.title);
        RemoveConnectedUser(code);
        if (answer != static_cast<int16_t>(dovo::ui::MsgAnswer::Yes)) {
            return false;
        }
    }
    AddConnectedUser(code);
    return true;
}

bool IsUserConnected(const std::string& code) {
    const std::optional<RecordFile> file =
        RecordFile::Open(LoggedInFile(), kConnectedUserRecordLength, RecordFile::Mode::Read);
    if (!file) {
        return false;
    }
    const std::string wanted = ToLowerAscii(FixedField(code, kCodeLength));
    for (const std::string& record : file->Read(2, file->Count())) {
        if (ToLowerAscii(CodeOf(record)) == wanted) {
            return true;
        }
    }
    return false;
}

int16_t GetConnectedCount() {
    const std::optional<RecordFile> file =
        RecordFile::Open(LoggedInFile(), kConnectedUserRecordLength, RecordFile::Mode::Read);
    return file ? static_cast<int16_t>(file->Count()) : int16_t{0};
}

void AddConnectedUser(const std::string& code) {
    const std::string entry = EntryHead(code) + FixedField(Shared().user.PrivateFolder, kFolderLength);
    std::optional<RecordFile> file =
        RecordFile::Open(LoggedInFile(), kConnectedUserRecordLength, RecordFile::Mode::Write);
    const int count = file->Count();
    if (count >= kMaxConnectedUsers) {
        throw dovo::win::SuiteError(dovo::win::kSubscriptOutOfRange, "the list of users logged in is full");
    }
    if (count != 0) {
        file->Write(count + 2, {entry});
        file->WriteCount(count + 1);
        return;
    }
    std::vector<std::string> records{entry};
    records.resize(kMaxConnectedUsers - 1, Blank(kConnectedUserRecordLength));  // records 2 to 100
    file->Write(2, records);
    file->WriteCount(1);
}

void RemoveConnectedUser(const std::string& code) {
    std::optional<RecordFile> file =
        RecordFile::Open(LoggedInFile(), kConnectedUserRecordLength, RecordFile::Mode::Write);
    const int count = file->Count();
    if (count == 0) {
        return;
    }
    const std::string wanted = ToLowerAscii(Trim(code));
    std::vector<std::string> kept;
    for (const std::string& record : file->Read(2, count)) {
        if (ToLowerAscii(Trim(CodeOf(record))) != wanted) {
            kept.push_back(record);
        }
    }
    const int kept_count = static_cast<int>(kept.size());
    kept.resize(kMaxConnectedUsers, Blank(kConnectedUserRecordLength));  // records 2 to 101
    file->Write(2, kept);
    file->WriteCount(kept_count);
}

void AddOpenFile(const std::string& path) {
    {
        const std::string entry = EntryHead(Shared().user.UserCode) + FixedField(path, kPathLength);
        std::optional<RecordFile> file =
            RecordFile::Open(OpenFilesFile(), kOpenFileRecordLength, RecordFile::Mode::Write);
        const int count = file->Count();
        if (count >= kMaxCount) {
            throw dovo::win::SuiteError(dovo::win::kOverflow, "the list of open files is full");
        }
        file->Write(count + 2, {entry});
        file->WriteCount(count + 1);
    }
    for (int i = 0; i < 4; ++i) {
        dovo::ui::RunPendingMessages();
    }
}

bool FindOpenFile(const std::string& path, std::string& user_name) {
    const std::optional<RecordFile> file =
        RecordFile::Open(OpenFilesFile(), kOpenFileRecordLength, RecordFile::Mode::Read);
    if (!file) {
        return false;
    }
    const int count = file->Count();
    if (count <= 0) {
        return false;
    }
    const std::string wanted = PathKey(path);
    for (const std::string& record : file->Read(2, count)) {
        if (ToLowerAscii(Trim(PathOf(record))) == wanted) {
            user_name = Trim(record.substr(kCodeLength, kNameLength));
            return true;
        }
    }
    return false;
}

void RemoveOpenFile(const std::string& path) {
    if (!dovo::win::FileExists(OpenFilesFile())) {
        return;
    }
    std::optional<RecordFile> file = RecordFile::Open(OpenFilesFile(), kOpenFileRecordLength, RecordFile::Mode::Write);
    const int count = file->Count();
    if (count == 0) {
        return;
    }
    const std::string wanted = PathKey(path);
    std::vector<std::string> kept;
    for (const std::string& record : file->Read(2, count)) {
        if (ToLowerAscii(Trim(PathOf(record))) != wanted) {
            kept.push_back(record);
        }
    }
    file->Write(2, kept);
    file->WriteCount(static_cast<int>(kept.size()));
}

void AppendTempList(const std::string& path) {
    const fs::path list = dovo::win::ResolveForWrite(TempListFile());
    std::ofstream out(list, std::ios::binary | std::ios::app);
    out << path << "\r\n";
    if (!out.flush()) {
        throw dovo::win::SuiteError(dovo::win::kPathFileAccess, "cannot add to the list of scratch files");
    }
}

void CleanTempFiles() {
    const std::optional<fs::path> list = dovo::win::ResolvePath(TempListFile());
    if (!list) {
        return;
    }
    std::error_code ec;
    // The folders whose files a session may leave behind, as they stand on disk.
    std::vector<fs::path> roots;
    const SharedModule& m = Shared();
    for (const std::string& folder :
         {m.folders.TempFolder, m.folders.TutorFolder, m.user.PrivateFolder, m.UserWorkFolder}) {
        if (Trim(folder).empty()) {
            continue;
        }
        if (const std::optional<fs::path> found = dovo::win::ResolvePath(AddBackslash(folder))) {
            const fs::path real = fs::canonical(*found, ec);
            if (!ec) {
                roots.push_back(real);
            }
        }
    }
    const auto inside = [&](const fs::path& file) {
        for (const fs::path& root : roots) {
            const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
            if (r == root.end() && f != file.end()) {
                return true;
            }
        }
        return false;
    };
    const std::optional<std::string> bytes = dovo::win::ReadFileBytes(list->string());
    if (bytes) {
        std::size_t start = 0;
        while (start < bytes->size()) {
            std::size_t end = bytes->find('\n', start);
            if (end == std::string::npos) {
                end = bytes->size();
            }
            const std::string line = Trim(dovo::win::RTrim(bytes->substr(start, end - start), "\r"));
            start = end + 1;
            if (line.empty()) {
                continue;
            }
            const std::optional<fs::path> found = dovo::win::ResolvePath(line);
            if (!found || fs::symlink_status(*found, ec).type() != fs::file_type::regular) {
                continue;
            }
            const fs::path real = fs::canonical(found->parent_path(), ec) / found->filename();
            if (!ec && inside(real)) {
                fs::remove(real, ec);
            }
        }
    }
    fs::remove(*list, ec);
}

void EndSession() {
    SharedModule& m = Shared();
    {
        std::optional<RecordFile> file =
            RecordFile::Open(SessionFile(), kConnectedUserRecordLength, RecordFile::Mode::Write);
        const int count = std::min(file->Count(), kMaxConnectedUsers);
        const std::string own = ToUpperAscii(CodeField());
        std::vector<std::string> kept;
        for (const std::string& record : file->Read(2, count)) {
            if (ToUpperAscii(CodeOf(record)) != own) {
                kept.push_back(record);
            }
        }
        const int kept_count = static_cast<int>(kept.size());
        kept.resize(kLastUserRecord - 1, Blank(kConnectedUserRecordLength));
        file->Write(2, kept);
        file->WriteCount(kept_count);
    }
    dovo::win::DeleteFileNoCase(m.folders.TempFolder + "PLI." + CodeField());
    dovo::win::DeleteFileNoCase(m.folders.TempFolder + "DCS." + CodeField());
    if (m.user.CleanUpFlag == 1) {
        CleanTempFiles();
    }
    dovo::win::WriteProfileString("Other", "cleanup", Trim(std::to_string(m.user.CleanUpFlag)),
                                  m.user.UserSettingsFile);
    ResetHalvorLink();
    ResetExtLinkFlags();
}

}  // namespace dovo::shared
