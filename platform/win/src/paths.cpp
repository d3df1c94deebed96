#include "dovo/win/paths.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "dovo/win/error.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/strings.hpp"
#include "walk.hpp"

namespace dovo::win {
namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrivePrefix(const std::string& path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string EnvOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else $HOME/<fallback>, else "".
std::string XdgFolder(const char* variable, const char* home_relative) {
    const std::string value = EnvOrEmpty(variable);
    if (!value.empty() && value[0] == '/') {
        return AddBackslash(value);
    }
    const std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        return {};
    }
    return AddBackslash(AddBackslash(home) + home_relative);
}

// The entry of folder whose name equals name ignoring case, by the resolver's rule (detail::FindSpelling): the exact
// spelling, unless it is another user's in a folder others may write and a spelling of the writer's or the folder
// owner's stands beside it; else the first in name order. Empty when none matches or the folder cannot be read.
std::string MatchEntry(const fs::path& folder, const std::string& name) {
    return detail::FindSpelling(folder.empty() ? fs::path(".") : folder, name).value_or(std::string());
}

// A separator of SplitPath: '\\' or '/', or the ':' of a drive prefix (one letter and ':' at the start), as Linux
// allows ':' inside names.
bool IsSplitSeparatorAt(const std::string& path, std::size_t i) {
    return IsSeparator(path[i]) || (path[i] == ':' && i == 1 && IsAsciiLetter(path[0]));
}

}  // namespace

std::string ToNativeSeparators(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string AddBackslash(const std::string& path) {
    std::string out = Trim(path);
    if (out.empty()) {
        return out;
    }
    if (out.back() == '\\') {
        out.back() = '/';
    } else if (out.back() != '/') {
        out.push_back('/');
    }
    return out;
}

std::string StripBackslash(const std::string& path) {
    if (path.empty() || !IsSeparator(path.back())) {
        return path;
    }
    // A root keeps its separator: "/", "\" and a drive root such as "C:\".
    if (path.size() == 1 || (path.size() == 3 && HasDrivePrefix(path))) {
        return path;
    }
    return path.substr(0, path.size() - 1);
}

std::string FileNamePart(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    if (pos != std::string::npos) {
        return path.substr(pos + 1);
    }
    return HasDrivePrefix(path) ? path.substr(2) : path;
}

std::string FolderPart(const std::string& path) {
    const auto pos = path.find_last_of("/\\");
    if (pos != std::string::npos) {
        return path.substr(0, pos + 1);
    }
    return HasDrivePrefix(path) ? path.substr(0, 2) : std::string();
}

void SplitPath(const std::string& path, std::string& folder, std::string& file) {
    folder.clear();
    file.clear();
    if (path.empty()) {
        return;
    }
    std::size_t i = path.size();  // 1-based position of the separator; 0 when there is none
    while (i > 0 && !IsSplitSeparatorAt(path, i - 1)) {
        --i;
    }
    folder = i == 0 ? std::string() : AddBackslash(path.substr(0, i - 1));
    file = path.substr(i);
}

bool IsBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return name.find_first_of("/\\") == std::string::npos && !HasDrivePrefix(name);
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string ToUpperAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

std::string ToLowerAscii(std::string s) {
    for (char& c : s) {
        c = LowerAscii(c);
    }
    return s;
}

std::optional<fs::path> ResolvePath(const std::string& path) {
    const std::string native = ToNativeSeparators(path);
    if (native.empty()) {
        return std::nullopt;
    }
    const bool wants_folder = native.back() == '/' && native.size() > 1;
    std::error_code ec;
    // As spelled, with one status query where the entry is the process's own (or its folder's owner's).
    struct stat entry {};
    struct stat st {};
    if (::lstat(native.c_str(), &entry) == 0 && (!S_ISLNK(entry.st_mode) || ::stat(native.c_str(), &st) == 0)) {
        return fs::path(wants_folder ? native : detail::PreferredSpelling(native, entry));
    }

    // Walk the components, matching each one ignoring case when its exact spelling is absent.
    fs::path current = native[0] == '/' ? fs::path("/") : fs::path();
    std::stringstream parts(native);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) {
            continue;
        }
        if (part == "." || part == "..") {
            current /= part;
            continue;
        }
        const std::string match = MatchEntry(current, part);
        if (match.empty()) {
            return std::nullopt;
        }
        current /= match;
    }
    if (current.empty()) {
        return std::nullopt;
    }
    if (wants_folder) {
        if (!fs::is_directory(current, ec)) {
            return std::nullopt;
        }
        current /= "";
    }
    return current;
}

fs::path ResolveForWrite(const std::string& path) {
    if (auto found = ResolvePath(path)) {
        return *found;
    }
    return ResolveFolderKeepName(path);
}

fs::path ResolveFolderKeepName(const std::string& path) {
    const std::string native = ToNativeSeparators(path);
    const std::string folder = FolderPart(native);
    const std::string name = FileNamePart(native);
    if (folder.empty()) {
        return fs::path(name);
    }
    if (auto found_folder = ResolvePath(folder)) {
        return *found_folder / name;
    }
    return fs::path(native);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    const auto found = ResolvePath(path);
    return found && fs::is_regular_file(*found, ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    const auto found = ResolvePath(path);
    return found && fs::is_directory(*found, ec);
}

namespace {

// Removes the entry the writers' walk finds at the path when `keep` says it is the one to remove: only that very
// entry goes, never another put at the name since.
template <class Which>
std::error_code DeleteWalked(const std::string& path, Which keep) {
    std::error_code ec;
    const auto place = detail::WalkToFile(path, detail::FileName::MatchCase, ec, false);
    if (!place) {
        return ec;
    }
    struct stat now {};
    if (!place->exists || !place->StatNow(now) || !detail::SameFile(now, place->st) || !keep(now)) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    if (S_ISDIR(now.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    return ::unlinkat(place->folder.get(), place->name.c_str(), 0) == 0
               ? std::error_code()
               : std::error_code(errno, std::generic_category());
}

}  // namespace

bool DeleteFileNoCase(const std::string& path) {
    return !DeleteWalked(path, [](const struct stat&) { return true; });
}

std::error_code DeleteFileMadeHere(const std::string& path, dev_t device, ino_t inode) {
    return DeleteWalked(path, [&](const struct stat& st) { return st.st_dev == device && st.st_ino == inode; });
}

std::error_code RenameFileNoCase(const std::string& path, const std::string& new_name) {
    if (!IsBareFileName(new_name)) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    std::error_code ec;
    const auto place = detail::WalkToFile(path, detail::FileName::MatchCase, ec, false);
    if (!place) {
        return ec;
    }
    if (!place->exists) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    const int folder = place->folder.get();
    return ::renameat(folder, place->name.c_str(), folder, new_name.c_str()) == 0
               ? std::error_code()
               : std::error_code(errno, std::generic_category());
}

std::string CreateFolderNoCase(const std::string& path) {
    const std::string native = ToNativeSeparators(Trim(path));
    if (native.empty()) {
        throw SuiteError(kPathNotFound, ErrorDescription(kPathNotFound) + ": no folder named");
    }
    std::error_code ec;
    const std::optional<fs::path> folder = detail::MakeFolders(native, ec);
    if (!folder) {
        if (ec == std::errc::not_a_directory) {
            ThrowFrom(std::make_error_code(std::errc::file_exists), native + " is not a folder");
        }
        ThrowFrom(ec, native);
    }
    return AddBackslash(folder->string());
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext) {
    std::vector<std::string> names;
    const auto dir = ResolvePath(folder.empty() ? std::string(".") : folder);
    if (!dir) {
        return names;
    }
    const std::string suffix = ext.empty() ? std::string() : (ext[0] == '.' ? ext : "." + ext);
    // readdir rather than a directory_iterator: the folder's entries are told apart by the type readdir gives, and
    // only a link (or a file system that gives no type) costs a stat, as the iterator does, without a path object
    // made for every entry.
    DIR* listing = ::opendir(dir->c_str());
    if (listing == nullptr) {
        return names;
    }
    std::string prefix = dir->string();
    if (prefix.back() != '/') {
        prefix.push_back('/');
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name.size() < suffix.size() ||
            !EqualsNoCase(std::string(name.substr(name.size() - suffix.size())), suffix)) {
            continue;
        }
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::stat((prefix + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) {
            names.emplace_back(name);
        }
    }
    ::closedir(listing);
    // Each name's lower-case key is made once, not in every comparison of the sort.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        keyed.emplace_back(ToLowerAscii(name), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        names[i] = std::move(keyed[i].second);
    }
    return names;
}

int OpenRegularFileForRead(const std::string& path, struct stat& st, std::error_code& ec) {
    ec.clear();
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer that may never come. The exact
    // spelling first, not following a link: a file of the process's own that is there costs this one open (and the
    // fstat below). A link, or another user's file in a folder others may write, is looked at once more for a
    // spelling of the process's own or the folder owner's beside it; only a name that is not there as spelled is
    // looked up ignoring case.
    const std::string native = ToNativeSeparators(path);
    if (native.empty()) {
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return -1;
    }
    std::string at = native;
    int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (::fstat(fd, &st) == 0 && st.st_uid != ::geteuid()) {
            at = detail::PreferredSpelling(native, st);
        }
    } else if (errno == ELOOP) {
        struct stat entry {};
        if (::lstat(native.c_str(), &entry) == 0) {
            at = detail::PreferredSpelling(native, entry);
        }
    } else if (errno == ENOENT || errno == ENOTDIR) {
        const auto found = ResolvePath(path);
        if (!found) {
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
            return -1;
        }
        at = found->string();
    } else {
        ec = std::error_code(errno, std::generic_category());
        return -1;
    }
    if (fd >= 0 && at != native) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        fd = ::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            ec = std::error_code(errno, std::generic_category());
            return -1;
        }
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::make_error_code(std::errc::operation_not_supported);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadOpenedFile(int fd, const struct stat& st, std::error_code& ec) {
    ec.clear();
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            bytes.resize(bytes.size() + 4096);  // the file may have grown since fstat
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            ec = std::error_code(errno, std::generic_category());
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::error_code& ec) {
    struct stat st {};
    const int fd = OpenRegularFileForRead(path, st, ec);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes = ReadOpenedFile(fd, st, ec);
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::error_code ec;
    return ReadFileBytes(path, ec);
}

std::string ProgramFolder() {
    const std::string home = EnvOrEmpty("DOVO_HOME");
    if (!home.empty()) {
        return AddBackslash(home);
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return AddBackslash(fs::current_path(ec).string());
    }
    return AddBackslash(exe.parent_path().string());
}

std::string WindowsFolder() {
    const std::string windir = EnvOrEmpty("DOVO_WINDIR");
    if (!windir.empty()) {
        return AddBackslash(windir);
    }
    const std::string config = XdgConfigHome();
    if (config.empty()) {
        // No XDG folder and no HOME: a folder of our own under temp rather than the current folder.
        return TempFolder() + "dovopack/";
    }
    return config + "dovopack/";
}

std::string TempFolder() {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec || temp.empty()) {
        return "/tmp/";
    }
    return AddBackslash(temp.string());
}

std::string XdgConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string XdgDataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string CommandTextFromArgs(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            text.push_back('"');
        }
        text += argv[i];
    }
    return text;
}

}  // namespace dovo::win
