// Shared pieces of the kernel's implementation: call tracing and path resolution.
#pragma once

#include <cstdint>
#include <filesystem>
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

// A path text as the suite writes it ('\' or '/', any case) to a path on disk: the exact path when it exists,
// else each existing component matched ignoring case; components that do not exist keep their spelling.
std::filesystem::path ResolveSuitePath(const std::string& text);

}  // namespace dovo::gk::detail
