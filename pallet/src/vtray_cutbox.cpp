// V-tray and cut-box pallet bases: the face outer standing on the pallet and its faces from the file's sections.
#include "dovo/pallet/pa4.hpp"
#include "not_built.hpp"

namespace dovo::pallet {

int32_t dvPA4::LoadPalletBaseVTray(const std::string&, uint8_t&) { detail::NotBuiltYet("LoadPalletBaseVTray"); }
int32_t dvPA4::LoadPalletBaseCutBox(const std::string&, uint8_t&) { detail::NotBuiltYet("LoadPalletBaseCutBox"); }
void dvPA4::ReadCutAwayFaces(int32_t, const std::string&, double, double, double, std::array<double, 3>&) {
    detail::NotBuiltYet("ReadCutAwayFaces");
}
void dvPA4::ReadVTrayFaces(int32_t, const std::string&, double, double, double, std::array<double, 3>&) {
    detail::NotBuiltYet("ReadVTrayFaces");
}

}  // namespace dovo::pallet
