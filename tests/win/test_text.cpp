#include <gtest/gtest.h>

#include "dovo/win/text.hpp"

using namespace dovo::win;

namespace {

bool IsUndefined1252(int byte) { return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D; }

}  // namespace

TEST(Cp1252Test, EveryByteRoundTripsExceptTheFiveUndefined) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(byte);
        const std::string back = Utf8ToCp1252(utf8);
        if (IsUndefined1252(b)) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << "byte " << b;
            EXPECT_EQ(back, "?") << "byte " << b;
        } else {
            EXPECT_EQ(back, byte) << "byte " << b;
        }
    }
}

TEST(Cp1252Test, WholeTextRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (!IsUndefined1252(b)) {
            all += static_cast<char>(b);
        }
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252Test, KnownCharacters) {
    // Points of the published Windows-1252 table, the 0x80..0x9F block in particular.
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},
        {0x00, ""},              // NUL; compared as one byte below
        {0x80, "\xE2\x82\xAC"},  // EURO SIGN
        {0x8A, "\xC5\xA0"},      // S WITH CARON
        {0x92, "\xE2\x80\x99"},  // RIGHT SINGLE QUOTATION MARK
        {0x99, "\xE2\x84\xA2"},  // TRADE MARK SIGN
        {0x9F, "\xC5\xB8"},      // Y WITH DIAERESIS
        {0xA0, "\xC2\xA0"},      // NO-BREAK SPACE
        {0xB0, "\xC2\xB0"},      // DEGREE SIGN
        {0xE9, "\xC3\xA9"},      // e WITH ACUTE
        {0xFF, "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        const std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), expected) << int(c.byte);
    }
    EXPECT_EQ(Cp1252ToUtf8("Gr\xFC\xDF"
                           "e 10\xB0"),
              "Gr\xC3\xBC\xC3\x9F"
              "e 10\xC2\xB0");
}

TEST(Cp1252Test, Utf8OutsideTheCodePageAndMalformedBecomeQuestionMarks) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"plain", "abc", "abc"},
        {"euro",
         "\xE2\x82\xAC"
         "5",
         "\x80"
         "5"},
        {"greek omega", "\xCE\xA9", "?"},
        {"emoji is one character",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"replacement char", "\xEF\xBF\xBD", "?"},
        {"C1 control U+0081", "\xC2\x81", "?"},
        {"C1 control U+0080", "\xC2\x80", "?"},
        {"stray continuation",
         "a\x80"
         "b",
         "a?b"},
        {"invalid byte FF",
         "a\xFF"
         "b",
         "a?b"},
        {"truncated at end", "ab\xC3", "ab?"},
        {"truncated before ASCII",
         "\xC3"
         "A",
         "?A"},
        {"truncated three-byte",
         "\xE2\x82"
         "x",
         "?x"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three-byte", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.name;
    }
}
