#pragma once
// Text support of the load editor: the message dictionary as the editor reads it, the fixed-width field readers, the
// fixed-column text-line reader used for pallet files, and the colour table read from the profile. What the person is
// shown (message boxes, status texts) is the user interface's (dovo/editor_ui/messages.hpp): the dictionary and the
// colour table give back what they have to say.
//
// Texts are Windows-1252 bytes; the user interface converts them once for display.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "dovo/editor_model/model_message.hpp"

namespace dovo::editor {

// --- The profile ---------------------------------------------------------------------------------------------------
// The settings file named on the command line; every profile read of the editor goes to it.
void SetProfileFile(const std::string& path);
const std::string& ProfileFile();

// Installs a profile file for the lifetime of a scope and then restores the one before (tests, nested set-ups).
class ScopedProfileFile {
public:
    explicit ScopedProfileFile(const std::string& path);
    ~ScopedProfileFile();
    ScopedProfileFile(const ScopedProfileFile&) = delete;
    ScopedProfileFile& operator=(const ScopedProfileFile&) = delete;

private:
    std::string previous_;
};

// --- Message dictionary --------------------------------------------------------------------------------------------
inline constexpr std::size_t kDictTextBufferSize = 512;  // a text holds at most 511 bytes
inline constexpr const char* kMissingText = "***";

// Path = profile [Dictionary] DictPath (default "") followed by [Dictionary] LangFile (default "kvus.lan"); reads its
// index. Nothing to say when it is loaded; else no dictionary, and the message that says so with [Dictionary]
// ErrorMsg (default "Error opening dictionary.").
ModelMessages LoadDictionary();
// Reads the index of the file at path: 1, or 0 (and no dictionary) when the file cannot be opened or is shorter than
// its index.
int LoadDictionaryIndex(const std::string& path);
// The buffer receives "***" first; 1 and the text when found, else 0 (see the language file's rules). An empty text
// gives "***" and 1. A text longer than 511 bytes is cut to 511.
int GetDictionaryText(int n, std::string* buffer);
std::string DictText(int n);
// The path of the loaded dictionary ("" when none).
const std::string& DictionaryPath();
// Forget the loaded dictionary (tests, and a new start-up).
void UnloadDictionary();

// --- Fixed fields --------------------------------------------------------------------------------------------------
// The width bytes with trailing blanks removed (only ' ' counts; inner blanks stay). Stops at a NUL.
std::string FixedFieldString(const void* bytes, std::size_t width);
// The integer value of the width bytes: leading blanks and a sign allowed, then the digits; 0 when no digits follow.
int FixedFieldInt(const void* bytes, std::size_t width);
// The integer value of a text, as above.
int IntegerValue(std::string_view text);

// --- Numbers as text -------------------------------------------------------------------------------------------------
// A number as C's "%W.Pf" writes it, with "." whatever the locale: at least width characters, blanks in front
// (width 0: no padding). Infinities and NaN read "inf", "-inf" and "nan"; callers that must not show them pass
// another value. A precision beyond what 400 characters hold gives width blanks.
std::string FormatFixed(double value, int width, int precision);

// --- Text-line reader ----------------------------------------------------------------------------------------------
// Reads a text file line by line and takes integer fields at fixed columns (offset 0 = the first character). Only a
// regular file opens (matched ignoring case); anything else, a FIFO or a device, is not open.
class CTextLineReader {
public:
    static constexpr int kLineBufferSize = 255;
    static constexpr int kFieldBufferSize = 31;

    explicit CTextLineReader(const std::string& path);
    ~CTextLineReader();
    CTextLineReader(const CTextLineReader&) = delete;
    CTextLineReader& operator=(const CTextLineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // The next line, at most 253 characters with its newline (a longer line continues on the next read). A CR before
    // the LF is dropped, as a text-mode read does. False at the end of the file.
    bool ReadLine();
    // 0 unless the file is open, offset + width is at most 255 and width at most 30; otherwise the integer value of
    // the width characters from offset. Characters beyond the end of the current line read as blanks.
    int GetIntField(int offset, int width) const;
    void Close();
    const char* Line() const { return line_.data(); }

private:
    std::FILE* file_ = nullptr;
    std::array<char, kLineBufferSize> line_{};
};

// --- Colour table --------------------------------------------------------------------------------------------------
// RGB values hold red in the low byte.
inline constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
inline constexpr uint32_t kPureRed = 255;

class CColorTable {
public:
    // Reads section [Colors] of the profile. Errors 2800 to 2803 turn the table off and are what it gives back to say
    // (kErrorNumber); a table read whole has nothing to say.
    ModelMessages ReadProfile();
    // Colour ((i - 1) mod count) + 1 for 1 <= i <= 256 while the table is on; else pure red.
    uint32_t GetColor(int i) const;
    int Count() const { return count_; }
    int BoardIndex() const { return board_index_; }
    int DeckIndex() const { return deck_index_; }

private:
    int32_t count_ = 0;
    int32_t board_index_ = 0;
    int32_t deck_index_ = 0;
    std::array<uint32_t, 256> colors_{};
};

// The application's colour table (owned by the application; none: every indexed colour is pure red, indices 0).
void SetColorTable(const CColorTable* table);
const CColorTable* CurrentColorTable();

// Installs a colour table for the lifetime of a scope and then restores the one before, so a table that is a local
// of the scope is never left installed.
class ScopedColorTable {
public:
    explicit ScopedColorTable(const CColorTable* table);
    ~ScopedColorTable();
    ScopedColorTable(const ScopedColorTable&) = delete;
    ScopedColorTable& operator=(const ScopedColorTable&) = delete;

private:
    const CColorTable* previous_;
};
// Above 16: already an RGB value; else the colour table's colour of that index.
uint32_t ColorFromIndex(int32_t v);
int GetDeckColorIndex();
int GetBoardColorIndex();

}  // namespace dovo::editor
