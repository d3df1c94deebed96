#pragma once
// Small file helpers of the codec: case-insensitive lookup, whole-file reads and atomic writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace dovo::pallet_file::detail {

// '\' -> '/'.
std::string NativePath(std::string_view path);
bool EqualsNoCase(std::string_view a, std::string_view b);
// The existing path the text names, each component matched ignoring case when the exact spelling is absent (exact
// match first, then the first in name order). std::nullopt when nothing matches.
std::optional<std::filesystem::path> ResolveNoCase(const std::filesystem::path& path);
// The entry of a folder whose name equals `name` ignoring case (exact spelling first); std::nullopt when none.
std::optional<std::filesystem::path> FindInFolder(const std::filesystem::path& folder, std::string_view name);
// Whole file as bytes; the error of the open or read otherwise.
std::optional<std::string> ReadAll(const std::filesystem::path& path, std::error_code& ec);
// Temporary file in the target's folder, then renamed over the target. False on failure; the old file stays.
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

} // namespace dovo::pallet_file::detail
