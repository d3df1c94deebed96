#pragma once
// Reading only the start of a file: the header readers need a few lines of files that may be long.
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

namespace dovo::win {

// The bytes of the file at the path (matched ignoring case, as ReadFileBytes) from its start up to and including its
// `lines`-th LF; the whole file when it has fewer. The file is read in blocks, so a long file costs only the blocks
// that hold those lines; 0 lines give no bytes. Failures as ReadFileBytes: std::nullopt with the cause in ec.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t lines, std::error_code& ec);

}  // namespace dovo::win
