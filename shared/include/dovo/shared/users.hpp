#pragma once
// Users and sessions: the user table dvadmin.dul, who is logged in (conwpp.dul) and in a session (connect.dul),
// which files are in use (cwpp.dul), the user's scratch files, and the end of a session. The files lie in the tutor
// folder and are shared by every program of the installation. File errors go to the caller (SuiteError); a 101st
// entry of conwpp.dul or connect.dul is refused with SuiteError 9.
#include <cstdint>
#include <string>

namespace dovo::shared {

// What the user table holds of one user. A look-up sets only what it finds: a key present with an empty value
// leaves the field as the caller filled it in.
struct UserEntry {
    std::string name;
    std::string private_folder;
    uint8_t default_ut = 0;
    uint8_t index = 0;  // the n of its [User<n>] section
    std::string guid;
    std::string user_code;  // FindUserByGuid
    std::string field;
    int16_t mode = 0;
};

// Record lengths of the session files.
inline constexpr std::size_t kConnectedUserRecordLength = 91;
inline constexpr std::size_t kOpenFileRecordLength = 307;
// conwpp.dul and connect.dul: record 1 and at most 100 entries.
inline constexpr int kMaxConnectedEntries = 100;

// [NetworkAdmin] NumofUsers of the user table.
int16_t GetUserCount();
// The user whose ID (or GUID) equals the text, case ignored; false (and nothing set) when there is none.
bool FindUserById(const std::string& user_code, UserEntry& user);
bool FindUserByGuid(const std::string& guid, UserEntry& user);

// Records the current user as logged in. A code already logged in is asked about (Yes logs in again); either way
// the old entries go. False when the user answered No.
bool LoginUser();
bool IsUserConnected(const std::string& user_code);
int16_t GetConnectedCount();
void AddConnectedUser(const std::string& user_code);
void RemoveConnectedUser(const std::string& user_code);

// Files in use: the current user's entry for a path; who has a path (case and trailing blanks ignored, the path
// compared as far as an entry keeps it: 256 bytes); every entry of a path removed.
void AddOpenFile(const std::string& path);
bool FindOpenFile(const std::string& path, std::string& user_name);
void RemoveOpenFile(const std::string& path);

// The user's list of scratch files (TempList.<code> in the tutor folder): one more line; the listed files deleted
// (only regular files below the temporary, tutor, private or working folder), then the list.
void AppendTempList(const std::string& path);
void CleanTempFiles();

// Ends the current user's session: out of connect.dul, the scratch files gone, the clean-up flag written back, the
// link flags cleared.
void EndSession();

}  // namespace dovo::shared
