#pragma once
// One read of a pallet file per pallet build. Building a base reads the same file in several steps (the board table
// for the kernel, then the colour and the offsets of line 3); while a ScopedPalletFileShare lives, the first step
// reads the file and the later ones take its bytes.
#include <map>
#include <optional>
#include <string>
#include <system_error>

namespace dovo::pallet_file {

// Process-wide while it lives (the pallet library is single-threaded); shares nest, the inner one serving until it
// ends. A failed read is not kept: the next step tries again and reports its own failure.
class ScopedPalletFileShare {
public:
    ScopedPalletFileShare();
    ~ScopedPalletFileShare();
    ScopedPalletFileShare(const ScopedPalletFileShare&) = delete;
    ScopedPalletFileShare& operator=(const ScopedPalletFileShare&) = delete;

private:
    friend std::optional<std::string> ReadPalletFileBytes(const std::string& path, std::error_code& ec);
    ScopedPalletFileShare* previous_;
    std::map<std::string, std::string> bytes_;  // by the path text the steps give
};

// The whole file at the path (matched ignoring case): from the active share when it holds it, else read (and kept
// by the active share, if any). Failures as dovo::win::ReadFileBytes.
std::optional<std::string> ReadPalletFileBytes(const std::string& path, std::error_code& ec);

// The file from its start up to and including its `lines`-th LF: the held bytes when the active share has the
// file, else a bounded read of the file's first blocks (kept by no share: the later steps need the whole file).
std::optional<std::string> ReadPalletFileHead(const std::string& path, std::size_t lines, std::error_code& ec);

}  // namespace dovo::pallet_file
