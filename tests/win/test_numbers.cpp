#include <gtest/gtest.h>

#include "dovo/win/error.hpp"
#include "dovo/win/numbers.hpp"
#include "scratch.hpp"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace dovo::win;

namespace {

// Runs f and gives the SuiteError number it threw, or 0.
template <typename F>
int ErrorOf(F&& f) {
    try {
        f();
    } catch (const SuiteError& e) {
        return e.number;
    }
    return 0;
}

}  // namespace

TEST(ValTest, LeadingNumberOfText) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"  12.5abc", 12.5},
        {"-3e2", -300},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", -1},      // four hex digits are an Integer
        {"&HFFFF&", 65535},  // the Long suffix keeps it positive
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {".5", 0.5},
        {"1 2 3", 123},  // blanks inside the number are skipped
        {"\t-\n4", -4},
        {"", 0},
        {"abc", 0},
        {"1,5", 1},
        {"+7", 7},
        {"1.2.3", 1.2},
        {"1e", 1},
        {"1e+", 1},
        {"2D3", 2000},
        {"2.5E-1x", 0.25},
        {"e5", 0},
        {"-", 0},
        {".", 0},
        {"&", 0},
        {"&H", 0},
        {"&HG", 0},
        {"1e-400", 0},
        {"000000000000000000000000000042", 42},
        {"0.1", 0.1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Val(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(ValTest, OutOfRangeIsOverflow) {
    EXPECT_EQ(ErrorOf([] { Val("1e400"); }), kOverflow);
    EXPECT_EQ(ErrorOf([] { Val("-1e400"); }), kOverflow);
    EXPECT_EQ(ErrorOf([] { Val("&H100000000"); }), kOverflow);
    EXPECT_EQ(ErrorOf([] { Val("0.0001e310"); }), 0);  // 1e306 is in range
}

TEST(RoundingTest, CIntRoundsHalfToEvenAndChecksRange) {
    struct Case {
        double value;
        std::optional<int16_t> result;  // nullopt: Overflow
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5000001, 3},
        {-0.4, 0},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768.5, -32768},
        {-32768.6, std::nullopt},
        {40000, std::nullopt},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.result) {
            EXPECT_EQ(CInt(c.value), *c.result) << c.value;
        } else {
            EXPECT_EQ(ErrorOf([&] { CInt(c.value); }), kOverflow) << c.value;
        }
    }
}

TEST(RoundingTest, CLngLimits) {
    struct Case {
        double value;
        std::optional<int32_t> result;
    } cases[] = {
        {2147483646.5, 2147483646},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.5, -2147483647 - 1},
        {-2147483648.6, std::nullopt},
        {-2147483649.0, std::nullopt},
        {-1.5, -2},
        {1e10, std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.result) {
            EXPECT_EQ(CLng(c.value), *c.result) << c.value;
        } else {
            EXPECT_EQ(ErrorOf([&] { CLng(c.value); }), kOverflow) << c.value;
        }
    }
}

TEST(RoundingTest, RoundHalfEvenWithoutRangeCheck) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(0.49999999999999994), 0);  // the largest double below one half
    EXPECT_EQ(RoundHalfEven(1e20 + 0.5), 1e20);
    EXPECT_EQ(RoundHalfEven(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1 is already whole
    EXPECT_EQ(RoundHalfEven(40000.5), 40000);
}

TEST(RoundingTest, CSngConvertsAndChecksFloatRange) {
    EXPECT_EQ(CSng(1.0 / 3), 1.0f / 3);
    EXPECT_EQ(CSng(FLT_MAX), FLT_MAX);
    EXPECT_EQ(CSng(-static_cast<double>(FLT_MAX)), -FLT_MAX);
    // Just past FLT_MAX but still rounding to it.
    EXPECT_EQ(CSng(std::ldexp(1.0, 128) - std::ldexp(1.0, 104) + std::ldexp(1.0, 102)), FLT_MAX);
    EXPECT_EQ(ErrorOf([] { CSng(std::ldexp(1.0, 128) - std::ldexp(1.0, 103)); }), kOverflow);
    EXPECT_EQ(ErrorOf([] { CSng(1e39); }), kOverflow);
    EXPECT_EQ(ErrorOf([] { CSng(-1e39); }), kOverflow);
    EXPECT_EQ(ErrorOf([] { CSng(std::numeric_limits<double>::infinity()); }), kOverflow);
    EXPECT_EQ(CSng(1e-50), 0.0f);  // underflow is zero, not an error
}

TEST(NumberTextTest, DoubleGeneralForm) {
    struct Case {
        double value;
        const char* dot;
        const char* comma;
    } cases[] = {
        {0.5, "0.5", "0,5"},
        {30, "30", "30"},
        {12.5, "12.5", "12,5"},
        {1e16, "1E+16", "1E+16"},
        {0.00001, "1E-05", "1E-05"},
        {0.0001, "0.0001", "0,0001"},
        {-0.25, "-0.25", "-0,25"},
        {1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {2.0 / 3, "0.666666666666667", "0,666666666666667"},
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {0.1 + 0.2, "0.3", "0,3"},
        {100, "100", "100"},
        {123456789012345, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},
        {999999999999999.4, "999999999999999", "999999999999999"},
        {999999999999999.9, "1E+15", "1E+15"},  // rounding to 15 digits moves the exponent
        {1.5e20, "1.5E+20", "1,5E+20"},
        {1.5e-10, "1.5E-10", "1,5E-10"},
        {1e100, "1E+100", "1E+100"},
        {-1234.5678, "-1234.5678", "-1234,5678"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberToText(c.value), c.dot) << c.dot;
        EXPECT_EQ(NumberToText(c.value, ','), c.comma) << c.dot;
    }
}

TEST(NumberTextTest, SingleGeneralForm) {
    struct Case {
        float value;
        const char* dot;
        const char* comma;
    } cases[] = {
        {1.0f / 3, "0.3333333", "0,3333333"},
        {0.1f, "0.1", "0,1"},
        {2.5f, "2.5", "2,5"},
        {1234567.0f, "1234567", "1234567"},
        {1e7f, "1E+07", "1E+07"},
        {16777216.0f, "1.677722E+07", "1,677722E+07"},
        {1e-5f, "1E-05", "1E-05"},
        {-0.75f, "-0.75", "-0,75"},
        {0.0f, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleToText(c.value), c.dot) << c.dot;
        EXPECT_EQ(SingleToText(c.value, ','), c.comma) << c.dot;
    }
}

TEST(LocaleTest, SignsForLocaleNames) {
    struct Case {
        const char* name;
        char decimal;
        char thousands;
    } cases[] = {
        {"de_DE.UTF-8", ',', '.'},
        {"de_DE@euro", ',', '.'},
        {"de", ',', '.'},
        {"de_AT.ISO-8859-1", ',', '.'},
        {"de_CH.UTF-8", '.', '\''},
        {"fr_FR.UTF-8", ',', '\xA0'},
        {"it_IT", ',', '.'},
        {"en_US.UTF-8", '.', ','},
        {"en_GB", '.', ','},
        {"C", '.', ','},
        {"C.UTF-8", '.', ','},
        {"POSIX", '.', ','},
        {"", '.', ','},
        {"xx_YY.UTF-8", '.', ','},  // unknown and not installed
    };
    for (const auto& c : cases) {
        const NumberSigns s = SignsForLocaleName(c.name);
        EXPECT_EQ(s.decimal, c.decimal) << c.name;
        EXPECT_EQ(s.thousands, c.thousands) << c.name;
    }
}

// Saves and restores the locale variables, so each test sets its own environment.
class LocaleEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            env_.Unset(name);
        }
    }

    dovo::test_support::EnvGuard env_;
};

TEST_F(LocaleEnvTest, DefaultProviderReadsTheEnvironmentInOrder) {
    EXPECT_EQ(CurrentLocale().Signs().decimal, '.');  // nothing set

    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(CurrentLocale().Signs().decimal, ',');
    EXPECT_EQ(CurrentLocale().Signs().thousands, '.');

    setenv("LC_NUMERIC", "en_US.UTF-8", 1);  // LC_NUMERIC beats LANG
    EXPECT_EQ(CurrentLocale().Signs().decimal, '.');

    setenv("LC_ALL", "fr_FR.UTF-8", 1);  // LC_ALL beats both
    EXPECT_EQ(CurrentLocale().Signs().decimal, ',');
    EXPECT_EQ(CurrentLocale().Signs().thousands, '\xA0');

    setenv("LC_ALL", "", 1);  // an empty variable counts as unset
    EXPECT_EQ(CurrentLocale().Signs().decimal, '.');
}

TEST_F(LocaleEnvTest, InstalledProviderWinsUntilReset) {
    struct Fixed : LocaleProvider {
        NumberSigns Signs() const override { return {';', '_'}; }
    } fixed;
    setenv("LANG", "de_DE.UTF-8", 1);
    SetLocaleProvider(&fixed);
    EXPECT_EQ(CurrentLocale().Signs().decimal, ';');
    EXPECT_EQ(CurrentLocale().Signs().thousands, '_');
    SetLocaleProvider(nullptr);
    EXPECT_EQ(CurrentLocale().Signs().decimal, ',');
}

TEST_F(LocaleEnvTest, ScopedProviderWinsUntilItsScopeEnds) {
    struct Fixed : LocaleProvider {
        explicit Fixed(char decimal) : decimal_(decimal) {}
        NumberSigns Signs() const override { return {decimal_, '_'}; }
        char decimal_;
    };
    const Fixed outer_signs(';'), inner_signs(':');
    setenv("LANG", "de_DE.UTF-8", 1);
    {
        const ScopedLocaleProvider outer(outer_signs);
        EXPECT_EQ(CurrentLocale().Signs().decimal, ';');
        {
            const ScopedLocaleProvider inner(inner_signs);
            EXPECT_EQ(CurrentLocale().Signs().decimal, ':');
        }
        EXPECT_EQ(CurrentLocale().Signs().decimal, ';');
    }
    EXPECT_EQ(CurrentLocale().Signs().decimal, ',');  // the environment's provider again
}

// Qt sets the process locale from the desktop, so on a German desktop printf and strtod take a decimal comma. The
// suite's number texts and reads must stay as they are whatever the process locale is.
TEST(ProcessLocaleTest, NumberTextsIgnoreTheProcessLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not on this machine";
    }
    struct Restore {
        std::string name;
        ~Restore() { std::setlocale(LC_ALL, name.c_str()); }
    } restore{before};
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");  // the locale really is in force

    EXPECT_DOUBLE_EQ(Val("1234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(Val("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(Val("2.5E3"), 2500.0);
    EXPECT_EQ(NumberToText(1234.5), "1234.5");
    EXPECT_EQ(NumberToText(0.000012), "1.2E-05");
    EXPECT_EQ(NumberToText(2.5, ','), "2,5");
    EXPECT_EQ(SingleToText(0.25f), "0.25");
}
