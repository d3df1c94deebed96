#include "dovo/pallet_file/entry.hpp"

namespace dovo::pallet_file {

std::optional<std::string> PalletFilePath(const std::string&, std::string_view) { return {}; }
bool IsBarePalletName(std::string_view) { return false; }
void ReadPA4HeaderBytes(PalletEntry&, std::string_view) {}
void ReadPA4Header(PalletEntry&, const std::string&) {}
bool QuarantinePA4(const PalletEntry&, const std::string&) { return false; }

} // namespace dovo::pallet_file
