#pragma once
// A strict reading of the XML files the exporters write. pugixml parses the structure, but it is lenient about
// characters: it takes raw control bytes, character references such as "&#01;", malformed UTF-8 and "--" inside a
// comment, all of which XML 1.0 forbids and a validating reader refuses. Those are checked here on the bytes.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace dovo::test_support {

// The Char production of XML 1.0.
inline bool IsXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// One UTF-8 sequence at i (moved past it). False for a malformed one: a stray or missing continuation byte, an
// overlong form, a surrogate or a value beyond U+10FFFF.
inline bool NextUtf8(const std::string& s, std::size_t& i, uint32_t& c) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t extra = 0;
    uint32_t min = 0;
    if (b < 0x80) {
        c = b;
        ++i;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, c = b & 0x07;
    } else {
        return false;
    }
    if (i + extra >= s.size()) {
        return false;
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return false;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Empty when the bytes are a well-formed XML 1.0 document in UTF-8; otherwise what is wrong and where.
inline std::string XmlProblem(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t at = i;
        uint32_t c = 0;
        if (!NextUtf8(bytes, i, c)) {
            return "malformed UTF-8 at byte " + std::to_string(at);
        }
        if (!IsXmlChar(c)) {
            return "character " + std::to_string(c) + " at byte " + std::to_string(at);
        }
    }
    for (std::size_t at = bytes.find("&#"); at != std::string::npos; at = bytes.find("&#", at + 2)) {
        const bool hex = at + 2 < bytes.size() && bytes[at + 2] == 'x';
        const std::size_t end = bytes.find(';', at);
        const std::string digits =
            bytes.substr(at + (hex ? 3 : 2), end == std::string::npos ? 0 : end - at - (hex ? 3 : 2));
        uint32_t c = 0;
        try {
            c = static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
        } catch (...) {
            return "bad character reference at byte " + std::to_string(at);
        }
        if (!IsXmlChar(c)) {
            return "reference to character " + std::to_string(c) + " at byte " + std::to_string(at);
        }
    }
    for (std::size_t at = bytes.find("<!--"); at != std::string::npos; at = bytes.find("<!--", at + 4)) {
        const std::size_t end = bytes.find("-->", at + 4);
        if (end == std::string::npos) {
            return "unclosed comment at byte " + std::to_string(at);
        }
        const std::string text = bytes.substr(at + 4, end - at - 4);
        if (text.find("--") != std::string::npos || (!text.empty() && text.back() == '-')) {
            return "\"--\" inside the comment at byte " + std::to_string(at);
        }
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(
        bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!result) {
        return std::string("pugixml: ") + result.description() + " at byte " + std::to_string(result.offset);
    }
    return {};
}

// Parses the bytes into the document when they are well-formed (see XmlProblem); for EXPECT_TRUE / ASSERT_TRUE.
inline ::testing::AssertionResult ParseStrictXml(const std::string& bytes, pugi::xml_document& document) {
    const std::string problem = XmlProblem(bytes);
    if (!problem.empty()) {
        return ::testing::AssertionFailure() << "not well-formed XML: " << problem;
    }
    document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_declaration,
                         pugi::encoding_utf8);
    return ::testing::AssertionSuccess();
}

}  // namespace dovo::test_support
