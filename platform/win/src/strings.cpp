#include "dovo/win/strings.hpp"

namespace dovo::win {

std::string Trim(std::string_view text, std::string_view chars)
{
    const auto first = text.find_first_not_of(chars);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(chars);
    return std::string(text.substr(first, last - first + 1));
}

std::string RTrim(std::string_view text, std::string_view chars)
{
    const auto last = text.find_last_not_of(chars);
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(0, last + 1));
}

} // namespace dovo::win
