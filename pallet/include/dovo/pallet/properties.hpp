#pragma once
// The kernel property ids the pallet library reads and writes (one table for every library: dovo/gk/properties.hpp),
// and the colours it names.
#include <cstdint>

#include "dovo/gk/properties.hpp"

namespace dovo::pallet {
// The kernel's property ids, as the pallet library spells them: prop::kLength and so on.
namespace prop = dovo::gk::prop;
}  // namespace dovo::pallet

namespace dovo::pallet::colour {

// Colours are red + 256 green + 65536 blue.
inline constexpr int32_t kWhite = 16777215;
inline constexpr int32_t kYellow = 65535;
inline constexpr int32_t kHighlight = 4357119;  // 255, 123, 66
inline constexpr int32_t kRed = 255;
inline constexpr int32_t kBlue = 16711680;
inline constexpr int32_t kLightYellow = 8454143;  // 255, 255, 128
inline constexpr int32_t kMagenta = 16711935;
inline constexpr int32_t kLightBlue = 16744576;  // 128, 128, 255
inline constexpr int32_t kOrange = 33023;        // 255, 128, 0

}  // namespace dovo::pallet::colour
