// The pallet file writers: a pallet outer of the kernel load back into a .pa4 file.
#include "dovo/pallet/writers.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/catalogue.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/pallet_file/format.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::pallet {

using dovo::win::SuiteError;
using namespace dovo::gk;
namespace pf = dovo::pallet_file;
using dovo::pallet_file::kMmPerInch;

namespace {

[[noreturn]] void Overflow(const std::string& what) { throw SuiteError(win::kOverflow, "Overflow: " + what); }

// A value rounded to a whole number (halves to the even one) that must fit a signed 16-bit integer.
int32_t Whole16(double value, const std::string& what) {
    const double r = pf::RoundHalfEven(value);
    if (!std::isfinite(r) || r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        Overflow(what + " (" + pf::GeneralNumber(value) + ") does not fit a 16-bit integer");
    return static_cast<int32_t>(r);
}

void Fits16(int32_t value, const std::string& what) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        Overflow(what + " (" + std::to_string(value) + ") does not fit a 16-bit integer");
}

// The file name must be a bare .pa4 name; the description uses it without its extension.
std::string NameWithoutExtension(const std::string& sPA4) {
    if (!IsPalletFileName(sPA4))
        throw SuiteError(win::kInvalidArgument,
                         "Invalid procedure call or argument: \"" + sPA4 + "\" is not a pallet file name");
    return sPA4.substr(0, sPA4.size() - 4);
}

// Encodes and writes the file: nothing is opened until the whole text exists.
void WriteFile(const std::string& sPA4, const pf::PalletHeader& header, const pf::BoardTable& table) {
    const pf::EncodeResult encoded = pf::EncodePalletFile(header, table);
    if (!encoded.ok) {
        const bool too_long = encoded.message.find("more than") != std::string::npos;
        throw SuiteError(too_long ? win::kSubscriptOutOfRange : win::kOverflow,
                         (too_long ? "Subscript out of range: " : "Overflow: ") + encoded.message);
    }
    const auto path = pf::PalletFilePath(Module().PalletFolder, sPA4);
    if (!path) throw SuiteError(win::kInvalidArgument, "Invalid procedure call or argument: \"" + sPA4 + "\"");
    if (!pf::WritePalletFileBytes(*path, encoded.bytes)) win::ThrowWriteError(win::LastWriteError(), *path);
}

int32_t InnerAt(int32_t outer, int32_t sequence) { return GkOuterGetInnerBySequence(outer, sequence); }
int32_t OuterOfInner(int32_t outer, int32_t sequence) { return GkInnerGetOuter(InnerAt(outer, sequence)); }

int32_t InnerZ(int32_t inner) {
    int32_t x = 0, y = 0, z = 0;
    StoreKernelResult(GkInnerGetPos(inner, x, y, z));
    return z;
}

// One board record from an inner: orientation and position, then the sizes of the outer it places.
BoardRecord ReadBoard(int32_t outer, int32_t sequence, double divisor) {
    BoardRecord b;
    const int32_t inner = InnerAt(outer, sequence);
    const int32_t placed = GkInnerGetOuter(inner);
    int32_t x = 0, y = 0, z = 0;
    StoreKernelResult(GkInnerGetPos(inner, x, y, z));
    int16_t orientation = 0;
    StoreKernelResult(GkInnerGetOrientation(inner, orientation));
    b.orientation = orientation;
    b.x = static_cast<int32_t>(pf::RoundHalfEven(x / divisor));
    b.y = static_cast<int32_t>(pf::RoundHalfEven(y / divisor));
    b.z = static_cast<int32_t>(pf::RoundHalfEven(z / divisor));
    b.length = static_cast<float>(GetGkDouble(placed, prop::kLength) / divisor);
    b.width = static_cast<float>(GetGkDouble(placed, prop::kWidth) / divisor);
    b.height = static_cast<float>(GetGkDouble(placed, prop::kHeight) / divisor);
    return b;
}

float VerticalSize(const BoardRecord& b) {
    switch (ClassOfOrientation(b.orientation).vertical) {
    case 1: return b.width;
    case 2: return b.length;
    default: return b.height;
    }
}

}  // namespace

OrientationClass ClassOfOrientation(int16_t o) {
    // An orientation outside 0 to 23 has no row kind and no code; its thickness is taken as its height.
    if (o < 0 || o > 23) return {0, -1, 0};
    if (o < 8) return {pf::kRowFlat, o <= 1 ? o : -1, 0};
    if (o < 16) return {pf::kRowOnEdge, o == 8 || o == 12 ? 0 : o == 9 ? 1 : -1, 1};
    return {pf::kRowStanding, o <= 17 ? o - 16 : -1, 2};
}

pf::BoardTable DeriveBoardTable(const std::vector<BoardRecord>& boards, double length, double width) {
    pf::BoardTable t;
    if (boards.empty()) return t;

    // Rows: a new row for each height not seen before; a board at a height seen before counts into the last row.
    struct Row {
        int32_t first, count, kind, height;
    };
    std::vector<Row> rows{{0, 0, 0, 0}};
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const BoardRecord& b = boards[i];
        const int32_t kind = ClassOfOrientation(b.orientation).row_kind;
        if (i == 0 && b.z == rows.back().height) {
            rows.back() = {1, 0, kind, 0};
        } else if (b.z != rows.back().height &&
                   std::none_of(rows.begin(), rows.end(), [&](const Row& r) { return r.height == b.z; })) {
            Fits16(b.z, "the height of board " + std::to_string(i + 1));
            rows.push_back({static_cast<int32_t>(i) + 1, 0, kind, b.z});
        }
        rows.back().count += 1;
    }

    // Sizes and codes.
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const BoardRecord& b = boards[i];
        const std::string which = "board " + std::to_string(i + 1);
        const pf::BoardSize size{Whole16(b.length, "the length of " + which), Whole16(b.width, "the width of " + which),
                                 Whole16(b.height, "the height of " + which)};
        auto same = [&](const pf::BoardSize& s) {
            return s.length == size.length && s.width == size.width && s.height == size.height;
        };
        auto it = i == 0 ? t.sizes.end() : std::find_if(t.sizes.begin(), t.sizes.end(), same);
        if (it == t.sizes.end()) it = t.sizes.insert(t.sizes.end(), size);
        const int32_t number = static_cast<int32_t>(it - t.sizes.begin()) + 1;
        const int turn = ClassOfOrientation(b.orientation).turn;
        Fits16(b.x, "the x position of " + which);
        Fits16(b.y, "the y position of " + which);
        t.boards.push_back({turn < 0 ? 0 : 2 * number + turn, b.x, b.y});
    }

    if (rows.size() > 1) rows.back().kind += 3;

    // Heights: each row's bottom plus its thickness, the vertical size of its first board (board 1 for a row
    // without boards).
    t.heights.push_back(0);
    for (const Row& r : rows) {
        const std::size_t first = r.count > 0 && r.first >= 1 ? static_cast<std::size_t>(r.first - 1) : 0;
        const BoardRecord& b = boards[std::min(first, boards.size() - 1)];
        t.heights.push_back(Whole16(t.heights.back() + static_cast<double>(VerticalSize(b)), "a row height"));
        t.rows.push_back({r.first, r.count, r.kind});
    }

    t.closing = {Whole16(length, "the base length"), Whole16(width, "the base width"), pf::kClosingPallet};
    return t;
}

double ScaleDivisor(int32_t outer) {
    const double length = GetGkDouble(outer, prop::kLength);
    const double record = GetGkDouble(outer, prop::kRecordLength);
    if (record == 0)
        throw SuiteError(win::kDivisionByZero, "Division by zero: the pallet outer has no record length (1004)");
    return length / record > 999 ? 1000.0 : 1.0;
}

// ---- Class operations ------------------------------------------------------------------------------------------

namespace {

// The pallet writer for kinds 2, 5 and 8; false when the outer has no inners and nothing was written.
bool WritePalletBase(int32_t lPallet, const std::string& sPA4, int16_t kind) {
    const std::string name = NameWithoutExtension(sPA4);
    if (kind != pf::kKindBase && kind != pf::kKindSlipSheet && kind != pf::kKindBaseWithBin)
        throw SuiteError(win::kInvalidArgument,
                         "Invalid procedure call or argument: the pallet writer writes kinds 2, 5 and 8, not " +
                             std::to_string(kind));
    const double d = ScaleDivisor(lPallet);

    int32_t outer = lPallet;
    int32_t bin = 0;
    if (kind == pf::kKindBaseWithBin) {
        outer = OuterOfInner(lPallet, 0);
        bin = OuterOfInner(lPallet, 1);
        StoreKernelResult(GkSetDouble(outer, prop::kRecordLength, GetGkDouble(outer, prop::kLength) / d));
        StoreKernelResult(GkSetDouble(outer, prop::kRecordWidth, GetGkDouble(outer, prop::kWidth) / d));
        StoreKernelResult(GkSetDouble(outer, prop::kRecordHeight, GetGkDouble(outer, prop::kHeight) / d));
    }

    const int32_t count = GkOuterGetNumInners(outer);
    if (count <= 0) return false;
    std::vector<BoardRecord> boards;
    boards.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) boards.push_back(ReadBoard(outer, i, d));

    const double length_mm = GetGkDouble(outer, prop::kLength) / d;
    const double width_mm = GetGkDouble(outer, prop::kWidth) / d;
    const pf::BoardTable table = DeriveBoardTable(boards, length_mm, width_mm);
    if (pf::PaddedTableLength(
            pf::TableLength({static_cast<int32_t>(table.rows.size()), static_cast<int32_t>(table.boards.size()),
                             static_cast<int32_t>(table.sizes.size())})) > pf::kMaxTableNumbers)
        throw SuiteError(win::kSubscriptOutOfRange, "Subscript out of range: the board table of \"" + sPA4 +
                                                        "\" is longer than " + std::to_string(pf::kMaxTableNumbers) +
                                                        " numbers");

    const int16_t u = GetGkWord(Module().KernelLoad, prop::kLoadUnits);
    const double per_unit = u != 0 ? kMmPerInch : 1.0;
    const double top = table.heights.back();

    pf::PalletHeader h;
    h.kind = kind;
    h.description = win::Trim("recreated " + name) + " Pallet";
    h.units_digit = u == 0 ? 0 : 1;

    const int32_t first_board = OuterOfInner(outer, 0);
    h.colour = static_cast<uint32_t>(GetGkDWord(first_board, prop::kPalletColour));

    const double slip_length = GetGkDouble(outer, prop::kSlipLength);
    const double slip_width = GetGkDouble(outer, prop::kSlipWidth);
    if (slip_length > 0 || slip_width > 0) {
        h.offset_x = GetGkDouble(outer, prop::kSlipOffsetX);
        h.offset_y = GetGkDouble(outer, prop::kSlipOffsetY);
        h.slip_length = slip_length;
        h.slip_width = slip_width;
    }
    const double off_x = GetGkDouble(outer, prop::kOffsetX);
    const double off_y = GetGkDouble(outer, prop::kOffsetY);
    const bool pallet_offset = off_x > 0 || off_y > 0;
    if (pallet_offset) {
        h.offset_x = off_x;
        h.offset_y = off_y;
    }
    if (kind == pf::kKindBaseWithBin) {
        const double bin_length = GetGkDouble(bin, prop::kLength);
        const double bin_width = GetGkDouble(bin, prop::kWidth);
        if (pallet_offset) {
            h.overhang_x = (bin_length / d - (GetGkDouble(outer, prop::kRecordLength) - 2 * off_x)) / 2;
            h.overhang_y = (bin_width / d - (GetGkDouble(outer, prop::kRecordWidth) - 2 * off_y)) / 2;
        } else {
            h.overhang_x = (bin_length - GetGkDouble(outer, prop::kLength)) / (2 * d);
            h.overhang_y = (bin_width - GetGkDouble(outer, prop::kWidth)) / (2 * d);
        }
        h.bin_length = bin_length / d;
        h.bin_width = bin_width / d;
        h.bin_height = GetGkDouble(bin, prop::kHeight) / d;
    }
    const double record_length = GetGkDouble(outer, prop::kRecordLength);
    const double record_width = GetGkDouble(outer, prop::kRecordWidth);
    h.length = pallet_offset ? record_length - 2 * off_x : record_length;
    h.width = pallet_offset ? record_width - 2 * off_y : record_width;
    h.height = top / per_unit;
    h.weight = GetGkDouble(lPallet, prop::kWeight);
    h.captions = pf::Captions{length_mm / per_unit, width_mm / per_unit, top / per_unit, h.weight};

    WriteFile(sPA4, h, table);
    return true;
}

}  // namespace

void dvPA4::ReWritePalletBase(int32_t lPallet, const std::string& sPA4, int16_t kind) {
    WritePalletBase(lPallet, sPA4, kind);
}

void dvPA4::ReWritePalletBin(int32_t lPallet, const std::string& sPA4) {
    const std::string name = NameWithoutExtension(sPA4);
    const double d = ScaleDivisor(lPallet);

    pf::PalletHeader h;
    h.kind = pf::kKindBin;
    h.description = "recreated " + name + " Pallet";
    h.tail = name;
    h.units_digit = Module().ProgramUnits;
    h.length = GetGkDouble(lPallet, prop::kRecordLength);
    h.width = GetGkDouble(lPallet, prop::kRecordWidth);
    h.height = GetGkDouble(lPallet, prop::kPartHeight1);
    h.weight = GetGkDouble(lPallet, prop::kWeight);

    pf::RunnerLine runners;
    const int32_t runner = InnerAt(lPallet, 0);
    if (runner != 0) {
        int32_t x = 0, y = 0, z = 0;
        StoreKernelResult(GkInnerGetPos(runner, x, y, z));
        const int32_t placed = GkInnerGetOuter(runner);
        runners.offset = y / d;
        runners.width = GetGkDouble(placed, prop::kWidth) / d;
        runners.height = GetGkDouble(placed, prop::kHeight) / d;
    }
    h.runners = runners;
    WriteFile(sPA4, h, {});
}

void dvPA4::ReWriteTruck(int32_t lPallet, const std::string& sPA4) {
    const std::string name = NameWithoutExtension(sPA4);
    const double length = GetGkDouble(lPallet, prop::kRecordLength);
    const double width = GetGkDouble(lPallet, prop::kRecordWidth);
    const double height = GetGkDouble(lPallet, prop::kRecordHeight);
    const int16_t units = Module().ProgramUnits;
    auto whole_mm = [&](double v, const char* what) {
        const double mm = std::floor(units == 0 ? v : v * kMmPerInch);
        if (!std::isfinite(mm) || mm < std::numeric_limits<int16_t>::min() || mm > std::numeric_limits<int16_t>::max())
            Overflow(std::string("the truck ") + what + " (" + pf::GeneralNumber(mm) +
                     " mm) does not fit a 16-bit integer");
        return static_cast<int32_t>(mm);
    };
    const pf::BoardTable table =
        pf::TruckTable(whole_mm(length, "length"), whole_mm(width, "width"), whole_mm(height, "height"));

    std::string tail = win::ToUpperAscii(name).substr(0, 8);
    tail.resize(8, ' ');

    pf::PalletHeader h;
    h.kind = pf::kKindTruck;
    h.description = "recreated " + name + " Truck";
    h.tail = tail;
    h.units_digit = units;
    h.length = length;
    h.width = width;
    h.height = 1;
    h.weight = GetGkDouble(lPallet, prop::kWeight);
    h.load_space_height = height;
    h.captions = pf::Captions{length, width, height, h.weight};
    h.caption_name = win::ToUpperAscii(sPA4);
    WriteFile(sPA4, h, table);
}

void dvPA4::ExtractPA4(int32_t lPallet, const std::string& sPA4) {
    // The name goes into a use-list after the file is written: one that cannot is refused before anything is written.
    enum class Writer { None, Base, Slip, Bin, BaseWithBin, Truck };
    Writer writer = Writer::None;
    switch (GetGkWord(lPallet, prop::kPalletStyle)) {
    case prop::kStylePlain:
        if (isPalletBaseDLF(lPallet) || isSlipSheet(lPallet)) writer = Writer::Base;
        break;
    case prop::kStyleTruck: writer = Writer::Truck; break;
    case prop::kStyleSlip: writer = Writer::Slip; break;
    case prop::kStyleLayered: writer = Writer::Bin; break;
    case prop::kStyleBin: writer = Writer::BaseWithBin; break;
    default: break;
    }
    if (writer == Writer::None) return;
    RequireUseListName(sPA4);
    bool written = true;
    switch (writer) {
    case Writer::Base: written = WritePalletBase(lPallet, sPA4, pf::kKindBase); break;
    case Writer::Slip: written = WritePalletBase(lPallet, sPA4, pf::kKindSlipSheet); break;
    case Writer::BaseWithBin: written = WritePalletBase(lPallet, sPA4, pf::kKindBaseWithBin); break;
    case Writer::Bin: ReWritePalletBin(lPallet, sPA4); break;
    case Writer::Truck: ReWriteTruck(lPallet, sPA4); break;
    case Writer::None: break;
    }
    // A base without boards writes no file: its name does not go into a use-list either.
    if (!written) return;
    if (writer == Writer::Truck)
        AddToTrucksUsed(sPA4);
    else
        AddToPalletsUsed(sPA4);
}

bool dvPA4::isSlipSheet(int32_t lPallet) {
    if (GkOuterGetNumInners(lPallet) != 3) return false;
    const int32_t z0 = InnerZ(InnerAt(lPallet, 0));
    const int32_t z1 = InnerZ(InnerAt(lPallet, 1));
    const int32_t z2 = InnerZ(InnerAt(lPallet, 2));
    return z0 == z1 && z1 == z2;
}

bool dvPA4::isPalletBaseDLF(int32_t lPallet) {
    if (GetGkWord(lPallet, prop::kPalletStyle) != prop::kStylePlain) return false;
    const int32_t count = GkOuterGetNumInners(lPallet);
    if (count == 3 && isSlipSheet(lPallet)) return false;
    return count >= 2;
}

int16_t dvPA4::GetLoadUnits() { return GetGkWord(Module().KernelLoad, prop::kLoadUnits); }

}  // namespace dovo::pallet
