#pragma once
// Every kernel property id the programs, the kernel and the tests read or write, in one table. The kernel accessor
// used for each is noted beside it (Short, Word, Long, DWord, Double, String); Short, Word, Long and DWord share one
// integer store per object. The ids are the suite's own numbers, except the few marked "ours": those exist only in
// this kernel, for what it keeps of its own, and lie outside the ranges the suite uses.
#include <cstdint>

namespace dovo::gk::prop {

// ---- Outers and inners -----------------------------------------------------------------------------------------
inline constexpr int32_t kName = 0;             // String: name of an outer ("x.pa4", "0", "No Name", "BALE")
inline constexpr int32_t kDescription = 1;      // String: description (pallet outers: line 2 of the file)
inline constexpr int32_t kSecondaryFlag = 217;  // Word: 1 on the bale secondary pack, 0 on tray face outers
inline constexpr int32_t kLevel = 450;          // Short (Word in CreatePallet): 50 pallet level, 100, 300
inline constexpr int32_t kLength = 1001;        // Double: outer length (x) in kernel units
inline constexpr int32_t kWidth = 1002;         // Double: outer width (y)
inline constexpr int32_t kHeight = 1003;        // Double: outer height (z)
inline constexpr int32_t kRecordLength = 1004;  // Double: length, width, height in the record's (program) units
inline constexpr int32_t kRecordWidth = 1005;
inline constexpr int32_t kRecordHeight = 1006;
inline constexpr int32_t kTrayMeasure = 1041;    // Double: further V-tray dimension
inline constexpr int32_t kFaceFlag0 = 1063;      // Short: six face flags 1063 to 1068, written as a group
inline constexpr int32_t kFlag1069 = 1069;       // Short or Word: always written 0
inline constexpr int32_t kFaceColour0 = 2100;    // DWord: colour of face f (0-5) in 2100 + f, 0 = none
inline constexpr int32_t kFaceSecond0 = 2106;    // DWord: second colour of face f in 2106 + f
inline constexpr int32_t kWrapKind = 2382;       // Long: saved and restored with the image wrap
inline constexpr int32_t kPalletColour = 2400;   // DWord: colour of a whole outer (boards), 0 = none
inline constexpr int32_t kPalletColour2 = 2401;  // DWord: second pallet colour
inline constexpr int32_t kWeight = 3222;         // Double
inline constexpr int32_t kImageWrap = 3237;      // String: image-wrap name (GkOuterSetImageWrap)
inline constexpr int32_t kFlag3238 = 3238;       // Word, written 1
inline constexpr int32_t kFlag3239 = 3239;
inline constexpr int32_t kFlag3240 = 3240;
inline constexpr int32_t kImageScale = 3243;  // Word: the 3-D image scale, on the load's box outer "dv3DiScale"
inline constexpr int32_t kBale3246 = 3246;    // Short: bale values 1, 1, 6
inline constexpr int32_t kBale3247 = 3247;
inline constexpr int32_t kBale3248 = 3248;
inline constexpr int32_t kBale3250 = 3250;   // DWord: bale value 65535
inline constexpr int32_t kOuterName = 5005;  // String: the name by which outers are found again
inline constexpr int32_t kSlave0 = 5123;     // Double: slave pallet values
inline constexpr int32_t kSlave1 = 5124;
inline constexpr int32_t kOverhang = 5127;
inline constexpr int32_t kShellWeight = 5224;  // Double: weight of the truck shell space
inline constexpr int32_t kPalletStyle = 5397;  // Word: pallet style (PalletStyle below)
inline constexpr int32_t kLastInner = 5418;    // Short: number of inners of a loaded base minus 1
inline constexpr int32_t kPartHeight0 = 5419;  // Double: heights of the parts of a loaded base
inline constexpr int32_t kPartHeight1 = 5420;
inline constexpr int32_t kBale8068 = 8068;  // Word: bale values 1, 1, 6
inline constexpr int32_t kBale8069 = 8069;
inline constexpr int32_t kBale8090 = 8090;
inline constexpr int32_t kOffsetX = 9023;  // Double: pallet offset, program units
inline constexpr int32_t kOffsetY = 9024;
inline constexpr int32_t kSlipOffsetX = 9027;  // Double: slip-sheet offset
inline constexpr int32_t kSlipOffsetY = 9028;
inline constexpr int32_t kSlipLength = 9029;  // Double: slip-sheet size
inline constexpr int32_t kSlipWidth = 9030;
// Ours: what a pallet outer was read from. The callers rewrite 1003, 1006 and 5397 after the build (a catalogue
// entry of kind 0 gets the file's line-3 height and style 0), so the drawing keeps these.
inline constexpr int32_t kFileKind = 9801;         // Short: line 1 of the pallet file (signed kind)
inline constexpr int32_t kLoadSpaceHeight = 9802;  // Double: kinds 4 and 6, load-space height (kernel units)

// ---- Loads -----------------------------------------------------------------------------------------------------
inline constexpr int32_t kLoadUnits = 5040;  // Word: 0 millimetres, 1 inches

// ---- Contexts --------------------------------------------------------------------------------------------------
inline constexpr int32_t kRenderMode = 200;  // Short: 0 or 1 shaded solids, 2 outlines only
inline constexpr int32_t kErase = 201;       // Short: 1 fills the view rectangle first
inline constexpr int32_t kBackground = 202;  // DWord, ours: that fill colour (0 = white)
inline constexpr int32_t kViewLeft = 210;    // Short: view rectangle x0, y0, x1, y1 in device pixels; an empty
inline constexpr int32_t kViewTop = 211;     //   rectangle means the painter's whole device
inline constexpr int32_t kViewRight = 212;
inline constexpr int32_t kViewBottom = 213;

// ---- Values ----------------------------------------------------------------------------------------------------
// The level of every outer that the searches by name and level find.
inline constexpr int16_t kPalletLevel = 50;

// Pallet styles (kPalletStyle).
enum PalletStyle : int16_t {
    kStylePlain = 0,    // pallet from a file, or none
    kStyleTruck = 1,    // box truck base (kinds 4 and 6, "123")
    kStyleSlip = 2,     // slip sheet (kind 5)
    kStyleLayered = 3,  // pallet bin (kind 7)
    kStyleBin = 4,      // base carrying a bin (kind 8)
    kStyleBale = 5,
    kStyleVTray = 6,   // kind 9
    kStyleCutBox = 7,  // kind 10
};

}  // namespace dovo::gk::prop
