#pragma once
// Operations of the pallet class whose implementation has not landed yet fail loudly with this error.
#include <stdexcept>
#include <string>

namespace dovo::pallet::detail {

[[noreturn]] inline void NotBuiltYet(const char* operation) {
    throw std::logic_error(std::string("dvPA4::") + operation + " is not built yet");
}

}  // namespace dovo::pallet::detail
