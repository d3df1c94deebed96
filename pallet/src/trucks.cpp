// The builders of outers other than the pallet base: the truck base, the truck's shell space, the slave pallet and
// the container dress of an existing outer.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"
#include "kernel_calls.hpp"
#include "line_reader.hpp"

namespace dovo::pallet {

using namespace dovo::gk;
using detail::Checked;
using detail::SetDouble;
using detail::SetDWord;
using detail::SetShort;
using detail::SetString;
using detail::SetWord;
using dovo::pallet_file::kMmPerInch;
using dovo::win::SuiteError;
using dovo::win::Trim;

namespace {

constexpr double kPoundsPerKilogram = 2.2046;
const std::string kShellSpace = "dvShellSpace";
const std::string kSlavePallet = "dvPalletSlave";

// Message texts of the slave-pallet refusal.
constexpr int16_t kMsgNoSlavePallet = 371;
constexpr int16_t kMsgSlaveTitle = 368;
constexpr int16_t kMsgSlaveTitle2 = 370;
constexpr int16_t kStyleStop = 16;

std::string Letter(int16_t message) { return dovo::win::ToUpperAscii(GetMessageText(message)); }

// A product of two single-precision values is single precision, as the class's arithmetic has it.
float SingleProduct(float a, float b) {
    const float p = a * b;
    if (!std::isfinite(p)) throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
    return p;
}

const PalletEntry& ListEntry(const std::vector<PalletEntry>& list, int16_t index, const char* what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw SuiteError(dovo::win::kSubscriptOutOfRange,
                         std::string("Subscript out of range: no ") + what + " list entry " + std::to_string(index));
    return list[static_cast<std::size_t>(index)];
}

// The look of an outer that is about to be replaced by a new box outer.
struct KeptLook {
    int32_t colour = 0;  // face 0's colour
    int32_t wrap = 0;
    std::string image;
    FaceColours faces{};
    std::string name;  // property 0
};

// Takes the look of the outer, then deletes it with the outers of its inners.
KeptLook TakeLookAndDelete(int32_t outer) {
    KeptLook look;
    look.colour = GetGkDWord(outer, prop::kFaceColour0);
    GetOuterColours(outer, look.wrap, look.image, look.faces);
    look.name = GetGkString(outer, prop::kName);
    DeleteOuterTree(outer);
    return look;
}

// The new outer gets the old image wrap and faces back when it stands for the same entry and had a wrap; otherwise
// the old face 0 colour on every face, or yellow when there was none.
void PutLook(int32_t outer, const KeptLook& look, const std::string& entry_name) {
    if (Trim(look.name) == Trim(entry_name) && !Trim(look.image).empty())
        ApplyOuterColours(outer, look.wrap, look.image, look.faces);
    else if (look.colour == 0)
        SetFacesYellow(outer);
    else
        SetAllFaceColours(outer, look.colour);
}

// A new box outer named `name` at the pallet level.
int32_t NewLevelBox(const std::string& name) {
    const int32_t h = GkLoadNewBoxOuter(Module().KernelLoad);
    SetString(h, prop::kOuterName, name);
    SetShort(h, prop::kLevel, prop::kPalletLevel);
    SetWord(h, prop::kFlag3240, 1);
    return h;
}

// Face flags of the truck outers: 1063 and 1064 follow the wrap kind 4, the rest are fixed.
void TruckFaceFlags(int32_t h) {
    int32_t wrap = 0;
    StoreKernelResult(GkGetLong(h, prop::kWrapKind, wrap));
    const int side = wrap == 4 ? 1 : 0;
    static constexpr int kFixed[4] = {0, 1, 1, 1};
    SetShort(h, prop::kFaceFlag0, side);
    SetShort(h, prop::kFaceFlag0 + 1, side);
    for (int i = 0; i < 4; ++i) SetShort(h, prop::kFaceFlag0 + 2 + i, kFixed[i]);
}

// The weight as text, converted to the program's units where the entry's differ; general number form with the
// regional decimal sign (a converted value is a double, the weight itself single precision).
std::string SlaveWeightText(const PalletEntry& e) {
    const char sign = dovo::win::CurrentLocale().Signs().decimal;
    const int16_t units = Module().ProgramUnits;
    if (e.Units == Letter(kMsgMetricLetter) && units == kUnitsEnglish)
        return dovo::win::NumberToText(Checked(static_cast<double>(e.Weight) * kPoundsPerKilogram), sign);
    if (e.Units == Letter(kMsgEnglishLetter) && units == kUnitsMetric)
        return dovo::win::NumberToText(static_cast<double>(e.Weight) / kPoundsPerKilogram, sign);
    return dovo::win::SingleToText(e.Weight, sign);
}

}  // namespace

int32_t dvPA4::CreateTruckBase() {
    ModuleState& m = Module();
    sOuterName = PalletBaseName();
    if (bIsTruck) CurPallet = ListEntry(m.TruckList, iPalletIndex, "truck");
    CalcScaleFactor();

    int32_t h = GkLoadFindOuterByStringLevel(m.KernelLoad, sOuterName, prop::kPalletLevel, prop::kOuterName);
    const auto new_yellow_box = [&] {
        h = NewLevelBox(sOuterName);
        SetFacesYellow(h);
    };
    if (h == 0) {
        new_yellow_box();
    } else {
        // A pseudo pallet or a real pallet (one with inners) goes by its style; a named box keeps its look.
        const std::string old = Trim(GetGkString(h, prop::kName));
        const bool has_inners = GkOuterGetNumInners(h) > 0;
        if (old == "No Name" || old == "0" || old.empty() || has_inners) {
            DeleteAnyPallet(h);
            new_yellow_box();
        } else {
            const KeptLook look = TakeLookAndDelete(h);
            h = NewLevelBox(sOuterName);
            PutLook(h, look, CurPallet.Name);
        }
    }
    SetString(h, prop::kName, CurPallet.Name);

    const float f = fScale;
    const int16_t units = m.ProgramUnits;
    if (Trim(CurPallet.Name) == "123") {
        SetDouble(h, prop::kLength, dODimX == 0 ? SingleProduct(480, f) : Checked(dODimX * f));
        SetDouble(h, prop::kWidth, dODimY == 0 ? SingleProduct(92, f) : Checked(dODimY * f));
        SetDouble(h, prop::kHeight, dMaxHgt == 0 ? SingleProduct(102, f) : Checked(dMaxHgt * f));
    } else {
        // Record dimensions in the program's units; the kernel size is the entry's size scaled, plus the offset
        // (program units, so back to the entry's units first) on both sides.
        const bool inch_in_metric = CurPallet.Units == Letter(kMsgEnglishLetter) && units == kUnitsMetric;
        const bool metric_in_inch = CurPallet.Units == Letter(kMsgMetricLetter) && units == kUnitsEnglish;
        const double to_program = inch_in_metric ? kMmPerInch : metric_in_inch ? 1 / kMmPerInch : 1;
        const auto record = [&](float v) {
            return inch_in_metric ? Checked(v * kMmPerInch) : metric_in_inch ? v / kMmPerInch : static_cast<double>(v);
        };
        const auto offset_term = [&](double o) { return Checked(2 * o * f / to_program); };
        SetDouble(h, prop::kRecordLength, record(CurPallet.Length));
        const double ox = GetGkDouble(h, prop::kOffsetX);
        SetDouble(h, prop::kLength, Checked(offset_term(ox) + SingleProduct(f, CurPallet.Length)));
        SetDouble(h, prop::kRecordWidth, record(CurPallet.Width));
        const double oy = GetGkDouble(h, prop::kOffsetY);
        SetDouble(h, prop::kWidth, Checked(offset_term(oy) + SingleProduct(f, CurPallet.Width)));
        SetDouble(h, prop::kRecordHeight, record(CurPallet.MaxHeight));
        SetDouble(h, prop::kHeight, SingleProduct(f, CurPallet.MaxHeight));
        SetWord(h, prop::kPalletStyle, prop::kStyleTruck);
    }
    SetDouble(h, prop::kWeight, dWeight);
    TruckFaceFlags(h);
    return h;
}

int32_t dvPA4::CreateTruck() {
    ModuleState& m = Module();
    if (bIsTruck) CurTruck = ListEntry(m.TruckList, iTruckIndex, "truck");
    // The shell space is sized in the truck's own units: scale for the truck, not for the last pallet built.
    const PalletEntry pallet = CurPallet;
    CurPallet = CurTruck;
    CalcScaleFactor();
    CurPallet = pallet;

    int32_t h = GkLoadFindOuterByString(m.KernelLoad, kShellSpace, prop::kOuterName);
    if (h == 0) {
        h = GkLoadNewBoxOuter(m.KernelLoad);
        SetString(h, prop::kOuterName, kShellSpace);
        SetWord(h, prop::kFlag3238, 1);
        SetWord(h, prop::kFlag3240, 1);
        SetFacesYellow(h);
    } else {
        const KeptLook look = TakeLookAndDelete(h);
        h = NewLevelBox(kShellSpace);
        PutLook(h, look, CurTruck.Name);
    }
    const std::string& n = CurTruck.Name;
    SetString(h, prop::kName, n);

    const float f = fScale;
    const auto given_or = [&](double given, float fallback) {
        return given == 0 ? static_cast<double>(SingleProduct(fallback, f)) : Checked(given * f);
    };
    if (Trim(n).empty() || n == "0") {
        SetDouble(h, prop::kLength, given_or(dODimX, 48));
        SetDouble(h, prop::kWidth, given_or(dODimY, 40));
        // 5.5 is not a whole number: its product with the scale is double precision, as in CreatePallet.
        SetDouble(h, prop::kHeight, Checked((dMaxHgt == 0 ? 5.5 : dMaxHgt) * f));
    } else if (n == "123") {
        SetDouble(h, prop::kLength, given_or(dODimX, 480));
        SetDouble(h, prop::kWidth, given_or(dODimY, 92));
        SetDouble(h, prop::kHeight, given_or(dMaxHgt, 102));
    } else {
        SetDouble(h, prop::kLength, SingleProduct(CurTruck.Length, f));
        SetDouble(h, prop::kRecordLength, dODimX);
        SetDouble(h, prop::kWidth, SingleProduct(CurTruck.Width, f));
        SetDouble(h, prop::kRecordWidth, dODimY);
        SetDouble(h, prop::kHeight, SingleProduct(CurTruck.MaxHeight, f));
        SetDouble(h, prop::kRecordHeight, dODimZ);
    }
    SetDouble(h, prop::kShellWeight, dWeight);
    TruckFaceFlags(h);
    return h;
}

bool dvPA4::SetSlavePallet(std::string& sPallet, const std::vector<double>& SlavePallet, double Overhang) {
    ModuleState& m = Module();
    if (SlavePallet.size() < 2)
        throw SuiteError(dovo::win::kSubscriptOutOfRange, "Subscript out of range: the slave pallet needs two values");
    int32_t s = GkLoadFindOuterByStringLevel(m.KernelLoad, kSlavePallet, prop::kPalletLevel, prop::kOuterName);
    sPallet = Trim(dovo::win::ToUpperAscii(sPallet));

    // Every entry is compared; a name that no entry carries builds nothing and leaves the old slave in place.
    if (m.PalletList.empty())
        throw SuiteError(dovo::win::kSubscriptOutOfRange, "Subscript out of range: the pallet list is empty");
    std::size_t i = 0;
    while (i < m.PalletList.size() && Trim(dovo::win::ToUpperAscii(m.PalletList[i].Name)) != sPallet) ++i;
    if (i == m.PalletList.size()) return false;
    const PalletEntry e = m.PalletList[i];
    const int k = std::abs(static_cast<int>(e.Kind));
    const bool refused = e.Name == "0" || e.Name == "123" || k == 4;

    // A list name becomes a path only as a bare file name inside the pallet folder; refuse anything else before
    // the old slave is touched.
    std::string path;
    if (!refused) {
        const auto p = dovo::pallet_file::PalletFilePath(m.PalletFolder, e.Name);
        if (!p) throw SuiteError(dovo::win::kInvalidArgument, "Not a pallet file name: \"" + e.Name + "\"");
        path = *p;
    }

    CalcScaleFactor();
    if (s != 0) DeleteAnyPallet(s);

    if (refused) {
        m.LastApiResult = BeepMessage(GetMessageText(kMsgNoSlavePallet), 0, kStyleStop,
                                      GetMessageText(kMsgSlaveTitle) + " " + GetMessageText(kMsgSlaveTitle2));
        return false;
    }

    uint8_t code = 3;
    switch (k) {
    case 7: s = LoadPalletBin(path, code); break;
    case 8: s = LoadPalletBaseBin(path, code); break;
    case 9: s = LoadPalletBaseVTray(path, code); break;
    case 10: s = LoadPalletBaseCutBox(path, code); break;
    default:
        s = GkLoadNewPalletOuter(m.KernelLoad, path, fScale >= 999 ? 1000 : 0);
        SetPalletColour(s, ReadPA4Colour(path));
        if (e.Kind == 5)
            GetSlipOffset(s, path);
        else
            GetPalletOffset(s, path);
        break;
    }
    // Nothing built (no file of that kind at the path): no slave, and no writes to a missing outer.
    if (s == 0) return false;

    SetString(s, prop::kOuterName, kSlavePallet);
    SetShort(s, prop::kLevel, prop::kPalletLevel);
    SetDouble(s, prop::kSlave0, SlavePallet[0]);
    SetDouble(s, prop::kSlave1, SlavePallet[1]);
    SetWord(s, prop::kFlag3240, 1);
    SetString(s, prop::kName, e.Name);
    SetString(s, prop::kDescription, e.Description);
    SetString(s, prop::kWeight, SlaveWeightText(e));
    SetDouble(s, prop::kOverhang, Overhang);
    const int open_faces = k == 7 ? 1 : 0;
    for (int face = 0; face < 6; ++face) SetShort(s, prop::kFaceFlag0 + face, face < 3 ? 0 : open_faces);
    return true;
}

void dvPA4::createContainer(int32_t lDesc, int32_t lPallet, const std::string& sName) {
    ModuleState& m = Module();
    PalletEntry header;
    header.Name = sName;
    dovo::pallet_file::ReadPA4Header(header, m.PalletFolder);

    SetString(lDesc, prop::kOuterName, "dvPalletBase");
    SetShort(lDesc, prop::kLevel, prop::kPalletLevel);
    SetShort(lDesc, prop::kPalletStyle, GetGkWord(lPallet, prop::kPalletStyle));
    SetString(lDesc, prop::kName, sName);
    SetDouble(lDesc, prop::kLength, Checked(header.Length * m.ModuleScale));
    SetDouble(lDesc, prop::kWidth, Checked(header.Width * m.ModuleScale));
    SetDouble(lDesc, prop::kHeight, Checked(header.Height * m.ModuleScale));
    SetDouble(lDesc, prop::kRecordLength, header.Length);
    SetDouble(lDesc, prop::kRecordWidth, header.Width);
    SetDouble(lDesc, prop::kRecordHeight, header.Height);
    SetDouble(lDesc, prop::kWeight, header.Weight);
    for (int face = 0; face < 6; ++face) SetShort(lDesc, prop::kFaceFlag0 + face, face < 3 ? 0 : 1);
    for (int32_t p = prop::kFaceColour0; p < prop::kFaceSecond0 + 6; ++p) SetDWord(lDesc, p, colour::kYellow);
}

}  // namespace dovo::pallet
