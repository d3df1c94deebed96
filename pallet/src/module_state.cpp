#include "dovo/pallet/module_state.hpp"

namespace dovo::pallet {

ModuleState& Module() {
    static ModuleState state;
    return state;
}

void ResetModuleState() { Module() = ModuleState{}; }

}  // namespace dovo::pallet
