// The catalogue operations of the pallet class: list builders, use-lists and membership tests on the module state.
#include <exception>

#include "dovo/pallet/catalogue.hpp"
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
#include "dovo/pallet_file/entry.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::pallet {

namespace {

bool BlankText(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

bool dvPA4::IsPA4PalletList(const std::string& sPallet) {
    if (BlankText(sPallet)) return false;
    for (const std::string& name : UseListNames(kPalletsUsed))
        if (win::EqualsNoCase(name, sPallet)) return true;
    return false;
}

void dvPA4::ReadAllPA4() { BuildLists(Builder::ReadAllPA4); }
void dvPA4::ReadAllPA4DP() { BuildLists(Builder::ReadAllPA4DP); }
void dvPA4::GetPalletsOnly() { BuildLists(Builder::GetPalletsOnly); }
void dvPA4::GetPalletsOnlyDP() { BuildLists(Builder::GetPalletsOnlyDP); }
void dvPA4::GetAllPallets() { BuildLists(Builder::GetAllPallets); }
void dvPA4::GetPalletsINI() { BuildLists(Builder::GetPalletsINI); }
void dvPA4::GetPalletsINIDP() { BuildLists(Builder::GetPalletsINIDP); }
void dvPA4::GetTrucksOnly() { BuildLists(Builder::GetTrucksOnly); }
void dvPA4::GetTrucksOnlyDP() { BuildLists(Builder::GetTrucksOnlyDP); }
void dvPA4::GetTrucksINI() { BuildLists(Builder::GetTrucksINI); }
void dvPA4::GetTrucksINIDP() { BuildLists(Builder::GetTrucksINIDP); }

bool dvPA4::UsePalletList() { return UseListActive(kPalletsUsed); }
bool dvPA4::UseTruckList() { return UseListActive(kTrucksUsed); }

void dvPA4::AppendPA4(const std::string& sPA4) {
    if (!UsePalletList()) return;
    if (ListHolds(Module().PalletList, Module().PalletCount - 1, sPA4)) return;
    AppendUseListName(kPalletsUsed, sPA4);
}

void dvPA4::AddToPalletsUsed(const std::string& name) {
    if (!UseListHolds(kPalletsUsed, name)) AppendUseListName(kPalletsUsed, name);
    ReadAllPA4();
}

void dvPA4::AddToTrucksUsed(const std::string& name) {
    if (!UseListHolds(kTrucksUsed, name)) AppendUseListName(kTrucksUsed, name);
    ReadAllPA4();
}

bool dvPA4::IsInPalletList(std::string& name) {
    name = win::ToUpperAscii(name);
    return ListHolds(Module().PalletList, Module().PalletCount, name);
}

bool dvPA4::IsInTruckList(std::string& name) {
    name = win::ToUpperAscii(name);
    return ListHolds(Module().TruckList, Module().TruckCount, name);
}

bool dvPA4::isPA4OnSystem(int32_t lPallet) {
    try {
        if (Module().PalletCount == 0) {
            dvPA4 lists;
            lists.ReadAllPA4();
        }
        std::string name = GetGkString(lPallet, prop::kName);
        // Only a bare .pa4 name may become a path in the pallet folder.
        if (BlankText(name) || !IsPalletFileName(name)) return false;
        if (CheckPA4Exists(name)) {
            if (GetGkWord(lPallet, prop::kPalletStyle) == prop::kStyleTruck) {
                if (!IsInTruckList(name)) AddToTrucksUsed(name);
            } else {
                if (!IsInPalletList(name)) AddToPalletsUsed(name);
            }
        } else {
            ExtractPA4(lPallet, name);
        }
    } catch (const std::exception&) {
        // Ends quietly on any failure.
    }
    return false;
}

bool dvPA4::CheckPA4Exists(const std::string& sFileName) {
    const auto path = pallet_file::PalletFilePath(Module().PalletFolder, sFileName);
    return path && win::FileExists(*path);
}

float dvPA4::GetMaxPalDim() { return MaxPalDim(Module().ListMode, Module().ProgramUnits); }

void dvPA4::GetMaxPalDims(float& fMaxPalDimM, float& fMaxPalDimE) {
    const SizeLimits limits = MaxPalDims(Module().ListMode);
    fMaxPalDimM = limits.metric;
    fMaxPalDimE = limits.english;
}

}  // namespace dovo::pallet
