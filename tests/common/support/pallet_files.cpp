#include "pallet_files.hpp"

#include <algorithm>

#include "dovo/pallet_file/format.hpp"

namespace dovo::test_support {

namespace pf = dovo::pallet_file;

pf::PalletHeader PalletHeaderOf(int16_t kind, std::string description, double length, double width, double height,
                                double weight, int units_digit) {
    pf::PalletHeader header;
    header.kind = kind;
    header.description = std::move(description);
    header.units_digit = units_digit;
    header.length = length;
    header.width = width;
    header.height = height;
    header.weight = weight;
    return header;
}

std::string PalletFileBytes(int16_t kind, const std::string& description, int units_digit, double length, double width,
                            double height, double weight, uint32_t colour) {
    const double mm = units_digit == 0 ? 1.0 : 25.4;
    const int32_t l = static_cast<int32_t>(length * mm + 0.5);
    const int32_t w = static_cast<int32_t>(width * mm + 0.5);
    const int32_t h = static_cast<int32_t>(height * mm + 0.5);
    const int32_t t = std::max(8, h / 7);           // board thickness
    const int32_t block = std::max(10, h - 2 * t);  // block height
    const int32_t bw = std::max(20, w / 9);         // board width

    pf::BoardTableBuilder table;
    table.Row(pf::kRowFlat, t);
    for (int i = 0; i < 3; ++i) {
        table.Board({l, bw, t}, false, 0, i * (w - bw) / 2);
    }
    table.Row(pf::kRowFlat, block);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            table.Board({bw, bw, block}, false, j * (l - bw) / 2, i * (w - bw) / 2);
        }
    }
    table.Row(pf::kRowFlat, t);  // the top row: the builder raises its kind
    for (int i = 0; i < 5; ++i) {
        table.Board({w, bw, t}, true, i * (l - bw) / 4, 0);
    }

    pf::PalletHeader header = PalletHeaderOf(kind, description, length, width, height, weight, units_digit);
    header.colour = colour;
    if (kind == 6 || kind == 4) {
        header.load_space_height = height;
    }
    return pf::EncodePalletFile(header, table.Build(l, w)).bytes;
}

std::string PalletFileText(const std::string& line1, int kind, const std::vector<PalletRowSpec>& rows,
                           const std::vector<int>& heights, const std::vector<std::array<int, 3>>& sizes,
                           int drop_table_lines) {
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
    std::string text =
        pf::EncodePalletFile(PalletHeaderOf(static_cast<int16_t>(kind), "recreated sample Pallet", 1200, 800, 144, 25),
                             table)
            .bytes;
    // Line 1 as given; the last table lines cut off.
    text.replace(0, text.find("\r\n"), line1);
    for (int i = 0; i < drop_table_lines; ++i) {
        text.erase(text.rfind("\r\n", text.size() - 3) + 2);
    }
    return text;
}

std::string SamplePalletText(const std::string& line1, int kind, int drop_table_lines) {
    return PalletFileText(line1, kind, {{6, {2, 6}, {{0, 0}, {0, 655}}}, {5, {7}, {{10, 20}}}, {3, {4}, {{30, 40}}}},
                          {0, 22, 122, 144}, {{1200, 100, 22}, {800, 100, 78}, {1200, 145, 22}}, drop_table_lines);
}

}  // namespace dovo::test_support
