#pragma once
// Module routines of the pallet library: typed readers of kernel properties, face-colour routines, the bale test,
// the deletion of an outer with the outers of its inners, the library's text lookup and the message box with a beep.
// Every routine that calls the kernel stores the status in Module().LastKernelResult; none tests it.
#include <array>
#include <cstdint>
#include <string>

#include "dovo/pallet_file/format.hpp"

namespace dovo::pallet {

// The fixed-width number formatter of the pallet file writers lives with the file codec.
using dovo::pallet_file::FormatFixedNumber;

// Store a kernel status (its low 16 bits) in LastKernelResult and give it back.
int32_t StoreKernelResult(int32_t status);

// Typed readers: the value preset to 0, the status stored.
int16_t GetGkWord(int32_t outer, int32_t property);
int32_t GetGkDWord(int32_t outer, int32_t property);
double GetGkDouble(int32_t outer, int32_t property);       // through GetGkDoubleValue
double GetGkDoubleValue(int32_t outer, int32_t property);  // the kernel call itself
// The text of a string property (a buffer of 32768 characters); empty when the kernel reports none.
std::string GetGkString(int32_t outer, int32_t property);

// Face f (0-5): colour into 2100 + f, white into 2106 + f. Another face number writes nothing.
void SetFaceColour(int32_t outer, int32_t colour, int16_t face);
// One colour into the twelve face properties, in the order 2103, 2104, 2101, 2102, 2100, 2105, 2106, 2111, 2109,
// 2110, 2107, 2108.
void SetAllFaceColours(int32_t outer, int32_t colour);
// Highlight (or yellow) into 2100 ... 2111 in this order.
void SetFacesHighlight(int32_t outer);
void SetFacesYellow(int32_t outer);

using FaceColours = std::array<int32_t, 6>;
// The look of an outer: wrap kind (2382), image-wrap name (3237) and the six face colours (2100-2105).
void GetOuterColours(int32_t outer, int32_t& wrap, std::string& image, FaceColours& colours);
// Puts a look back on an outer (see the colour presets of the implementation).
void ApplyOuterColours(int32_t outer, int32_t wrap, const std::string& image, const FaceColours& colours);

// True when the name upper-cased is exactly "BALE" (no trimming).
bool IsBale(const std::string& name);

// The library's text lookup: 5217 "M", 5218 "E", every other number empty text.
std::string GetMessageText(int16_t number);
inline constexpr int16_t kMsgMetricLetter = 5217;
inline constexpr int16_t kMsgEnglishLetter = 5218;

// Deletes the outers of an outer's inners (each once, in first-seen order) and then the outer itself.
void DeleteOuterTree(int32_t outer);

// A beep (the beep hook has one sound, so the style only adds to the icon), then a modal message box with the
// prompt, the button and icon code buttons + style and the title. Returns the button pressed (1 OK, 2 Cancel, 3 Abort,
// 4 Retry, 5 Ignore, 6 Yes, 7 No).
int16_t BeepMessage(const std::string& prompt, int16_t buttons, int16_t style, const std::string& title);

}  // namespace dovo::pallet
