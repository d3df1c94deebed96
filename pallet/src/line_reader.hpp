#pragma once
// Reading the first lines of a .pa4 file and single fixed-column fields of a line, as the pallet class's readers do.
#include <string>
#include <string_view>
#include <vector>

namespace dovo::pallet::detail {

// The first `count` lines of the file at the path (matched ignoring case; '\' accepted). A line ends at CR LF, LF
// or CR, which is not part of it. A missing file throws SuiteError 53, an unreadable one 75, a file with fewer lines
// 62 (input past end of file).
std::vector<std::string> ReadFirstLines(const std::string& path, int count);

// The number of columns first..first+width-1 (1-based): blanks ignored, "." decimal sign, 0 when not a number or
// beyond the line's end.
double FieldNumber(std::string_view line, int first, int width);
// True when those columns are blank after trimming (or lie beyond the line's end).
bool FieldBlank(std::string_view line, int first, int width);
// The text of those columns as they stand (shorter when the line ends inside them).
std::string FieldText(std::string_view line, int first, int width);

// The units digit of line 3 (column 6) as an integer; a column that holds no digit throws SuiteError 13 (type
// mismatch).
int UnitsDigitOf(std::string_view line3);

// The value itself; SuiteError 6 (overflow) when an arithmetic result left the double range.
double Checked(double value);

}  // namespace dovo::pallet::detail
