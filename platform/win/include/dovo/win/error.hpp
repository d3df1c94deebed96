#pragma once
// Failures that travel "to the caller" in the suite carry the classic run-time error numbers.
#include <stdexcept>
#include <string>
#include <system_error>

namespace dovo::win {

enum ErrorNumber : int {
    kInvalidArgument = 5,  // invalid procedure call or argument
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kDivisionByZero = 11,
    kFileNotFound = 53,
    kInputPastEnd = 62,
    kPathFileAccess = 75,
    kPathNotFound = 76,
};

struct SuiteError : std::runtime_error {
    SuiteError(int number, std::string description);
    int number;
    std::string description;
};

// The classic description text of a number ("Overflow", "File not found", ...); empty for unknown numbers.
std::string ErrorDescription(int number);

// Map an OS error to the nearest classic number (no such file -> 53, no such folder -> 76, access -> 75, ...).
int ErrorNumberFrom(const std::error_code& ec);

// Throw SuiteError for an OS error, with the classic description and the OS reason appended.
[[noreturn]] void ThrowFrom(const std::error_code& ec, const std::string& what);

}  // namespace dovo::win
