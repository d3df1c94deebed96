#pragma once
// Pallet files for the skidbook tests and benchmarks, made with the pallet file codec.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dovo/pallet_file/codec.hpp"

namespace dovo::skidbook_test {

// A pallet file with a small board table: three bottom boards, three rows of blocks and a top deck of five boards,
// the whole base length x width millimetres (or the inch header values converted), as the pallet writer lays it out.
inline std::string PalletFileBytes(int16_t kind, const std::string& description, int units_digit, double length,
                                   double width, double height, double weight, uint32_t colour = 0)
{
    using namespace dovo::pallet_file;
    const double mm = units_digit == 0 ? 1.0 : 25.4;
    const int32_t l = static_cast<int32_t>(length * mm + 0.5);
    const int32_t w = static_cast<int32_t>(width * mm + 0.5);
    const int32_t h = static_cast<int32_t>(height * mm + 0.5);
    const int32_t t = std::max(8, h / 7);          // board thickness
    const int32_t block = std::max(10, h - 2 * t);  // block height
    const int32_t bw = std::max(20, w / 9);         // board width

    BoardTable table;
    table.sizes = {{l, bw, t}, {bw, bw, block}, {w, bw, t}};
    std::vector<BoardCode> bottom, blocks, top;
    for (int i = 0; i < 3; ++i) {
        const int32_t y = i * (w - bw) / 2;
        bottom.push_back({2 * 1, 0, y});
        for (int j = 0; j < 3; ++j) {
            blocks.push_back({2 * 2, j * (l - bw) / 2, y});
        }
    }
    for (int i = 0; i < 5; ++i) {
        top.push_back({2 * 3 + 1, i * (l - bw) / 4, 0});
    }
    int32_t first = 1;
    for (const auto* row : {&bottom, &blocks, &top}) {
        const int32_t kind_of_row = row == &top ? kRowFlatTop : kRowFlat;
        table.rows.push_back({first, static_cast<int32_t>(row->size()), kind_of_row});
        first += static_cast<int32_t>(row->size());
        table.boards.insert(table.boards.end(), row->begin(), row->end());
    }
    table.heights = {0, t, t + block, 2 * t + block};
    table.closing = {l, w, kClosingPallet};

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
    return EncodePalletFile(header, table).bytes;
}

} // namespace dovo::skidbook_test
