#pragma once
// Number parsing and formatting as the suite's programs did it, independent of the process locale.
#include <cstdint>
#include <string>

namespace dovo::win {

// Val: the leading number of a text. Leading blanks (and blanks between digits, as Val skips them) are ignored,
// optional sign, digits, "." decimal, optional exponent (E/D); "&H" hex and "&O" octal prefixes; no number gives 0.
double Val(const std::string& text);

// Round half to even to an integer of the given width; out of range throws SuiteError 6 (Overflow).
int16_t CInt(double value);
int32_t CLng(double value);
// Round half to even without range check.
double RoundHalfEven(double value);
// Convert to single precision (float); out of float range throws SuiteError 6.
float CSng(double value);

// The general number-to-text form (Str$/CStr without the leading blank): up to 15 significant digits for a
// double, 7 for a single, no trailing zeros, no leading zero dropped ("0.5"), exponent form "1E+16" / "1E-05"
// where the classic form uses it. decimal_sign replaces ".".
std::string NumberToText(double value, char decimal_sign = '.');
std::string SingleToText(float value, char decimal_sign = '.');

// The regional number signs. Default provider: the user's LC_NUMERIC (from the environment: LC_ALL, LC_NUMERIC,
// LANG), never the process locale. Tests install their own.
struct NumberSigns {
    char decimal = '.';
    char thousands = ',';
};
class LocaleProvider {
public:
    virtual ~LocaleProvider() = default;
    virtual NumberSigns Signs() const = 0;
};
// The provider in force (never null); SetLocaleProvider(nullptr) restores the default.
const LocaleProvider& CurrentLocale();
void SetLocaleProvider(const LocaleProvider* provider);

// Installs a provider for the lifetime of a scope (tests); the one in force before comes back at its end.
class ScopedLocaleProvider {
public:
    explicit ScopedLocaleProvider(const LocaleProvider& provider);
    ~ScopedLocaleProvider();
    ScopedLocaleProvider(const ScopedLocaleProvider&) = delete;
    ScopedLocaleProvider& operator=(const ScopedLocaleProvider&) = delete;

private:
    const LocaleProvider* previous_;
};

// The signs for a locale name such as "de_DE.UTF-8" ("C", "POSIX" and empty give "." and ","). Known languages
// come from a built-in table; others from the named locale when it is installed, else "." and ",".
NumberSigns SignsForLocaleName(const std::string& name);
// The signs of the first of LC_ALL, LC_NUMERIC, LANG that is set and not empty (what the default provider gives).
NumberSigns SignsFromEnvironment();

}  // namespace dovo::win
