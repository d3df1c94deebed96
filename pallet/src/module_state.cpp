#include "dovo/pallet/module_state.hpp"

#include <utility>

namespace dovo::pallet {

ModuleState& Module() {
    static ModuleState state;
    return state;
}

void ResetModuleState() { Module() = ModuleState{}; }

ScopedModuleState::ScopedModuleState() : previous_(std::move(Module())) { ResetModuleState(); }

ScopedModuleState::~ScopedModuleState() { Module() = std::move(previous_); }

}  // namespace dovo::pallet
