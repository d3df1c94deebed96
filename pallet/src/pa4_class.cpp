// The pallet class: scale factor, CreatePallet with the bale builder, the pallet style and the deletion family.
#include <cmath>
#include <cstdlib>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/pallet_file/format.hpp"
#include "dovo/pallet_file/share.hpp"
#include "dovo/win/error.hpp"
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

// A product of two single-precision values is single precision, as the class's arithmetic has it.
float SingleProduct(float a, float b) {
    const float p = a * b;
    if (!std::isfinite(p)) throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
    return p;
}

// How CreatePallet builds an entry's outer; the first rule that matches wins.
enum class Build { NoPallet, Bale, BoxBase, Loader, KernelPallet };

Build BuildOf(const std::string& n, const std::string& t, int k) {
    if (t == "0" || t.empty()) return Build::NoPallet;
    if (IsBale(n)) return Build::Bale;
    if (t == "123" || k == 6 || k == 4) return Build::BoxBase;
    if (k >= 7 && k <= 10) return Build::Loader;
    return Build::KernelPallet;
}

// Style written by CreatePallet's height step for the kinds with a style of their own.
int StyleOfHeightStep(int k) {
    switch (k) {
    case 4:
    case 6: return prop::kStyleTruck;
    case 7: return prop::kStyleLayered;
    case 8: return prop::kStyleBin;
    case 9: return prop::kStyleVTray;
    case 10: return prop::kStyleCutBox;
    default: return -1;
    }
}

void DeleteInnersAndOuter(int32_t outer) {
    const int32_t c = GkOuterGetNumInners(outer);
    for (int32_t i = 0; i < c; ++i) StoreKernelResult(GkOuterDeleteInner(GkOuterGetInnerBySequence(outer, i)));
    StoreKernelResult(GkLoadDeleteOuter(outer));
}

}  // namespace

std::string dvPA4::PalletBaseName() const {
    return iPalletNo > 0 ? "dvPalletBase" + std::to_string(iPalletNo) : std::string("dvPalletBase");
}

void dvPA4::CalcScaleFactor() {
    const double b = Module().ModuleScale <= 999 ? 1 : 1000;
    const std::string t = Trim(CurPallet.Name);
    if (t == "123" || t == "0" || t.empty() || IsBale(CurPallet.Name))
        fScale = static_cast<float>(Module().ProgramUnits == kUnitsMetric ? b : b * kMmPerInch);
    else
        fScale = static_cast<float>(CurPallet.Units == "M" ? b : b * kMmPerInch);
}

int32_t dvPA4::CreatePallet() {
    ModuleState& m = Module();
    // The kernel's table read and the colour and offset reads of line 3 take one read of the file between them.
    const dovo::pallet_file::ScopedPalletFileShare one_read;
    sOuterName = PalletBaseName();
    const auto& list = bIsTruck ? m.TruckList : m.PalletList;
    if (iPalletIndex < 0 || static_cast<std::size_t>(iPalletIndex) >= list.size())
        throw SuiteError(dovo::win::kSubscriptOutOfRange, "Subscript out of range: no " +
                                                              std::string(bIsTruck ? "truck" : "pallet") +
                                                              " list entry " + std::to_string(iPalletIndex));
    CurPallet = list[static_cast<std::size_t>(iPalletIndex)];

    const std::string n = CurPallet.Name;
    const std::string t = Trim(n);
    const int k = std::abs(static_cast<int>(CurPallet.Kind));
    const Build build = BuildOf(n, t, k);

    // A list name becomes a path only as a bare file name inside the pallet folder; refuse anything else before
    // the old outer is touched.
    std::string path;
    if (build == Build::Loader || build == Build::KernelPallet) {
        const auto p = dovo::pallet_file::PalletFilePath(m.PalletFolder, n);
        if (!p) throw SuiteError(dovo::win::kInvalidArgument, "Not a pallet file name: \"" + n + "\"");
        path = *p;
    }

    int32_t h = GkLoadFindOuterByStringLevel(m.KernelLoad, sOuterName, prop::kPalletLevel, prop::kOuterName);
    if (h != 0) DeleteAnyPallet(h);
    CalcScaleFactor();

    switch (build) {
    case Build::NoPallet:
    case Build::BoxBase: h = GkLoadNewBoxOuter(m.KernelLoad); break;
    case Build::Bale: h = CreateBale(); break;
    case Build::Loader: {
        uint8_t code = 1;
        if (k == 7)
            h = LoadPalletBin(path, code);
        else if (k == 8)
            h = LoadPalletBaseBin(path, code);
        else if (k == 9)
            h = LoadPalletBaseVTray(path, code);
        else
            h = LoadPalletBaseCutBox(path, code);
        SetPalletColour(h, ReadPA4Colour(path));
        break;
    }
    case Build::KernelPallet:
        h = GkLoadNewPalletOuter(m.KernelLoad, path, fScale >= 999 ? 1000 : 0);
        SetPalletColour(h, ReadPA4Colour(path));
        if (k == 5)
            GetSlipOffset(h, path);
        else
            GetPalletOffset(h, path);
        break;
    }

    FinishPalletOuter(h, CurPallet);

    // Dimensions.
    const float f = fScale;
    const bool bale = build == Build::Bale;
    if (t.empty() || n == "0") {
        if (dODimX == 0)
            SetDouble(h, prop::kLength, SingleProduct(48, f));
        else {
            SetDouble(h, prop::kLength, Checked(dODimX * f));
            SetDouble(h, prop::kRecordLength, dODimX);
        }
        if (dODimY == 0)
            SetDouble(h, prop::kWidth, SingleProduct(40, f));
        else {
            SetDouble(h, prop::kWidth, Checked(dODimY * f));
            SetDouble(h, prop::kRecordWidth, dODimY);
        }
        if (dODimZ == 0)
            SetDouble(h, prop::kHeight, Checked(5.5 * f));
        else {
            SetDouble(h, prop::kRecordHeight, dODimZ);
            SetDouble(h, prop::kHeight, Checked(dODimZ * f));
        }
    } else if (t == "123") {
        SetDouble(h, prop::kLength, Checked((dODimX == 0 ? 480 : dODimX) * f));
        SetDouble(h, prop::kWidth, Checked((dODimY == 0 ? 92 : dODimY) * f));
        SetDouble(h, prop::kHeight, Checked((dMaxHgt == 0 ? 102 : dMaxHgt) * f));
        SetDouble(h, prop::kWeight, dWeight);
    } else if (bale) {
        SetDouble(h, prop::kRecordLength, dODimX);
        SetDouble(h, prop::kRecordWidth, dODimY);
        SetDouble(h, prop::kRecordHeight, dODimZ);
    } else {
        const std::string english = dovo::win::ToUpperAscii(GetMessageText(kMsgEnglishLetter));
        const std::string metric = dovo::win::ToUpperAscii(GetMessageText(kMsgMetricLetter));
        const bool inch_in_metric = CurPallet.Units == english && m.ProgramUnits == kUnitsMetric;
        const bool metric_in_inch = CurPallet.Units == metric && m.ProgramUnits == kUnitsEnglish;
        // Worked out where each is written, so an overflow comes after the writes and reads that precede it.
        const auto length = [&] { return SingleProduct(CurPallet.Length, f); };
        const auto width = [&] { return SingleProduct(CurPallet.Width, f); };
        if (inch_in_metric || metric_in_inch) {
            // The offsets on the outer are in program units: back to the entry's units before scaling.
            const auto offset_term = [&](double o) {
                return Checked(inch_in_metric ? 2 * o * f / kMmPerInch : 2 * o * f * kMmPerInch);
            };
            ReadPA4TrueDims(n, m.ProgramUnits);
            SetDouble(h, prop::kRecordLength, TrueDims.Length);
            const double ox = GetGkDouble(h, prop::kOffsetX);
            SetDouble(h, prop::kLength, Checked(offset_term(ox) + length()));
            SetDouble(h, prop::kRecordWidth, TrueDims.Width);
            const double oy = GetGkDouble(h, prop::kOffsetY);
            SetDouble(h, prop::kWidth, Checked(offset_term(oy) + width()));
            SetDouble(h, prop::kRecordHeight, (k == 4 || k == 6) ? TrueDims.MaxHeight : TrueDims.Height);
        } else {
            const double ox = GetGkDouble(h, prop::kOffsetX);
            SetDouble(h, prop::kLength, Checked(length() + 2 * ox * f));
            const double oy = GetGkDouble(h, prop::kOffsetY);
            SetDouble(h, prop::kWidth, Checked(width() + 2 * oy * f));
        }
    }

    // Height and style.
    const int kind_style = StyleOfHeightStep(k);
    if (kind_style >= 0) {
        const float height =
            (k == 4 || k == 6) ? SingleProduct(CurPallet.MaxHeight, f) : SingleProduct(CurPallet.Height, f);
        SetDouble(h, prop::kHeight, height);
        SetWord(h, prop::kPalletStyle, kind_style);
    } else if (bale) {
        SetWord(h, prop::kPalletStyle, prop::kStyleBale);
    } else {
        // The pseudo entries "", "0" and "123" keep the height set above.
        const bool pseudo = t.empty() || t == "0" || t == "123";
        if (!n.empty() && iPalletIndex != 0 && !pseudo) SetDouble(h, prop::kHeight, SingleProduct(CurPallet.Height, f));
        SetWord(h, prop::kPalletStyle, prop::kStylePlain);
    }

    SetDouble(h, prop::kWeight, dWeight);

    if (k == 5) {
        SetSlipDimensions(h, path);
        SetWord(h, prop::kPalletStyle, prop::kStyleSlip);
    }

    if (n == "0")
        SetString(h, prop::kName, "0");
    else if (n.empty())
        SetString(h, prop::kName, "No Name");
    else if (bale)
        SetString(h, prop::kName, "BALE");

    SetString(h, prop::kOuterName, sOuterName);
    SetWord(h, prop::kLevel, prop::kPalletLevel);
    return h;
}

void dvPA4::SetPalletStyle(int32_t lPallet, const PalletEntry& entry) {
    int style = dovo::pallet_file::PalletStyleOfKind(entry.Kind);
    if (style == 0 && IsBale(entry.Name)) style = prop::kStyleBale;
    SetWord(lPallet, prop::kPalletStyle, style);
}

int32_t dvPA4::CreateBale() {
    const int32_t load = Module().KernelLoad;
    const std::string n = std::to_string(iPalletNo);
    const auto six_flags = [](int32_t o, int value) {
        for (int32_t p = prop::kFaceFlag0; p < prop::kFaceFlag0 + 6; ++p) SetShort(o, p, value);
    };
    const auto bale_values = [](int32_t o) {
        SetShort(o, prop::kBale3246, 1);
        SetShort(o, prop::kBale3247, 1);
        SetShort(o, prop::kBale3248, 6);
        SetWord(o, prop::kBale8068, 1);
        SetWord(o, prop::kBale8069, 1);
        SetWord(o, prop::kBale8090, 6);
        SetDWord(o, prop::kBale3250, 65535);
    };
    const auto size = [](int32_t o, double l, double w, double h) {
        SetDouble(o, prop::kLength, l);
        SetDouble(o, prop::kWidth, w);
        SetDouble(o, prop::kHeight, h);
    };

    // The flat item.
    const int32_t flat = GkLoadNewBoxOuter(load);
    SetString(flat, prop::kOuterName, "dvBaleKDF" + n);
    SetShort(flat, prop::kLevel, 100);
    SetWord(flat, prop::kFlag3238, 1);
    SetWord(flat, prop::kFlag3240, 1);
    SetFacesHighlight(flat);
    size(flat, 5000, 4000, 60);
    six_flags(flat, 1);

    // The bundle: ten flat items stacked.
    const int32_t bundle = GkLoadNewBoxOuter(load);
    SetString(bundle, prop::kOuterName, "dvBaleBundle" + n);
    size(bundle, 5000, 4000, 1200);
    for (int32_t i = 0; i < 10; ++i) {
        const int32_t inner = GkOuterNewInner(bundle, 0, 0, 120 * i, 0, flat);
        StoreKernelResult(GkInnerSetSequenceNo(inner, i));
    }
    bale_values(bundle);
    SetShort(bundle, prop::kFlag1069, 0);

    // The secondary pack around one bundle.
    const int32_t secondary = GkLoadNewBoxOuter(load);
    SetString(secondary, prop::kOuterName, "dvBaleSecondary" + n);
    SetShort(secondary, prop::kLevel, 300);
    SetWord(secondary, prop::kFlag3238, 1);
    SetWord(secondary, prop::kFlag3240, 1);
    SetFacesHighlight(secondary);
    size(secondary, 5000, 4000, 1200);
    for (int32_t f = 0; f < 6; ++f)
        SetDWord(secondary, prop::kFaceColour0 + f, GetGkDWord(flat, prop::kFaceColour0 + f));
    bale_values(secondary);
    StoreKernelResult(GkInnerSetSequenceNo(GkOuterNewInner(secondary, 0, 0, 0, 0, bundle), 0));
    SetWord(secondary, prop::kSecondaryFlag, 1);
    six_flags(secondary, 1);

    // The load: 8 tiers of 2 x 2 secondary packs.
    const int32_t bale_load = GkLoadNewBoxOuter(load);
    size(bale_load, 10000, 8000, 9600);
    SetWord(bale_load, prop::kFlag3239, 1);
    SetWord(bale_load, prop::kFlag1069, 0);
    SetString(bale_load, prop::kOuterName, "dvBaleLoad" + n);
    SetShort(bale_load, prop::kLevel, prop::kPalletLevel);
    static constexpr int32_t kSpots[4][2] = {{0, 0}, {5000, 0}, {0, 4000}, {5000, 4000}};
    int32_t seq = 0;
    for (int32_t j = 0; j < 8; ++j) {
        for (const auto& spot : kSpots) {
            const int32_t inner = GkOuterNewInner(bale_load, spot[0], spot[1], 1200 * j, 0, secondary);
            StoreKernelResult(GkInnerSetSequenceNo(inner, seq++));
        }
    }
    return bale_load;
}

void dvPA4::DeleteAnyPallet(int32_t lPallet) {
    if (lPallet == 0) return;
    const int16_t style = GetGkWord(lPallet, prop::kPalletStyle);
    if (style == prop::kStyleBin || style == prop::kStyleVTray || style == prop::kStyleCutBox)
        DeleteMultiPartPallet(lPallet);
    else if (style == prop::kStyleBale)
        DeleteBale(lPallet);
    else
        DeleteOuterTree(lPallet);
}

void dvPA4::DeleteMultiPartPallet(int32_t lPallet) {
    const auto c = static_cast<int16_t>(GkOuterGetNumInners(lPallet));
    for (int32_t i = c - 1; i >= 0; --i) {
        const int32_t o = GkInnerGetOuter(GkOuterGetInnerBySequence(lPallet, i));
        if (GkOuterGetNumInners(o) > 0)
            DeleteOuterTree(o);
        else
            GkLoadDeleteOuter(o);
    }
    GkLoadDeleteOuter(lPallet);
}

void dvPA4::DeleteOuterTree(int32_t lOuter) { pallet::DeleteOuterTree(lOuter); }

void dvPA4::DeleteBale(int32_t lPallet) {
    const int32_t load = Module().KernelLoad;
    const std::string n = std::to_string(iPalletNo);
    if (lPallet != 0) DeleteInnersAndOuter(lPallet);
    for (const char* name : {"dvBaleSecondary", "dvBaleBundle"}) {
        const int32_t o = GkLoadFindOuterByString(load, name + n, prop::kOuterName);
        if (o != 0) DeleteInnersAndOuter(o);
    }
    const int32_t flat = GkLoadFindOuterByString(load, "dvBaleKDF" + n, prop::kOuterName);
    if (flat != 0) StoreKernelResult(GkLoadDeleteOuter(flat));
}

std::string dvPA4::FormatField(const std::string& text, int16_t width, int16_t align, int16_t decimals) {
    return dovo::pallet_file::FormatField(text, width, align, decimals);
}

}  // namespace dovo::pallet
