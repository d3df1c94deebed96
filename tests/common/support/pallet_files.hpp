#pragma once
// Pallet files for tests and benchmarks, made with the pallet file codec's own encoder so that every suite writes the
// header and the table (order, padding, scrambling, columns) exactly as the pallet writers do.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dovo/pallet_file/codec.hpp"

namespace dovo::test_support {

// A header with the fields every pallet file has (lines 1 to 3); a test sets the optional ones it needs (load-space
// height, colour, offsets, runners, tail ...) on the result.
dovo::pallet_file::PalletHeader PalletHeaderOf(int16_t kind, std::string description, double length, double width,
                                               double height, double weight = 0,
                                               int units_digit = dovo::pallet_file::kUnitsMetric);

// A pallet file with a small board table: three bottom boards, three rows of blocks and a top deck of five boards,
// the whole base length x width millimetres (or the inch header values converted), as the pallet writer lays it out.
std::string PalletFileBytes(int16_t kind, const std::string& description, int units_digit, double length, double width,
                            double height, double weight, uint32_t colour = 0);

// ---- Pallet files with an odd first line or a cut table, for readers that must cope with them ----

struct PalletRowSpec {
    int kind;
    std::vector<int> codes;                      // 2 x size number + turn bit
    std::vector<std::pair<int, int>> positions;  // mm
};

// Line 1 as given (verbatim), a 1200 x 800 header and the board table of the rows, stored by the codec (scrambled
// unless the kind is negative); `drop_table_lines` table lines are left off the end.
std::string PalletFileText(const std::string& line1, int kind, const std::vector<PalletRowSpec>& rows,
                           const std::vector<int>& heights, const std::vector<std::array<int, 3>>& sizes,
                           int drop_table_lines = 0);

// A small pallet of three rows: a top-kind row (6) of sizes 1 and 3, an on-edge row (5) with size 3 turned, and a
// flat row (3) of size 2.
std::string SamplePalletText(const std::string& line1, int kind, int drop_table_lines = 0);

}  // namespace dovo::test_support
