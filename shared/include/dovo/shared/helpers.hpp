#pragma once
// The shared module's common services: the fixed message boxes, the message dictionary, text and path helpers, the
// kernel log and three helpers on kernel loads. Paths accept '\' and '/'; folders end with '/'. Short, universal
// and lower-case forms of real paths are identity here: a folder keeps the spelling it has on disk.
#include <cstdint>
#include <string>

#include "dovo/pallet/kernel_helpers.hpp"
#include "dovo/ui/hooks.hpp"
#include "dovo/win/error.hpp"
#include "dovo/win/paths.hpp"

namespace dovo::shared {

// The beep-and-message-box operation and the deletion of an outer with the outers placed in it are the pallet
// library's; the trailing-separator helpers are the platform's.
using dovo::pallet::BeepMessage;
using dovo::pallet::DeleteOuterTree;
using dovo::win::AddBackslash;
using dovo::win::StripBackslash;

// ---- Fixed message boxes (texts from the dictionary) -------------------------------------------------------------
// The error being handled is passed in: its number and description go into the box.
void ShowPrintError(const dovo::win::SuiteError& error);
void ShowErrorMessage(const dovo::win::SuiteError& error);
void ShowNoticeMessage();
void ShowStopMessage();

// ---- The message dictionary ---------------------------------------------------------------------------------------
// The text of an id, without blanks at either end.
std::string GetDictText(int16_t id);
// Brings the dictionary settings from the user's settings file (copying the suite's [Dictionary] section there when
// it names another folder or is empty) or, without a user, from dvsetup.ini, and opens the language file. A missing
// folder, a missing file or a refused file shows a stop box and ends the program (status 1).
void OpenDictionary();
// The same from dvsetup.ini alone; its failures leave the user's settings file untouched.
void OpenSuiteDictionary();
// The checks and the opening of OpenDictionary on the settings as they stand.
void SetDictionaryFile();
// The number of a language file name: "dvlang" (any case) and a 7th character n give n (a digit's value, 0 for
// anything else); a shorter name or another start gives 1.
int16_t GetLanguageNumber(const std::string& file_name);

// ---- Text and path helpers ----------------------------------------------------------------------------------------
void StripBackslashInPlace(std::string& text);
// The text before its first carriage return; "" for a blank text.
std::string FirstLine(const std::string& text);
// Position (from 1) of the last occurrence of one character, case ignored; 0 when none or when `character` is not
// exactly one character.
int16_t FindLastChar(const std::string& text, const std::string& character);
// The folder part of the path (before its last separator) holds a blank.
bool FolderHasBlank(const std::string& path);
// The share name of a network path ("\\server\share\..." or "//server/share/...") holds a blank.
bool ShareNameHasBlank(const std::string& path);
// The trimmed folder with a trailing '/': an existing folder as it is spelled on disk, another as given.
std::string ShortFolderPath(const std::string& folder);
// The network form of a path: there is none here, so the path itself.
std::string GetUniversalPath(const std::string& path);
// Display form of a load file path (".DLF" or ".DL2"): whole up to 28 characters, else the drive or a separator,
// then ".../" and the file name (cut to "..." and its last 18 characters when longer than 21), in the separator
// the path uses. Any other path gives "".
std::string ShortenLoadPath(const std::string& path);
// Whether both folders are the same one on disk: a probe file written into the first is looked for in the second.
// A blank or missing second folder gives false, a blank or missing first folder true. A file error is shown in a
// box and gives false (or the comparison's outcome when it came after it).
bool checkSamePath(const std::string& first, const std::string& second);
// The number in the name of checkSamePath's probe "dv<n>.txt", drawn from a generator seeded with the clock.
std::string SamePathProbeNumber(const dovo::ui::LocalDateTime& now);

// ---- Dates as the module writes them -----------------------------------------------------------------------------
std::string FormatShortDate(const dovo::ui::LocalDateTime& t);    // yyyy-MM-dd
std::string FormatTime(const dovo::ui::LocalDateTime& t);         // HH:mm:ss
std::string FormatGeneralDate(const dovo::ui::LocalDateTime& t);  // yyyy-MM-dd HH:mm:ss

// ---- Kernel log and kernel loads ----------------------------------------------------------------------------------
// Starts a new kernel log "dovopack.log" in the program folder (the old one is deleted).
void StartKernelLog();
// One line "(<program>) (<major>.<minor>.<revision>) Date/Time : <date and time>     <text>"; nothing for "".
void WriteKernelLogLine(const std::string& text);
// Opens a load file in a new kernel file: the load, with `file` set to the kernel file; 0 (and `file` 0, no kernel
// file left behind) when it does not load or holds no load.
int32_t LoadKernelFile(const std::string& path, int32_t& file);
// Keeps the 3-D image scale in the load as the word property (dovo::gk::prop::kImageScale) of a box outer named
// "dv3DiScale" (one such outer). A value beyond 16 bits is an overflow (SuiteError 6) and changes nothing.
void SetImageScale(int32_t load, double value);

// The name of the outer that carries the image scale.
inline constexpr const char* kImageScaleOuterName = "dv3DiScale";

}  // namespace dovo::shared
