#pragma once
// The user table dvadmin.dul and the session files of the tutor folder: who is logged in (conwpp.dul), who is in a
// session (connect.dul), which files are open (cwpp.dul), the user's list of scratch files (TempList.<code>), and
// the end of a user's session. File errors go to the caller as SuiteError, except in CleanTempFiles.
#include <cstdint>
#include <string>

namespace dovo::shared {

// Record lengths and the most entries the two user lists keep (records 2 to 101).
inline constexpr std::size_t kConnectedUserRecordLength = 91;
inline constexpr std::size_t kOpenFileRecordLength = 307;
inline constexpr int kMaxConnectedUsers = 100;

// A user of the table. A look-up sets what it finds; a key present with an empty value leaves its member as the
// caller set it, and a look-up that finds nobody touches nothing.
struct UserTableEntry {
    std::string name;
    std::string private_folder;
    uint8_t default_ut = 0;
    uint8_t index = 0;
    std::string guid;
    std::string code;  // set by FindUserByGuid
    std::string field;
    int16_t mode = 0;
};

// [NetworkAdmin] NumofUsers of the user table (0 without it).
int16_t GetUserCount();
// The user whose ID (FindUserById) or GUID (FindUserByGuid) equals the text, case ignored.
bool FindUserById(const std::string& code, UserTableEntry& user);
bool FindUserByGuid(const std::string& guid, UserTableEntry& user);

// Records the current user as logged in; a code in use already is removed and, unless the person answers Yes to
// the question, not added again (false).
bool LoginUser();
bool IsUserConnected(const std::string& code);
int16_t GetConnectedCount();
// Appends the current user's entry under the code; a 101st entry is refused (SuiteError 9) and nothing is written.
void AddConnectedUser(const std::string& code);
void RemoveConnectedUser(const std::string& code);

// The open files: the paths are kept cut to 256 bytes and compared trimmed, case ignored.
void AddOpenFile(const std::string& path);
bool FindOpenFile(const std::string& path, std::string& user_name);
void RemoveOpenFile(const std::string& path);

// The user's list of scratch files, one path a line, and their deletion at the end of a session: only regular files
// (not links) inside the temporary, tutor, private or work folder are deleted; the list goes in any case.
void AppendTempList(const std::string& path);
void CleanTempFiles();
// The current user leaves connect.dul, the scratch files go, CleanUp is written back and the link flags cleared.
void EndSession();

}  // namespace dovo::shared
