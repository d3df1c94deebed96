#pragma once
// Pallet file writers: the pieces behind dvPA4::ExtractPA4, ReWritePalletBase, ReWritePalletBin and ReWriteTruck.
// The board table of a pallet base is derived from the kernel outer's inners and written through the pallet file
// codec (fixed columns, number texts, scrambling).
//
// A writer that must refuse does so before it opens its file, so an existing file is left as it was:
//   SuiteError 5   the file name is not a bare ".pa4" name;
//   SuiteError 11  the outer's property 1004 is 0 (the scale test divides by it);
//   SuiteError 6   a board position, size, row height or closing measure outside the signed 16-bit range, or a
//                  table number that does not fit after scrambling;
//   SuiteError 9   a board table longer than 3990 numbers;
//   SuiteError 75  the file could not be written (the old file is kept: the new one is written to a temporary file
//                  in the pallet folder and renamed over it).
#include <cstdint>
#include <vector>

#include "dovo/pallet_file/codec.hpp"

namespace dovo::pallet {

// One board as the pallet writer reads it from an inner: the kernel's orientation, the position in millimetres
// rounded to whole numbers (halves to the even one) and the sizes in millimetres (single precision).
struct BoardRecord {
    int16_t orientation = 0;
    int32_t x = 0, y = 0, z = 0;
    float length = 0, width = 0, height = 0;
};

// What an orientation means for the table: the row kind (3 flat, 5 on edge, 4 standing, 0 none), the turn bit of
// the board code (-1: the board gets no code) and the vertical size (0 height, 1 width, 2 length).
struct OrientationClass {
    int32_t row_kind = 0;
    int turn = -1;
    int vertical = 0;
};
OrientationClass ClassOfOrientation(int16_t orientation);

// The board table of a base from its boards in the kernel's sequence (rows by the boards' heights, sizes numbered by
// first appearance, heights from the row thicknesses, the top row's kind raised by 3 when there is more than one row)
// and the closing triple (length, width, 800). `length` and `width` are the base's measures in millimetres. Throws
// SuiteError 6 for a number outside the signed 16-bit range. `boards` must not be empty.
pallet_file::BoardTable DeriveBoardTable(const std::vector<BoardRecord>& boards, double length, double width);

// The divisor that turns the kernel lengths of an outer into millimetres: 1000 when its property 1001 divided by its
// property 1004 exceeds 999, else 1. SuiteError 11 when 1004 is 0.
double ScaleDivisor(int32_t outer);

}  // namespace dovo::pallet
