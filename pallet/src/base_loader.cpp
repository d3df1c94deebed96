// The pallet base loader: the finishing step of every outer that CreatePallet builds, the pallet bin (kind 7), the
// container scheme of the bases that carry a bin, V-tray or cut box (kinds 8 to 10) and the Regen family.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/pallet_file/format.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"
#include "kernel_calls.hpp"
#include "line_reader.hpp"

namespace dovo::pallet {

using namespace dovo::gk;
using detail::SetDouble;
using detail::SetDWord;
using detail::SetShort;
using detail::SetString;
using detail::SetWord;
using dovo::pallet_file::kMmPerInch;
using dovo::win::SuiteError;

namespace {

using FaceFlags = std::array<int, 6>;
constexpr FaceFlags kFlagsNone = {0, 0, 0, 0, 0, 0};
constexpr FaceFlags kFlagsAll = {1, 1, 1, 1, 1, 1};
constexpr FaceFlags kFlagsTop = {0, 0, 0, 1, 1, 1};

// Unit factors between the file's units and the program's.
constexpr double kMmToInch = 0.0393701;
constexpr double kPoundToKg = 0.453597;
constexpr double kKgToPound = 2.2046;

// A kernel position: the nearest whole number, halves to the even one; beyond 32 bits an overflow.
int32_t Nearest(double value) { return dovo::win::CLng(value); }

}  // namespace

void dvPA4::FinishPalletOuter(int32_t& lOuter, const PalletEntry& entry) {
    const std::string& name = entry.Name;
    const bool blank = dovo::win::Trim(name).empty();
    const int k = std::abs(static_cast<int>(entry.Kind));
    const bool truck = k == 4 || k == 6;

    if (lOuter == 0) {
        lOuter = GkLoadNewBoxOuter(Module().KernelLoad);
        SetString(lOuter, prop::kOuterName, sOuterName);
        SetShort(lOuter, prop::kLevel, prop::kPalletLevel);
        SetDWord(lOuter, prop::kPalletColour, colour::kYellow);
    }
    const int32_t h = lOuter;
    SetWord(h, prop::kFlag3240, 1);
    SetString(h, prop::kName, name);
    SetString(h, prop::kDescription, entry.Description);

    if (blank || name == "123" || name == "0" || truck) {
        SetDWord(h, prop::kPalletColour, colour::kYellow);
        if (name == "123" || truck) SetDWord(h, prop::kPalletColour2, colour::kYellow);
    }

    if (name.empty()) {
        SetDouble(h, prop::kRecordLength, dODimX);
        SetDouble(h, prop::kRecordWidth, dODimY);
        SetDouble(h, prop::kRecordHeight, dODimZ);
    } else {
        SetDouble(h, prop::kRecordLength, entry.Length);
        SetDouble(h, prop::kRecordWidth, entry.Width);
        struct Row {
            bool height_written;
            double height;
            int style;
        };
        const Row row = [&]() -> Row {
            if (name == "123") return {true, dMaxHgt, prop::kStyleTruck};
            if (truck) return {true, entry.MaxHeight, prop::kStyleTruck};
            switch (k) {
            case 5: return {true, entry.Height, prop::kStyleSlip};
            case 7: return {true, entry.Height, prop::kStyleLayered};
            case 8: return {true, entry.Height, prop::kStyleBin};
            case 9: return {true, entry.Height, prop::kStyleVTray};
            case 10: return {true, entry.Height, prop::kStyleCutBox};
            default: break;
            }
            if (IsBale(name)) return {false, 0, prop::kStyleBale};
            return {true, entry.Height, prop::kStylePlain};
        }();
        if (row.height_written) SetDouble(h, prop::kRecordHeight, row.height);
        SetWord(h, prop::kPalletStyle, row.style);
    }

    SetDouble(h, prop::kWeight, entry.Weight);

    const FaceFlags& flags = name == "0"                          ? kFlagsNone
                             : blank                              ? kFlagsAll
                             : (name == "123" || truck || k == 7) ? kFlagsTop
                                                                  : kFlagsNone;
    for (int i = 0; i < 6; ++i) SetShort(h, prop::kFaceFlag0 + i, flags[static_cast<std::size_t>(i)]);

    SetPalletStyle(h, entry);
}

// ---- Shared opening steps ----

std::size_t dvPA4::FindListEntryForPath(const std::string& path) const {
    // Every entry is compared (folder & name against the path, ignoring case); a path that names no entry is as
    // much an error as an empty list.
    const auto normal = [](const std::string& text) {
        return std::filesystem::path(dovo::win::ToNativeSeparators(dovo::win::Trim(text))).lexically_normal().string();
    };
    const ModuleState& m = Module();
    const std::string want = normal(path);
    for (std::size_t i = 0; i < m.PalletList.size(); ++i)
        if (dovo::win::EqualsNoCase(normal(dovo::win::AddBackslash(m.PalletFolder) + m.PalletList[i].Name), want))
            return i;
    throw SuiteError(dovo::win::kSubscriptOutOfRange, "Subscript out of range: no pallet list entry for " + path);
}

double dvPA4::LengthFactor() const {
    const std::string metric = dovo::win::ToUpperAscii(GetMessageText(kMsgMetricLetter));
    const std::string english = dovo::win::ToUpperAscii(GetMessageText(kMsgEnglishLetter));
    const int16_t units = Module().ProgramUnits;
    if (CurPallet.Units == metric && units == kUnitsEnglish) return kMmToInch;
    if (CurPallet.Units == english && units == kUnitsMetric) return kMmPerInch;
    return 1;
}

void dvPA4::NameByCode(int32_t outer, uint8_t code) const {
    switch (code) {
    case 1: SetString(outer, prop::kOuterName, sOuterName); break;
    case 2: SetString(outer, prop::kOuterName, "dvPalletBaseLayer" + std::to_string(iPalletNo)); break;
    case 3: SetString(outer, prop::kOuterName, "dvPalletSlave"); break;
    default: break;
    }
}

// ---- Kind 7: a deck on two runners ----

int32_t dvPA4::LoadPalletBin(const std::string& path, uint8_t& code) {
    ModuleState& m = Module();
    if (!dovo::win::FileExists(path)) return 0;
    const std::vector<std::string> lines = detail::ReadFirstLines(path, 4);
    if (dovo::pallet_file::ReadNumberField(lines[0]) != 7) return 0;
    CurPallet = m.PalletList[FindListEntryForPath(path)];
    CalcScaleFactor();
    const double f = LengthFactor();
    const double g = f == kMmPerInch ? kPoundToKg : f == kMmToInch ? kKgToPound : 1;
    if (code != 1 && code != 2 && code != 3) code = 1;

    const std::string description = detail::FieldText(lines[1], 2, 25);
    const std::string base_name = detail::FieldText(lines[1], 27, 8);
    const double L = detail::FieldNumber(lines[2], 7, 10);
    const double W = detail::FieldNumber(lines[2], 17, 10);
    const double H = detail::FieldNumber(lines[2], 27, 10);
    const double G = detail::FieldNumber(lines[2], 37, 10);
    const double a = detail::FieldNumber(lines[3], 2, 10);
    const double b = detail::FieldNumber(lines[3], 12, 10);
    const double c = detail::FieldNumber(lines[3], 22, 10);
    const double s = fScale;
    // Positions first: a value that cannot be a kernel position fails before any outer exists.
    const int32_t first_runner = Nearest(s * a);
    const int32_t second_runner = Nearest(s * (W - (b + a)));
    const int32_t deck_z = Nearest(s * c);

    const int32_t load = m.KernelLoad;
    const int32_t deck = GkLoadNewBoxOuter(load);
    SetDWord(deck, prop::kPalletColour, colour::kYellow);
    SetDWord(deck, prop::kPalletColour2, colour::kYellow);
    SetDouble(deck, prop::kLength, s * L);
    SetDouble(deck, prop::kWidth, s * W);
    SetDouble(deck, prop::kHeight, s * H);
    for (int i = 0; i < 6; ++i) SetWord(deck, prop::kFaceFlag0 + i, kFlagsTop[static_cast<std::size_t>(i)]);

    const int32_t runner = GkLoadNewBoxOuter(load);
    SetDWord(runner, prop::kPalletColour, colour::kOrange);
    SetDouble(runner, prop::kLength, s * L);
    SetDouble(runner, prop::kWidth, s * b);
    SetDouble(runner, prop::kHeight, s * c);

    const int32_t base = GkLoadNewBoxOuter(load);
    SetShort(base, prop::kFlag1069, 0);
    SetDouble(base, prop::kRecordLength, f * L);
    SetDouble(base, prop::kRecordWidth, f * W);
    SetDouble(base, prop::kRecordHeight, f * (H + c));
    SetShort(base, prop::kLevel, prop::kPalletLevel);
    NameByCode(base, code);
    SetString(base, prop::kName, base_name + ".pa4");
    SetString(base, prop::kDescription, description);
    SetWord(base, prop::kPalletStyle, prop::kStyleLayered);
    SetDouble(base, prop::kWeight, G * g);
    SetDouble(base, prop::kPartHeight0, f * c);
    SetDouble(base, prop::kPartHeight1, f * H);
    SetDouble(base, prop::kLength, s * L);
    SetDouble(base, prop::kWidth, s * W);
    SetDouble(base, prop::kHeight, s * (H + c));

    GkOuterNewInner(base, 0, first_runner, 0, 0, runner);
    GkOuterNewInner(base, 0, second_runner, 0, 0, runner);
    GkOuterNewInner(base, 0, 0, deck_z, 0, deck);

    SetShort(base, prop::kLastInner, GkOuterGetNumInners(base) - 1);
    SetWord(base, prop::kPalletStyle, prop::kStyleLayered);
    return base;
}

// ---- Kinds 8, 9, 10: a container with the kernel pallet and the part standing on it ----

namespace {

struct ContainerPlan {
    double length = 0, width = 0;  // Y 1001, 1002
    double px = 0, py = 0, bx = 0, by = 0;
    int32_t pallet_x = 0, pallet_y = 0, part_x = 0, part_y = 0, part_z = 0;
};

// Footprint and positions: the pallet with its offset at both ends against the part; the smaller one is centred.
template <typename Fields>
ContainerPlan PlanContainer(const Fields& fl, double ox0, double oy0, double f, double s) {
    ContainerPlan p;
    const double tL = 2 * ox0 / f + fl.L;
    if (tL <= fl.oL) {
        p.length = s * fl.oL;
        p.px = (fl.oL - tL) / 2;
        p.bx = 0;
    } else {
        p.length = s * tL;
        p.bx = (tL - fl.oL) / 2;
        p.px = fl.xs;
    }
    const double tW = 2 * oy0 / f + fl.W;
    if (tW <= fl.oW) {
        p.width = s * fl.oW;
        p.py = (fl.oW - tW) / 2;
        p.by = 0;
    } else {
        p.width = s * tW;
        p.by = (tW - fl.oW) / 2;
        p.py = fl.ys;
    }
    p.pallet_x = Nearest(s * p.px);
    p.pallet_y = Nearest(s * p.py);
    p.part_x = Nearest(s * p.bx);
    p.part_y = Nearest(s * p.by);
    p.part_z = Nearest(s * fl.H);
    return p;
}

// The pallet offset that GetPalletOffset will put on the kernel pallet, worked out from line 3 alone.
std::pair<double, double> ExpectedOffset(const std::string& line3) {
    double x = 0, y = 0;
    if (dovo::win::Trim(line3).size() > 67) {
        const int u = detail::UnitsDigitOf(line3);
        if (!detail::FieldBlank(line3, 67, 5)) x = detail::FieldNumber(line3, 67, 5);
        if (!detail::FieldBlank(line3, 72, 5)) y = detail::FieldNumber(line3, 72, 5);
        if (u != Module().ProgramUnits) {
            const double k = u == 1 ? kMmPerInch : 1 / kMmPerInch;
            x *= k;
            y *= k;
        }
    }
    return {x, y};
}

}  // namespace

int32_t dvPA4::LoadPalletBaseBin(const std::string& path, uint8_t& code) {
    return LoadContainer(path, code, TrayPart::Bin);
}

int32_t dvPA4::LoadContainer(const std::string& path, uint8_t& code, TrayPart part) {
    ModuleState& m = Module();
    if (!dovo::win::FileExists(path)) return 0;
    std::vector<std::string> lines = detail::ReadFirstLines(path, 3);
    m.LineBuffer = lines[2];
    const std::string line3 = lines[2];
    if (line3.size() < (part == TrayPart::Bin ? 107u : 117u)) return 0;

    // Everything that can fail is settled before the first outer is created.
    const PalletEntry& entry = m.PalletList[FindListEntryForPath(path)];
    const auto pallet_path = dovo::pallet_file::PalletFilePath(m.PalletFolder, entry.Name);
    if (!pallet_path) throw SuiteError(dovo::win::kInvalidArgument, "Not a pallet file name: \"" + entry.Name + "\"");
    if (entry.Name.size() < 4)
        throw SuiteError(dovo::win::kInvalidArgument,
                         "Invalid procedure call or argument: pallet name \"" + entry.Name + "\" has no extension");
    CurPallet = entry;
    CalcScaleFactor();
    const double s = fScale;

    ContainerFields fl;
    fl.L = detail::FieldNumber(line3, 7, 10);
    fl.W = detail::FieldNumber(line3, 17, 10);
    fl.H = detail::FieldNumber(line3, 27, 10);
    const double f = LengthFactor();
    fl.xs = detail::FieldNumber(line3, 77, 5);
    fl.ys = detail::FieldNumber(line3, 82, 5);
    fl.oL = detail::FieldNumber(line3, 87, 10);
    fl.oW = detail::FieldNumber(line3, 97, 10);
    fl.oH = detail::FieldNumber(line3, 107, 10);
    if (part != TrayPart::Bin) fl.T = detail::FieldNumber(line3, 117, 10);
    {
        const auto [ex, ey] = ExpectedOffset(line3);
        PlanContainer(fl, ex, ey, f, s);
        if (part != TrayPart::Bin) CheckFaceColours(path, part);
    }

    const int32_t load = m.KernelLoad;
    const int32_t pallet = GkLoadNewPalletOuter(load, *pallet_path, s < 999 ? 0 : 1000);
    GetPalletOffset(pallet, *pallet_path);
    const double ox0 = GetGkDoubleValue(pallet, prop::kOffsetX);
    const double oy0 = GetGkDoubleValue(pallet, prop::kOffsetY);

    int32_t on_pallet = 0;
    if (part == TrayPart::Bin) {
        on_pallet = GkLoadNewBoxOuter(load);
        SetDWord(on_pallet, prop::kPalletColour, colour::kYellow);
        SetDWord(on_pallet, prop::kPalletColour2, colour::kYellow);
        SetDouble(on_pallet, prop::kLength, s * fl.oL);
        SetDouble(on_pallet, prop::kWidth, s * fl.oW);
        SetDouble(on_pallet, prop::kHeight, s * fl.oH);
        SetDouble(on_pallet, prop::kRecordLength, f * fl.oL);
        SetDouble(on_pallet, prop::kRecordWidth, f * fl.oW);
        SetDouble(on_pallet, prop::kRecordHeight, f * fl.oH);
        for (int i = 0; i < 6; ++i) SetWord(on_pallet, prop::kFaceFlag0 + i, kFlagsTop[static_cast<std::size_t>(i)]);
    } else {
        on_pallet = BuildFaceOuter(path, part, fl, f);
    }

    const ContainerPlan plan = PlanContainer(fl, ox0, oy0, f, s);
    const int32_t y = GkLoadNewBoxOuter(load);
    SetDouble(y, prop::kLength, plan.length);
    SetDouble(y, prop::kWidth, plan.width);
    SetDouble(y, prop::kRecordLength, f * (fl.oL > fl.L ? fl.oL : fl.L));
    SetDouble(y, prop::kRecordWidth, f * (fl.oW > fl.W ? fl.oW : fl.W));
    SetDouble(y, prop::kHeight, s * (fl.H + fl.oH));
    SetDouble(y, prop::kRecordHeight, f * (fl.H + fl.oH));
    SetShort(y, prop::kFlag1069, 0);
    SetShort(y, prop::kLevel, prop::kPalletLevel);
    SetString(y, prop::kName, CurPallet.Name);
    SetString(y, prop::kDescription, CurPallet.Name.substr(0, CurPallet.Name.size() - 4));
    SetWord(y, prop::kPalletStyle, prop::kStyleLayered);
    SetDouble(y, prop::kWeight, CurPallet.Weight);
    SetDouble(y, prop::kPartHeight0, f * fl.H);
    SetDouble(y, prop::kPartHeight1, f * fl.oH);
    SetShort(y, prop::kLastInner, 2);

    StoreKernelResult(GkInnerSetSequenceNo(GkOuterNewInner(y, plan.pallet_x, plan.pallet_y, 0, 0, pallet), 0));
    StoreKernelResult(GkInnerSetSequenceNo(GkOuterNewInner(y, plan.part_x, plan.part_y, plan.part_z, 0, on_pallet), 1));

    GetPalletOffset(pallet, *pallet_path);
    if (GetGkDouble(pallet, prop::kOffsetX) > 0) SetDouble(y, prop::kOffsetX, f * plan.bx);
    if (GetGkDouble(pallet, prop::kOffsetY) > 0) SetDouble(y, prop::kOffsetY, f * plan.by);
    NameByCode(y, code);
    SetShort(y, prop::kLastInner, GkOuterGetNumInners(y) - 1);
    SetWord(y, prop::kPalletStyle, prop::kStyleBin);
    return y;
}

// ---- Regen family ----

int32_t dvPA4::Regen(const std::string& sPallet, int16_t iPallet, uint8_t iType, int kind) {
    if (iPallet == INT16_MAX) throw SuiteError(dovo::win::kOverflow, "Overflow: pallet number after 32767");
    iPalletNo = static_cast<int16_t>(iPallet + 1);
    sOuterName = PalletBaseName();
    uint8_t code = iType;
    int32_t outer = 0;
    switch (kind) {
    case 7: outer = LoadPalletBin(sPallet, code); break;
    case 8: outer = LoadPalletBaseBin(sPallet, code); break;
    case 9: outer = LoadPalletBaseVTray(sPallet, code); break;
    default: outer = LoadPalletBaseCutBox(sPallet, code); break;
    }
    SetPalletColour(outer, ReadPA4Colour(sPallet));
    return outer;
}

int32_t dvPA4::RegenPalletBin(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 7); }
int32_t dvPA4::RegenPalletBaseBin(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 8); }
int32_t dvPA4::RegenPalletBaseVTray(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 9); }
int32_t dvPA4::RegenPalletBaseCutBox(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 10); }

}  // namespace dovo::pallet
