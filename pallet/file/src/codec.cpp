#include "dovo/pallet_file/codec.hpp"

namespace dovo::pallet_file {

bool IsKnownKind(int) { return false; }
bool HasBoardTable(int) { return false; }
bool IsScrambled(int kind) { return kind >= 0; }
int16_t PalletStyleOfKind(int16_t) { return 0; }
int32_t RowClass(int32_t) { return 0; }
std::array<int32_t, 3> PlacedExtents(int16_t, int32_t l, int32_t w, int32_t h) { return {l, w, h}; }
int64_t TableLength(const BoardCounts&) { return 4; }
int64_t PaddedTableLength(int64_t v) { return v; }
std::vector<int32_t> TableNumbers(const BoardTable&) { return {}; }
const ScrambleConstants& Scrambling() { static const ScrambleConstants c{1, 1, 1, 2, 1}; return c; }
std::vector<int32_t> ScrambleAddends(std::size_t e) { return std::vector<int32_t>(e); }
void Scramble(std::vector<int32_t>&) {}
void Descramble(std::vector<int32_t>&) {}
std::vector<ProfileSection> ParseSections(std::string_view) { return {}; }
std::optional<std::string> SectionValue(const std::vector<ProfileSection>&, std::string_view, std::string_view) { return {}; }
int32_t SectionInt(const std::vector<ProfileSection>&, std::string_view, std::string_view, int32_t d) { return d; }
std::string SectionString(const std::vector<ProfileSection>&, std::string_view, std::string_view, std::string_view d, std::size_t) { return std::string(d); }
TraySections ReadTraySections(const std::vector<ProfileSection>&) { return {}; }
std::vector<ProfileSection> TraySectionsToProfile(const TraySections&) { return {}; }
DecodeResult DecodePalletFile(std::string_view) { return {}; }
DecodeResult LoadPalletFile(const std::string&) { return {}; }
PalletHeader DecodeHeader(std::string_view) { return {}; }
EncodeResult EncodePalletFile(const PalletHeader&, const BoardTable&, const std::vector<ProfileSection>&) { return {}; }
std::string TableLines(const std::vector<int32_t>&) { return {}; }
EncodeResult EncodeTable(const BoardTable&, int16_t, std::vector<int32_t>*) { return {}; }
bool WritePalletFileBytes(const std::string&, const std::string&) { return false; }
BoardTable TruckTable(int32_t, int32_t, int32_t) { return {}; }

} // namespace dovo::pallet_file
