// Pallet outers from pallet files: one inner per board of the board table, in table order.
#include "dovo/gk/gk.hpp"

#include "internal.hpp"
#include "store.hpp"

#include "dovo/pallet_file/codec.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace dovo::gk {

namespace pf = dovo::pallet_file;
using detail::Object;
using detail::ObjectKind;
using detail::OuterKind;
using detail::Store;

namespace {

// A pallet bin's deck and runners when its file gives no colour: yellow and orange.
constexpr uint32_t kBinDeckColour = 65535;
constexpr uint32_t kBinRunnerColour = 33023;

int32_t Scaled(double mm, double factor) { return static_cast<int32_t>(std::llround(mm * factor)); }

// Header measures in millimetres (the board table is always millimetres; line 3 follows the units digit).
double HeaderMm(double v, const pf::PalletHeader& h) {
    return h.units_digit == pf::kUnitsInch ? v * pf::kMmPerInch : v;
}

bool IsTruckKind(int16_t kind) { return std::abs(kind) == 4 || std::abs(kind) == 6; }
bool IsBinKind(int16_t kind) { return std::abs(kind) == pf::kKindBin; }

// A bin's base height in the file's units: the deck on its runners.
double BinHeight(const pf::PalletHeader& h) { return h.height + (h.runners ? h.runners->height : 0.0); }

// A position in kernel units: the nearest whole number, halves to the even one, kept within 32 bits.
int32_t Position(double v) {
    const double r = dovo::win::RoundHalfEven(v);
    return static_cast<int32_t>(std::clamp(r, double(INT32_MIN), double(INT32_MAX)));
}

void SetHeaderProperties(Object& outer, const pf::PalletHeader& h, const std::string& path) {
    auto& p = outer.props;
    p.strings[prop::kName] = dovo::win::FileNamePart(path);
    p.strings[prop::kDescription] = h.description;
    p.doubles[prop::kRecordLength] = h.length;
    p.doubles[prop::kRecordWidth] = h.width;
    p.doubles[prop::kRecordHeight] = IsTruckKind(h.kind) && h.load_space_height ? *h.load_space_height
                                     : IsBinKind(h.kind)                        ? BinHeight(h)
                                                                                : h.height;
    p.doubles[prop::kWeight] = h.weight;
    p.ints[prop::kPalletStyle] = pf::PalletStyleOfKind(h.kind);
    p.ints[prop::kFileKind] = h.kind;
}

// A file without boards (kind 4, or a table with no boards): the outer is a plain block of the header's size.
void SizeFromHeader(Object& outer, const pf::PalletHeader& h, double factor) {
    double height = h.height;
    if (IsTruckKind(h.kind) && h.load_space_height) height = *h.load_space_height;
    if (IsBinKind(h.kind)) height = BinHeight(h);
    outer.props.doubles[prop::kLength] = HeaderMm(h.length, h) * factor;
    outer.props.doubles[prop::kWidth] = HeaderMm(h.width, h) * factor;
    outer.props.doubles[prop::kHeight] = HeaderMm(height, h) * factor;
}

// A pallet bin (kind 7, lines 1-4): a deck of L x W x H on two runners of L x b x c that run along the whole length,
// their outer edges a from the sides y = 0 and y = W. Inners in this order: runner, runner, deck at height c; both
// runners place one box outer. Deck yellow, runners orange; a colour on line 3 colours both parts.
void BuildBin(Object& load, Object& outer, const pf::PalletHeader& h, double factor) {
    const pf::RunnerLine r = h.runners.value_or(pf::RunnerLine{});
    const double L = HeaderMm(h.length, h) * factor, W = HeaderMm(h.width, h) * factor;
    const double H = HeaderMm(h.height, h) * factor;
    const double a = HeaderMm(r.offset, h) * factor, b = HeaderMm(r.width, h) * factor;
    const double c = HeaderMm(r.height, h) * factor;
    auto box = [&](double l, double w, double ht, uint32_t colour) -> Object& {
        Object& part = detail::NewOuterIn(load, OuterKind::Box);
        part.props.doubles[prop::kLength] = l;
        part.props.doubles[prop::kWidth] = w;
        part.props.doubles[prop::kHeight] = ht;
        part.props.ints[prop::kPalletColour] = h.colour != 0 ? h.colour : colour;
        part.props.ints[prop::kPalletColour2] = h.colour != 0 ? h.colour : colour;
        return part;
    };
    const int32_t deck = box(L, W, H, kBinDeckColour).handle;
    const int32_t runner = box(L, b, c, kBinRunnerColour).handle;
    detail::NewInnerIn(outer, 0, Position(a), 0, 0, runner);
    detail::NewInnerIn(outer, 0, Position(W - (b + a)), 0, 0, runner);
    detail::NewInnerIn(outer, 0, 0, Position(c), 0, deck);
    outer.props.doubles[prop::kLength] = L;
    outer.props.doubles[prop::kWidth] = W;
    outer.props.doubles[prop::kHeight] = H + c;
}

void BuildBoards(Object& load, Object& outer, const pf::PalletFile& file, double factor) {
    // Boards of one size share one box outer, as a pallet's many equal boards are one part.
    std::map<int32_t, int32_t> outer_of_size;
    const uint32_t colour = file.header.colour;
    int32_t max_x = 0, max_y = 0, max_z = 0;
    for (const pf::PlacedBoard& b : file.placed) {
        auto it = outer_of_size.find(b.size_number);
        if (it == outer_of_size.end()) {
            Object& part = detail::NewOuterIn(load, OuterKind::Box);
            part.props.doubles[prop::kLength] = b.length * factor;
            part.props.doubles[prop::kWidth] = b.width * factor;
            part.props.doubles[prop::kHeight] = b.height * factor;
            if (colour != 0) {
                part.props.ints[prop::kPalletColour] = colour;
                part.props.ints[prop::kPalletColour2] = colour;
            }
            it = outer_of_size.emplace(b.size_number, part.handle).first;
        }
        detail::NewInnerIn(outer, Scaled(b.x, factor), Scaled(b.y, factor), Scaled(b.z, factor), b.orientation,
                           it->second);
        max_x = std::max(max_x, b.x + b.extent_x);
        max_y = std::max(max_y, b.y + b.extent_y);
        max_z = std::max(max_z, b.z + b.extent_z);
    }
    const auto& t = file.table;
    const int32_t length = t.closing[0] > 0 ? t.closing[0] : max_x;
    const int32_t width = t.closing[1] > 0 ? t.closing[1] : max_y;
    const int32_t height = !t.heights.empty() && t.heights.back() > 0 ? t.heights.back() : max_z;
    outer.props.doubles[prop::kLength] = length * factor;
    outer.props.doubles[prop::kWidth] = width * factor;
    outer.props.doubles[prop::kHeight] = height * factor;
}

}  // namespace

int32_t GkLoadNewPalletOuter(int32_t load, const std::string& path, int32_t scale_word) {
    detail::Trace("GkLoadNewPalletOuter", {detail::Arg(load), detail::Arg(path), detail::Arg(scale_word)});
    Object* l = Store::Get().Find(load, ObjectKind::Load);
    if (l == nullptr) return 0;
    pf::DecodeResult r = pf::LoadPalletFile(path);
    if (!r.ok()) {
        // A kind this system does not know, whose file carries no readable table, is still a pallet of the
        // header's size; a damaged file of a known kind builds nothing.
        const bool header_only = r.status != pf::DecodeStatus::FileError && r.status != pf::DecodeStatus::Empty &&
                                 !pf::IsKnownKind(r.file.header.kind) && !r.file.header.line3.empty();
        if (!header_only) return 0;
        r.file.has_table = false;
        r.file.placed.clear();
    }
    const double factor = scale_word > 0 ? scale_word : 1;
    Object& outer = detail::NewOuterIn(*l, OuterKind::Pallet);
    SetHeaderProperties(outer, r.file.header, path);
    if (IsTruckKind(r.file.header.kind) && r.file.header.load_space_height)
        outer.props.doubles[prop::kLoadSpaceHeight] =
            HeaderMm(*r.file.header.load_space_height, r.file.header) * factor;
    if (IsBinKind(r.file.header.kind) && r.file.header.runners) {
        BuildBin(*l, outer, r.file.header, factor);
    } else if (r.file.placed.empty()) {
        SizeFromHeader(outer, r.file.header, factor);
    } else {
        BuildBoards(*l, outer, r.file, factor);
    }
    return outer.handle;
}

}  // namespace dovo::gk
