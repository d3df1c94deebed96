#pragma once
// The one walk of a path that every writer takes, and the rules it keeps for folders that several users share.
//
// A path is walked one part at a time from a folder descriptor: each part is opened without following a link, so
// what is judged is what is used. A link met on the way (at any part of the path) is followed only where the
// writers' rule lets it be, judged by the folder that holds it; a name is matched ignoring case by the resolver's
// rule, where a spelling of the writer's or the folder owner's is taken before another user's. The walk ends in the
// folder that holds the file, open, and the file's name there: everything the writer then does (create, open,
// lock, rename, remove) is done relative to that descriptor, so no later lookup by name can be led elsewhere.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace dovo::win::detail {

// An open descriptor, closed with its owner.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether two statuses are of one file (the same device and inode).
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder that users other than its owner may write (its group or everybody): anyone there can put any free name.
bool OthersMayWrite(const struct stat& folder);

// An entry (a file, a link, a folder) that belongs to the writing user or to the owner of the folder that holds it:
// one nobody else can have put there.
bool OwnedByWriterOrFolderOwner(const struct stat& entry, const struct stat& folder);

// The writers' rule for the link whose own status is `link`, in the folder whose status is `folder`: no error, or
// permission_denied. In a sticky folder that others may write (the temporary folder, a shared export or tutor
// folder), anybody can put a link under any free name, so such a link is followed only when it belongs to the
// writing user or to the folder's owner, as the kernel's own protection of such folders has it; elsewhere every
// link is followed.
std::error_code MayFollowLink(const struct stat& link, const struct stat& folder);

// The spelling of `name` that stands in the folder open as `folder_fd` (status `folder`), matched ignoring case:
// the exact spelling when it stands there and is not another user's in a folder others may write; otherwise, of
// all the spellings there, one that belongs to the writer or the folder's owner before one of another user (where
// others may write the folder), then the exact spelling, then the first in name order. std::nullopt when none.
std::optional<std::string> FindSpelling(int folder_fd, const struct stat& folder, const std::string& name);

// The folder's descriptor for FindSpelling: `folder` opened as a folder (std::nullopt when it cannot be).
std::optional<std::string> FindSpelling(const std::filesystem::path& folder, const std::string& name);

// The spelling a reader takes for the existing path `native` whose own entry (not followed, if a link) has the
// status `entry`: the path itself, unless the entry is another user's in a folder others may write and a spelling of
// the same name that belongs to the writer or the folder's owner stands beside it (FindSpelling); then that one.
std::string PreferredSpelling(const std::string& native, const struct stat& entry);

// Where a file is, as the walk found it.
struct FilePlace {
    UniqueFd folder;  // the folder that holds the file (a path descriptor: opened anew to be read)
    struct stat folder_st {};
    std::string name;            // the file's name in it: nothing there, or an entry that is not a link (a link
                                 // only for a walk that stops at a link at the file's own name)
    std::filesystem::path path;  // the path the walk followed to the file, for messages and keys
    bool exists = false;
    struct stat st {};  // the entry at the name when the walk ended, when it exists

    // The folder's path, "." for a file of the current folder.
    std::filesystem::path FolderPath() const;
    // The status of the entry at the name now, not following a link: false when nothing is there.
    bool StatNow(struct stat& now) const;
};

// How the walk takes the file's own name: matched ignoring case (as ResolveForWrite takes it) or exactly as given
// (a new file that must carry the very name given, as ResolveFolderKeepName has it). Folder parts are always matched
// ignoring case; the parts of a link's target are taken as the link spells them.
enum class FileName { MatchCase, AsGiven };

// Walks the path text (either separator) to the file it names: every link on the way, the file's own name
// included, followed where the writers' rule lets it be. std::nullopt with the cause in `ec`: permission_denied
// (a link that may not be followed), no_such_file_or_directory or not_a_directory (a folder part that is missing or
// no folder), too_many_symbolic_link_levels, invalid_argument (a text that names no file: empty, or ending in a
// separator).
// With `follow_final_link` false, a link at the file's own name is where the walk stops (to remove the link itself).
std::optional<FilePlace> WalkToFile(const std::string& text, FileName file_name, std::error_code& ec,
                                    bool follow_final_link = true);

// Walks the path text to a folder, making each part that is missing (spelled as given; a part found ignoring case
// keeps its spelling), with links on the way followed as WalkToFile follows them. The folder's path as walked, or
// std::nullopt with the cause in `ec` (not_a_directory: a part that stands there is no folder).
std::optional<std::filesystem::path> MakeFolders(const std::string& text, std::error_code& ec);

}  // namespace dovo::win::detail
