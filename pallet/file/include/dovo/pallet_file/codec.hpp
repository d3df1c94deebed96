#pragma once
// The pallet file (".pa4"): a fixed-column text file of Windows-1252 bytes with CR LF line ends. A twelve-line header,
// for most kinds a board table of whole millimetres (scrambled unless the kind is negative), and for kinds 9 and 10
// ini-style sections. Readers accept LF line ends as well. Everything here works on bytes in memory; the file
// functions only read or write whole files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dovo::pallet_file {

// ---------------------------------------------------------------------------------------------------------------
// Kinds (line 1). A negative kind is the same kind with its board table stored plain; a line 1 without a number
// reads as 0.
enum PalletKind : int16_t {
    kKindUnknown = 0,
    kKindBase = 2,             // a pallet base built of boards
    kKindTruckHeader = 4,      // a truck or container given by its header alone (lines 1-3)
    kKindSlipSheet = 5,        // a slip sheet
    kKindTruck = 6,            // a truck: fixed table of floor and load space
    kKindBin = 7,              // a pallet bin: a deck on two runners (lines 1-4 only)
    kKindBaseWithBin = 8,      // a pallet base carrying a bin
    kKindBaseWithVTray = 9,    // a pallet base carrying a V-tray (plus sections)
    kKindBaseWithCutBox = 10,  // a pallet base carrying a cut box (plus sections)
};

// |kind| is one of 2, 4, 5, 6, 7, 8, 9, 10.
bool IsKnownKind(int kind);
// Files of this kind carry a board table after line 12: every kind but 4 and 7 (kind 0 is read as a scrambled table,
// as the load editor does).
bool HasBoardTable(int kind);
// The table is scrambled when the kind is not negative.
bool IsScrambled(int kind);
// The kernel pallet style word (property 5397) that a file of this signed kind is given: 4 -> 1, 5 -> 2, 7 -> 3,
// 8 and -8 -> 4, 9 -> 6, 10 -> 7, any other kind 0 (the bale's style 5 comes from its name, not from a file).
int16_t PalletStyleOfKind(int16_t kind);

// Units digit of line 3 column 6.
enum UnitsDigit : int { kUnitsMetric = 0, kUnitsInch = 1 };
// Millimetres in an inch: the factor between the two units a pallet file is written in, for every reader of it.
inline constexpr double kMmPerInch = 25.4;
// Centimetres in an inch: a picture's resolution is written in dots per inch or per centimetre.
inline constexpr double kCmPerInch = 2.54;
inline constexpr char kUnitsLetterMetric[] = "M";   // millimetres, kilograms
inline constexpr char kUnitsLetterEnglish[] = "E";  // inches, pounds

// ---------------------------------------------------------------------------------------------------------------
// Board table.

// Row kinds: how the boards of a row lie. In a table of more than one row the top row's kind is raised by 3.
enum RowKind : int32_t {
    kRowUnknown = 0,   // boards of no known orientation class
    kRowFlat = 3,      // lying flat: height vertical
    kRowStanding = 4,  // standing: length vertical
    kRowOnEdge = 5,    // on edge: width vertical
    kRowFlatTop = 6,
    kRowStandingTop = 7,
    kRowOnEdgeTop = 8,
    kRowTruckFloor = 3,
    kRowTruckLoadSpace = 123,
};
// The orientation class of a row kind with the top raise removed: 6 -> 3, 7 -> 4, 8 -> 5; 3, 4, 5 stay; anything
// else (0, 123, ...) gives 0.
int32_t RowClass(int32_t row_kind);

// One row triple.
struct BoardRow {
    int32_t first_board = 0;  // number of the row's first board, counted from 1 (readers do not rely on it)
    int32_t board_count = 0;
    int32_t kind = 0;  // RowKind
};

// One board as the table stores it.
struct BoardCode {
    int32_t code = 0;      // 2 x size number + turn bit; 0 = no size
    int32_t x = 0, y = 0;  // position in the base, millimetres
};

// One size triple, millimetres.
struct BoardSize {
    int32_t length = 0, width = 0, height = 0;
};

// The board table: the numbers v of a file in their order. Row k (from 0) lies at heights[k] and is
// heights[k+1] - heights[k] thick; rows list their boards in table order, each row's boards together.
struct BoardTable {
    std::vector<BoardRow> rows;        // R, bottom row first
    std::vector<int32_t> heights;      // R + 1: each row's bottom, then the top of the last row
    std::vector<BoardCode> boards;     // B
    std::vector<BoardSize> sizes;      // S, size number s is sizes[s - 1]
    std::array<int32_t, 3> closing{};  // base length, base width, 800 (pallet writer) or 2660 (truck writer)
};

inline constexpr int32_t kClosingPallet = 800;
inline constexpr int32_t kClosingTruck = 2660;

// Everything a builder needs of one board, derived from the table (all millimetres).
struct PlacedBoard {
    int32_t number = 0;     // running number from 1, in table order
    int32_t row = 0;        // index of its row, from 0
    int32_t row_kind = 0;   // kind of its row as stored (top raise included)
    int32_t row_class = 0;  // RowClass(row_kind): 3 flat, 4 standing, 5 on edge, 0 other
    int32_t code = 0;
    int32_t size_number = 0;                    // code / 2; 0 = no size (dimensions 0)
    bool turned = false;                        // code odd: turned about the vertical axis
    int32_t x = 0, y = 0, z = 0;                // z = its row's height
    int32_t thickness = 0;                      // its row's thickness
    int32_t length = 0, width = 0, height = 0;  // its size triple
    // Kernel orientation of the board (0 to 23, as the pallet writers map them back): 0/1 flat, 8/9 on edge, 16/17
    // standing, + 1 when turned; rows of any other kind count as flat.
    int16_t orientation = 0;
    // Extents along x, y, z after orientation: flat (L, W, H), flat turned (W, L, H); on edge (L, H, W), on edge
    // turned (H, L, W); standing (W, H, L), standing turned (H, W, L).
    int32_t extent_x = 0, extent_y = 0, extent_z = 0;
};
// The extents along x, y, z of a box of length, width, height in one of the orientations above (0, 1, 8, 9, 16, 17;
// any other orientation counts as flat, turned when odd).
std::array<int32_t, 3> PlacedExtents(int16_t orientation, int32_t length, int32_t width, int32_t height);

// Counts of line 12: R rows, B boards, S sizes. Never scrambled.
struct BoardCounts {
    int32_t rows = 0, boards = 0, sizes = 0;
};
// v = 4R + 3(B + S) + 4, and e = v rounded up to a multiple of 14.
int64_t TableLength(const BoardCounts& counts);
int64_t PaddedTableLength(int64_t v);

// The v numbers of a table in file order (rows, heights, codes, positions, sizes, closing triple). The table must be
// consistent (heights = rows + 1); otherwise an empty vector.
std::vector<int32_t> TableNumbers(const BoardTable& table);

// Builds a table row by row, bottom row first, each row's boards together: size triples numbered by first
// appearance, codes, first-board numbers, and heights from the row thicknesses; in a table of more than one row the
// top row's kind is raised by 3 (as the pallet writer does).
class BoardTableBuilder {
public:
    // Starts a row: kind 3 flat, 4 standing, 5 on edge (or any other kind, stored as given), its thickness in mm.
    BoardTableBuilder& Row(int32_t row_kind, int32_t thickness);
    // A board of the current row (a row is started as flat when none is open).
    BoardTableBuilder& Board(BoardSize size, bool turned, int32_t x, int32_t y);
    BoardTable Build(int32_t length, int32_t width, int32_t closing = kClosingPallet) const;

private:
    struct PendingRow {
        int32_t kind;
        int32_t thickness;
        std::vector<std::pair<BoardSize, BoardCode>> boards;
    };
    std::vector<PendingRow> rows_;
};

// ---------------------------------------------------------------------------------------------------------------
// Scrambling: a linear congruential generator walked from the last number of the padded table to the first.
struct ScrambleConstants {
    int32_t seed;
    int32_t multiplier;
    int32_t increment;
    int32_t modulus;
    int32_t offset;
};
// The one set of the whole system.
const ScrambleConstants& Scrambling();
// What scrambling adds to each of e numbers: element p - 1 is the addend of position p.
std::vector<int32_t> ScrambleAddends(std::size_t e);
// In place; numbers.size() is e (padding included).
void Scramble(std::vector<int32_t>& numbers);
void Descramble(std::vector<int32_t>& numbers);
// The range a stored number must lie in: signed 16 bits and five columns.
inline constexpr int32_t kStoredMin = -9999;
inline constexpr int32_t kStoredMax = 32767;

// ---------------------------------------------------------------------------------------------------------------
// Header.

// Kind 7 line 4.
struct RunnerLine {
    double offset = 0;  // distance of the first runner from the base's side (along y)
    double width = 0;
    double height = 0;
};

// Values of the caption lines 10 and 11 (written only; no reader uses them).
struct Captions {
    double length = 0, width = 0, height = 0, weight = 0;
};

// Lines 1 to 12 (line 4 for kind 7). The same record serves the reader (fields as found) and the encoder (fields to
// write). Optional fields are blank columns when absent.
struct PalletHeader {
    int16_t kind = 0;         // line 1, signed
    std::string description;  // line 2 columns 2-26 without trailing blanks (Windows-1252 bytes)
    std::string tail;         // line 2 from column 27 (kind 7: the base's name; kind 6: name in capitals)
    int units_digit = 0;      // line 3 column 6: 0 mm/kg, 1 in/lb; reader: -1 when not 0 or 1 or missing
    double length = 0, width = 0, height = 0, weight = 0;     // columns 7-46, measures
    std::optional<double> load_space_height;                  // 47-56, kinds 4 and 6
    uint32_t colour = 0;                                      // 57-66, 0 = blank
    std::optional<double> offset_x, offset_y;                 // 67-76, plain 5: pallet or slip-sheet offset
    std::optional<double> slip_length, slip_width;            // 77-86, plain 5 (kinds 2, 5)
    std::optional<double> overhang_x, overhang_y;             // 77-86, two-decimal (kind 8; read for kinds 8-10)
    std::optional<double> bin_length, bin_width, bin_height;  // 87-116, plain 10 (kinds 8, 9, 10)
    std::optional<double> tray_measure;                       // 117-126, plain 10 (kinds 9, 10)
    std::string line3;                                        // reader: line 3 as found, without its line end
    std::optional<RunnerLine> runners;                        // line 4 of kind 7
    // Encoder: caption values of lines 10 and 11 (default: the line 3 values, for kind 6 the load-space height as
    // height) and the text of box 1 (kind 6: the file name in capitals with its extension).
    std::optional<Captions> captions;
    std::string caption_name;
    BoardCounts counts;       // line 12
    bool has_counts = false;  // reader: line 12 was there
};

// ---------------------------------------------------------------------------------------------------------------
// Sections of kinds 9 and 10, read as a profile: lines before the first section ignored, names compared ignoring
// case, the first match wins, values trimmed with one pair of surrounding quotes removed, ';' lines are comments.
struct ProfileSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;  // key, value
};
std::vector<ProfileSection> ParseSections(std::string_view bytes);
std::optional<std::string> SectionValue(const std::vector<ProfileSection>& sections, std::string_view section,
                                        std::string_view key);
// As GetPrivateProfileInt: optional blanks and sign, then the leading digits; missing key gives the default.
int32_t SectionInt(const std::vector<ProfileSection>& sections, std::string_view section, std::string_view key,
                   int32_t default_value);
// As GetPrivateProfileString with a buffer of `buffer` bytes: at most buffer - 1 bytes of the value.
std::string SectionString(const std::vector<ProfileSection>& sections, std::string_view section, std::string_view key,
                          std::string_view default_value, std::size_t buffer = 20);

// The tray and cut-box description of those sections.
struct TrayFace {
    std::array<int32_t, 6> h{};  // "H0" to "H5"
    std::array<int32_t, 5> w{};  // "W0" to "W4"
    std::string color = "-1";    // "Color", "-1" leaves the face's colour unchanged
};
struct TraySections {
    int32_t type = 0;                                 // [Object] Type: 5 V-tray, other: cut-away shape
    std::array<std::string, 3> thick{"0", "0", "0"};  // ThickLength, ThickWidth, ThickHeight
    std::array<TrayFace, 6> faces;                    // [Face0] to [Face5]
};
TraySections ReadTraySections(const std::vector<ProfileSection>& sections);
// Sections as the encoder writes them: [Object] then [Face0] to [Face5], every key.
std::vector<ProfileSection> TraySectionsToProfile(const TraySections& tray);

// ---------------------------------------------------------------------------------------------------------------
// Whole file.

struct PalletFile {
    PalletHeader header;
    bool has_table = false;
    BoardTable table;                      // as stored, descrambled
    std::vector<PlacedBoard> placed;       // one per board, table order
    std::vector<ProfileSection> sections;  // kinds 9 and 10 (any file may carry them)
};

enum class DecodeStatus {
    Ok,
    Empty,              // no bytes at all
    MissingHeaderLine,  // the file ends before a line the kind needs (line 3; line 4 of kind 7; line 12)
    BadCounts,          // line 12 holds no three counts, or a negative count
    MissingTableLine,   // fewer table lines than the counts ask for
    BadNumber,          // a table field holds no whole number
    RowCountMismatch,   // the rows' board counts do not add up to the board count
    BadSizeNumber,      // a board code names a size beyond the size triples
    BadHeights,         // a row lies below the one before it
    FileError,          // the file could not be read
};
struct DecodeResult {
    DecodeStatus status = DecodeStatus::Ok;
    std::string message;  // what was wrong, for logs; empty when Ok
    PalletFile file;      // filled as far as it was read
    bool ok() const { return status == DecodeStatus::Ok; }
};

// Reads a whole pallet file from bytes. Kinds 4 and 7 need no table; every other kind needs line 12 and the table.
DecodeResult DecodePalletFile(std::string_view bytes);
// Reads the file at a path ('\' accepted as separator, the name matched ignoring case). A missing or unreadable file
// gives FileError.
DecodeResult LoadPalletFile(const std::string& path);
// Header lines only (1-3, line 4 of kind 7, line 12 when present); never fails, missing fields stay empty.
PalletHeader DecodeHeader(std::string_view bytes);

// The largest measure a file takes: the number formats work on 15 significant digits and the caption boxes show a
// measure's whole-number part, so a measure of 1e15 (a million kilometres) or more in size has no text there.
inline constexpr double kMaxMeasure = 1e15;

// The bytes of a pallet file: header lines by kind, the table (padded and scrambled unless the kind is negative),
// the kind 6 closing line, then the sections. Line 12's counts are taken from the table. A measure of the header
// (lines 3 and 4, the captions) that is not a number or not below kMaxMeasure in size is refused.
struct EncodeResult {
    bool ok = false;
    std::string message;  // why not, when !ok
    std::string bytes;
};
EncodeResult EncodePalletFile(const PalletHeader& header, const BoardTable& table,
                              const std::vector<ProfileSection>& sections = {});
// The e numbers as table lines (14 count fields per line, CR LF each). numbers.size() must be a multiple of 14.
std::string TableLines(const std::vector<int32_t>& numbers);
// The table numbers of a file, padded to e and scrambled when the kind asks for it; checks every stored number
// against kStoredMin..kStoredMax and a table length of at most kMaxTableNumbers.
inline constexpr int64_t kMaxTableNumbers = 3990;
EncodeResult EncodeTable(const BoardTable& table, int16_t kind, std::vector<int32_t>* stored);
// Writes bytes atomically (temporary file in the same folder, then renamed). False on failure; the old file is kept.
bool WritePalletFileBytes(const std::string& path, const std::string& bytes);

// The truck writer's fixed table for a load space of length x width x height millimetres.
BoardTable TruckTable(int32_t length, int32_t width, int32_t height);

}  // namespace dovo::pallet_file
