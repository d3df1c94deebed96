#pragma once
// Pallet files as text for tests and samples: header lines, line 12 and the board table, scrambled unless the kind
// is negative (with the system's one set of scrambling constants).
#include <string>
#include <vector>

#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/format.hpp"

namespace dovo::test {

struct PalletRowSpec {
    int kind;
    std::vector<int> codes;                    // 2 x size number + turn bit
    std::vector<std::pair<int, int>> positions;  // mm
};

inline std::string PalletFileText(const std::string& line1, int kind, const std::vector<PalletRowSpec>& rows,
                                  const std::vector<int>& heights, const std::vector<std::array<int, 3>>& sizes,
                                  int drop_table_lines = 0) {
    std::vector<int32_t> numbers;
    int first = 1, boards = 0;
    for (const auto& r : rows) {
        numbers.insert(numbers.end(), {first, int32_t(r.codes.size()), r.kind});
        first += int(r.codes.size());
        boards += int(r.codes.size());
    }
    numbers.insert(numbers.end(), heights.begin(), heights.end());
    for (const auto& r : rows) numbers.insert(numbers.end(), r.codes.begin(), r.codes.end());
    for (const auto& r : rows)
        for (const auto& p : r.positions) numbers.insert(numbers.end(), {p.first, p.second});
    for (const auto& s : sizes) numbers.insert(numbers.end(), s.begin(), s.end());
    numbers.insert(numbers.end(), {1200, 800, 800});
    while (numbers.size() % 14 != 0) numbers.push_back(0);
    if (kind >= 0) pallet_file::Scramble(numbers);

    std::string text = line1 + "\r\n recreated sample Pallet\r\n";
    text += "     0 1200.0000  800.0000  144.0000   25.0000\r\n";
    for (int i = 4; i <= 11; ++i) text += " \\" + std::string(70, ' ') + "\\\r\n";
    text += " " + pallet_file::FormatCount(int32_t(rows.size())) + pallet_file::FormatCount(boards) +
            pallet_file::FormatCount(int32_t(sizes.size())) + "\r\n";
    const std::size_t lines = numbers.size() / 14 - std::size_t(drop_table_lines);
    for (std::size_t l = 0; l < lines; ++l) {
        text += " ";
        for (std::size_t i = 0; i < 14; ++i) text += pallet_file::FormatCount(numbers[l * 14 + i]);
        text += "\r\n";
    }
    return text;
}

// A small pallet of three rows: a top-kind row (6) of sizes 1 and 3, an on-edge row (5) with size 3 turned, and a
// flat row (3) of size 2.
inline std::string SamplePalletText(const std::string& line1, int kind, int drop_table_lines = 0) {
    return PalletFileText(line1, kind,
                          {{6, {2, 6}, {{0, 0}, {0, 655}}}, {5, {7}, {{10, 20}}}, {3, {4}, {{30, 40}}}},
                          {0, 22, 122, 144}, {{1200, 100, 22}, {800, 100, 78}, {1200, 145, 22}}, drop_table_lines);
}

} // namespace dovo::test
