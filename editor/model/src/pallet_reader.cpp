// The editor's reader of pallet files: the board table of a ".pa4" file becomes the outer's parts. It reads with
// CTextLineReader's rules (a field out of range or beyond a short line reads 0) and shares only the descrambling
// with the pallet-file codec, not the codec's stricter checks.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/load_file.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "dovo/pallet_file/codec.hpp"

namespace dovo::editor {

int ReadPalletFile(CLoadModel& model, const std::string& path, InnerTypeList& outer_types, BlockList& layer0) {
    CTextLineReader reader(path);
    if (!reader.IsOpen()) return 0;
    if (!reader.ReadLine()) return 0;
    const int kind = reader.GetIntField(1, 10);
    for (int line = 2; line <= 12; ++line)
        if (!reader.ReadLine()) return 0;
    const int rows = reader.GetIntField(1, 5);
    const int boards = reader.GetIntField(6, 5);
    const int sizes = reader.GetIntField(11, 5);
    // Beyond the reader's capacity, or counts that cannot be: refused like a damaged file.
    if (rows < 0 || boards < 0 || sizes < 0 || rows > kPalletMaxRows || boards > kPalletMaxBoards ||
        sizes > kPalletMaxSizes)
        return 0;
    const int v = 4 * rows + 3 * (boards + sizes) + 4;
    const int e = (v + 13) / 14 * 14;
    if (e > kPalletMaxNumbers) return 0;
    std::vector<int32_t> numbers;
    numbers.reserve(std::size_t(e));
    for (int line = 0; line < e / 14; ++line) {
        if (!reader.ReadLine()) return 0;
        for (int i = 0; i < 14; ++i) numbers.push_back(reader.GetIntField(1 + 5 * i, 5));
    }
    reader.Close();
    if (kind >= 0) pallet_file::Descramble(numbers);

    // Table: row triples, heights, codes, positions, sizes (millimetres).
    std::size_t p = 0;
    std::vector<int32_t> row_count(static_cast<std::size_t>(rows)), row_kind(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        ++p;  // the row's first board number is not used
        row_count[std::size_t(r)] = numbers[p++];
        row_kind[std::size_t(r)] = numbers[p++];
    }
    std::vector<int32_t> heights(static_cast<std::size_t>(rows) + 1);
    for (auto& h : heights) h = numbers[p++];
    std::vector<int32_t> codes(static_cast<std::size_t>(boards));
    for (auto& c : codes) c = numbers[p++];
    std::vector<std::pair<int32_t, int32_t>> positions(static_cast<std::size_t>(boards));
    for (auto& xy : positions) {
        xy.first = numbers[p++];
        xy.second = numbers[p++];
    }
    std::vector<std::array<int32_t, 3>> size_triples(static_cast<std::size_t>(sizes));
    for (auto& s : size_triples) s = {numbers[p], numbers[p + 1], numbers[p + 2]}, p += 3;

    // The caller turns millimetres into units at the model's scale: a board beyond the units a load holds makes the
    // pallet unreadable, like a damaged table.
    const auto fits = [&model](int32_t mm) { return std::llabs(int64_t(mm) * model.header.iscale) <= kMaxFileUnits; };
    if (!std::all_of(heights.begin(), heights.end(), fits)) return 0;
    for (const auto& xy : positions)
        if (!fits(xy.first) || !fits(xy.second)) return 0;
    for (const auto& t : size_triples)
        if (!std::all_of(t.begin(), t.end(), fits)) return 0;

    // The row of every board: the rows list their boards in table order. Boards that no row claims make the table
    // unusable; a board whose code names no size is read with that size number, which binding reports as an inner
    // type not found and leaves out, while the other boards make the outer.
    std::vector<int> board_row(static_cast<std::size_t>(boards), -1);
    {
        std::size_t b = 0;
        for (int r = 0; r < rows; ++r)
            for (int32_t n = 0; n < row_count[std::size_t(r)] && b < board_row.size(); ++n) board_row[b++] = r;
        if (b != board_row.size()) return 0;
    }
    std::vector<int32_t> size_row_kind(static_cast<std::size_t>(sizes), 0);
    for (int b = 0; b < boards; ++b) {
        const int32_t size = codes[std::size_t(b)] / 2;
        if (size < 1 || size > sizes) continue;
        size_row_kind[std::size_t(size) - 1] =
            row_kind[std::size_t(board_row[std::size_t(b)])];  // the last board decides
    }

    for (int s = 1; s <= sizes; ++s) {
        CInnerType::Record record{};
        WriteShort(record.data() + kItNumber, int16_t(s));
        WriteInt(record.data() + kItColor,
                 size_row_kind[std::size_t(s) - 1] == 6 ? GetDeckColorIndex() : GetBoardColorIndex());
        const auto& t = size_triples[std::size_t(s) - 1];
        WriteFloat(record.data() + kItSizeMm, float(t[0]));
        WriteFloat(record.data() + kItSizeMm + 4, float(t[1]));
        WriteFloat(record.data() + kItSizeMm + 8, float(t[2]));
        outer_types.push_back(std::make_unique<CInnerType>(record, model));
    }
    for (int b = 0; b < boards; ++b) {
        const int32_t code = codes[std::size_t(b)];
        const int row = board_row[std::size_t(b)];
        BoxRecord r;
        r.number = int16_t(b + 1);
        r.inner_type = int16_t(code / 2);
        r.layer = 1;
        r.orientation = int16_t((row_kind[std::size_t(row)] == 5 ? 5 : 1) + (code % 2 != 0 ? 1 : 0));
        r.x = positions[std::size_t(b)].first;
        r.y = positions[std::size_t(b)].second;
        r.z = heights[std::size_t(row)];
        auto board = std::make_unique<CBoxBlock>(r);
        board->inner_type_number = code / 2;  // a size beyond a short's range too
        layer0.push_back(std::move(board));
    }
    return 1;
}

}  // namespace dovo::editor
