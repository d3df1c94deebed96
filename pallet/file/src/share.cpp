#include "dovo/pallet_file/share.hpp"

#include "dovo/win/paths.hpp"
#include "dovo/win/read_head.hpp"

namespace dovo::pallet_file {

namespace {

ScopedPalletFileShare* g_active = nullptr;

std::string HeadOf(const std::string& bytes, std::size_t lines) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string::npos) {
            return bytes;
        }
        pos = lf + 1;
    }
    return bytes.substr(0, pos);
}

}  // namespace

ScopedPalletFileShare::ScopedPalletFileShare() : previous_(g_active) { g_active = this; }

ScopedPalletFileShare::~ScopedPalletFileShare() { g_active = previous_; }

std::optional<std::string> ReadPalletFileBytes(const std::string& path, std::error_code& ec) {
    ec.clear();
    if (g_active != nullptr) {
        if (const auto held = g_active->bytes_.find(path); held != g_active->bytes_.end()) {
            return held->second;
        }
    }
    auto bytes = win::ReadFileBytes(path, ec);
    if (bytes && g_active != nullptr) {
        g_active->bytes_.emplace(path, *bytes);
    }
    return bytes;
}

std::optional<std::string> ReadPalletFileHead(const std::string& path, std::size_t lines, std::error_code& ec) {
    if (g_active != nullptr) {
        // Within a build the whole file is wanted by some step anyway: read it once, whole.
        auto bytes = ReadPalletFileBytes(path, ec);
        if (!bytes) {
            return bytes;
        }
        return HeadOf(*bytes, lines);
    }
    return win::ReadFileHead(path, lines, ec);
}

}  // namespace dovo::pallet_file
