#include "dovo/win/text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace dovo::win {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Bytes 0x80..0x9F; every other byte is the code point of the same value (Latin-1).
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC,       kReplacement, 0x201A, 0x0192, 0x201E, 0x2026,       0x2020, 0x2021,        // 80..87
    0x02C6,       0x2030,       0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,  // 88..8F
    kReplacement, 0x2018,       0x2019, 0x201C, 0x201D, 0x2022,       0x2013, 0x2014,        // 90..97
    0x02DC,       0x2122,       0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,        // 98..9F
};

char32_t CodePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

// The byte for a code point, or '?' when Windows-1252 has none.
char ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<char>(cp);
    }
    if (cp != kReplacement) {
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == cp) {
                return static_cast<char>(0x80 + i);
            }
        }
    }
    return '?';
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {  // every Windows-1252 character (and U+FFFD) fits in three bytes
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
    // Bytes below 0x80 are the same in both: most texts are only those and are their own UTF-8.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return bytes;
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    }
    return out;
}

bool NextUtf8(const std::string& utf8, std::size_t& i, char32_t& cp) {
    const std::size_t n = utf8.size();
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    }
    // Sequence length and the allowed range of the second byte (this rules out overlong forms, surrogates and
    // code points past U+10FFFF, as the UTF-8 standard requires).
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    if (length == 0) {  // stray continuation byte or invalid lead byte
        ++i;
        return false;
    }
    cp = lead & (0xFF >> (length + 1));
    std::size_t used = 1;
    for (; used < length; ++used) {
        if (i + used >= n) {
            break;
        }
        const auto b = static_cast<unsigned char>(utf8[i + used]);
        const bool in_range = used == 1 ? (b >= low && b <= high) : IsContinuation(b);
        if (!in_range) {
            break;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // A broken sequence ends at the byte that broke it, where reading resumes.
    i += used;
    return used == length;
}

std::string Utf8ToCp1252(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        out += NextUtf8(utf8, i, cp) ? ByteOf(cp) : '?';
    }
    return out;
}

}  // namespace dovo::win
