#include "dovo/win/profile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>

#include "dovo/win/file_lock.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"
#include "write_internal.hpp"

namespace dovo::win {

namespace {

// What a profile line, name or value loses at its ends (a line never holds LF: the file is split there).
constexpr std::string_view kProfileBlanks = " \t\r\v\f";

// One line of a profile file. The bytes are kept as read (without the line end) so a write changes only the lines
// it means to change.
struct Line {
    enum class Kind { Blank, Comment, Section, Entry };
    std::string bytes;
    Kind kind = Kind::Blank;
    std::string name;   // section name or key, trimmed
    std::string value;  // entry value, trimmed, quotes kept
    bool has_value = false;
};

Line ParseLine(std::string bytes) {
    Line line;
    line.bytes = std::move(bytes);
    const std::string text = Trim(line.bytes, kProfileBlanks);
    if (text.empty()) {
        return line;
    }
    if (text[0] == ';') {
        line.kind = Line::Kind::Comment;
    } else if (text[0] == '[') {
        line.kind = Line::Kind::Section;
        const auto close = text.find(']');
        line.name = Trim(text.substr(1, close == std::string::npos ? std::string::npos : close - 1), kProfileBlanks);
    } else {
        line.kind = Line::Kind::Entry;
        const auto eq = text.find('=');
        line.name = Trim(text.substr(0, eq), kProfileBlanks);
        if (eq != std::string::npos) {
            line.value = Trim(text.substr(eq + 1), kProfileBlanks);
            line.has_value = true;
        }
    }
    return line;
}

std::vector<Line> ParseProfile(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        auto end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        lines.push_back(ParseLine(std::move(text)));
        start = end + 1;
    }
    return lines;
}

std::string Serialize(const std::vector<Line>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += line.bytes;
        out += "\r\n";
    }
    return out;
}

// The lines [begin, end) of the body of the first section with that name; begin is the header's index.
struct SectionRange {
    std::size_t header;
    std::size_t end;  // index of the next section header, or the line count
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, const std::string& section,
                                        std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::Section && EqualsNoCase(lines[i].name, section)) {
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Kind::Section) {
                ++end;
            }
            return SectionRange{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionRange& range, const std::string& key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        if (lines[i].kind == Line::Kind::Entry && EqualsNoCase(lines[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// One pair of single or double quotes around the whole value goes, as the Windows read does.
std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// ---- The parsed files, kept while they are unchanged ----
// A file is parsed once and its lines kept while its identity (device, inode), size and times stay the same: any
// write into it moves its modification time to the present, and a file put in its place has another identity or
// change time. A time stamp ticks coarsely, though (up to two seconds on some file systems), so a file whose
// modification time lies within that window of the present could change again without a visible difference: such a
// file is read at every use and kept only once its time has settled.
using LinesPtr = std::shared_ptr<const std::vector<Line>>;

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

constexpr time_t kSettleSeconds = 2;

struct KeptFile {
    FileStamp stamp;
    LinesPtr lines;
};

std::map<std::string, KeptFile>& KeptFiles() {
    static std::map<std::string, KeptFile> kept;
    return kept;
}

FileStamp StampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

// The path the file stands at (the exact spelling first, with one status query where the file is the process's own)
// and its stamp; std::nullopt when nothing regular is there.
std::optional<std::pair<std::string, FileStamp>> Locate(const std::string& path) {
    const std::string native = ToNativeSeparators(path);
    std::string at = native;
    struct stat st {};
    if (at.empty() || ::lstat(at.c_str(), &st) != 0) {
        const auto found = ResolvePath(path);
        if (!found) {
            return std::nullopt;
        }
        at = found->string();
        if (::stat(at.c_str(), &st) != 0) {
            return std::nullopt;
        }
    } else {
        at = detail::PreferredSpelling(native, st);
        if ((S_ISLNK(st.st_mode) || at != native) && ::stat(at.c_str(), &st) != 0) {
            return std::nullopt;
        }
    }
    if (!S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return std::make_pair(at, StampOf(st));
}

bool Settled(const FileStamp& stamp) { return stamp.modified.tv_sec + kSettleSeconds < std::time(nullptr); }

void Keep(const std::string& at, const FileStamp& stamp, LinesPtr lines) {
    if (Settled(stamp)) {
        KeptFiles()[at] = KeptFile{stamp, std::move(lines)};
    } else {
        KeptFiles().erase(at);
    }
}

const LinesPtr& NoLines() {
    static const LinesPtr none = std::make_shared<const std::vector<Line>>();
    return none;
}

// The lines of the file (none for a missing file); std::nullopt when something stands there that cannot be read,
// with the cause in `ec`.
std::optional<LinesPtr> ParsedLines(const std::string& path, std::error_code& ec) {
    const auto located = Locate(path);
    if (!located) {
        // Nothing regular: a missing file reads as empty; a folder or the like is read (and fails) as before.
        if (!ResolvePath(path)) {
            return NoLines();
        }
        const auto bytes = ReadFileBytes(path, ec);
        if (!bytes) {
            return std::nullopt;
        }
        return std::make_shared<const std::vector<Line>>(ParseProfile(*bytes));
    }
    const auto& [at, stamp] = *located;
    auto& kept = KeptFiles();
    if (const auto it = kept.find(at); it != kept.end() && it->second.stamp == stamp) {
        return it->second.lines;
    }
    const auto bytes = ReadFileBytes(at, ec);
    if (!bytes) {
        kept.erase(at);
        return std::nullopt;
    }
    LinesPtr lines = std::make_shared<const std::vector<Line>>(ParseProfile(*bytes));
    // Kept only when the file did not change while it was read.
    if (const auto after = Locate(at); after && after->second == stamp) {
        Keep(at, stamp, lines);
    } else {
        kept.erase(at);
    }
    return lines;
}

LinesPtr ReadLines(const std::string& path) {
    std::error_code ec;
    return ParsedLines(path, ec).value_or(NoLines());
}

std::size_t EndOfContent(const std::vector<Line>& lines, const SectionRange& range) {
    std::size_t at = range.end;
    while (at > range.header + 1 && lines[at - 1].kind == Line::Kind::Blank) {
        --at;
    }
    return at;
}

std::function<void(UpdateStep)>& StepHook() {
    static std::function<void(UpdateStep)> hook;
    return hook;
}

void Reached(UpdateStep step) {
    if (StepHook()) {
        StepHook()(step);
    }
}

// A file replaced under the lock more often than this while it is changed is taken for a busy one.
constexpr int kReadsPerUpdate = 16;

// The lines of the file at the place the lock found it, read through the folder's descriptor without following a
// link (none for a missing file, `exists` false); the status of the file read in `st`. std::nullopt when something
// stands there that cannot be read, with the cause in `ec`: a link put at the name since the lock was taken is read
// only where the writers' rule would follow it, and not even then: the file the lock stands for is gone (busy).
std::optional<LinesPtr> ReadPlace(const detail::FilePlace& place, bool& exists, struct stat& st, std::error_code& ec) {
    const int folder = place.folder.get();
    const detail::UniqueFd fd(::openat(folder, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    exists = static_cast<bool>(fd);
    if (!fd) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT) {
            return NoLines();
        }
        if (error == ELOOP && ::fstatat(folder, place.name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0) {
            ec = detail::MayFollowLink(link, place.folder_st);
            if (!ec) {
                ec = std::make_error_code(std::errc::device_or_resource_busy);
            }
            return std::nullopt;
        }
        ec = std::error_code(error, std::generic_category());
        return std::nullopt;
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        ec = S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                 : std::make_error_code(std::errc::operation_not_supported);
        return std::nullopt;
    }
    const std::string at = place.path.string();
    const FileStamp stamp = StampOf(st);
    auto& kept = KeptFiles();
    if (const auto it = kept.find(at); it != kept.end() && it->second.stamp == stamp) {
        return it->second.lines;
    }
    const auto bytes = ReadOpenedFile(fd.get(), st, ec);
    if (!bytes) {
        kept.erase(at);
        return std::nullopt;
    }
    LinesPtr lines = std::make_shared<const std::vector<Line>>(ParseProfile(*bytes));
    // Kept only when the file did not change while it was read.
    struct stat after {};
    if (::fstat(fd.get(), &after) == 0 && StampOf(after) == stamp) {
        Keep(at, stamp, lines);
    } else {
        kept.erase(at);
    }
    return lines;
}

// One read-change-write of a profile file, under the file's lock from before the read until the changed file stands
// in place, so that writers in other processes neither lose this change nor have theirs lost. The file is read and
// written where the lock found it (through the folder's descriptor), and the write replaces only the very file that
// was read: one put at the name in between is read again, its lines changed in turn. `change` edits the current
// lines and tells whether it changed anything; an unchanged file is not written (nor created). False when the lock
// cannot be had (another process holds it past the bound: busy; a link that may not be followed), when something
// stands there that cannot be read (a folder, a file without read access: writing would destroy it; a link put
// there meanwhile) or the file cannot be written.
template <class Change>
bool Update(const std::string& path, Change change) {
    const ScopedFileLock lock(path);
    if (!lock.Held()) {
        detail::SetLastWriteError(lock.Error());
        return false;
    }
    const detail::FilePlace& place = *lock.Place();
    Reached(UpdateStep::Locked);
    // A write in place that was cut off is mended before the file is read, or its half would be written back.
    detail::MendInterruptedWrite(place);
    for (int read = 0; read < kReadsPerUpdate; ++read) {
        std::error_code ec;
        bool exists = false;
        struct stat read_as {};
        const auto current = ReadPlace(place, exists, read_as, ec);
        if (!current) {
            detail::SetLastWriteError(ec);
            return false;
        }
        Reached(UpdateStep::Read);
        std::vector<Line> lines = **current;
        if (!change(lines)) {
            detail::SetLastWriteError({});
            return true;
        }
        switch (detail::WriteAtPlace(place, Serialize(lines), true, exists ? &read_as : nullptr)) {
        case detail::Written::Yes: {
            // Our own write puts the written lines in place of the old ones (or drops them while the new file's
            // times settle).
            struct stat written {};
            if (place.StatNow(written)) {
                Keep(place.path.string(), StampOf(written), std::make_shared<const std::vector<Line>>(lines));
            }
            return true;
        }
        case detail::Written::No: KeptFiles().erase(place.path.string()); return false;
        case detail::Written::Changed: break;
        }
    }
    detail::SetLastWriteError(std::make_error_code(std::errc::device_or_resource_busy));
    return false;
}

}  // namespace

ScopedUpdateStepHook::ScopedUpdateStepHook(std::function<void(UpdateStep)> hook)
    : previous_(std::exchange(StepHook(), std::move(hook))) {}

ScopedUpdateStepHook::~ScopedUpdateStepHook() { StepHook() = std::move(previous_); }

std::optional<std::string> FindProfileString(const std::string& section, const std::string& key,
                                             const std::string& path) {
    const LinesPtr kept = ReadLines(path);
    const std::vector<Line>& lines = *kept;
    const auto range = FindSection(lines, section);
    if (!range) {
        return std::nullopt;
    }
    const auto at = FindKey(lines, *range, key);
    if (!at) {
        return std::nullopt;
    }
    return Unquote(lines[*at].value);
}

namespace {

// What a string read gives for what it found: the value, or the default without its trailing blanks (as the
// Windows call gives it), cut to the caller's buffer.
std::string StringRead(std::optional<std::string> found, const std::string& default_value, std::size_t size_limit) {
    std::string value = found ? std::move(*found) : RTrim(default_value);
    if (size_limit > 0 && value.size() > size_limit - 1) {
        value.resize(size_limit - 1);
    }
    return value;
}

// What an integer read gives for what it found: a missing or blank value gives the default.
int IntRead(const std::optional<std::string>& found, int default_value) {
    if (!found || found->empty()) {
        return default_value;
    }
    return ParseProfileInt(*found);
}

}  // namespace

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& default_value,
                             const std::string& path, std::size_t size_limit) {
    return StringRead(FindProfileString(section, key, path), default_value, size_limit);
}

int ParseProfileInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Only the lower-case prefixes count: "0X10" is 0, as Windows reads it (the "X" ends the number).
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char p = text[i + 1];
        if (p == 'x') {
            base = 16;
        } else if (p == 'o') {
            base = 8;
        } else if (p == 'b') {
            base = 2;
        }
        if (base != 10) {
            i += 2;
        }
    }
    // Unsigned 32-bit arithmetic: too many digits wrap around, as the Windows call does.
    std::uint32_t result = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        result = result * base + digit;
    }
    if (negative) {
        result = 0u - result;
    }
    return static_cast<int>(result);
}

int GetProfileInt(const std::string& section, const std::string& key, int default_value, const std::string& path) {
    return IntRead(FindProfileString(section, key, path), default_value);
}

std::vector<std::string> GetProfileSection(const std::string& section, const std::string& path) {
    std::vector<std::string> out;
    const LinesPtr kept = ReadLines(path);
    const std::vector<Line>& lines = *kept;
    const auto range = FindSection(lines, section);
    if (!range) {
        return out;
    }
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines[i];
        if (line.kind != Line::Kind::Entry) {
            continue;
        }
        out.push_back(line.has_value ? line.name + "=" + line.value : line.name);
    }
    return out;
}

bool WriteProfileSection(const std::string& section, const std::vector<std::string>& new_lines,
                         const std::string& path) {
    std::vector<Line> body;
    for (const auto& text : new_lines) {
        body.push_back(ParseLine(text));
    }
    return Update(path, [&](std::vector<Line>& lines) {
        if (const auto range = FindSection(lines, section)) {
            // Blank lines that end the section stay, so the gap before the next section is kept.
            const std::size_t content_end = EndOfContent(lines, *range);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1),
                        lines.begin() + static_cast<std::ptrdiff_t>(content_end));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(range->header + 1), body.begin(), body.end());
        } else {
            lines.push_back(ParseLine("[" + section + "]"));
            lines.insert(lines.end(), body.begin(), body.end());
        }
        return true;
    });
}

namespace {

// One write on the lines in memory, as WriteProfileString makes it; false when it changes nothing (deleting a key
// that is not there).
bool ApplyWrite(std::vector<Line>& lines, const std::string& section, const std::string& key,
                const std::optional<std::string>& value) {
    const auto range = FindSection(lines, section);
    const auto at = range ? FindKey(lines, *range, key) : std::nullopt;
    if (!value) {
        if (!at) {
            return false;
        }
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
    } else if (!range) {
        lines.push_back(ParseLine("[" + section + "]"));
        lines.push_back(ParseLine(key + "=" + *value));
    } else if (at) {
        // The key keeps the spelling it has in the file.
        lines[*at] = ParseLine(lines[*at].name + "=" + *value);
    } else {
        const std::size_t at_end = EndOfContent(lines, *range);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at_end), ParseLine(key + "=" + *value));
    }
    return true;
}

}  // namespace

bool WriteProfileString(const std::string& section, const std::string& key, const std::optional<std::string>& value,
                        const std::string& path) {
    if (!value) {
        return DeleteProfileKey(section, key, path);
    }
    return Update(path, [&](std::vector<Line>& lines) {
        ApplyWrite(lines, section, key, value);
        return true;
    });
}

bool WriteProfileStrings(const std::vector<ProfileWrite>& writes, const std::string& path) {
    return Update(path, [&](std::vector<Line>& lines) {
        bool changed = false;
        for (const ProfileWrite& write : writes) {
            changed = ApplyWrite(lines, write.section, write.key, write.value) || changed;
        }
        return changed;
    });
}

bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path) {
    // Deleting from a file that is not there does nothing, not even lock it.
    if (!ResolvePath(path)) {
        detail::SetLastWriteError({});
        return true;
    }
    // Deleting what is absent leaves the file untouched.
    return Update(path, [&](std::vector<Line>& lines) { return ApplyWrite(lines, section, key, std::nullopt); });
}

bool DeleteProfileSection(const std::string& section, const std::string& path) {
    if (!ResolvePath(path)) {
        detail::SetLastWriteError({});
        return true;
    }
    return Update(path, [&](std::vector<Line>& lines) {
        bool changed = false;
        // Every section of that name goes, with all its lines.
        while (const auto range = FindSection(lines, section)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                        lines.begin() + static_cast<std::ptrdiff_t>(range->end));
            changed = true;
        }
        return changed;
    });
}

std::vector<std::string> GetProfileSectionNames(const std::string& path) {
    std::vector<std::string> names;
    const LinesPtr kept = ReadLines(path);
    for (const auto& line : *kept) {
        if (line.kind == Line::Kind::Section) {
            names.push_back(line.name);
        }
    }
    return names;
}

ProfileSectionReader::ProfileSectionReader(const std::string& section, const std::string& path) {
    const LinesPtr kept = ReadLines(path);  // held while the lines are read: the cache may drop its copy
    const std::vector<Line>& lines = *kept;
    const auto range = FindSection(lines, section);
    if (!range) {
        return;
    }
    for (std::size_t i = range->header + 1; i < range->end; ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Entry) {
            // The first key of a name wins, as FindKey has it.
            values_.emplace(ToLowerAscii(line.name), Unquote(line.value));
        }
    }
}

std::optional<std::string> ProfileSectionReader::Find(const std::string& key) const {
    const auto it = values_.find(ToLowerAscii(key));
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string ProfileSectionReader::GetString(const std::string& key, const std::string& default_value,
                                            std::size_t size_limit) const {
    return StringRead(Find(key), default_value, size_limit);
}

int ProfileSectionReader::GetInt(const std::string& key, int default_value) const {
    return IntRead(Find(key), default_value);
}

}  // namespace dovo::win
