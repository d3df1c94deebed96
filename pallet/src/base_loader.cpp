// The pallet base loader: the finishing step of every outer that CreatePallet builds, the pallet bin (kind 7), the
// container scheme of the bases that carry a bin, V-tray or cut box (kinds 8 to 10) and the Regen family.
#include <array>
#include <cstdlib>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "line_reader.hpp"
#include "not_built.hpp"

namespace dovo::pallet {

using namespace dovo::gk;

namespace {

void SetDouble(int32_t h, int32_t property, double value) { StoreKernelResult(GkSetDouble(h, property, value)); }
void SetWord(int32_t h, int32_t property, int value) {
    StoreKernelResult(GkSetWord(h, property, static_cast<uint16_t>(value)));
}
void SetShort(int32_t h, int32_t property, int value) {
    StoreKernelResult(GkSetShort(h, property, static_cast<int16_t>(value)));
}
void SetDWord(int32_t h, int32_t property, int32_t value) {
    StoreKernelResult(GkSetDWord(h, property, static_cast<uint32_t>(value)));
}
void SetString(int32_t h, int32_t property, const std::string& value) {
    StoreKernelResult(GkSetString(h, property, value));
}

using FaceFlags = std::array<int, 6>;
constexpr FaceFlags kFlagsNone = {0, 0, 0, 0, 0, 0};
constexpr FaceFlags kFlagsAll = {1, 1, 1, 1, 1, 1};
constexpr FaceFlags kFlagsTop = {0, 0, 0, 1, 1, 1};

}  // namespace

void dvPA4::FinishPalletOuter(int32_t& lOuter, const PalletEntry& entry) {
    const std::string& name = entry.Name;
    const bool blank = detail::TrimBlanks(name).empty();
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

    const FaceFlags& flags = name == "0"                        ? kFlagsNone
                             : blank                            ? kFlagsAll
                             : (name == "123" || truck || k == 7) ? kFlagsTop
                                                                : kFlagsNone;
    for (int i = 0; i < 6; ++i) SetShort(h, prop::kFaceFlag0 + i, flags[static_cast<std::size_t>(i)]);

    SetPalletStyle(h, entry);
}

int32_t dvPA4::LoadPalletBin(const std::string&, uint8_t&) { detail::NotBuiltYet("LoadPalletBin"); }
int32_t dvPA4::LoadPalletBaseBin(const std::string&, uint8_t&) { detail::NotBuiltYet("LoadPalletBaseBin"); }
int32_t dvPA4::LoadContainer(const std::string&, uint8_t&, TrayPart) { detail::NotBuiltYet("LoadContainer"); }
std::size_t dvPA4::FindListEntryForPath(const std::string&) const { detail::NotBuiltYet("FindListEntryForPath"); }
int32_t dvPA4::Regen(const std::string&, int16_t, uint8_t, int) { detail::NotBuiltYet("Regen"); }
int32_t dvPA4::RegenPalletBin(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 7); }
int32_t dvPA4::RegenPalletBaseBin(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 8); }
int32_t dvPA4::RegenPalletBaseVTray(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 9); }
int32_t dvPA4::RegenPalletBaseCutBox(const std::string& s, int16_t i, uint8_t t) { return Regen(s, i, t, 10); }

}  // namespace dovo::pallet
