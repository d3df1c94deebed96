// dovo_langc: compiles a dictionary source into the binary language file.
//
// Source format, one entry a line:
//   <id> <text>          the text runs to the end of the line; blanks around it are dropped
//   <id> "<text>"        a quoted text keeps its blanks; \" \\ \n \t are the escapes inside quotes
//   # comment            lines starting with '#' and blank lines are ignored
// Ids are 0 to 7999, each at most once. The source may be UTF-8 (converted to Windows-1252; a character that
// Windows-1252 lacks is an error) or plain Windows-1252 bytes.
//
// Usage: dovo_langc <source> <output>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "dovo/lang/language_file.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/strings.hpp"
#include "dovo/win/text.hpp"

namespace {

// An entry line and its text lose blanks and tabs at both ends.
constexpr std::string_view kBlankAndTab = " \t";

bool IsValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + std::size_t(k)]) >> 6) != 0x2) return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

bool Unquote(const std::string& quoted, std::string& out) {
    out.clear();
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '\\') {
            if (i + 2 >= quoted.size()) return false;
            const char e = quoted[++i];
            switch (e) {
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            default: return false;
            }
        }
        out.push_back(c);
    }
    return true;
}

int Fail(const std::string& source, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), line, what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dovo_langc <source> <output>\n");
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];
    auto bytes = dovo::win::ReadFileBytes(source);
    if (!bytes) {
        std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
        return 1;
    }
    const bool utf8 = IsValidUtf8(*bytes);

    std::map<int, std::string> texts;
    std::istringstream in(*bytes);
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = dovo::win::Trim(line, kBlankAndTab);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::size_t digits = 0;
        while (digits < trimmed.size() && trimmed[digits] >= '0' && trimmed[digits] <= '9') ++digits;
        if (digits == 0 || digits > 4) return Fail(source, line_number, "an entry must start with an id of 0 to 7999");
        const int id = std::stoi(trimmed.substr(0, digits));
        if (id >= dovo::lang::kTextCount) return Fail(source, line_number, "id above 7999");
        if (digits < trimmed.size() && trimmed[digits] != ' ' && trimmed[digits] != '\t')
            return Fail(source, line_number, "the id must be followed by a blank");
        std::string text = dovo::win::Trim(trimmed.substr(digits), kBlankAndTab);
        if (!text.empty() && text.front() == '"') {
            std::string unquoted;
            if (text.size() < 2 || text.back() != '"' || !Unquote(text, unquoted))
                return Fail(source, line_number, "badly quoted text");
            text = unquoted;
        }
        if (utf8) {
            const std::string converted = dovo::win::Utf8ToCp1252(text);
            if (dovo::win::Cp1252ToUtf8(converted) != text)
                return Fail(source, line_number, "a character that Windows-1252 cannot hold");
            text = converted;
        }
        if (text.find('\0') != std::string::npos) return Fail(source, line_number, "a NUL inside the text");
        if (!texts.emplace(id, text).second)
            return Fail(source, line_number, "id " + std::to_string(id) + " given twice");
    }
    if (!dovo::win::WriteFileAtomic(output, dovo::lang::BuildLanguageFile(texts))) {
        std::fprintf(stderr, "%s: cannot be written\n", output.c_str());
        return 1;
    }
    return 0;
}
