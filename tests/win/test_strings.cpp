#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "dovo/win/strings.hpp"

using namespace dovo::win;

namespace {

struct TrimCase {
    std::string input;
    std::string chars;  // "" here stands for the default (the blank only)
    std::string both;   // Trim
    std::string right;  // RTrim
};

TEST(TrimTest, BothEndsAndEnd) {
    const TrimCase cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},  // blanks only give ""
        {"abc", "", "abc", "abc"},
        {"  a b  ", "", "a b", "  a b"},    // inner blanks stay; RTrim keeps the leading ones
        {"\ta\t", "", "\ta\t", "\ta\t"},    // by default a tab is not a blank
        {" a\r\n", "", "a\r\n", " a\r\n"},  // nor are CR and LF
        {std::string(" a\0 ", 4), "", std::string("a\0", 2), std::string(" a\0", 3)},  // a NUL is text
        {" \t a \t ", " \t", "a", " \t a"},                                            // blank and tab
        {" \t\r\v\f", " \t\r\v\f", "", ""},  // nothing but the given characters
        {"\f k = v \r", " \t\r\v\f", "k = v", "\f k = v"},
        {"xxaxx", "x", "a", "xxa"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TrimCase& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        if (c.chars.empty()) {
            EXPECT_EQ(Trim(c.input), c.both);
            EXPECT_EQ(RTrim(c.input), c.right);
            EXPECT_EQ(TrimView(c.input), c.both);
            EXPECT_EQ(RTrimView(c.input), c.right);
        } else {
            EXPECT_EQ(Trim(c.input, c.chars), c.both);
            EXPECT_EQ(RTrim(c.input, c.chars), c.right);
            EXPECT_EQ(TrimView(c.input, c.chars), c.both);
            EXPECT_EQ(RTrimView(c.input, c.chars), c.right);
        }
    }
}

}  // namespace
