// The one walk of a path for the writers, the rules for shared folders it keeps, and the openers built on it.
#include "walk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <deque>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "write_internal.hpp"

namespace dovo::win {
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows before it gives ELOOP

std::error_code ErrnoCode(int error) { return {error, std::generic_category()}; }

}  // namespace

namespace detail {

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool OthersMayWrite(const struct stat& folder) { return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

bool OwnedByWriterOrFolderOwner(const struct stat& entry, const struct stat& folder) {
    return entry.st_uid == ::geteuid() || entry.st_uid == folder.st_uid;
}

std::error_code MayFollowLink(const struct stat& link, const struct stat& folder) {
    const bool shared_sticky = (folder.st_mode & S_ISVTX) != 0 && OthersMayWrite(folder);
    if (!shared_sticky || OwnedByWriterOrFolderOwner(link, folder)) {
        return {};
    }
    return ErrnoCode(EACCES);
}

namespace {

// The names of a folder by their lower-case form, listed once while the folder stays as it was: its modification and
// change times move with every name made, removed or renamed in it, so a batch of files looked up in one folder lists
// it once, not once a file. The times tick coarsely, though: a folder whose names changed within the last seconds is
// listed at every use and kept only once its modification time has settled (as the profile functions keep a file).
struct ListedFolder {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    std::unordered_map<std::string, std::vector<std::string>> by_lower;
};

constexpr time_t kSettleSeconds = 2;
constexpr std::size_t kListedFolders = 16;  // the folders kept at once, the oldest dropped first

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Every spelling of `name` (ignoring case) among the names of the folder open as `folder_fd`; std::nullopt when the
// folder cannot be listed.
std::optional<std::vector<std::string>> SpellingsOf(int folder_fd, const std::string& name) {
    static std::mutex mutex;
    static std::deque<ListedFolder> kept;
    struct stat st {};
    if (::fstat(folder_fd, &st) != 0) {
        return std::nullopt;
    }
    const std::string lower = ToLowerAscii(name);
    {
        std::lock_guard lock(mutex);
        for (const ListedFolder& folder : kept) {
            if (folder.device == st.st_dev && folder.inode == st.st_ino && SameTime(folder.modified, st.st_mtim) &&
                SameTime(folder.changed, st.st_ctim)) {
                const auto it = folder.by_lower.find(lower);
                return it == folder.by_lower.end() ? std::vector<std::string>() : it->second;
            }
        }
    }
    const int list_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (listing == nullptr) {
        if (list_fd >= 0) {
            ::close(list_fd);
        }
        return std::nullopt;
    }
    ListedFolder listed{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, {}};
    while (const dirent* entry = ::readdir(listing)) {
        listed.by_lower[ToLowerAscii(entry->d_name)].emplace_back(entry->d_name);
    }
    ::closedir(listing);
    const auto it = listed.by_lower.find(lower);
    std::vector<std::string> spellings = it == listed.by_lower.end() ? std::vector<std::string>() : it->second;
    const time_t settled = std::time(nullptr) - kSettleSeconds;
    if (st.st_mtim.tv_sec < settled) {
        std::lock_guard lock(mutex);
        std::erase_if(kept, [&](const ListedFolder& f) { return f.device == st.st_dev && f.inode == st.st_ino; });
        if (kept.size() >= kListedFolders) {
            kept.pop_front();
        }
        kept.push_back(std::move(listed));
    }
    return spellings;
}

}  // namespace

std::optional<std::string> FindSpelling(int folder_fd, const struct stat& folder, const std::string& name) {
    struct stat st {};
    const bool exact = ::fstatat(folder_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const bool shared = OthersMayWrite(folder);
    if (exact && (!shared || OwnedByWriterOrFolderOwner(st, folder))) {
        return name;
    }
    const std::optional<std::vector<std::string>> spellings = SpellingsOf(folder_fd, name);
    // The best spelling by (another user's where others may write, not the exact one, name).
    std::optional<std::tuple<bool, bool, std::string>> best;
    for (const std::string& spelling : spellings.value_or(std::vector<std::string>())) {
        struct stat entry_st {};
        const bool others = shared && (::fstatat(folder_fd, spelling.c_str(), &entry_st, AT_SYMLINK_NOFOLLOW) != 0 ||
                                       !OwnedByWriterOrFolderOwner(entry_st, folder));
        auto rank = std::make_tuple(others, spelling != name, spelling);
        if (!best || rank < *best) {
            best = std::move(rank);
        }
    }
    if (!best) {
        return exact ? std::optional<std::string>(name) : std::nullopt;
    }
    return std::get<2>(*best);
}

std::optional<std::string> FindSpelling(const fs::path& folder, const std::string& name) {
    const UniqueFd fd(::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        return std::nullopt;
    }
    return FindSpelling(fd.get(), st, name);
}

std::string PreferredSpelling(const std::string& native, const struct stat& entry) {
    if (entry.st_uid == ::geteuid()) {
        return native;
    }
    const std::string folder = FolderPart(native);
    const std::string name = FileNamePart(native);
    struct stat folder_st {};
    if (name.empty() || ::stat(folder.empty() ? "." : folder.c_str(), &folder_st) != 0 || !OthersMayWrite(folder_st) ||
        entry.st_uid == folder_st.st_uid) {
        return native;
    }
    const std::optional<std::string> found = FindSpelling(folder.empty() ? fs::path(".") : fs::path(folder), name);
    return found && *found != name ? folder + *found : native;
}

fs::path FilePlace::FolderPath() const {
    const fs::path folder_path = path.parent_path();
    return folder_path.empty() ? fs::path(".") : folder_path;
}

bool FilePlace::StatNow(struct stat& now) const {
    return ::fstatat(folder.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
}

namespace {

// One part of a path still to walk, and whether its spelling is matched ignoring case.
struct Part {
    std::string name;
    bool match_case;
};

// The parts of a path text, "" and "." dropped.
std::deque<Part> SplitParts(const std::string& native, bool match_case) {
    std::deque<Part> parts;
    std::size_t start = 0;
    while (start <= native.size()) {
        std::size_t end = native.find('/', start);
        if (end == std::string::npos) {
            end = native.size();
        }
        std::string part = native.substr(start, end - start);
        if (!part.empty() && part != ".") {
            parts.push_back({std::move(part), match_case});
        }
        start = end + 1;
    }
    return parts;
}

// The walk itself: the folder it stands in, that folder's status and path, and the parts still to walk.
class Walk {
public:
    bool Start(const std::string& native, bool match_case, std::error_code& ec) {
        parts_ = SplitParts(native, match_case);
        return Restart(!native.empty() && native[0] == '/', ec);
    }

    bool Done() const { return parts_.empty(); }
    bool LastPart() const { return parts_.size() == 1; }
    Part& Next() { return parts_.front(); }

    // The next part's entry in the current folder, opened without following a link: its descriptor and status, and
    // the spelling found. An empty descriptor with errno when nothing matches or it cannot be opened.
    UniqueFd OpenNext(std::string& spelling, struct stat& st) {
        const Part& part = parts_.front();
        spelling = part.name;
        if (part.name == "..") {
            UniqueFd up(::openat(folder_.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up && ::fstat(up.get(), &st) != 0) {
                return UniqueFd();
            }
            return up;
        }
        UniqueFd fd(::openat(folder_.get(), spelling.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        const int error = errno;
        if (fd && ::fstat(fd.get(), &st) != 0) {
            return UniqueFd();
        }
        // A spelling found as asked is kept unless it is another user's in a folder others may write; otherwise
        // the folder is searched ignoring case.
        if (!part.match_case || (fd && (!OthersMayWrite(folder_st_) || OwnedByWriterOrFolderOwner(st, folder_st_)))) {
            errno = error;
            return fd;
        }
        if (!fd && error != ENOENT) {
            errno = error;
            return fd;
        }
        const std::optional<std::string> found = FindSpelling(folder_.get(), folder_st_, part.name);
        if (!found) {
            errno = ENOENT;
            return UniqueFd();
        }
        if (fd && *found == spelling) {
            return fd;
        }
        spelling = *found;
        fd = UniqueFd(::openat(folder_.get(), spelling.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (fd && ::fstat(fd.get(), &st) != 0) {
            return UniqueFd();
        }
        return fd;
    }

    // The link open as `link` (status `st`) in place of the next part: judged by the writers' rule, then its
    // target's parts walked before the rest, from the root or from the current folder.
    bool FollowLink(const UniqueFd& link, const struct stat& st, std::error_code& ec) {
        if (++links_ > kMaxLinks) {
            ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
            return false;
        }
        if ((ec = MayFollowLink(st, folder_st_))) {
            return false;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlinkat(link.get(), "", target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            ec = n < 0 ? ErrnoCode(errno) : std::make_error_code(std::errc::filename_too_long);
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        parts_.pop_front();
        std::deque<Part> from_link = SplitParts(target, false);
        parts_.insert(parts_.begin(), from_link.begin(), from_link.end());
        return target.empty() || target[0] != '/' || Restart(true, ec);
    }

    // Steps into the folder open as `fd` (status `st`), the next part's entry.
    void Enter(UniqueFd fd, const struct stat& st, const std::string& spelling) {
        folder_ = std::move(fd);
        folder_st_ = st;
        const bool up_is_known = path_.has_relative_path() && path_.filename() != "..";
        path_ = spelling != ".." ? path_ / spelling : up_is_known ? path_.parent_path() : path_ / "..";
        parts_.pop_front();
    }

    // The place of the next part's name in the current folder; the walk is over.
    FilePlace Place(const std::string& spelling, bool exists, const struct stat& st) {
        FilePlace place;
        place.folder = std::move(folder_);
        place.folder_st = folder_st_;
        place.name = spelling;
        place.path = path_ / spelling;
        place.exists = exists;
        if (exists) {
            place.st = st;
        }
        parts_.clear();
        return place;
    }

    const UniqueFd& Folder() const { return folder_; }
    const fs::path& Path() const { return path_; }

private:
    bool Restart(bool from_root, std::error_code& ec) {
        folder_ = UniqueFd(::open(from_root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!folder_ || ::fstat(folder_.get(), &folder_st_) != 0) {
            ec = ErrnoCode(errno);
            return false;
        }
        path_ = from_root ? fs::path("/") : fs::path();
        return true;
    }

    UniqueFd folder_;
    struct stat folder_st_ {};
    fs::path path_;
    std::deque<Part> parts_;
    int links_ = 0;
};

}  // namespace

std::optional<FilePlace> WalkToFile(const std::string& text, FileName file_name, std::error_code& ec,
                                    bool follow_final_link) {
    ec.clear();
    const std::string native = ToNativeSeparators(text);
    Walk walk;
    if (native.empty() || native.back() == '/') {
        ec = std::make_error_code(std::errc::invalid_argument);
        return std::nullopt;
    }
    if (!walk.Start(native, true, ec)) {
        return std::nullopt;
    }
    while (!walk.Done()) {
        // The file's own name as given keeps its spelling; a name a link gives is the link's.
        if (walk.LastPart() && file_name == FileName::AsGiven) {
            walk.Next().match_case = false;
        }
        if (walk.LastPart() && walk.Next().name == "..") {
            ec = std::make_error_code(std::errc::is_a_directory);
            return std::nullopt;
        }
        const bool last = walk.LastPart();
        std::string spelling;
        struct stat st {};
        UniqueFd fd = walk.OpenNext(spelling, st);
        if (!fd) {
            if (last && errno == ENOENT) {
                return walk.Place(spelling, false, st);
            }
            ec = ErrnoCode(errno);
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode) && (!last || follow_final_link)) {
            if (!walk.FollowLink(fd, st, ec)) {
                return std::nullopt;
            }
            if (walk.Done()) {  // a link to "/" names a folder
                ec = std::make_error_code(std::errc::is_a_directory);
                return std::nullopt;
            }
            continue;
        }
        if (last) {
            return walk.Place(spelling, true, st);
        }
        if (!S_ISDIR(st.st_mode)) {
            ec = std::make_error_code(std::errc::not_a_directory);
            return std::nullopt;
        }
        walk.Enter(std::move(fd), st, spelling);
    }
    ec = std::make_error_code(std::errc::invalid_argument);
    return std::nullopt;
}

std::optional<fs::path> MakeFolders(const std::string& text, std::error_code& ec) {
    ec.clear();
    const std::string native = ToNativeSeparators(text);
    Walk walk;
    if (!walk.Start(native, true, ec)) {
        return std::nullopt;
    }
    bool making = false;  // once one part is missing, every later part is made as spelled
    while (!walk.Done()) {
        if (making) {
            walk.Next().match_case = false;
        }
        std::string spelling;
        struct stat st {};
        UniqueFd fd = walk.OpenNext(spelling, st);
        if (!fd && errno == ENOENT && walk.Next().name != "..") {
            if (::mkdirat(walk.Folder().get(), spelling.c_str(), 0777) != 0 && errno != EEXIST) {
                ec = ErrnoCode(errno);
                return std::nullopt;
            }
            making = true;
            continue;  // the new folder is walked into as any other
        }
        if (!fd) {
            ec = ErrnoCode(errno);
            return std::nullopt;
        }
        if (S_ISLNK(st.st_mode)) {
            if (!walk.FollowLink(fd, st, ec)) {
                return std::nullopt;
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            ec = std::make_error_code(std::errc::not_a_directory);
            return std::nullopt;
        }
        walk.Enter(std::move(fd), st, spelling);
    }
    return walk.Path().empty() ? fs::path(".") : walk.Path();
}

}  // namespace detail

std::optional<fs::path> FinalLinkTarget(const fs::path& path, std::error_code& ec) {
    auto place = detail::WalkToFile(path.string(), detail::FileName::AsGiven, ec);
    if (!place) {
        return std::nullopt;
    }
    return place->path;
}

std::optional<fs::path> FinalLinkTarget(const fs::path& path) {
    std::error_code ec;
    return FinalLinkTarget(path, ec);
}

namespace detail {

int OpenAt(const FilePlace& place, int flags, std::error_code& ec) {
    const int fd = ::openat(place.folder.get(), place.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        ec = ErrnoCode(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::make_error_code(std::errc::operation_not_supported);
        ::close(fd);
        return -1;
    }
    // A second name of a file, in a folder others may write, may have been put there by one of them where the
    // system lets anybody link to another's file: a file changed where it stands is never reached that way.
    if (st.st_nlink > 1 && OthersMayWrite(place.folder_st)) {
        ec = ErrnoCode(EACCES);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace detail

int OpenRegularFileForWrite(const fs::path& path, int flags, std::error_code& ec, fs::path* target) {
    const auto place = detail::WalkToFile(path.string(), detail::FileName::MatchCase, ec);
    if (!place) {
        return -1;
    }
    const int fd = detail::OpenAt(*place, flags, ec);
    if (fd >= 0 && target != nullptr) {
        *target = place->path;
    }
    return fd;
}

std::error_code AppendToRegularFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    const int fd = OpenRegularFileForWrite(path, O_WRONLY | O_APPEND | O_CREAT, ec);
    if (fd < 0) {
        return ec;
    }
    const bool written = detail::WriteAll(fd, bytes);
    const int write_error = errno;
    if (::close(fd) != 0 && written) {
        return ErrnoCode(errno);
    }
    return written ? std::error_code() : ErrnoCode(write_error != 0 ? write_error : EIO);
}

}  // namespace dovo::win
