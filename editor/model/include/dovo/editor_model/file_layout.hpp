#pragma once
// Where the load file keeps what the editor reads and writes: byte offsets into the header, an inner-type record, the
// axle record, the zone record and the flag record, each named once. A group of values ("length, width, height") lies
// at the offset given and the 4 bytes after each.

namespace dovo::editor {

// --- Header (kHeaderSize bytes) -------------------------------------------------------------------------------------
inline constexpr int kHVersion = 6;            // short: 2 or 3 carry a flag record, 3 the axle and zone records
inline constexpr int kHName = 10;              // 8 bytes: the load's name
inline constexpr int kHLoadNumber = 34;        // short
inline constexpr int kHStamp = 36;             // 8 bytes: made from the path at a save
inline constexpr int kHTypeCode = 44;          // 3 bytes: "DPC", "DPL", "LSU", "LSC"
inline constexpr int kHTypeDigit = 49;         // '1' to '4', or anything else
inline constexpr int kHBoxCount = 52;          // short
inline constexpr int kHEfficiency = 74;        // float: volume efficiency in per cent
inline constexpr int kHFlagTooFew = 94;        // short: 0 when some inner type has fewer boxes than its minimum
inline constexpr int kHFlagFewer = 96;         // short: 0 when some inner type has fewer boxes than ordered
inline constexpr int kHLengthMm = 104;         // floats: load length, width, height
inline constexpr int kHWeightKg = 116;         // float
inline constexpr int kHCogMm = 120;            // floats: centre of gravity x, y, z
inline constexpr int kHLengthInch = 132;       // floats: length, width, height
inline constexpr int kHWeightLb = 144;         // float
inline constexpr int kHCogInch = 148;          // floats: x, y, z
inline constexpr int kHPerTypeTable = 160;     // shorts: the boxes of each inner type, in the types' order
inline constexpr int kHDescription = 366;      // 25 bytes
inline constexpr int kHUnits = 463;            // 'E' for English units
inline constexpr int kHScale = 464;            // short: units per millimetre
inline constexpr int kHInnerTypeCount = 1386;  // short
inline constexpr int kHOuterKind = 1510;       // short: OuterKind
inline constexpr int kHPalletName = 1512;      // 12 bytes: the pallet file of a pallet outer
inline constexpr int kHOuterSizeMm = 1613;     // floats: outer length, width, height
inline constexpr int kHOuterWeight = 1625;     // float
inline constexpr int kHOverhangMm = 1629;      // floats: overhang length, width (signed)
inline constexpr int kHMaxHeight = 1649;       // float: the height limit
inline constexpr int kHMaxGrossWeight = 1653;  // float
inline constexpr int kHCogRadius = 1657;       // float: the centre of gravity's tolerance radius
inline constexpr int kHCogMaxHeight = 1661;    // float
inline constexpr int kHReferenceSize = 1669;   // floats: reference length, width, height
inline constexpr int kHOverhangInch = 1709;    // floats: length, width

// --- Inner-type record (kInnerTypeRecordSize bytes) -----------------------------------------------------------------
inline constexpr int kItNumber = 0;              // short
inline constexpr int kItName = 2;                // 12 bytes
inline constexpr int kItAbbreviation = 14;       // 2 bytes: the short name when the record has none
inline constexpr int kItColor = 16;              // int: colour index or RGB value
inline constexpr int kItKindCode = 20;           // digits: the inner kind in its first three, then its fields
inline constexpr int kItNestedFile = 40;         // 12 bytes: the load file of an inner kind 400
inline constexpr int kItShortName = 77;          // 4 bytes
inline constexpr int kItSizeMm = 137;            // floats: length, width, height
inline constexpr int kItWeight = 149;            // float: kilograms per box
inline constexpr int kItCountOrdered = 169;      // short
inline constexpr int kItCountMinimum = 171;      // short
inline constexpr int kItOrientationClass = 177;  // short

// --- Axle record (kAxleRecordSize bytes) ----------------------------------------------------------------------------
inline constexpr int kAxCount = 0;          // short
inline constexpr int kAxPositionMm = 2;     // floats: four axles, distances from the reference end
inline constexpr int kAxLoadKg = 18;        // floats: four axle loads
inline constexpr int kAxPermitted = 34;     // floats: four permitted loads (kg)
inline constexpr int kAxUnladenKg = 50;     // floats: four unladen loads
inline constexpr int kAxPositionInch = 70;  // floats
inline constexpr int kAxLoadLb = 86;        // floats

// --- Zone record (kZoneRecordSize bytes) ----------------------------------------------------------------------------
inline constexpr int kZnCount = 0;     // short
inline constexpr int kZnColor = 2;     // shorts: three zones
inline constexpr int kZnHatch = 8;     // shorts: three zones
inline constexpr int kZnEndMm = 14;    // floats: the ends of zones 1 and 2, from the reference end
inline constexpr int kZnLoadKg = 22;   // floats: three zone loads
inline constexpr int kZnEndInch = 34;  // floats
inline constexpr int kZnLoadLb = 42;   // floats

// --- Flag record (kFlagRecordSize bytes) ----------------------------------------------------------------------------
inline constexpr int kFlTopFrame = 0;     // short
inline constexpr int kFlCornerPosts = 2;  // short
inline constexpr int kFlCleared = 4;      // short: written 0
inline constexpr int kFlPadBits = 7;      // bytes to the record's end: one bit a layer with a pad

}  // namespace dovo::editor
