// The board table that the pallet writer derives from a base's boards: rows, heights, size numbers and codes.
#include "dovo/pallet/writers.hpp"
#include "pallet_test_support.hpp"

namespace dovo::pallet::test {
namespace {

namespace pf = dovo::pallet_file;

struct Expected {
    std::vector<std::array<int32_t, 3>> rows;
    std::vector<int32_t> heights;
    std::vector<int32_t> codes;
    std::vector<std::array<int32_t, 3>> sizes;
};

struct TableCase {
    const char* label;
    std::vector<BoardRecord> boards;
    Expected expected;
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

BoardRecord B(int16_t o, int32_t x, int32_t y, int32_t z, float l, float w, float h) { return {o, x, y, z, l, w, h}; }

const TableCase kTables[] = {
    // Bottom boards flat, blocks standing (length vertical), top boards flat and turned.
    {"BottomBlocksTop",
     {B(0, 0, 0, 0, 1200, 100, 22), B(0, 0, 700, 0, 1200, 100, 22), B(16, 0, 0, 22, 100, 145, 90),
      B(16, 1100, 0, 22, 100, 145, 90), B(1, 0, 0, 122, 1200, 100, 22), B(1, 1100, 0, 122, 1200, 100, 22)},
     {{{1, 2, 3}, {3, 2, 4}, {5, 2, 6}}, {0, 22, 122, 144}, {2, 2, 4, 4, 3, 3}, {{1200, 100, 22}, {100, 145, 90}}}},
    // A slip sheet of three parts at one height: one row, no raise of its kind.
    {"SlipSheet",
     {B(0, 0, 0, 0, 1200, 300, 2), B(0, 0, 300, 0, 1200, 200, 2), B(0, 0, 500, 0, 1200, 300, 2)},
     {{{1, 3, 3}}, {0, 2}, {2, 4, 2}, {{1200, 300, 2}, {1200, 200, 2}}}},
    // The first board above height 0: an empty leading row, whose thickness is board 1's.
    {"FirstBoardNotAtZero",
     {B(0, 0, 0, 100, 1200, 100, 22), B(8, 0, 0, 122, 1200, 100, 30)},
     {{{0, 0, 0}, {1, 1, 3}, {2, 1, 8}}, {0, 22, 44, 144}, {2, 4}, {{1200, 100, 22}, {1200, 100, 30}}}},
    // A board of an earlier row after a later one counts into the last row.
    {"LateBoardOfAnEarlierRow",
     {B(0, 0, 0, 0, 1200, 100, 22), B(16, 0, 0, 22, 100, 100, 78), B(0, 0, 700, 0, 1200, 100, 22)},
     {{{1, 1, 3}, {2, 2, 7}}, {0, 22, 122}, {2, 4, 2}, {{1200, 100, 22}, {100, 100, 78}}}},
    // Sizes that round to the same whole millimetres (halves to the even one) share a triple; turned boards of one
    // size differ by 1 in their codes; an orientation without a code writes 0 but still takes a size.
    {"SharedSizesAndCodes",
     {B(0, 0, 0, 0, 1200.4f, 99.6f, 22.5f), B(1, 0, 0, 0, 1199.6f, 100.4f, 21.5f), B(9, 0, 0, 0, 800, 100, 22),
      B(5, 0, 0, 0, 10, 10, 10), B(12, 0, 0, 0, 800, 100, 22)},
     {{{1, 5, 3}}, {0, 22}, {2, 3, 5, 0, 4}, {{1200, 100, 22}, {800, 100, 22}, {10, 10, 10}}}},
};

class DerivedTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(DerivedTables, RowsHeightsCodesAndSizes) {
    const TableCase& c = GetParam();
    const pf::BoardTable t = DeriveBoardTable(c.boards, 1200.4, 799.5);
    std::vector<std::array<int32_t, 3>> rows, sizes;
    for (const auto& r : t.rows) rows.push_back({r.first_board, r.board_count, r.kind});
    for (const auto& s : t.sizes) sizes.push_back({s.length, s.width, s.height});
    std::vector<int32_t> codes;
    for (const auto& b : t.boards) codes.push_back(b.code);
    EXPECT_EQ(rows, c.expected.rows);
    EXPECT_EQ(t.heights, c.expected.heights);
    EXPECT_EQ(codes, c.expected.codes);
    EXPECT_EQ(sizes, c.expected.sizes);
    EXPECT_EQ(t.closing, (std::array<int32_t, 3>{1200, 800, 800}));
    ASSERT_EQ(t.boards.size(), c.boards.size());
    for (std::size_t i = 0; i < c.boards.size(); ++i) {
        EXPECT_EQ(t.boards[i].x, c.boards[i].x);
        EXPECT_EQ(t.boards[i].y, c.boards[i].y);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DerivedTables, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(BoardTable, OrientationClasses) {
    struct Case {
        int16_t o;
        int32_t kind;
        int turn;
        int vertical;
    } cases[] = {{0, 3, 0, 0},   {1, 3, 1, 0},   {2, 3, -1, 0},  {7, 3, -1, 0},  {8, 5, 0, 1},   {9, 5, 1, 1},
                 {10, 5, -1, 1}, {11, 5, -1, 1}, {12, 5, 0, 1},  {13, 5, -1, 1}, {15, 5, -1, 1}, {16, 4, 0, 2},
                 {17, 4, 1, 2},  {18, 4, -1, 2}, {23, 4, -1, 2}, {24, 0, -1, 0}, {-1, 0, -1, 0}};
    for (const Case& c : cases) {
        const OrientationClass k = ClassOfOrientation(c.o);
        EXPECT_EQ(k.row_kind, c.kind) << c.o;
        EXPECT_EQ(k.turn, c.turn) << c.o;
        EXPECT_EQ(k.vertical, c.vertical) << c.o;
    }
}

TEST(BoardTable, NumbersOutsideSixteenBitsAreRefused) {
    const std::vector<std::vector<BoardRecord>> bad = {
        {B(0, 40000, 0, 0, 100, 100, 22)},
        {B(0, 0, -40000, 0, 100, 100, 22)},
        {B(0, 0, 0, 0, 32767.6f, 100, 22)},
        {B(0, 0, 0, 0, 100, 100, 22), B(0, 0, 0, 33000, 100, 100, 22)},
        {B(0, 0, 0, 0, 100, 100, 32760), B(0, 0, 0, 32760, 100, 100, 22)},  // the top height overflows
    };
    for (const auto& boards : bad) {
        try {
            DeriveBoardTable(boards, 1200, 800);
            ADD_FAILURE() << "accepted";
        } catch (const dovo::win::SuiteError& e) {
            EXPECT_EQ(e.number, dovo::win::kOverflow);
        }
    }
    EXPECT_THROW(DeriveBoardTable({B(0, 0, 0, 0, 100, 100, 22)}, 40000, 800), dovo::win::SuiteError);
}

}  // namespace
}  // namespace dovo::pallet::test
