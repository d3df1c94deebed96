#include "dovo/exportkit/environment.hpp"

#include "dovo/win/text.hpp"

namespace dovo::exportkit {

namespace {

bool IsValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string ExchangeFilePath() {
    const std::string windows = GetWindowsFolder();
    const std::string folder = dovo::win::FileExists(windows + "dvExt.ini") ? windows : GetUserSuiteFolder();
    return folder + "dvext.ini";
}

std::string FileNameToText(const std::string& name) { return IsValidUtf8(name) ? dovo::win::Utf8ToCp1252(name) : name; }

std::string FileNameToUtf8(const std::string& name) { return IsValidUtf8(name) ? name : dovo::win::Cp1252ToUtf8(name); }

}  // namespace dovo::exportkit
