// Code-page text: any bytes as Windows-1252 become UTF-8 and come back unchanged (the five bytes the code page leaves
// undefined come back as '?'); any bytes as UTF-8 become Windows-1252 whose UTF-8 form converts to the same bytes.
#include <string>

#include "dovo/win/text.hpp"
#include "fuzz_support.hpp"

namespace win = dovo::win;

namespace {

bool Undefined(unsigned char c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string expected = bytes;
    for (char& c : expected)
        if (Undefined(static_cast<unsigned char>(c))) c = '?';
    DOVO_FUZZ_CHECK(win::Utf8ToCp1252(win::Cp1252ToUtf8(bytes)) == expected, "Windows-1252 text round trips");

    const std::string narrowed = win::Utf8ToCp1252(bytes);
    DOVO_FUZZ_CHECK(narrowed.size() <= bytes.size(), "narrowing never grows the text");
    DOVO_FUZZ_CHECK(win::Utf8ToCp1252(win::Cp1252ToUtf8(narrowed)) == narrowed, "narrowed text round trips");
    return 0;
}
