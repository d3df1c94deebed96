#include "dovo/editor_model/text_support.hpp"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "dovo/lang/language_file.hpp"
#include "dovo/win/open_regular.hpp"
#include "dovo/win/paths.hpp"
#include "dovo/win/profile.hpp"
#include "dovo/win/strings.hpp"

namespace dovo::editor {
namespace {

struct TextState {
    std::string profile;
    lang::LanguageFile dictionary;
    const CColorTable* colors = nullptr;
};

TextState& State() {
    static TextState state;
    return state;
}

}  // namespace

// --- Profile -------------------------------------------------------------------------------------------------------
void SetProfileFile(const std::string& path) { State().profile = path; }
const std::string& ProfileFile() { return State().profile; }

ScopedProfileFile::ScopedProfileFile(const std::string& path) : previous_(ProfileFile()) { SetProfileFile(path); }
ScopedProfileFile::~ScopedProfileFile() { SetProfileFile(previous_); }

// --- Dictionary ----------------------------------------------------------------------------------------------------
ModelMessages LoadDictionary() {
    const std::string& ini = ProfileFile();
    const std::string path = win::GetProfileString("Dictionary", "DictPath", "", ini) +
                             win::GetProfileString("Dictionary", "LangFile", "kvus.lan", ini);
    if (LoadDictionaryIndex(path)) return {};
    return {{ModelMessage::Id::kDictionaryNotOpened,
             {},
             win::GetProfileString("Dictionary", "ErrorMsg", "Error opening dictionary.", ini)}};
}

int LoadDictionaryIndex(const std::string& path) { return State().dictionary.Open(path) ? 1 : 0; }

const std::string& DictionaryPath() { return State().dictionary.Path(); }
void UnloadDictionary() { State().dictionary.Close(); }

int GetDictionaryText(int n, std::string* buffer) {
    if (buffer == nullptr) return 0;
    *buffer = kMissingText;
    // The id travels as an unsigned 16-bit number: -1 is 65535 and out of range like 8000.
    const lang::LookupResult r = State().dictionary.Find(int(uint16_t(n)));
    switch (r.status) {
    case lang::LookupStatus::Found: *buffer = r.text.substr(0, kDictTextBufferSize - 1); return 1;
    case lang::LookupStatus::Empty: return 1;
    default: return 0;
    }
}

std::string DictText(int n) {
    std::string text;
    GetDictionaryText(n, &text);
    return text;
}

// --- Fixed fields --------------------------------------------------------------------------------------------------
std::string FixedFieldString(const void* bytes, std::size_t width) {
    const char* p = static_cast<const char*>(bytes);
    std::size_t n = 0;
    while (n < width && p[n] != '\0') ++n;
    return win::RTrim(std::string_view(p, n));
}

int IntegerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0x7FFFFFFF) value = 0x80000000LL;  // saturate; a field never holds such numbers
    }
    if (negative) value = -value;
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    return int(value);
}

int FixedFieldInt(const void* bytes, std::size_t width) {
    const char* p = static_cast<const char*>(bytes);
    std::size_t n = 0;
    while (n < width && p[n] != '\0') ++n;
    return IntegerValue(std::string_view(p, n));
}

std::string FormatFixed(double value, int width, int precision) {
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// --- Text-line reader ----------------------------------------------------------------------------------------------
CTextLineReader::CTextLineReader(const std::string& path) {
    // Only a regular file, opened without blocking: a FIFO would wait for a writer for ever.
    struct stat st {};
    std::error_code ec;
    const int fd = win::OpenRegularFileForRead(path, st, ec);
    if (fd < 0) return;
    file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) ::close(fd);
}

CTextLineReader::~CTextLineReader() { Close(); }

void CTextLineReader::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

bool CTextLineReader::ReadLine() {
    if (file_ == nullptr) return false;
    // Cleared before every line, so a field beyond the end of a short line reads as blanks, never as a piece of an
    // earlier line.
    line_.fill('\0');
    if (std::fgets(line_.data(), 254, file_) == nullptr) return false;
    std::size_t n = std::strlen(line_.data());
    if (n >= 2 && line_[n - 2] == '\r' && line_[n - 1] == '\n') {
        line_[n - 2] = '\n';
        line_[n - 1] = '\0';
    }
    return true;
}

int CTextLineReader::GetIntField(int offset, int width) const {
    if (file_ == nullptr || offset < 0 || width < 0 || offset + width > kLineBufferSize || width >= kFieldBufferSize)
        return 0;
    return FixedFieldInt(line_.data() + offset, std::size_t(width));
}

// --- Colour table --------------------------------------------------------------------------------------------------
ModelMessages CColorTable::ReadProfile() {
    const std::string& ini = ProfileFile();
    // An error turns the table off and is what the table has to say.
    const auto off = [this](int error) {
        count_ = 0;
        return ModelMessages{{ModelMessage::Id::kErrorNumber, {error, 0}, {}}};
    };
    board_index_ = 0;
    deck_index_ = 0;
    count_ = win::GetProfileInt("Colors", "NumColors", 0, ini);
    if (count_ <= 0) return off(2800);
    if (count_ >= 256) return off(2801);
    for (int i = 1; i <= count_; ++i) {
        const std::string value = win::GetProfileString("Colors", "Color" + std::to_string(i), "", ini);
        if (value.empty()) return off(2802);
        // Only the blank separates; anything after the third piece (a "; RED" comment) is ignored.
        std::vector<std::string> pieces;
        std::size_t pos = 0;
        while (pieces.size() < 3) {
            pos = value.find_first_not_of(' ', pos);
            if (pos == std::string::npos) break;
            const std::size_t end = value.find(' ', pos);
            pieces.push_back(value.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
            if (end == std::string::npos) break;
            pos = end;
        }
        if (pieces.size() < 3) return off(2803);
        colors_[std::size_t(i - 1)] = Rgb(uint32_t(IntegerValue(pieces[0])), uint32_t(IntegerValue(pieces[1])),
                                          uint32_t(IntegerValue(pieces[2])));
    }
    deck_index_ = win::GetProfileInt("Colors", "PalletDeckIndex", 0, ini);
    board_index_ = win::GetProfileInt("Colors", "PalletBoardIndex", 0, ini);
    if (deck_index_ == 0 || board_index_ == 0) {
        deck_index_ = 0;
        board_index_ = 0;
        count_ = 0;
    }
    return {};
}

uint32_t CColorTable::GetColor(int i) const {
    if (count_ == 0 || i < 1 || i > 256) return kPureRed;
    return colors_[std::size_t((i - 1) % count_)];
}

void SetColorTable(const CColorTable* table) { State().colors = table; }
const CColorTable* CurrentColorTable() { return State().colors; }

ScopedColorTable::ScopedColorTable(const CColorTable* table) : previous_(CurrentColorTable()) { SetColorTable(table); }
ScopedColorTable::~ScopedColorTable() { SetColorTable(previous_); }

uint32_t ColorFromIndex(int32_t v) {
    if (v > 16) return uint32_t(v);
    const CColorTable* table = CurrentColorTable();
    return table ? table->GetColor(v) : kPureRed;
}

int GetDeckColorIndex() {
    const CColorTable* table = CurrentColorTable();
    return table ? table->DeckIndex() : 0;
}

int GetBoardColorIndex() {
    const CColorTable* table = CurrentColorTable();
    return table ? table->BoardIndex() : 0;
}

}  // namespace dovo::editor
