#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/share.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "dovo/pallet_file/format.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::pallet_file {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr int kFieldsPerLine = 14;

// Lines split at LF; one CR before the LF belongs to the line end. An unterminated last line counts.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
    return lines;
}

// Fields and section lines may carry tabs as well as blanks around their values.
std::string_view TrimBlanks(std::string_view s) { return win::TrimView(s, " \t"); }

// A count field: blanks around an optional "-" and digits, nothing else.
bool ParseIntField(std::string_view field, int32_t& value) {
    field = TrimBlanks(field);
    if (field.empty()) return false;
    const char* first = field.data();
    const char* last = first + field.size();
    if (*first == '+') ++first;
    auto res = std::from_chars(first, last, value);
    return res.ec == std::errc() && res.ptr == last;
}

std::optional<double> OptionalField(std::string_view line, int first, int width) {
    std::string_view f = Columns(line, first, width);
    if (IsBlankField(f)) return std::nullopt;
    return ReadNumberField(f);
}

void Place(std::string& buffer, std::size_t column, std::string_view text) {
    std::size_t at = column - 1;
    if (buffer.size() < at + text.size()) buffer.resize(at + text.size(), ' ');
    buffer.replace(at, text.size(), text);
}

std::string Cut(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    return text;
}

// A 17-column caption box: backslash, 15 columns, backslash; the value from its column 4 (at most 10 characters) and
// the unit word in its columns 15-16.
std::string CaptionBox(std::string_view value, std::string_view unit) {
    std::string box = "\\" + std::string(15, ' ') + "\\";
    Place(box, 4, Cut(std::string(value), 10));
    Place(box, 15, unit);
    return box;
}

std::string SmallBox(std::string_view value) {
    std::string box = "\\" + std::string(5, ' ') + "\\";
    Place(box, 2, Cut(std::string(value), 5));
    return box;
}

void Fail(DecodeResult& r, DecodeStatus status, std::string message) {
    r.status = status;
    r.message = std::move(message);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Kinds and rows.

bool IsKnownKind(int kind) {
    switch (std::abs(kind)) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: return true;
    default: return false;
    }
}

bool HasBoardTable(int kind) {
    int k = std::abs(kind);
    return k != kKindTruckHeader && k != kKindBin;
}

bool IsScrambled(int kind) { return kind >= 0; }

int16_t PalletStyleOfKind(int16_t kind) {
    switch (kind) {
    case 4: return 1;
    case 5: return 2;
    case 7: return 3;
    case 8:
    case -8: return 4;
    case 9: return 6;
    case 10: return 7;
    default: return 0;
    }
}

int32_t RowClass(int32_t row_kind) {
    switch (row_kind) {
    case 3:
    case 6: return kRowFlat;
    case 4:
    case 7: return kRowStanding;
    case 5:
    case 8: return kRowOnEdge;
    default: return kRowUnknown;
    }
}

std::array<int32_t, 3> PlacedExtents(int16_t orientation, int32_t l, int32_t w, int32_t h) {
    bool turned = (orientation & 1) != 0;
    switch (orientation) {
    case 8: return {l, h, w};
    case 9: return {h, l, w};
    case 16: return {w, h, l};
    case 17: return {h, w, l};
    default: return turned ? std::array<int32_t, 3>{w, l, h} : std::array<int32_t, 3>{l, w, h};
    }
}

int64_t TableLength(const BoardCounts& c) { return 4 * int64_t{c.rows} + 3 * (int64_t{c.boards} + c.sizes) + 4; }

int64_t PaddedTableLength(int64_t v) {
    if (v <= 0) return 0;
    return (v + kFieldsPerLine - 1) / kFieldsPerLine * kFieldsPerLine;
}

std::vector<int32_t> TableNumbers(const BoardTable& t) {
    if (t.heights.size() != t.rows.size() + 1) return {};
    std::vector<int32_t> n;
    n.reserve(t.rows.size() * 4 + 1 + (t.boards.size() + t.sizes.size()) * 3 + 3);
    for (const BoardRow& r : t.rows) n.insert(n.end(), {r.first_board, r.board_count, r.kind});
    n.insert(n.end(), t.heights.begin(), t.heights.end());
    for (const BoardCode& b : t.boards) n.push_back(b.code);
    for (const BoardCode& b : t.boards) n.insert(n.end(), {b.x, b.y});
    for (const BoardSize& s : t.sizes) n.insert(n.end(), {s.length, s.width, s.height});
    n.insert(n.end(), t.closing.begin(), t.closing.end());
    return n;
}

// ---------------------------------------------------------------------------------------------------------------
// Scrambling. The generator has full period over its modulus (power of two, odd increment, multiplier - 1 a
// multiple of 4). The largest addend is modulus - 1 + offset = 8348, so every table number up to 24419 still fits
// signed 16 bits after scrambling: the longest trucks (16.2 m) and every pallet with room to spare.

const ScrambleConstants& Scrambling() {
    static constexpr ScrambleConstants kConstants{4391, 1229, 2713, 8192, 157};
    static_assert(int64_t{kConstants.multiplier} * (kConstants.modulus - 1) + kConstants.increment <=
                  std::numeric_limits<int32_t>::max());
    return kConstants;
}

std::vector<int32_t> ScrambleAddends(std::size_t e) {
    const ScrambleConstants& c = Scrambling();
    std::vector<int32_t> add(e);
    int32_t state = c.seed;
    for (std::size_t p = e; p-- > 0;) {
        state = (c.multiplier * state + c.increment) % c.modulus;
        add[p] = state + c.offset;
    }
    return add;
}

void Scramble(std::vector<int32_t>& numbers) {
    std::vector<int32_t> add = ScrambleAddends(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] += add[i];
}

void Descramble(std::vector<int32_t>& numbers) {
    std::vector<int32_t> add = ScrambleAddends(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] -= add[i];
}

// ---------------------------------------------------------------------------------------------------------------
// Sections.

std::vector<ProfileSection> ParseSections(std::string_view bytes) {
    std::vector<ProfileSection> sections;
    for (std::string_view raw : SplitLines(bytes)) {
        std::string_view line = TrimBlanks(raw);
        if (line.empty()) continue;
        if (line.front() == '[') {
            std::size_t close = line.find(']');
            std::string_view name =
                line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            sections.push_back({std::string(TrimBlanks(name)), {}});
            continue;
        }
        if (sections.empty() || line.front() == ';') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = TrimBlanks(line.substr(0, eq));
        std::string_view value = TrimBlanks(line.substr(eq + 1));
        // One pair of single or double quotes around the whole value goes, as the suite's profile reads do.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        sections.back().entries.emplace_back(std::string(key), std::string(value));
    }
    return sections;
}

std::optional<std::string> SectionValue(const std::vector<ProfileSection>& sections, std::string_view section,
                                        std::string_view key) {
    for (const ProfileSection& s : sections) {
        if (!win::EqualsNoCase(s.name, std::string(section))) continue;
        // The first section of the name is the one that counts.
        for (const auto& [k, v] : s.entries)
            if (win::EqualsNoCase(k, std::string(key))) return v;
        return std::nullopt;
    }
    return std::nullopt;
}

int32_t SectionInt(const std::vector<ProfileSection>& sections, std::string_view section, std::string_view key,
                   int32_t default_value) {
    std::optional<std::string> v = SectionValue(sections, section, key);
    if (!v) return default_value;
    std::string_view s = TrimBlanks(*v);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 32);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string SectionString(const std::vector<ProfileSection>& sections, std::string_view section, std::string_view key,
                          std::string_view default_value, std::size_t buffer) {
    std::optional<std::string> v = SectionValue(sections, section, key);
    std::string out = v ? *v : std::string(default_value);
    if (buffer > 0 && out.size() > buffer - 1) out.resize(buffer - 1);
    return out;
}

TraySections ReadTraySections(const std::vector<ProfileSection>& sections) {
    static constexpr const char* kThick[3] = {"ThickLength", "ThickWidth", "ThickHeight"};
    TraySections t;
    t.type = SectionInt(sections, "Object", "Type", 0);
    for (int k = 0; k < 3; ++k) t.thick[k] = SectionString(sections, "Object", kThick[k], "0");
    for (int f = 0; f < 6; ++f) {
        std::string name = "Face" + std::to_string(f);
        TrayFace& face = t.faces[f];
        for (int i = 0; i < 6; ++i) face.h[i] = SectionInt(sections, name, "H" + std::to_string(i), 0);
        for (int i = 0; i < 5; ++i) face.w[i] = SectionInt(sections, name, "W" + std::to_string(i), 0);
        face.color = SectionString(sections, name, "Color", "-1");
    }
    return t;
}

std::vector<ProfileSection> TraySectionsToProfile(const TraySections& t) {
    std::vector<ProfileSection> out;
    out.push_back({"Object",
                   {{"Type", std::to_string(t.type)},
                    {"ThickLength", t.thick[0]},
                    {"ThickWidth", t.thick[1]},
                    {"ThickHeight", t.thick[2]}}});
    for (int f = 0; f < 6; ++f) {
        ProfileSection s{"Face" + std::to_string(f), {}};
        const TrayFace& face = t.faces[f];
        for (int i = 0; i < 6; ++i) s.entries.emplace_back("H" + std::to_string(i), std::to_string(face.h[i]));
        for (int i = 0; i < 5; ++i) s.entries.emplace_back("W" + std::to_string(i), std::to_string(face.w[i]));
        s.entries.emplace_back("Color", face.color);
        out.push_back(std::move(s));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Reading.

namespace {

PalletHeader HeaderFromLines(const std::vector<std::string_view>& lines) {
    PalletHeader h;
    h.units_digit = -1;  // until line 3 says otherwise
    if (lines.empty()) return h;
    double kind = RoundHalfEven(ReadNumberField(Columns(lines[0], 2, 5)));
    h.kind = (kind >= std::numeric_limits<int16_t>::min() && kind <= std::numeric_limits<int16_t>::max())
                 ? static_cast<int16_t>(kind)
                 : int16_t{0};
    if (lines.size() < 2) return h;
    h.description = std::string(win::RTrimView(Columns(lines[1], 2, 25)));
    if (lines[1].size() > 26) h.tail = std::string(lines[1].substr(26));
    if (lines.size() < 3) return h;
    std::string_view l3 = lines[2];
    h.line3 = std::string(l3);
    std::string_view digit = Columns(l3, 6, 1);
    h.units_digit = digit == "0" ? 0 : digit == "1" ? 1 : -1;
    h.length = ReadNumberField(Columns(l3, 7, 10));
    h.width = ReadNumberField(Columns(l3, 17, 10));
    h.height = ReadNumberField(Columns(l3, 27, 10));
    h.weight = ReadNumberField(Columns(l3, 37, 10));
    h.load_space_height = OptionalField(l3, 47, 10);
    if (auto colour = OptionalField(l3, 57, 10)) {
        double c = RoundHalfEven(*colour);
        h.colour = (c >= 0 && c <= 4294967295.0) ? static_cast<uint32_t>(c) : 0u;
    }
    h.offset_x = OptionalField(l3, 67, 5);
    h.offset_y = OptionalField(l3, 72, 5);
    if (std::abs(h.kind) >= kKindBaseWithBin) {
        h.overhang_x = OptionalField(l3, 77, 5);
        h.overhang_y = OptionalField(l3, 82, 5);
    } else {
        h.slip_length = OptionalField(l3, 77, 5);
        h.slip_width = OptionalField(l3, 82, 5);
    }
    h.bin_length = OptionalField(l3, 87, 10);
    h.bin_width = OptionalField(l3, 97, 10);
    h.bin_height = OptionalField(l3, 107, 10);
    h.tray_measure = OptionalField(l3, 117, 10);
    if (std::abs(h.kind) == kKindBin && lines.size() >= 4) {
        RunnerLine r;
        r.offset = ReadNumberField(Columns(lines[3], 2, 10));
        r.width = ReadNumberField(Columns(lines[3], 12, 10));
        r.height = ReadNumberField(Columns(lines[3], 22, 10));
        h.runners = r;
    }
    if (HasBoardTable(h.kind) && lines.size() >= 12) {
        BoardCounts c;
        std::string_view l12 = lines[11];
        if (ParseIntField(Columns(l12, 2, 5), c.rows) && ParseIntField(Columns(l12, 7, 5), c.boards) &&
            ParseIntField(Columns(l12, 12, 5), c.sizes)) {
            h.counts = c;
            h.has_counts = true;
        }
    }
    return h;
}

std::string Where(std::size_t line, int column) {
    return "line " + std::to_string(line) + " column " + std::to_string(column);
}

}  // namespace

PalletHeader DecodeHeader(std::string_view bytes) { return HeaderFromLines(SplitLines(bytes)); }

DecodeResult DecodePalletFile(std::string_view bytes) {
    DecodeResult r;
    if (bytes.empty()) {
        Fail(r, DecodeStatus::Empty, "the pallet file is empty");
        return r;
    }
    std::vector<std::string_view> lines = SplitLines(bytes);
    PalletFile& f = r.file;
    f.header = HeaderFromLines(lines);
    const int kind = f.header.kind;
    if (lines.size() < 3) {
        Fail(r, DecodeStatus::MissingHeaderLine, "the pallet file ends before line 3");
        return r;
    }
    if (std::abs(kind) == kKindBin && lines.size() < 4) {
        Fail(r, DecodeStatus::MissingHeaderLine, "the pallet bin file ends before line 4");
        return r;
    }
    if (std::abs(kind) >= kKindBaseWithVTray) f.sections = ParseSections(bytes);
    if (!HasBoardTable(kind)) return r;
    if (lines.size() < 12) {
        Fail(r, DecodeStatus::MissingHeaderLine, "the pallet file ends before line 12 (the board counts)");
        return r;
    }
    if (!f.header.has_counts) {
        Fail(r, DecodeStatus::BadCounts, "line 12 does not hold three counts");
        return r;
    }
    const BoardCounts c = f.header.counts;
    if (c.rows < 0 || c.boards < 0 || c.sizes < 0) {
        Fail(r, DecodeStatus::BadCounts, "line 12 holds a negative count");
        return r;
    }
    const int64_t v = TableLength(c);
    const int64_t e = PaddedTableLength(v);
    const int64_t table_lines = e / kFieldsPerLine;
    if (static_cast<int64_t>(lines.size()) - 12 < table_lines) {
        Fail(r, DecodeStatus::MissingTableLine,
             "the board table needs " + std::to_string(table_lines) + " lines after line 12, the file has " +
                 std::to_string(lines.size() - 12));
        return r;
    }
    std::vector<int32_t> numbers(static_cast<std::size_t>(e));
    for (int64_t i = 0; i < table_lines; ++i) {
        std::string_view line = lines[static_cast<std::size_t>(12 + i)];
        for (int j = 0; j < kFieldsPerLine; ++j) {
            int column = 2 + 5 * j;
            if (!ParseIntField(Columns(line, column, 5), numbers[static_cast<std::size_t>(i * kFieldsPerLine + j)])) {
                Fail(r, DecodeStatus::BadNumber,
                     "no whole number at " + Where(static_cast<std::size_t>(13 + i), column));
                return r;
            }
        }
    }
    if (IsScrambled(kind)) Descramble(numbers);

    BoardTable& t = f.table;
    std::size_t p = 0;
    auto next = [&]() { return numbers[p++]; };
    int64_t board_sum = 0;
    bool negative_count = false;
    for (int32_t i = 0; i < c.rows; ++i) {
        BoardRow row;
        row.first_board = next();
        row.board_count = next();
        row.kind = next();
        if (row.board_count < 0) negative_count = true;
        board_sum += row.board_count;
        t.rows.push_back(row);
    }
    for (int32_t i = 0; i <= c.rows; ++i) t.heights.push_back(next());
    t.boards.resize(static_cast<std::size_t>(c.boards));
    for (BoardCode& b : t.boards) b.code = next();
    for (BoardCode& b : t.boards) b.x = next(), b.y = next();
    t.sizes.resize(static_cast<std::size_t>(c.sizes));
    for (BoardSize& s : t.sizes) s.length = next(), s.width = next(), s.height = next();
    for (int32_t& k : t.closing) k = next();
    f.has_table = true;

    if (negative_count || board_sum != c.boards) {
        Fail(r, DecodeStatus::RowCountMismatch,
             "the rows' board counts do not add up to the board count " + std::to_string(c.boards));
        return r;
    }
    for (std::size_t i = 1; i < t.heights.size(); ++i) {
        if (t.heights[i] < t.heights[i - 1]) {
            Fail(r, DecodeStatus::BadHeights, "row " + std::to_string(i) + " lies below the row before it");
            return r;
        }
    }
    std::size_t board = 0;
    for (std::size_t row = 0; row < t.rows.size(); ++row) {
        for (int32_t k = 0; k < t.rows[row].board_count; ++k, ++board) {
            const BoardCode& b = t.boards[board];
            if (b.code < 0 || b.code / 2 > c.sizes) {
                Fail(r, DecodeStatus::BadSizeNumber,
                     "board " + std::to_string(board + 1) + " names size " + std::to_string(b.code / 2) + " of " +
                         std::to_string(c.sizes));
                f.placed.clear();
                return r;
            }
            PlacedBoard pb;
            pb.number = static_cast<int32_t>(board + 1);
            pb.row = static_cast<int32_t>(row);
            pb.row_kind = t.rows[row].kind;
            pb.row_class = RowClass(pb.row_kind);
            pb.code = b.code;
            pb.size_number = b.code / 2;
            pb.turned = (b.code % 2) != 0;
            pb.x = b.x;
            pb.y = b.y;
            pb.z = t.heights[row];
            pb.thickness = t.heights[row + 1] - t.heights[row];
            if (pb.size_number > 0) {
                const BoardSize& s = t.sizes[static_cast<std::size_t>(pb.size_number - 1)];
                pb.length = s.length;
                pb.width = s.width;
                pb.height = s.height;
            }
            int16_t base = pb.row_class == kRowOnEdge ? 8 : pb.row_class == kRowStanding ? 16 : 0;
            pb.orientation = static_cast<int16_t>(base + (pb.turned ? 1 : 0));
            auto ext = PlacedExtents(pb.orientation, pb.length, pb.width, pb.height);
            pb.extent_x = ext[0];
            pb.extent_y = ext[1];
            pb.extent_z = ext[2];
            f.placed.push_back(pb);
        }
    }
    return r;
}

DecodeResult LoadPalletFile(const std::string& path) {
    DecodeResult r;
    std::string native = win::ToNativeSeparators(path);
    auto resolved = win::ResolvePath(native);
    if (!resolved) {
        Fail(r, DecodeStatus::FileError, "pallet file not found: " + native);
        return r;
    }
    std::error_code ec;
    auto bytes = ReadPalletFileBytes(resolved->string(), ec);
    if (!bytes) {
        Fail(r, DecodeStatus::FileError, "cannot read pallet file " + native + ": " + ec.message());
        return r;
    }
    return DecodePalletFile(*bytes);
}

// ---------------------------------------------------------------------------------------------------------------
// Writing.

std::string TableLines(const std::vector<int32_t>& numbers) {
    std::string out;
    out.reserve(numbers.size() / kFieldsPerLine * 73);
    for (std::size_t i = 0; i < numbers.size(); i += kFieldsPerLine) {
        out += ' ';
        for (std::size_t j = i; j < i + kFieldsPerLine && j < numbers.size(); ++j) out += FormatCount(numbers[j]);
        out += kCrLf;
    }
    return out;
}

EncodeResult EncodeTable(const BoardTable& table, int16_t kind, std::vector<int32_t>* stored) {
    EncodeResult r;
    if (table.heights.size() != table.rows.size() + 1) {
        r.message = "a board table needs one height more than it has rows";
        return r;
    }
    std::vector<int32_t> n = TableNumbers(table);
    const int64_t e = PaddedTableLength(static_cast<int64_t>(n.size()));
    if (e > kMaxTableNumbers) {
        r.message =
            "the board table holds " + std::to_string(e) + " numbers, more than " + std::to_string(kMaxTableNumbers);
        return r;
    }
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i] < std::numeric_limits<int16_t>::min() || n[i] > std::numeric_limits<int16_t>::max()) {
            r.message = "table number " + std::to_string(i + 1) + " (" + std::to_string(n[i]) +
                        ") is outside the signed 16-bit range";
            return r;
        }
    }
    n.resize(static_cast<std::size_t>(e), 0);
    if (IsScrambled(kind)) Scramble(n);
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i] < kStoredMin || n[i] > kStoredMax) {
            r.message = "table number " + std::to_string(i + 1) + " is stored as " + std::to_string(n[i]) +
                        ", which does not fit five columns and signed 16 bits";
            return r;
        }
    }
    r.ok = true;
    if (stored) *stored = std::move(n);
    return r;
}

namespace {

// Why the first measure of the header that the file cannot hold is refused; empty when all fit.
std::string MeasureBeyondTheFile(const PalletHeader& h) {
    struct Measure {
        const char* name;
        std::optional<double> value;
    };
    const std::optional<RunnerLine>& run = h.runners;
    const std::optional<Captions>& cap = h.captions;
    const Measure measures[] = {
        {"length", h.length},
        {"width", h.width},
        {"height", h.height},
        {"weight", h.weight},
        {"load-space height", h.load_space_height},
        {"offset along x", h.offset_x},
        {"offset along y", h.offset_y},
        {"slip-sheet length", h.slip_length},
        {"slip-sheet width", h.slip_width},
        {"overhang along x", h.overhang_x},
        {"overhang along y", h.overhang_y},
        {"bin length", h.bin_length},
        {"bin width", h.bin_width},
        {"bin height", h.bin_height},
        {"tray measure", h.tray_measure},
        {"runner offset", run ? std::optional(run->offset) : std::nullopt},
        {"runner width", run ? std::optional(run->width) : std::nullopt},
        {"runner height", run ? std::optional(run->height) : std::nullopt},
        {"caption length", cap ? std::optional(cap->length) : std::nullopt},
        {"caption width", cap ? std::optional(cap->width) : std::nullopt},
        {"caption height", cap ? std::optional(cap->height) : std::nullopt},
        {"caption weight", cap ? std::optional(cap->weight) : std::nullopt},
    };
    for (const Measure& m : measures) {
        if (!m.value || std::fabs(*m.value) < kMaxMeasure) continue;
        if (std::isnan(*m.value)) return std::string("the ") + m.name + " is not a number";
        const std::string text = std::isinf(*m.value) ? "infinite" : GeneralNumber(*m.value);
        return std::string("the ") + m.name + " (" + text + ") is beyond what a pallet file holds";
    }
    return {};
}

}  // namespace

EncodeResult EncodePalletFile(const PalletHeader& h, const BoardTable& table,
                              const std::vector<ProfileSection>& sections) {
    EncodeResult r;
    if (std::string bad = MeasureBeyondTheFile(h); !bad.empty()) {
        r.message = std::move(bad);
        return r;
    }
    const int k = std::abs(h.kind);
    const bool inch = h.units_digit == kUnitsInch;
    std::vector<int32_t> stored;
    const bool with_table = HasBoardTable(h.kind);
    if (with_table) {
        EncodeResult t = EncodeTable(table, h.kind, &stored);
        if (!t.ok) return t;
    }
    std::string& out = r.bytes;
    auto line = [&](std::string_view text) {
        out += text;
        out += kCrLf;
    };
    line(" " + FormatCount(h.kind));
    line(" " + FormatField(h.description, 25, 2, 0) + h.tail);

    // Line 3.
    std::string head = " " + FormatCount(h.units_digit) + FormatMeasure(h.length) + FormatMeasure(h.width) +
                       FormatMeasure(h.height) + FormatMeasure(h.weight);
    if (k == kKindBin) {
        line(head);
        const RunnerLine runners = h.runners.value_or(RunnerLine{});
        line(" " + FormatMeasure(runners.offset) + FormatMeasure(runners.width) + FormatMeasure(runners.height));
        r.ok = true;
        return r;
    }
    if (k == kKindTruck || k == kKindTruckHeader) {
        line(head + FormatMeasure(h.load_space_height.value_or(0)));
        if (k == kKindTruckHeader) {
            r.ok = true;
            return r;
        }
    } else {
        std::string l3(k >= kKindBaseWithVTray ? 126 : 117, ' ');
        if (h.load_space_height) Place(l3, 47, FormatMeasure(*h.load_space_height));
        if (h.colour != 0) Place(l3, 57, FormatColour(h.colour));
        if (h.offset_x) Place(l3, 67, FormatPlain(*h.offset_x, 5));
        if (h.offset_y) Place(l3, 72, FormatPlain(*h.offset_y, 5));
        if (h.overhang_x || h.overhang_y) {
            Place(l3, 77, FormatTwoDecimal(h.overhang_x.value_or(0)));
            Place(l3, 82, FormatTwoDecimal(h.overhang_y.value_or(0)));
        } else {
            if (h.slip_length) Place(l3, 77, FormatPlain(*h.slip_length, 5));
            if (h.slip_width) Place(l3, 82, FormatPlain(*h.slip_width, 5));
        }
        if (h.bin_length) Place(l3, 87, FormatPlain(*h.bin_length, 10));
        if (h.bin_width) Place(l3, 97, FormatPlain(*h.bin_width, 10));
        if (h.bin_height) Place(l3, 107, FormatPlain(*h.bin_height, 10));
        if (h.tray_measure) Place(l3, 117, FormatPlain(*h.tray_measure, 10));
        l3.replace(0, head.size(), head);
        line(l3);
    }

    // Lines 4 to 11: the caption boxes.
    for (int i = 0; i < 6; ++i) line(" \\" + std::string(70, ' ') + "\\");
    // A truck's third box shows its load-space height (its line 3 height is always 1).
    const double caption_height = k == kKindTruck ? h.load_space_height.value_or(h.height) : h.height;
    const Captions cap = h.captions.value_or(Captions{h.length, h.width, caption_height, h.weight});
    auto caption_text = [&](double value) {
        return k == kKindTruck ? FormatFixedNumber(value, "00000.0000") : GeneralNumber(static_cast<float>(value), 7);
    };
    std::string box1 = "\\" + std::string(15, ' ') + "\\";
    if (!h.caption_name.empty()) Place(box1, 2, Cut(h.caption_name, 16));
    const char* length_unit = inch ? "in" : "mm";
    line(" " + box1 + CaptionBox(caption_text(cap.length), length_unit) +
         CaptionBox(caption_text(cap.width), length_unit) + CaptionBox(caption_text(cap.height), length_unit));
    auto small_text = [&](double value) {
        return inch ? FixedDecimals(value, 1) : std::to_string(static_cast<long long>(std::trunc(value)));
    };
    line(" " + CaptionBox(caption_text(cap.weight), inch ? "lb" : "kg") + SmallBox(small_text(cap.length)) +
         SmallBox(small_text(cap.width)));

    // Line 12 and the table.
    BoardCounts counts{static_cast<int32_t>(table.rows.size()), static_cast<int32_t>(table.boards.size()),
                       static_cast<int32_t>(table.sizes.size())};
    line(" " + FormatCount(counts.rows) + FormatCount(counts.boards) + FormatCount(counts.sizes));
    out += TableLines(stored);
    if (k == kKindTruck) line("\n\r");
    for (const ProfileSection& s : sections) {
        line("[" + s.name + "]");
        for (const auto& [key, value] : s.entries) line(key + "=" + value);
    }
    r.ok = true;
    return r;
}

bool WritePalletFileBytes(const std::string& path, const std::string& bytes) {
    return win::WriteFileAtomic(path, bytes);
}

BoardTable TruckTable(int32_t length, int32_t width, int32_t height) {
    BoardTable t;
    t.rows = {{1, 1, kRowTruckFloor}, {2, 1, kRowTruckLoadSpace}};
    t.heights = {0, 25, 25};
    t.boards = {{2, 0, 0}, {4, 0, 0}};
    t.sizes = {{length, width, 25}, {length, width, height}};
    t.closing = {length, width, kClosingTruck};
    return t;
}

}  // namespace dovo::pallet_file

namespace dovo::pallet_file {

BoardTableBuilder& BoardTableBuilder::Row(int32_t row_kind, int32_t thickness) {
    rows_.push_back({row_kind, thickness, {}});
    return *this;
}

BoardTableBuilder& BoardTableBuilder::Board(BoardSize size, bool turned, int32_t x, int32_t y) {
    if (rows_.empty()) Row(kRowFlat, size.height);
    rows_.back().boards.push_back({size, BoardCode{turned ? 1 : 0, x, y}});
    return *this;
}

BoardTable BoardTableBuilder::Build(int32_t length, int32_t width, int32_t closing) const {
    BoardTable t;
    t.heights.push_back(0);
    int32_t next_board = 1;
    for (const PendingRow& row : rows_) {
        t.rows.push_back({next_board, static_cast<int32_t>(row.boards.size()), row.kind});
        t.heights.push_back(t.heights.back() + row.thickness);
        for (const auto& board : row.boards) {
            const BoardSize& size = board.first;
            const BoardCode& placed = board.second;
            auto same = [&](const BoardSize& s) {
                return s.length == size.length && s.width == size.width && s.height == size.height;
            };
            auto it = std::find_if(t.sizes.begin(), t.sizes.end(), same);
            if (it == t.sizes.end()) it = t.sizes.insert(t.sizes.end(), size);
            int32_t number = static_cast<int32_t>(it - t.sizes.begin()) + 1;
            t.boards.push_back({2 * number + placed.code, placed.x, placed.y});
            ++next_board;
        }
    }
    if (t.rows.size() > 1) t.rows.back().kind += 3;
    t.closing = {length, width, closing};
    return t;
}

}  // namespace dovo::pallet_file
