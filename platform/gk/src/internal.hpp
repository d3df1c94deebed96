// Shared pieces of the kernel's implementation: call tracing and path resolution.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace dovo::gk::detail {

std::string Arg(int64_t v);
std::string Arg(double v);
std::string Arg(const std::string& v);
inline std::string Arg(int32_t v) { return Arg(static_cast<int64_t>(v)); }
inline std::string Arg(uint32_t v) { return Arg(static_cast<int64_t>(v)); }
inline std::string Arg(int16_t v) { return Arg(static_cast<int64_t>(v)); }
inline std::string Arg(uint16_t v) { return Arg(static_cast<int64_t>(v)); }
inline std::string Arg(const char* v) { return Arg(std::string(v)); }

// Records one call when tracing is on (cheap test otherwise).
void Trace(const char* name, std::initializer_list<std::string> args);

}  // namespace dovo::gk::detail
