#include "line_reader.hpp"

#include <cmath>

#include "dovo/pallet_file/format.hpp"
#include "dovo/pallet_file/share.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::pallet::detail {

using dovo::win::SuiteError;

std::vector<std::string> ReadFirstLines(const std::string& path, int count) {
    const auto resolved = dovo::win::ResolvePath(path);
    if (!resolved || !std::filesystem::is_regular_file(*resolved))
        throw SuiteError(dovo::win::kFileNotFound, "File not found: " + path);
    // Only as far as the lines asked for (or the bytes a build shares); a CR alone also ends a line, so the head up to
    // the count-th LF holds at least `count` lines.
    std::error_code ec;
    const auto bytes = dovo::pallet_file::ReadPalletFileHead(resolved->string(), static_cast<std::size_t>(count), ec);
    if (!bytes) throw SuiteError(dovo::win::kPathFileAccess, "Path/File access error: " + path);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    const std::string& b = *bytes;
    while (static_cast<int>(lines.size()) < count) {
        if (pos >= b.size()) throw SuiteError(dovo::win::kInputPastEnd, "Input past end of file: " + path);
        const std::size_t end = b.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(b.substr(pos));
            pos = b.size();
        } else {
            lines.push_back(b.substr(pos, end - pos));
            pos = end + 1;
            if (b[end] == '\r' && pos < b.size() && b[pos] == '\n') ++pos;
        }
    }
    return lines;
}

double FieldNumber(std::string_view line, int first, int width) {
    return dovo::pallet_file::ReadNumberField(dovo::pallet_file::Columns(line, first, width));
}

bool FieldBlank(std::string_view line, int first, int width) {
    return dovo::win::Trim(dovo::pallet_file::Columns(line, first, width)).empty();
}

std::string FieldText(std::string_view line, int first, int width) {
    return std::string(dovo::pallet_file::Columns(line, first, width));
}

int UnitsDigitOf(std::string_view line3) {
    const std::string_view c = dovo::pallet_file::Columns(line3, 6, 1);
    if (c.size() != 1 || c[0] < '0' || c[0] > '9')
        throw SuiteError(dovo::win::kTypeMismatch, dovo::win::ErrorDescription(dovo::win::kTypeMismatch) +
                                                       ": units digit of line 3 is not a number");
    return c[0] - '0';
}

double Checked(double value) {
    if (!std::isfinite(value))
        throw SuiteError(dovo::win::kOverflow, dovo::win::ErrorDescription(dovo::win::kOverflow));
    return value;
}

}  // namespace dovo::pallet::detail
