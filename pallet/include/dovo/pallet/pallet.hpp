#pragma once
// The pallet library: module state, kernel property helpers and the pallet class dvPA4.
#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/pallet/module_state.hpp"
#include "dovo/pallet/pa4.hpp"
#include "dovo/pallet/properties.hpp"
