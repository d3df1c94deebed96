#include "dovo/win/numbers.hpp"

#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/text.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <string_view>
#include <system_error>

namespace dovo::win {

namespace {

[[noreturn]] void ThrowOverflow() { throw SuiteError(kOverflow, ErrorDescription(kOverflow)); }

// Val ignores blanks, tabs and line feeds anywhere in the number.
bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

class ValReader {
public:
    explicit ValReader(const std::string& text) : text_(text) {}

    // The next character that is not a blank, without taking it ('\0' at the end).
    char Peek() {
        while (pos_ < text_.size() && IsValBlank(text_[pos_])) {
            ++pos_;
        }
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void Take() { ++pos_; }

private:
    const std::string& text_;
    std::size_t pos_ = 0;
};

int DigitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    }
    return v < radix ? v : -1;
}

// "&H" / "&O" literals: up to four hex digits are an Integer (so "&HFFFF" is -1), more a Long; a trailing "&" makes
// the value a Long ("&HFFFF&" is 65535).
double ValRadix(ValReader& in, int radix) {
    uint64_t value = 0;
    bool any = false;
    for (int d; (d = DigitValue(in.Peek(), radix)) >= 0; in.Take()) {
        value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
        any = true;
        if (value > 0xFFFFFFFFu) {
            ThrowOverflow();
        }
    }
    if (!any) {
        return 0;
    }
    const bool long_suffix = in.Peek() == '&';
    if (value <= 0xFFFFu && !long_suffix) {
        return static_cast<int16_t>(static_cast<uint16_t>(value));
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

double ValDecimal(ValReader& in) {
    std::string number;  // the accepted characters in from_chars form
    bool negative = false;
    if (in.Peek() == '-' || in.Peek() == '+') {
        negative = in.Peek() == '-';
        in.Take();
    }
    long integer_digits = 0;  // significant digits before the decimal sign, to tell overflow from underflow
    bool mantissa = false;
    for (; std::isdigit(static_cast<unsigned char>(in.Peek())); in.Take()) {
        if (integer_digits > 0 || in.Peek() != '0') {
            ++integer_digits;
        }
        number += in.Peek();
        mantissa = true;
    }
    bool nonzero = integer_digits > 0;
    long leading_fraction_zeros = 0;
    if (in.Peek() == '.') {
        in.Take();
        number += '.';
        for (; std::isdigit(static_cast<unsigned char>(in.Peek())); in.Take()) {
            if (!nonzero && in.Peek() == '0') {
                ++leading_fraction_zeros;
            }
            nonzero = nonzero || in.Peek() != '0';
            number += in.Peek();
            mantissa = true;
        }
    }
    if (!mantissa) {
        return 0;
    }
    long exponent = 0;
    const char e = in.Peek();
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        in.Take();
        bool exp_negative = false;
        if (in.Peek() == '-' || in.Peek() == '+') {
            exp_negative = in.Peek() == '-';
            in.Take();
        }
        bool exp_digits = false;
        for (; std::isdigit(static_cast<unsigned char>(in.Peek())); in.Take()) {
            exponent = std::min(exponent * 10 + (in.Peek() - '0'), 100000L);
            exp_digits = true;
        }
        if (exp_digits) {
            if (exp_negative) {
                exponent = -exponent;
            }
            number += 'e' + std::to_string(exponent);
        }
    }
    if (!nonzero) {
        return 0;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // The decimal exponent of the first significant digit says which way the range was left.
        const long magnitude = (integer_digits > 0 ? integer_digits : -leading_fraction_zeros) + exponent;
        if (magnitude > 0) {
            ThrowOverflow();
        }
        return 0;
    }
    if (ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

// The general form from a value's significant digits: fixed notation while the decimal exponent lies in
// [-4, precision), else d.dddE+XX with at least two exponent digits.
template <typename T>
std::string GeneralText(T value, int precision, char decimal_sign) {
    if (std::isnan(value)) {
        return "-1" + std::string(1, decimal_sign) + "#IND";
    }
    if (std::isinf(value)) {
        return std::string(value < 0 ? "-1" : "1") + decimal_sign + "#INF";
    }
    if (value == 0) {
        return "0";
    }
    char buf[64];
    // A whole number of at most `precision` digits is written as it stands: its digits are its significant digits.
    if (std::abs(value) < kPowersOfTen[precision] && value == std::trunc(value)) {
        const auto whole = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
        return std::string(buf, whole.ptr);
    }
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    const std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
    const std::size_t e_pos = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (const char c : sci.substr(0, e_pos)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    if (!exp_text.empty() && exp_text.front() == '+') {
        exp_text.remove_prefix(1);
    }
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= precision) {  // 0.0001 stays fixed, 0.00001 is 1E-05
        out += digits[0];
        if (digits.size() > 1) {
            out += decimal_sign;
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const std::string mag = std::to_string(std::abs(exponent));
        if (mag.size() < 2) {
            out += '0';
        }
        out += mag;
        return out;
    }
    if (exponent < 0) {
        out += '0';
        out += decimal_sign;
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto int_len = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
    } else {
        out.append(digits, 0, int_len);
        out += decimal_sign;
        out.append(digits, int_len);
    }
    return out;
}

// Regional signs by language (and a few language_TERRITORY exceptions), as the Windows regional defaults give
// them. 0xA0 is the no-break space in Windows-1252.
struct LocaleSigns {
    std::string_view name;
    NumberSigns signs;
};
constexpr NumberSigns kDot{'.', ','};
constexpr NumberSigns kComma{',', '.'};
constexpr NumberSigns kCommaSpace{',', '\xA0'};
constexpr NumberSigns kSwiss{'.', '\''};
constexpr LocaleSigns kLocaleTable[] = {
    {"de_CH", kSwiss},   {"de_LI", kSwiss},   {"fr_CH", kSwiss},   {"it_CH", kSwiss},   {"es_MX", kDot},
    {"en", kDot},        {"ja", kDot},        {"zh", kDot},        {"ko", kDot},        {"he", kDot},
    {"th", kDot},        {"ga", kDot},        {"de", kComma},      {"it", kComma},      {"es", kComma},
    {"nl", kComma},      {"pt", kComma},      {"da", kComma},      {"tr", kComma},      {"el", kComma},
    {"ro", kComma},      {"id", kComma},      {"sl", kComma},      {"hr", kComma},      {"sr", kComma},
    {"ca", kComma},      {"fr", kCommaSpace}, {"sv", kCommaSpace}, {"fi", kCommaSpace}, {"nb", kCommaSpace},
    {"no", kCommaSpace}, {"nn", kCommaSpace}, {"pl", kCommaSpace}, {"cs", kCommaSpace}, {"sk", kCommaSpace},
    {"ru", kCommaSpace}, {"uk", kCommaSpace}, {"hu", kCommaSpace}, {"bg", kCommaSpace}, {"lt", kCommaSpace},
    {"lv", kCommaSpace}, {"et", kCommaSpace},
};

// Ask the C library about a named locale without touching the process locale. Used only for languages the table
// does not know, and only when that locale is installed.
bool SignsFromInstalledLocale(const std::string& name, NumberSigns& signs) {
    locale_t loc = newlocale(LC_NUMERIC_MASK, name.c_str(), static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) {
        return false;
    }
    const std::string decimal = nl_langinfo_l(RADIXCHAR, loc);
    const std::string thousands = nl_langinfo_l(THOUSEP, loc);
    freelocale(loc);
    if (decimal.size() != 1) {
        return false;
    }
    signs.decimal = decimal[0];
    if (thousands.empty()) {
        signs.thousands = signs.decimal == ',' ? '.' : ',';
    } else if (thousands.size() == 1) {
        signs.thousands = thousands[0];
    } else {
        const std::string byte = Utf8ToCp1252(thousands);
        // Thin and narrow spaces have no Windows-1252 form; the no-break space stands in for them.
        signs.thousands = byte.size() == 1 && byte[0] != '?' ? byte[0] : '\xA0';
    }
    return true;
}

class EnvironmentLocale : public LocaleProvider {
public:
    NumberSigns Signs() const override { return SignsFromEnvironment(); }
};

const EnvironmentLocale kEnvironmentLocale;
std::atomic<const LocaleProvider*> g_locale{nullptr};

}  // namespace

double Val(const std::string& text) {
    ValReader in(text);
    if (in.Peek() == '&') {
        in.Take();
        const char kind = ToUpperAscii(std::string(1, in.Peek())).front();
        if (kind == 'H' || kind == 'O') {
            in.Take();
            return ValRadix(in, kind == 'H' ? 16 : 8);
        }
        return 0;
    }
    return ValDecimal(in);
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double down = std::floor(value);
    const double fraction = value - down;  // exact for every double
    if (fraction > 0.5) {
        return down + 1;
    }
    if (fraction < 0.5) {
        return down;
    }
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

int16_t CInt(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<int16_t>::min() && r <= std::numeric_limits<int16_t>::max())) {
        ThrowOverflow();  // NaN lands here too
    }
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
        ThrowOverflow();
    }
    return static_cast<int32_t>(r);
}

float CSng(double value) {
    if (std::isnan(value)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // The smallest magnitude that rounds past the largest float: halfway between FLT_MAX and 2^128.
    const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (std::fabs(value) >= limit) {
        ThrowOverflow();
    }
    return static_cast<float>(value);
}

std::string NumberToText(double value, char decimal_sign) { return GeneralText(value, 15, decimal_sign); }

std::string SingleToText(float value, char decimal_sign) { return GeneralText(value, 7, decimal_sign); }

NumberSigns SignsForLocaleName(const std::string& name) {
    const std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") {
        return {};
    }
    const std::size_t sep = base.find_first_of("_-");
    const std::string language = ToLowerAscii(base.substr(0, sep));
    const std::string territory = sep == std::string::npos ? std::string() : ToUpperAscii(base.substr(sep + 1));
    const std::string full = territory.empty() ? language : language + "_" + territory;
    for (const std::string& key : {full, language}) {
        for (const LocaleSigns& entry : kLocaleTable) {
            if (entry.name == key) {
                return entry.signs;
            }
        }
    }
    NumberSigns signs;
    if (SignsFromInstalledLocale(name, signs)) {
        return signs;
    }
    return {};
}

NumberSigns SignsFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return SignsForLocaleName(value);
        }
    }
    return {};
}

const LocaleProvider& CurrentLocale() {
    const LocaleProvider* provider = g_locale.load();
    return provider != nullptr ? *provider : kEnvironmentLocale;
}

void SetLocaleProvider(const LocaleProvider* provider) { g_locale.store(provider); }

ScopedLocaleProvider::ScopedLocaleProvider(const LocaleProvider& provider) : previous_(g_locale.exchange(&provider)) {}

ScopedLocaleProvider::~ScopedLocaleProvider() { g_locale.store(previous_); }

}  // namespace dovo::win
