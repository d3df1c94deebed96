#include "dovo/pallet_file/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "dovo/win/strings.hpp"

namespace dovo::pallet_file {
namespace {

// A finite value as 15 significant decimal digits and the power of ten of the first digit, so that
// |value| = 0.d1d2...d15 x 10^(exponent + 1). The digits come from the shortest correct rounding to 15 places, which
// is what the suite's number formatting works on (1.005 formats to two decimals as "1.01").
struct Digits {
    std::string digits;  // 15 characters '0'-'9'
    int exponent = 0;    // decimal exponent of digits[0]
};

// A double holds at most 17 significant decimal digits; more would only spell out its binary expansion.
constexpr int kMaxSignificant = 17;

Digits SignificantDigits(double magnitude, int significant) {
    significant = std::clamp(significant, 1, kMaxSignificant);
    // "d." + 16 digits + "e+308" fits with room to spare.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
    Digits d;
    if (res.ec != std::errc()) {
        // Cannot happen with the digits clamped; an empty result must never read the buffer.
        d.digits.assign(static_cast<std::size_t>(significant), '0');
        return d;
    }
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9') d.digits.push_back(c);
    int exp = 0;
    std::string_view exp_text = text.substr(e + 1);
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp);
    d.exponent = exp;
    return d;
}

// The value with exactly `decimals` decimals and at least `min_int` integer digits, rounded half away from zero on
// its 15 significant digits. `optional` trailing decimal places are dropped while they are zero.
std::string FixedText(double value, int min_int, int decimals, int optional) {
    if (!std::isfinite(value)) value = 0;
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    std::string int_part, frac_part;
    if (magnitude == 0) {
        frac_part.assign(static_cast<std::size_t>(decimals), '0');
    } else {
        Digits d = SignificantDigits(magnitude, 15);
        // Position of the decimal point within the digits: digits[0 .. point-1] are the integer digits.
        int point = d.exponent + 1;
        int keep = point + decimals;  // digits kept after rounding
        std::string digits = d.digits;
        if (keep < 0) {
            digits.clear();
        } else if (keep < static_cast<int>(digits.size())) {
            bool up = digits[static_cast<std::size_t>(keep)] >= '5';
            digits.resize(static_cast<std::size_t>(keep));
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                    digits[static_cast<std::size_t>(i--)] = '0';
                if (i >= 0) {
                    ++digits[static_cast<std::size_t>(i)];
                } else {
                    digits.insert(digits.begin(), '1');
                    ++point;
                }
            }
        }
        // Lay the kept digits out around the point.
        if (point <= 0) {
            frac_part.assign(static_cast<std::size_t>(-point), '0');
            frac_part += digits;
        } else {
            std::size_t p = static_cast<std::size_t>(point);
            int_part = digits.substr(0, std::min(p, digits.size()));
            int_part.append(p - int_part.size(), '0');
            if (digits.size() > p) frac_part = digits.substr(p);
        }
        frac_part.resize(static_cast<std::size_t>(decimals), '0');
    }
    std::size_t first_nonzero = int_part.find_first_not_of('0');
    int_part = first_nonzero == std::string::npos ? std::string() : int_part.substr(first_nonzero);
    if (static_cast<int>(int_part.size()) < min_int)
        int_part.insert(0, static_cast<std::size_t>(min_int) - int_part.size(), '0');
    int min_decimals = decimals - optional;
    while (static_cast<int>(frac_part.size()) > min_decimals && frac_part.back() == '0') frac_part.pop_back();
    bool zero =
        int_part.find_first_not_of('0') == std::string::npos && frac_part.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += int_part;
    if (!frac_part.empty()) {
        out += '.';
        out += frac_part;
    }
    return out;
}

std::string FitLeft(std::string text, std::size_t width) {
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double f = std::floor(value);
    double diff = value - f;
    if (diff < 0.5) return f;
    if (diff > 0.5) return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::string FormatField(std::string_view text, int16_t width, int16_t align, int16_t decimals) {
    std::string t(win::TrimView(text));
    if (decimals == 1) {
        std::size_t dot = t.find('.');
        if (dot != std::string::npos) {
            std::size_t after = t.size() - dot - 1;
            if (after < 4) t.append(4 - after, '0');
        }
    }
    t = std::string(win::TrimView(t));
    if (width > 0 && t.size() < static_cast<std::size_t>(width)) {
        std::string pad(static_cast<std::size_t>(width) - t.size(), ' ');
        t = align == 1 ? pad + t : t + pad;
    }
    return t;
}

std::string FormatFixedNumber(double value, std::string_view pattern) {
    std::size_t dot = pattern.find('.');
    std::string_view int_pat = pattern.substr(0, dot);
    std::string_view frac_pat = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
    int min_int = 0;
    for (char c : int_pat) min_int += c == '0';
    int decimals = 0, optional = 0;
    for (char c : frac_pat) {
        if (c == '0') ++decimals;
        if (c == '#') ++decimals, ++optional;
    }
    std::string t = FixedText(value, min_int, decimals, optional);
    std::size_t len = pattern.size();
    if (t.size() < len) return std::string(len - t.size(), ' ') + t;
    t.resize(len);
    return t;
}

std::string FormatCount(int32_t value) { return FormatField(std::to_string(value), 5, 1, 0); }

std::string FormatMeasure(double value) { return FormatField(FormatFixedNumber(value, "0.0000"), 10, 1, 1); }

std::string GeneralNumber(double value, int significant) {
    if (!std::isfinite(value) || value == 0) return "0";
    significant = std::clamp(significant, 1, kMaxSignificant);
    bool negative = value < 0;
    Digits d = SignificantDigits(std::fabs(value), significant);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    int exp = d.exponent;
    if (exp >= significant || exp < -4) {
        // Exponent form: "1.5E+16", "1E-05".
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exp < 0 ? "E-" : "E+";
        int a = exp < 0 ? -exp : exp;
        if (a < 10) out += '0';
        out += std::to_string(a);
        return out;
    }
    if (exp < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += digits;
        return out;
    }
    std::size_t int_len = static_cast<std::size_t>(exp) + 1;
    if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
    } else {
        out += digits.substr(0, int_len);
        out += '.';
        out += digits.substr(int_len);
    }
    return out;
}

std::string FormatPlain(double value, int width, int significant) {
    return FitLeft(GeneralNumber(value, significant), static_cast<std::size_t>(width < 0 ? 0 : width));
}

std::string FixedDecimals(double value, int decimals) { return FixedText(value, 1, decimals < 0 ? 0 : decimals, 0); }

std::string FormatTwoDecimal(double value) { return FitLeft(FixedDecimals(value, 2), 5); }

std::string FormatColour(uint32_t colour) {
    if (colour == 0) return {};
    return FitLeft(std::to_string(colour), 10);
}

double ReadNumberField(std::string_view field) {
    // Blanks are skipped wherever they stand, as the suite's Val does. The number is copied out without them into a
    // buffer on the stack (fields are short; a longer text takes a string): sign, digits, point, digits, exponent,
    // with a 0 before a point that has no digit in front, as from_chars wants one.
    char small_buffer[64];
    std::string large_buffer;
    char* s = small_buffer;
    if (field.size() > sizeof small_buffer) {
        large_buffer.resize(field.size());
        s = large_buffer.data();
    }
    std::size_t n = 0;
    for (char c : field)
        if (c != ' ' && c != '\t' && c != '\n') s[n++] = c;
    char small_num[sizeof small_buffer + 2];
    std::string large_num;
    char* num = small_num;
    if (n + 2 > sizeof small_num) {
        large_num.resize(n + 2);
        num = large_num.data();
    }
    std::size_t length = 0;
    std::size_t i = 0;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') num[length++] = '-';
        ++i;
    }
    if (i < n && s[i] == '.') num[length++] = '0';
    std::size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') num[length++] = s[i++], ++digits;
    if (i < n && s[i] == '.') {
        num[length++] = '.';
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') num[length++] = s[i++], ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::size_t exp_at = length;
        num[length++] = 'e';
        if (j < n && (s[j] == '+' || s[j] == '-')) num[length++] = s[j++];
        std::size_t exp_digits = 0;
        while (j < n && s[j] >= '0' && s[j] <= '9') num[length++] = s[j++], ++exp_digits;
        if (exp_digits == 0) length = exp_at;  // a letter without digits is no exponent
    }
    double value = 0;
    auto res = std::from_chars(num, num + length, value);
    if (res.ec != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

std::string_view Columns(std::string_view line, int first, int width) {
    if (first < 1 || width <= 0) return {};
    std::size_t start = static_cast<std::size_t>(first - 1);
    if (start >= line.size()) return {};
    return line.substr(start, static_cast<std::size_t>(width));
}

bool IsBlankField(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace dovo::pallet_file
