// Placeholders for the pallet catalogue operations (lists, use-lists, membership tests). Whoever builds them
// replaces this whole file with the real implementation.
#include "dovo/pallet/pa4.hpp"
#include "not_built.hpp"

namespace dovo::pallet {

using detail::NotBuiltYet;

bool dvPA4::IsPA4PalletList(const std::string&) { NotBuiltYet("IsPA4PalletList"); }
void dvPA4::ReadAllPA4() { NotBuiltYet("ReadAllPA4"); }
void dvPA4::GetPalletsINIDP() { NotBuiltYet("GetPalletsINIDP"); }
bool dvPA4::isPA4OnSystem(int32_t) { NotBuiltYet("isPA4OnSystem"); }
void dvPA4::GetPalletsOnly() { NotBuiltYet("GetPalletsOnly"); }
void dvPA4::GetPalletsOnlyDP() { NotBuiltYet("GetPalletsOnlyDP"); }
float dvPA4::GetMaxPalDim() { NotBuiltYet("GetMaxPalDim"); }
bool dvPA4::CheckPA4Exists(const std::string&) { NotBuiltYet("CheckPA4Exists"); }
void dvPA4::GetMaxPalDims(float&, float&) { NotBuiltYet("GetMaxPalDims"); }
void dvPA4::GetTrucksINI() { NotBuiltYet("GetTrucksINI"); }
void dvPA4::GetTrucksOnly() { NotBuiltYet("GetTrucksOnly"); }
void dvPA4::GetTrucksOnlyDP() { NotBuiltYet("GetTrucksOnlyDP"); }
void dvPA4::GetTrucksINIDP() { NotBuiltYet("GetTrucksINIDP"); }
bool dvPA4::UseTruckList() { NotBuiltYet("UseTruckList"); }
bool dvPA4::UsePalletList() { NotBuiltYet("UsePalletList"); }
void dvPA4::AppendPA4(const std::string&) { NotBuiltYet("AppendPA4"); }
void dvPA4::ReadAllPA4DP() { NotBuiltYet("ReadAllPA4DP"); }
void dvPA4::GetAllPallets() { NotBuiltYet("GetAllPallets"); }
void dvPA4::GetPalletsINI() { NotBuiltYet("GetPalletsINI"); }
void dvPA4::AddToPalletsUsed(const std::string&) { NotBuiltYet("AddToPalletsUsed"); }
void dvPA4::AddToTrucksUsed(const std::string&) { NotBuiltYet("AddToTrucksUsed"); }
bool dvPA4::IsInPalletList(std::string&) { NotBuiltYet("IsInPalletList"); }
bool dvPA4::IsInTruckList(std::string&) { NotBuiltYet("IsInTruckList"); }

}  // namespace dovo::pallet
