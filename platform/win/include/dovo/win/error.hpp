#pragma once
// The suite's classic run-time error numbers, each named once here, and the one rule for reporting a failure:
// - a failure that goes to the caller is a thrown SuiteError carrying one of these numbers (the pallet library, the
//   platform helpers and the exporters' steps; the exporters' main procedures catch it and log "Error Code=");
// - an operation that returns a status gives a status value and throws nothing (kernel calls return their status
//   word, readers such as the pallet file codec or the load file return a status or result record);
// - where a person is told, the text goes through the dovo::ui hooks (a message box; in a windowless program the
//   hook writes it to the log).
#include <stdexcept>
#include <string>
#include <system_error>

namespace dovo::win {

enum ErrorNumber : int {
    kInvalidArgument = 5,  // invalid procedure call or argument
    kOverflow = 6,
    kSubscriptOutOfRange = 9,
    kOutOfMemory = 7,
    kDivisionByZero = 11,
    kTypeMismatch = 13,
    kFileNotFound = 53,
    kInputPastEnd = 62,
    kPermissionDenied = 70,  // a file the process may not write (read-only, or another user's without write access)
    kPathFileAccess = 75,
    kPathNotFound = 76,
    kObjectNotSet = 91,  // object variable or With block variable not set
    kPrinterError = 482,
    kCancel = 32755,  // a dialog was cancelled where its caller asked to hear of it
};

struct SuiteError : std::runtime_error {
    SuiteError(int number, std::string description);
    int number;
    std::string description;
};

// The classic description text of a number ("Overflow", "File not found", ...); empty for numbers not named above.
std::string ErrorDescription(int number);

// Map an OS error to the nearest classic number (no such file -> 53, no such folder -> 76, access -> 75, ...).
int ErrorNumberFrom(const std::error_code& ec);

// Throw SuiteError for an OS error, with the classic description and the OS reason appended.
[[noreturn]] void ThrowFrom(const std::error_code& ec, const std::string& what);

// The number a failed write of a file gives: 70 when the process may not write it, 75 for every other cause.
int WriteErrorNumber(const std::error_code& ec);
// Throw SuiteError for a failed write of `path`: "Permission denied: <path>" (70) or "Path/File access error:
// <path>" (75); a file whose lock another process held past the bound (device_or_resource_busy) says so after the
// path: " (busy: another process holds its lock)".
[[noreturn]] void ThrowWriteError(const std::error_code& ec, const std::string& path);

}  // namespace dovo::win
