#include "dovo/win/strings.hpp"

namespace dovo::win {

std::string_view TrimView(std::string_view text, std::string_view chars) {
    const auto first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

std::string_view RTrimView(std::string_view text, std::string_view chars) {
    const auto last = text.find_last_not_of(chars);
    if (last == std::string_view::npos) {
        return {};
    }
    return text.substr(0, last + 1);
}

std::string Trim(std::string_view text, std::string_view chars) { return std::string(TrimView(text, chars)); }

std::string RTrim(std::string_view text, std::string_view chars) { return std::string(RTrimView(text, chars)); }

}  // namespace dovo::win
