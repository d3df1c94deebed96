#pragma once
// Typed kernel setters that keep the status in LastKernelResult, as every class operation does.
#include <cstdint>
#include <string>

#include "dovo/gk/gk.hpp"
#include "dovo/pallet/kernel_helpers.hpp"

namespace dovo::pallet::detail {

inline void SetDouble(int32_t h, int32_t property, double value) {
    StoreKernelResult(dovo::gk::GkSetDouble(h, property, value));
}
inline void SetWord(int32_t h, int32_t property, int value) {
    StoreKernelResult(dovo::gk::GkSetWord(h, property, static_cast<uint16_t>(value)));
}
inline void SetShort(int32_t h, int32_t property, int value) {
    StoreKernelResult(dovo::gk::GkSetShort(h, property, static_cast<int16_t>(value)));
}
inline void SetDWord(int32_t h, int32_t property, int32_t value) {
    StoreKernelResult(dovo::gk::GkSetDWord(h, property, static_cast<uint32_t>(value)));
}
inline void SetString(int32_t h, int32_t property, const std::string& value) {
    StoreKernelResult(dovo::gk::GkSetString(h, property, value));
}

}  // namespace dovo::pallet::detail
