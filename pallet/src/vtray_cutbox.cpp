// V-tray and cut-box pallet bases: the face outer standing on the pallet and its faces, read from the sections that
// the pallet file carries after its header (the file is read as a profile).
#include <cmath>
#include <optional>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "dovo/win/profile.hpp"
#include "kernel_calls.hpp"
#include "line_reader.hpp"

namespace dovo::pallet {

using namespace dovo::gk;
using detail::SetDouble;
using detail::SetShort;
using detail::SetWord;

namespace {

constexpr int kTextBuffer = 20;  // the readers' buffer for text keys

std::string FaceSection(int face) { return "Face" + std::to_string(face); }

// A text key as the readers take it: at most 19 characters of the value.
std::string ReadText(const std::string& section, const std::string& key, const std::string& default_value,
                     const std::string& path) {
    return dovo::win::GetProfileString(section, key, default_value, path, kTextBuffer);
}

int ReadInt(const std::string& section, const std::string& key, const std::string& path) {
    return dovo::win::GetProfileInt(section, key, 0, path);
}

// The face colour: none for "-1" (the default) or a negative number; otherwise the value's number rounded (an
// empty value gives 0, black). A number beyond 32 bits is an overflow.
std::optional<int32_t> FaceColour(const std::string& path, int face) {
    const std::string value = ReadText(FaceSection(face), "Color", "-1", path);
    if (value == "-1") return std::nullopt;
    const int32_t colour = dovo::win::CLng(dovo::win::Val(value));
    if (colour < 0) return std::nullopt;
    return colour;
}

void ReadThickness(const std::string& path, std::array<double, 3>& thickness) {
    static const char* const kKeys[3] = {"ThickLength", "ThickWidth", "ThickHeight"};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string value = ReadText("object", kKeys[k], "0", path);
        thickness[k] = value.empty() ? 0 : dovo::win::Val(value);
    }
}

}  // namespace

void dvPA4::CheckFaceColours(const std::string& path, TrayPart part) {
    const int first = part == TrayPart::VTray ? 1 : 0;
    const int last = part == TrayPart::VTray ? 4 : 5;
    for (int face = first; face <= last; ++face) FaceColour(path, face);
}

int32_t dvPA4::LoadPalletBaseVTray(const std::string& path, uint8_t& code) {
    return LoadContainer(path, code, TrayPart::VTray);
}

int32_t dvPA4::LoadPalletBaseCutBox(const std::string& path, uint8_t& code) {
    return LoadContainer(path, code, TrayPart::CutBox);
}

int32_t dvPA4::BuildFaceOuter(const std::string& path, TrayPart part, const ContainerFields& fl, double f) {
    const int32_t load = Module().KernelLoad;
    int32_t o = 0;
    if (part == TrayPart::VTray) {
        const int type = dovo::win::GetProfileInt("Object", "Type", 0, path);
        Module().LastApiResult = static_cast<int16_t>(type);
        o = type == 5 ? GkLoadNewVTrayOuter(load) : GkLoadNewCutAwyOuter(load);
    } else {
        o = GkLoadNewCutAwyOuter(load);
    }
    const double s = fScale;
    SetDouble(o, prop::kLength, s * fl.oL);
    SetDouble(o, prop::kWidth, s * fl.oW);
    SetDouble(o, prop::kHeight, s * fl.oH);
    SetDouble(o, prop::kRecordLength, f * fl.oL);
    SetDouble(o, prop::kRecordWidth, f * fl.oW);
    SetDouble(o, prop::kRecordHeight, f * fl.oH);
    if (part == TrayPart::VTray) SetDouble(o, prop::kTrayMeasure, s * fl.T);
    SetWord(o, prop::kSecondaryFlag, 0);

    std::array<double, 3> thickness{};
    const double length = std::floor(s * fl.oL);
    const double width = std::floor(s * fl.oW);
    const double height = std::floor(s * fl.oH);
    if (part == TrayPart::VTray)
        ReadVTrayFaces(o, path, length, width, height, thickness);
    else
        ReadCutAwayFaces(o, path, length, width, height, thickness);
    return o;
}

void dvPA4::ReadVTrayFaces(int32_t lOuter, const std::string& path, double length, double width, double height,
                           std::array<double, 3>& thickness) {
    SetDouble(lOuter, prop::kLength, length);
    SetDouble(lOuter, prop::kWidth, width);
    SetDouble(lOuter, prop::kHeight, height);
    SetShort(lOuter, prop::kFaceFlag0, 0);
    ReadThickness(path, thickness);
    for (int face = 1; face <= 4; ++face) {
        const std::string section = FaceSection(face);
        double h[6], w[5];
        for (int i = 0; i < 6; ++i) h[i] = ReadInt(section, "H" + std::to_string(i), path);
        for (int i = 0; i < 5; ++i) w[i] = ReadInt(section, "W" + std::to_string(i), path);
        const auto colour = FaceColour(path, face);
        StoreKernelResult(GkVTrayOuterSetFaceHeight(lOuter, face, h[0], h[1], h[2], h[3], h[4], h[5]));
        StoreKernelResult(GkVTrayOuterSetFaceWidth(lOuter, face, w[0], w[1], w[2], w[3], w[4]));
        if (colour) SetFaceColour(lOuter, *colour, static_cast<int16_t>(face));
    }
}

void dvPA4::ReadCutAwayFaces(int32_t lOuter, const std::string& path, double length, double width, double height,
                             std::array<double, 3>& thickness) {
    SetDouble(lOuter, prop::kLength, length);
    SetDouble(lOuter, prop::kWidth, width);
    SetDouble(lOuter, prop::kHeight, height);
    ReadThickness(path, thickness);
    for (int face = 0; face <= 5; ++face) {
        const std::string section = FaceSection(face);
        const double h0 = ReadInt(section, "H0", path);
        const double h1 = ReadInt(section, "H1", path);
        const double w0 = ReadInt(section, "W0", path);
        const double w1 = ReadInt(section, "W1", path);
        const auto colour = FaceColour(path, face);
        if (colour) SetFaceColour(lOuter, *colour, static_cast<int16_t>(face));
        StoreKernelResult(GkCutAwyOuterSetFaceHeight(lOuter, face, h0, h1));
        StoreKernelResult(GkCutAwyOuterSetFaceWidth(lOuter, face, w0, w1));
    }
}

}  // namespace dovo::pallet
