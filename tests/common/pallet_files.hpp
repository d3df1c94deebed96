#pragma once
// Pallet files for tests and benchmarks, made with the pallet file codec's own encoder so that every suite writes the
// table (order, padding, scrambling, columns) exactly as the pallet writers do.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dovo/pallet_file/codec.hpp"
#include "dovo/pallet_file/format.hpp"

namespace dovo::test {

// A pallet file with a small board table: three bottom boards, three rows of blocks and a top deck of five boards,
// the whole base length x width millimetres (or the inch header values converted), as the pallet writer lays it out.
inline std::string PalletFileBytes(int16_t kind, const std::string& description, int units_digit, double length,
                                   double width, double height, double weight, uint32_t colour = 0) {
    using namespace dovo::pallet_file;
    const double mm = units_digit == 0 ? 1.0 : 25.4;
    const int32_t l = static_cast<int32_t>(length * mm + 0.5);
    const int32_t w = static_cast<int32_t>(width * mm + 0.5);
    const int32_t h = static_cast<int32_t>(height * mm + 0.5);
    const int32_t t = std::max(8, h / 7);           // board thickness
    const int32_t block = std::max(10, h - 2 * t);  // block height
    const int32_t bw = std::max(20, w / 9);         // board width

    BoardTableBuilder table;
    table.Row(kRowFlat, t);
    for (int i = 0; i < 3; ++i) {
        table.Board({l, bw, t}, false, 0, i * (w - bw) / 2);
    }
    table.Row(kRowFlat, block);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            table.Board({bw, bw, block}, false, j * (l - bw) / 2, i * (w - bw) / 2);
        }
    }
    table.Row(kRowFlat, t);  // the top row: the builder raises its kind
    for (int i = 0; i < 5; ++i) {
        table.Board({w, bw, t}, true, i * (l - bw) / 4, 0);
    }

    PalletHeader header;
    header.kind = kind;
    header.description = description;
    header.units_digit = units_digit;
    header.length = length;
    header.width = width;
    header.height = height;
    header.weight = weight;
    header.colour = colour;
    if (kind == 6 || kind == 4) {
        header.load_space_height = height;
    }
    return EncodePalletFile(header, table.Build(l, w)).bytes;
}

// ---- Pallet files with a hand-made header, for readers that must cope with odd first lines or cut tables ----

struct PalletRowSpec {
    int kind;
    std::vector<int> codes;                      // 2 x size number + turn bit
    std::vector<std::pair<int, int>> positions;  // mm
};

// Lines 1 to 12 as given (line 1 verbatim, a 1200 x 800 header) and the board table of the rows, stored by the
// codec (scrambled unless the kind is negative); `drop_table_lines` table lines are left off the end.
inline std::string PalletFileText(const std::string& line1, int kind, const std::vector<PalletRowSpec>& rows,
                                  const std::vector<int>& heights, const std::vector<std::array<int, 3>>& sizes,
                                  int drop_table_lines = 0) {
    namespace pf = dovo::pallet_file;
    pf::BoardTable table;
    int32_t first = 1;
    for (const auto& r : rows) {
        table.rows.push_back({first, int32_t(r.codes.size()), r.kind});
        first += int32_t(r.codes.size());
        for (std::size_t i = 0; i < r.codes.size(); ++i) {
            table.boards.push_back({r.codes[i], r.positions[i].first, r.positions[i].second});
        }
    }
    table.heights.assign(heights.begin(), heights.end());
    for (const auto& s : sizes) {
        table.sizes.push_back({s[0], s[1], s[2]});
    }
    table.closing = {1200, 800, pf::kClosingPallet};
    std::vector<int32_t> stored;
    pf::EncodeTable(table, static_cast<int16_t>(kind), &stored);
    stored.resize(stored.size() - std::size_t(drop_table_lines) * 14);

    std::string text = line1 + "\r\n recreated sample Pallet\r\n";
    text += "     0 1200.0000  800.0000  144.0000   25.0000\r\n";
    for (int i = 4; i <= 11; ++i) text += " \\" + std::string(70, ' ') + "\\\r\n";
    text += " " + pf::FormatCount(int32_t(rows.size())) + pf::FormatCount(int32_t(table.boards.size())) +
            pf::FormatCount(int32_t(sizes.size())) + "\r\n";
    return text + pf::TableLines(stored);
}

// A small pallet of three rows: a top-kind row (6) of sizes 1 and 3, an on-edge row (5) with size 3 turned, and a
// flat row (3) of size 2.
inline std::string SamplePalletText(const std::string& line1, int kind, int drop_table_lines = 0) {
    return PalletFileText(line1, kind, {{6, {2, 6}, {{0, 0}, {0, 655}}}, {5, {7}, {{10, 20}}}, {3, {4}, {{30, 40}}}},
                          {0, 22, 122, 144}, {{1200, 100, 22}, {800, 100, 78}, {1200, 145, 22}}, drop_table_lines);
}

}  // namespace dovo::test
