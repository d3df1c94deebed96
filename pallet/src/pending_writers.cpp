// Placeholders for the pallet file writers. Whoever builds them replaces this whole file with the real
// implementation.
#include "dovo/pallet/pa4.hpp"
#include "not_built.hpp"

namespace dovo::pallet {

using detail::NotBuiltYet;

void dvPA4::ReWritePalletBase(int32_t, const std::string&, int16_t) { NotBuiltYet("ReWritePalletBase"); }
void dvPA4::ReWritePalletBin(int32_t, const std::string&) { NotBuiltYet("ReWritePalletBin"); }
void dvPA4::ReWriteTruck(int32_t, const std::string&) { NotBuiltYet("ReWriteTruck"); }
void dvPA4::ExtractPA4(int32_t, const std::string&) { NotBuiltYet("ExtractPA4"); }
bool dvPA4::isSlipSheet(int32_t) { NotBuiltYet("isSlipSheet"); }
bool dvPA4::isPalletBaseDLF(int32_t) { NotBuiltYet("isPalletBaseDLF"); }
int16_t dvPA4::GetLoadUnits() { NotBuiltYet("GetLoadUnits"); }

}  // namespace dovo::pallet
