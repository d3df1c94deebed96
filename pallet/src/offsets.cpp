// Offsets, slip-sheet sizes, colour and true dimensions: single fields of line 3 of a pallet file onto kernel outers.
#include <cmath>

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
#include "line_reader.hpp"

namespace dovo::pallet {

using namespace dovo::gk;
using detail::FieldBlank;
using detail::FieldNumber;
using dovo::pallet_file::kMmPerInch;

namespace {

// Stores a converted value in a single-precision field; a value beyond that range is an error that this reader
// passes over, leaving the field as it was.
void StoreSingle(float& field, double value) {
    if (std::isfinite(value) && std::fabs(value) <= 3.4028234663852886e38) field = static_cast<float>(value);
}

// Line 3 of the file into LineBuffer (the first two lines are read and dropped, as the line readers do).
const std::string& ReadLine3(const std::string& path) {
    auto lines = detail::ReadFirstLines(path, 3);
    Module().LineBuffer = std::move(lines[2]);
    return Module().LineBuffer;
}

// A pair of plain fields of line 3, in program units. Only read when the trimmed line is longer than `min_length`
// and the outer exists; blank fields stay 0.
std::pair<double, double> ReadPair(int32_t outer, const std::string& path, std::size_t min_length, int first) {
    const std::string& line = ReadLine3(path);
    double a = 0, b = 0;
    if (dovo::win::Trim(line).size() > min_length && outer != 0) {
        const int u = detail::UnitsDigitOf(line);
        if (!FieldBlank(line, first, 5)) a = FieldNumber(line, first, 5);
        if (!FieldBlank(line, first + 5, 5)) b = FieldNumber(line, first + 5, 5);
        if (u != Module().ProgramUnits) {
            if (u == 1) {
                a *= kMmPerInch;
                b *= kMmPerInch;
            } else {
                a /= kMmPerInch;
                b /= kMmPerInch;
            }
        }
    }
    return {a, b};
}

void SetDouble(int32_t outer, int32_t property, double value) {
    StoreKernelResult(GkSetDouble(outer, property, value));
}

void WriteOffsets(int32_t outer, const std::string& path, int32_t px, int32_t py) {
    const auto [x, y] = ReadPair(outer, path, 67, 67);
    SetDouble(outer, px, x);
    SetDouble(outer, py, y);
}

}  // namespace

void dvPA4::GetPalletOffset(int32_t lOuter, const std::string& sFile) {
    WriteOffsets(lOuter, sFile, prop::kOffsetX, prop::kOffsetY);
}

void dvPA4::GetSlipOffset(int32_t lOuter, const std::string& sFile) {
    WriteOffsets(lOuter, sFile, prop::kSlipOffsetX, prop::kSlipOffsetY);
}

void dvPA4::SetSlipDimensions(int32_t lOuter, const std::string& sFile) {
    const auto [s, t] = ReadPair(lOuter, sFile, 77, 77);
    if (s == 0 || t == 0) return;
    const double scale = Module().ModuleScale;
    SetDouble(lOuter, prop::kLength, detail::Checked(scale * s));
    SetDouble(lOuter, prop::kWidth, detail::Checked(scale * t));
    SetDouble(lOuter, prop::kSlipLength, s);
    SetDouble(lOuter, prop::kSlipWidth, t);
}

int32_t dvPA4::ReadPA4Colour(const std::string& path) {
    Module().LineBuffer.assign(100, ' ');
    const std::string& line = ReadLine3(path);
    if (dovo::win::RTrim(line).size() > 56 && !FieldBlank(line, 57, 10))
        return dovo::win::CLng(FieldNumber(line, 57, 10));
    return 0;
}

int32_t dvPA4::PassPalletColour(const std::string& sFileName) { return ReadPA4Colour(sFileName); }

void dvPA4::SetPalletColour(int32_t lOuter, int32_t colour) {
    if (colour == 0) return;
    const int32_t n = GkOuterGetNumInners(lOuter);
    if (n <= 0) return;
    const int16_t style = GetGkWord(lOuter, prop::kPalletStyle);
    if (style == prop::kStyleVTray || style == prop::kStyleCutBox) {
        const int32_t face_outer = GkInnerGetOuter(GkOuterGetInnerBySequence(lOuter, 1));
        FaceColours six;
        six.fill(colour);
        ApplyOuterColours(face_outer, 0, "", six);
        return;
    }
    for (int32_t j = 0; j < n; ++j) {
        const int32_t o = GkInnerGetOuter(GkOuterGetInnerBySequence(lOuter, j));
        StoreKernelResult(GkSetDWord(o, prop::kPalletColour, static_cast<uint32_t>(colour)));
        StoreKernelResult(GkSetDWord(o, prop::kPalletColour2, static_cast<uint32_t>(colour)));
    }
}

void dvPA4::ReadPA4TrueDims(const std::string& sFileName, int16_t units) {
    // Errors are passed over here: a header that cannot be read leaves what the reader set, and the conversions
    // still run.
    TrueDims.Name = sFileName;
    try {
        dovo::pallet_file::ReadPA4Header(TrueDims, Module().PalletFolder);
    } catch (const dovo::win::SuiteError&) {}
    const std::string english = dovo::win::ToUpperAscii(GetMessageText(kMsgEnglishLetter));
    const std::string metric = dovo::win::ToUpperAscii(GetMessageText(kMsgMetricLetter));
    auto& d = TrueDims;
    if (d.Units == english && units == kUnitsMetric) {
        StoreSingle(d.Length, d.Length * kMmPerInch + 0.000001);
        StoreSingle(d.Width, d.Width * kMmPerInch + 0.000001);
        StoreSingle(d.MaxHeight, d.MaxHeight * kMmPerInch);
        StoreSingle(d.Height, d.Height * kMmPerInch);
    } else if (d.Units == metric && units == kUnitsEnglish) {
        StoreSingle(d.Length, d.Length / kMmPerInch + 0.000001);
        StoreSingle(d.Width, d.Width / kMmPerInch + 0.000001);
        StoreSingle(d.MaxHeight, d.MaxHeight / kMmPerInch);
        StoreSingle(d.Height, d.Height / kMmPerInch);
    }
}

}  // namespace dovo::pallet
