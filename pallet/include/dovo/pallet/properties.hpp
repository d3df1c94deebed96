#pragma once
// Kernel property ids that the pallet library reads and writes, and the colours it names. The kernel accessor used
// for each property is noted beside it (Short, Word, Long, DWord, Double, String).
#include <cstdint>

namespace dovo::pallet::prop {

inline constexpr int32_t kName = 0;             // String: pallet name ("x.pa4", "0", "No Name", "BALE")
inline constexpr int32_t kDescription = 1;      // String: pallet description
inline constexpr int32_t kSecondaryFlag = 217;  // Word: 1 on the bale secondary pack, 0 on tray face outers
inline constexpr int32_t kLevel = 450;          // Short (Word in CreatePallet): 50 pallet level, 100, 300
inline constexpr int32_t kLength = 1001;        // Double: kernel units
inline constexpr int32_t kWidth = 1002;
inline constexpr int32_t kHeight = 1003;
inline constexpr int32_t kRecordLength = 1004;  // Double: record dimensions in program units
inline constexpr int32_t kRecordWidth = 1005;
inline constexpr int32_t kRecordHeight = 1006;
inline constexpr int32_t kTrayMeasure = 1041;    // Double: further V-tray dimension
inline constexpr int32_t kFaceFlag0 = 1063;      // Short: six face flags 1063 to 1068, written as a group
inline constexpr int32_t kFlag1069 = 1069;       // Short or Word: always written 0
inline constexpr int32_t kFaceColour0 = 2100;    // DWord: face colours 2100 + face
inline constexpr int32_t kFaceSecond0 = 2106;    // DWord: second face colours 2106 + face
inline constexpr int32_t kWrapKind = 2382;       // Long: saved and restored with the image wrap
inline constexpr int32_t kPalletColour = 2400;   // DWord
inline constexpr int32_t kPalletColour2 = 2401;  // DWord
inline constexpr int32_t kWeight = 3222;         // Double
inline constexpr int32_t kImageWrap = 3237;      // String
inline constexpr int32_t kFlag3238 = 3238;       // Word, written 1
inline constexpr int32_t kFlag3239 = 3239;
inline constexpr int32_t kFlag3240 = 3240;
inline constexpr int32_t kBale3246 = 3246;  // Short: bale values 1, 1, 6
inline constexpr int32_t kBale3247 = 3247;
inline constexpr int32_t kBale3248 = 3248;
inline constexpr int32_t kBale3250 = 3250;   // DWord: bale value 65535
inline constexpr int32_t kOuterName = 5005;  // String: the name by which outers are found again
inline constexpr int32_t kLoadUnits = 5040;  // Word on the load
inline constexpr int32_t kSlave0 = 5123;     // Double: slave pallet values
inline constexpr int32_t kSlave1 = 5124;
inline constexpr int32_t kOverhang = 5127;
inline constexpr int32_t kShellWeight = 5224;  // Double
inline constexpr int32_t kPalletStyle = 5397;  // Word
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

// The level of every outer that the searches by name and level find.
inline constexpr int16_t kPalletLevel = 50;

// Pallet styles (property 5397).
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

}  // namespace dovo::pallet::prop

namespace dovo::pallet::colour {

// Colours are red + 256 green + 65536 blue.
inline constexpr int32_t kWhite = 16777215;
inline constexpr int32_t kYellow = 65535;
inline constexpr int32_t kHighlight = 4357119;  // 255, 123, 66
inline constexpr int32_t kRed = 255;
inline constexpr int32_t kBlue = 16711680;
inline constexpr int32_t kLightYellow = 8454143;  // 255, 255, 128
inline constexpr int32_t kMagenta = 16711935;
inline constexpr int32_t kLightBlue = 16744576;  // 128, 128, 255
inline constexpr int32_t kOrange = 33023;        // 255, 128, 0

}  // namespace dovo::pallet::colour
