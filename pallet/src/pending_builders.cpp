// Placeholders for the truck, container and slave-pallet builders. Whoever builds them replaces this whole file with
// the real implementation.
#include "dovo/pallet/pa4.hpp"
#include "not_built.hpp"

namespace dovo::pallet {

using detail::NotBuiltYet;

int32_t dvPA4::CreateTruckBase() { NotBuiltYet("CreateTruckBase"); }
int32_t dvPA4::CreateTruck() { NotBuiltYet("CreateTruck"); }
bool dvPA4::SetSlavePallet(std::string&, const std::vector<double>&, double) { NotBuiltYet("SetSlavePallet"); }
void dvPA4::createContainer(int32_t, int32_t, const std::string&) { NotBuiltYet("createContainer"); }

}  // namespace dovo::pallet
