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

// The entry of folder whose name equals name ignoring case: the exact spelling when present, else the first in
// name order. Empty when none matches or the folder cannot be listed.
std::string MatchEntry(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec)) {
        return name;
    }
    std::vector<std::string> matches;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name)) {
            matches.push_back(entry);
        }
    }
    if (matches.empty()) {
        return {};
    }
    return *std::min_element(matches.begin(), matches.end());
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
    if (fs::exists(native, ec)) {
        return fs::path(native);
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

bool DeleteFileNoCase(const std::string& path) {
    std::error_code ec;
    const auto found = ResolvePath(path);
    if (!found || fs::is_directory(*found, ec)) {
        return false;
    }
    return fs::remove(*found, ec);
}

std::string CreateFolderNoCase(const std::string& path) {
    const std::string native = ToNativeSeparators(Trim(path));
    if (native.empty()) {
        throw SuiteError(kPathNotFound, ErrorDescription(kPathNotFound) + ": no folder named");
    }
    fs::path current = native[0] == '/' ? fs::path("/") : fs::path();
    std::stringstream parts(native);
    std::string part;
    bool making = false;  // once one part is missing, every later part is made as spelled
    std::error_code ec;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".") {
            continue;
        }
        const std::string match = making || part == ".." ? std::string() : MatchEntry(current, part);
        if (!match.empty() || part == "..") {
            current /= match.empty() ? part : match;
            if (!fs::is_directory(current, ec)) {
                ThrowFrom(std::make_error_code(std::errc::file_exists), current.string() + " is not a folder");
            }
            continue;
        }
        making = true;
        current /= part;
        if (!fs::create_directory(current, ec) && ec) {
            ThrowFrom(ec, current.string());
        }
    }
    return AddBackslash(current.empty() ? std::string(".") : current.string());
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
    // spelling first: a file that is there costs this one open (and the fstat below); only a name that is not there
    // as spelled is looked up ignoring case.
    const std::string native = ToNativeSeparators(path);
    int fd = native.empty() ? -1 : ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && !native.empty() && errno != ENOENT && errno != ENOTDIR) {
        ec = std::error_code(errno, std::generic_category());
        return -1;
    }
    if (fd < 0) {
        const auto found = ResolvePath(path);
        if (!found) {
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
            return -1;
        }
        fd = ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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
