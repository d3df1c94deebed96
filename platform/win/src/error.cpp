#include "dovo/win/error.hpp"

#include <cerrno>

namespace dovo::win {

SuiteError::SuiteError(int number_, std::string description_)
    : std::runtime_error(description_), number(number_), description(std::move(description_)) {}

std::string ErrorDescription(int number) {
    switch (number) {
    case kInvalidArgument: return "Invalid procedure call or argument";
    case kOverflow: return "Overflow";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kOutOfMemory: return "Out of memory";
    case kDivisionByZero: return "Division by zero";
    case kTypeMismatch: return "Type mismatch";
    case kFileNotFound: return "File not found";
    case kInputPastEnd: return "Input past end of file";
    case kPermissionDenied: return "Permission denied";
    case kPathFileAccess: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    case kObjectNotSet: return "Object variable or With block variable not set";
    case kPrinterError: return "Printer error";
    case kCancel: return "Cancel was selected.";
    default: return {};
    }
}

int ErrorNumberFrom(const std::error_code& ec) {
    const std::error_condition cond = ec.default_error_condition();
    if (cond == std::errc::no_such_file_or_directory) {
        return kFileNotFound;
    }
    if (cond == std::errc::not_a_directory) {
        return kPathNotFound;
    }
    if (cond == std::errc::permission_denied || cond == std::errc::operation_not_permitted ||
        cond == std::errc::read_only_file_system || cond == std::errc::is_a_directory ||
        cond == std::errc::file_exists || cond == std::errc::device_or_resource_busy ||
        cond == std::errc::text_file_busy) {
        return kPathFileAccess;
    }
    if (cond == std::errc::invalid_argument || cond == std::errc::filename_too_long) {
        return kInvalidArgument;
    }
    if (cond == std::errc::value_too_large || cond == std::errc::result_out_of_range) {
        return kOverflow;
    }
    return kPathFileAccess;
}

void ThrowFrom(const std::error_code& ec, const std::string& what) {
    const int number = ErrorNumberFrom(ec);
    std::string text = ErrorDescription(number);
    if (!what.empty()) {
        text += ": " + what;
    }
    text += " (" + ec.message() + ")";
    throw SuiteError(number, text);
}

int WriteErrorNumber(const std::error_code& ec) {
    const std::error_condition cond = ec.default_error_condition();
    if (cond == std::errc::permission_denied || cond == std::errc::operation_not_permitted) {
        return kPermissionDenied;
    }
    return kPathFileAccess;
}

void ThrowWriteError(const std::error_code& ec, const std::string& path) {
    const int number = WriteErrorNumber(ec);
    std::string text = ErrorDescription(number) + ": " + path;
    if (ec == std::errc::device_or_resource_busy) {
        text += " (busy: another process holds its lock)";
    }
    throw SuiteError(number, text);
}

}  // namespace dovo::win
