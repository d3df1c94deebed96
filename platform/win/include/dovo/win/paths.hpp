#pragma once
// Paths on Linux for a suite whose files were written on Windows.
// - The native separator is '/'; every helper accepts both '\' and '/'.
// - ':' separates only a drive prefix (a letter and ':' at the start of a path text).
// - Short names, universal names and lower-case forms are identity: the case of a real path is never changed.
// - Every open, exists and delete of a suite file goes through ResolvePath: exact path first, then each component
//   matched ignoring case. A new file is created with the spelling given.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace dovo::win {

// '\' -> '/'. A drive prefix ("C:") is kept as it is.
std::string ToNativeSeparators(const std::string& path);

// Trim blanks at both ends; blank or empty gives ""; otherwise make sure the text ends with '/' (a trailing '\' is
// replaced by '/').
std::string AddBackslash(const std::string& path);

// Remove one trailing separator ('/' or '\'), but never from a root ("/").
std::string StripBackslash(const std::string& path);

// The file name part after the last separator ('/' or '\'), and the folder part up to and including it. Without a
// separator a drive prefix separates: "C:out.xml" gives "C:" and "out.xml".
std::string FileNamePart(const std::string& path);
std::string FolderPart(const std::string& path);

// Splits at the last separator ('\' or '/', or the ':' of a drive prefix). The separator belongs to neither part;
// folder = AddBackslash(what comes before it). No separator: empty folder, the whole path as file.
void SplitPath(const std::string& path, std::string& folder, std::string& file);

// True when the text is a bare file name: not empty, not "." or "..", and no '/', '\' or drive prefix.
bool IsBareFileName(const std::string& name);

// Equal ignoring ASCII case.
bool EqualsNoCase(const std::string& a, const std::string& b);
std::string ToUpperAscii(std::string s);
std::string ToLowerAscii(std::string s);

// The existing path the text names, matching each component ignoring case when the exact spelling is absent.
// std::nullopt when nothing matches. A component matching several entries takes the exact one, else the first in
// name order; but in a folder that others may write (its group or everybody), where anybody can put any spelling,
// one that belongs to the process's user or to the folder's owner is taken before one of another user, and the exact
// spelling decides only between equals. The file's own name is judged so even where it stands as spelled (a status
// query more only for a file that is not the process's own). A path text ending in a separator names a folder: the
// result is a folder and keeps that ending.
std::optional<std::filesystem::path> ResolvePath(const std::string& path);

// The path to use for a file that may or may not exist: the resolved path when it exists; otherwise the folder part
// resolved ignoring case and the file name as given (so a new file keeps the spelling the caller gave).
std::filesystem::path ResolveForWrite(const std::string& path);
// The folder part resolved ignoring case and the file name exactly as given, even where a file whose name differs
// only in case exists: for files that must carry the very name the program gives them (pictures named in a
// catalogue).
std::filesystem::path ResolveFolderKeepName(const std::string& path);

bool FileExists(const std::string& path);    // a regular file, matched ignoring case
bool FolderExists(const std::string& path);  // a folder, matched ignoring case
// Removes the file (or link) at the path, found as the writers find a file (the writers' walk below): a link on the
// way that the writers may not follow is not followed, and a link at the name itself is removed, not what it leads
// to. False when nothing was removed.
bool DeleteFileNoCase(const std::string& path);
// Removes the file at the path, found as DeleteFileNoCase finds it, only when it is still the file of that device and
// inode: one a writer made and now takes away again, never one another process put at the name since. Empty, or why
// not (no_such_file_or_directory when another file, or none, stands there).
std::error_code DeleteFileMadeHere(const std::string& path, dev_t device, ino_t inode);
// Gives the file at the path, found as DeleteFileNoCase finds it, another name in its folder. Empty, or why not.
std::error_code RenameFileNoCase(const std::string& path, const std::string& new_name);

// Makes a folder and the folders above it that are missing. Each part that exists already is found ignoring case
// ("tutor/" finds "Tutor/"), so only the missing tail is made, spelled as given. An existing folder is no error.
// Returns the folder as it stands on disk, ending with '/'. A part that exists as a file, or a folder that cannot
// be made, throws SuiteError (75 for a part in the way or no access, 76 for a path that cannot be reached).
std::string CreateFolderNoCase(const std::string& path);

// All regular files of a folder whose extension matches ext (with or without the dot, ignoring case), sorted by
// name ignoring case (then by exact name). Names only, no folder. Empty when the folder is missing. A link counts
// as what it points to. An empty ext lists every regular file.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext);

// Read a whole file as bytes; std::nullopt when it cannot be read. Only a regular file is read: anything else (a
// folder, a FIFO, a device) is refused at once, without waiting for a writer at the other end.
std::optional<std::string> ReadFileBytes(const std::string& path);
// The same, with the cause of a failure (no such file, a folder, not a regular file, no access, ...).
std::optional<std::string> ReadFileBytes(const std::string& path, std::error_code& ec);

// The writers' walk. Every writer (the whole-file writer, the lock, the openers of open_regular.hpp, the write
// check, deletes, renames and new folders) reaches its file the same way: the path is walked one part at a time from
// a folder descriptor, each part opened without following a link. A symbolic link met on the way, at any part of the
// path, is followed only where the writers' rule for links lets it be, judged by the folder that holds it: in a
// sticky folder that others may write (the temporary folder, a shared export or tutor folder) anybody can put a link
// under any free name, so such a link is followed only when it belongs to the writing user or to the folder's owner,
// as the kernel's own protection of such folders has it; elsewhere every link is followed. A link the writer may not
// follow is refused (permission_denied) and left as it is, and so is what it points to. Each part is matched
// ignoring case (ResolvePath's rule, with a spelling of the writer's or the folder owner's taken before another
// user's); the parts of a link's target are taken as the link spells them. Once the folder that holds the file is
// reached, everything is done relative to its descriptor (create, open, lock, rename, remove), so no later lookup by
// name can be led elsewhere.
//
// Write bytes atomically: a temporary file in the folder of the target, then renamed over it, so a reader sees the
// old file or the new one and never half of one. The target is the final target of any symbolic links at the path:
// the links stay in place and point to the new file. Only a regular file (or a path where nothing is yet) is
// replaced; anything else is refused. False on failure (the cause in LastWriteError()), and the old file (if any) is
// left untouched.
//
// A file the process may not write is refused (permission_denied) and left as it is, even where the folder would
// let it be replaced: a file without any write permission is read-only for every process, the superuser's too;
// otherwise the system's rule for the process decides. A replaced file keeps its mode, owner and group: the
// temporary file is given them before it takes the file's place. Where the process may not give it them (another
// user's file, a group the process is not in) or may not make a file in the folder, the file is written in place
// instead, so it stays the same file; its old contents wait in "<name>.dovopack-backup" beside it until the new ones
// are on disk (no backup where the folder takes none). Such a write is the one place where a reader can see half a
// file, and a crash can leave one: the next write or settings change of that file (in whichever process, under the
// file's lock for a settings change) first looks for its backup and puts the backup's contents back. Only a backup
// that is certainly the record of such a write of that very file is put back: one that starts with the writer's
// header naming the file (its device, inode and name) and the length of the old contents, is exactly that long, is
// a regular file and belongs to a user who could have written the file himself (the writer, the file's owner, or
// anyone where the file's mode lets its group or everybody write it). Anything else there is left alone; a backup
// of the writer's own that names another file is stale and removed. A write in place waits at most kLockWait
// (file_lock.hpp) for another process that holds the file itself, then fails as busy (device_or_resource_busy).
//
// The temporary file is named ".dovopack-XXXXXX.tmp" (six random letters or digits; the same short length whatever
// the target's name) and holds an exclusive lock (flock) while it exists. The first write into a folder in a process
// removes the temporary files of ours there that no process holds any more: those a killed run left behind.
// WriteFileAtomic finds an existing target ignoring case (ResolveForWrite); WriteFileAtomicAt takes the path as it is.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

// A batch of files written together (the pictures of an export and their catalogue) shares one sync. While a
// ScopedSyncBatch lives, the atomic writer still writes each file to a temporary file and renames it into place, so
// a reader (or a run killed at any moment) sees each file old or new and never half of one; but it does not wait
// for the disk once per file. WriteFileAtomicSyncingBatch, the batch's last file, is written, then everything of
// the batch is synced at once (one sync of each file system written to), and only then does that file take its
// name. A batch that ends with files not yet synced syncs them then. Process-wide while it lives; batches nest, the
// inner one serving until it ends.
class ScopedSyncBatch {
public:
    ScopedSyncBatch();
    ~ScopedSyncBatch();
    ScopedSyncBatch(const ScopedSyncBatch&) = delete;
    ScopedSyncBatch& operator=(const ScopedSyncBatch&) = delete;
    // Every file written in the batch so far to disk. False when a sync failed.
    bool Sync();
    // Notes a file written in the batch and not yet synced, in the folder open as `folder_fd` (taken over).
    void Note(int folder_fd, unsigned long device);
    // Notes a file written in the batch on a file system the batch already holds a folder of: true, or false (and
    // nothing noted) when it holds none there.
    bool NoteOnHeldDevice(unsigned long device);

private:
    ScopedSyncBatch* previous_;
    std::vector<std::pair<unsigned long, int>> folders_;  // one open folder per file system written to
    bool pending_ = false;
};
// As WriteFileAtomic; within a sync batch the file is the batch's last: it and every file written in the batch are
// synced (once) before it takes its name. Without a batch, exactly WriteFileAtomic.
bool WriteFileAtomicSyncingBatch(const std::string& path, const std::string& bytes);
bool WriteFileAtomicAt(const std::filesystem::path& path, const std::string& bytes);

// The path a write through `path` lands on, as the writers' walk finds it: every symbolic link followed (a relative
// target taken from the link's folder) up to a path that is not a link, whether it exists or not. std::nullopt when
// the links loop or a link cannot be read, when a link may not be followed (the writers' rule), or when a folder on
// the way is missing; the second form says why in `ec` (too_many_symbolic_link_levels, permission_denied, ...).
std::optional<std::filesystem::path> FinalLinkTarget(const std::filesystem::path& path);
std::optional<std::filesystem::path> FinalLinkTarget(const std::filesystem::path& path, std::error_code& ec);

// True for a name of the atomic writer's temporary files: ".dovopack-", six letters or digits, ".tmp".
bool IsTemporaryFileName(const std::string& name);
// True for a name of the backups of writes in place: it ends with ".dovopack-backup".
bool IsBackupFileName(const std::string& name);

// Why the last failed write of this thread failed (permission_denied for a file the process may not write), as
// GetLastError tells it on Windows: set by the whole-file writers above and the profile writers.
std::error_code LastWriteError();

// Whether the process may write the file at the path by the writer's rule above: no error, or permission_denied, or
// the cause why nothing writable stands there (a folder, another kind of file). A path where nothing is yet is no
// error: the folder decides when the file is made.
std::error_code CheckMayWrite(const std::string& path);

// Program folder: DOVO_HOME if set, else the folder of the running executable. Ends with '/'.
std::string ProgramFolder();
// The "Windows folder": DOVO_WINDIR if set, else $XDG_CONFIG_HOME/dovopack (default ~/.config/dovopack); with
// neither XDG_CONFIG_HOME nor HOME, TempFolder() + "dovopack/". Ends '/'.
std::string WindowsFolder();
// Temp folder (std::filesystem::temp_directory_path()), ending with '/'.
std::string TempFolder();
// XDG folders used where Windows supplies AppData and the common files folder: "" when neither the variable nor
// HOME is set. They end with '/' when not empty.
std::string XdgConfigHome();
std::string XdgDataHome();

// The raw command text of a program, as the suite's main program passes it: one argument is taken unchanged,
// several are joined with a double quote between them. No argument gives "".
std::string CommandTextFromArgs(int argc, const char* const* argv);

}  // namespace dovo::win
