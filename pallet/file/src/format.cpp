#include "dovo/pallet_file/format.hpp"

namespace dovo::pallet_file {

std::string FormatField(std::string_view text, int16_t, int16_t, int16_t) { return std::string(text); }
std::string FormatFixedNumber(double, std::string_view pattern) { return std::string(pattern.size(), ' '); }
std::string FormatCount(int32_t) { return std::string(5, ' '); }
std::string FormatMeasure(double) { return std::string(10, ' '); }
std::string FormatPlain(double, int width, int) { return std::string(width, ' '); }
std::string GeneralNumber(double, int) { return "0"; }
std::string FormatTwoDecimal(double) { return std::string(5, ' '); }
std::string FormatColour(uint32_t) { return {}; }
double ReadNumberField(std::string_view) { return 0; }
std::string_view Columns(std::string_view, int, int) { return {}; }
bool IsBlankField(std::string_view) { return true; }
double RoundHalfEven(double v) { return v; }

} // namespace dovo::pallet_file
