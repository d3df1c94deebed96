#pragma once
// Number and field formats of pallet files. Every number in a pallet file uses "." as its decimal sign, whatever the
// regional settings; nothing here reads the process locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace dovo::pallet_file {

// Pads a field: the text trimmed of blanks, then padded with blanks to the width, before it when align is 1
// (right-aligned), after it for any other value. When decimals is 1 and the trimmed text holds a ".", zeros are first
// appended until four characters follow the first ".". Never cuts.
std::string FormatField(std::string_view text, int16_t width, int16_t align, int16_t decimals);

// The value formatted with a number pattern ("0.0000", "00000.0000", "0.0", "0"): at least as many integer digits as
// the pattern has '0's before its ".", as many decimals as it has digit places after it (a '#' place is dropped when
// it would end in zero), rounded half away from zero on the value's 15 significant digits, "." as decimal sign. The
// result has exactly the pattern's length: right-aligned with leading blanks when shorter, its first characters when
// longer ("1200.0000" -> "1200.0" for "0.0000").
std::string FormatFixedNumber(double value, std::string_view pattern);

// The value with exactly `decimals` decimals and at least one integer digit, rounded half away from zero on its 15
// significant digits, never cut: (47.24, 1) -> "47.2", (25, 2) -> "25.00", (-0.5, 0) -> "-1".
std::string FixedDecimals(double value, int decimals);

// The five field formats of a pallet file.
// count: the integer right-aligned in 5 columns ("-" before a negative value); never cut.
std::string FormatCount(int32_t value);
// measure: FormatFixedNumber(value, "0.0000") widened back to four decimals, right-aligned in 10 columns
// (800 -> "  800.0000", 1016.25 -> " 1016.2000", 123456 -> "    123456"); a longer text is not cut.
std::string FormatMeasure(double value);
// plain: the general form (up to `significant` digits, no trailing zeros, no trailing "."), from the field's first
// column, cut to the width, the remaining columns blank.
std::string FormatPlain(double value, int width, int significant = 15);
// The general form alone, uncut: 12.5 -> "12.5", 30 -> "30", 0.5 -> "0.5", -2 -> "-2". At most 17 significant
// digits (all a double holds): a larger count gives the 17-digit form.
std::string GeneralNumber(double value, int significant = 15);
// two-decimal: the value with exactly two decimals ("25.00"), from the field's first column, cut to 5 columns.
std::string FormatTwoDecimal(double value);
// colour: the 32-bit colour (red + 256 green + 65536 blue) in decimal, left-aligned in 10 columns; empty text for 0
// (the columns stay blank).
std::string FormatColour(uint32_t colour);

// The leading number of a field as the suite's readers take it: blanks skipped, optional sign, digits, "." as
// decimal sign, optional exponent; reading stops at the first character that cannot continue the number; a field
// that does not start with a number gives 0. A value beyond the double range gives 0.
double ReadNumberField(std::string_view field);
// The bytes of columns first..first+width-1 (1-based) of a line; the part beyond the line's end is missing (the
// result is shorter, possibly empty).
std::string_view Columns(std::string_view line, int first, int width);
// True when the columns hold nothing but blanks (or lie beyond the line's end).
bool IsBlankField(std::string_view field);

// Round half to even (the rounding of the suite's integer conversions).
double RoundHalfEven(double value);

}  // namespace dovo::pallet_file
