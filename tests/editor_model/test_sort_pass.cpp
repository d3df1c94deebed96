// The painter's-order pass against its definition: every place compared with every later place in turn, the block
// at the earlier place changing as it goes. The same order and the same count over random layers of up to 5,000
// blocks: sorted and shuffled grids, rows, stacks, random boxes with many equal ends, and a few blocks out of place.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {
namespace {

// The pass as defined: the oracle.
int PairwisePass(BlockList& list) {
    int exchanges = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const CBoxBlock& p = *list[i];
            const CBoxBlock& q = *list[j];
            if (p.x0 < q.x1 && p.y0 < q.y1 && q.z0 < p.z1) {
                std::swap(list[i], list[j]);
                ++exchanges;
            }
        }
    }
    return exchanges;
}

std::unique_ptr<CBoxBlock> Box(int32_t x0, int32_t y0, int32_t z0, int32_t dx, int32_t dy, int32_t dz) {
    auto b = std::make_unique<CBoxBlock>();
    b->x0 = x0;
    b->y0 = y0;
    b->z0 = z0;
    b->x1 = x0 + dx;
    b->y1 = y0 + dy;
    b->z1 = z0 + dz;
    return b;
}

BlockList Copy(const BlockList& list) {
    BlockList copy;
    for (const auto& b : list) copy.push_back(std::make_unique<CBoxBlock>(*b));
    return copy;
}

// The blocks' places compared by their extents (each list owns its own copies).
std::vector<std::array<int32_t, 6>> Order(const BlockList& list) {
    std::vector<std::array<int32_t, 6>> order;
    for (const auto& b : list) order.push_back({b->x0, b->y0, b->z0, b->x1, b->y1, b->z1});
    return order;
}

enum class Layout { Grid, Row, Stacks, Random, Wide };
enum class Arrangement { Shuffled, Sorted, NearlySorted, Reversed };

BlockList MakeLayer(Layout layout, std::size_t n, std::mt19937& rng) {
    BlockList list;
    std::uniform_int_distribution<int32_t> small(0, 9), size(1, 6), big(-1000, 1000), span(1, 400);
    const auto side = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(double(n))));
    for (std::size_t k = 0; k < n; ++k) {
        const auto a = int32_t(k % side), b = int32_t(k / side);
        switch (layout) {
        case Layout::Grid: list.push_back(Box(a * 200, b * 300, 0, 200, 300, 250)); break;
        case Layout::Row: list.push_back(Box(int32_t(k) * 100, 0, 0, 100, 80, 120)); break;
        case Layout::Stacks: list.push_back(Box(a * 100, 0, b * 50, 100, 100, 50)); break;
        case Layout::Random:
            list.push_back(Box(small(rng), small(rng), small(rng), size(rng), size(rng), size(rng)));
            break;
        case Layout::Wide:
            list.push_back(Box(big(rng), big(rng), big(rng) / 10, span(rng), span(rng), span(rng) / 4));
            break;
        }
    }
    return list;
}

void Arrange(BlockList& list, Arrangement arrangement, std::mt19937& rng) {
    std::shuffle(list.begin(), list.end(), rng);
    if (arrangement == Arrangement::Shuffled) return;
    // Painter's order first (what a sort leaves), then a few blocks moved or the whole list turned round.
    for (int pass = 0; pass < 6 && PairwisePass(list) != 0; ++pass) {}
    if (arrangement == Arrangement::Reversed) std::reverse(list.begin(), list.end());
    if (arrangement == Arrangement::NearlySorted && list.size() > 2) {
        std::uniform_int_distribution<std::size_t> place(0, list.size() - 1);
        for (int moves = 0; moves < 3; ++moves) std::swap(list[place(rng)], list[place(rng)]);
    }
}

TEST(SortPass, GivesTheOrderAndCountOfComparingEveryPair) {
    std::mt19937 rng(20261216);
    const Layout layouts[] = {Layout::Grid, Layout::Row, Layout::Stacks, Layout::Random, Layout::Wide};
    const Arrangement arrangements[] = {Arrangement::Shuffled, Arrangement::Sorted, Arrangement::NearlySorted,
                                        Arrangement::Reversed};
    const std::size_t sizes[] = {0, 1, 2, 3, 7, 40, 300};
    for (Layout layout : layouts) {
        for (Arrangement arrangement : arrangements) {
            for (std::size_t n : sizes) {
                for (int round = 0; round < 3; ++round) {
                    BlockList list = MakeLayer(layout, n, rng);
                    Arrange(list, arrangement, rng);
                    BlockList expected = Copy(list);
                    // Every pass of a whole sort, each from the order the one before left.
                    for (int pass = 0; pass < 6; ++pass) {
                        const int count = PairwisePass(expected);
                        ASSERT_EQ(CLoadModel::SortPass(list), count)
                            << int(layout) << " " << int(arrangement) << " n=" << n << " pass " << pass;
                        ASSERT_EQ(Order(list), Order(expected))
                            << int(layout) << " " << int(arrangement) << " n=" << n << " pass " << pass;
                        if (count == 0) break;
                    }
                }
            }
        }
    }
}

TEST(SortPass, LargeLayersOfFiveThousandBlocks) {
    std::mt19937 rng(5000);
    const std::pair<Layout, Arrangement> cases[] = {
        {Layout::Grid, Arrangement::Sorted},   {Layout::Grid, Arrangement::NearlySorted},
        {Layout::Stacks, Arrangement::Sorted}, {Layout::Wide, Arrangement::NearlySorted},
        {Layout::Grid, Arrangement::Shuffled}, {Layout::Random, Arrangement::Shuffled},
        {Layout::Row, Arrangement::Reversed},
    };
    for (const auto& [layout, arrangement] : cases) {
        BlockList list = MakeLayer(layout, 5000, rng);
        Arrange(list, arrangement, rng);
        BlockList expected = Copy(list);
        const int count = PairwisePass(expected);
        EXPECT_EQ(CLoadModel::SortPass(list), count) << int(layout) << " " << int(arrangement);
        EXPECT_EQ(Order(list), Order(expected)) << int(layout) << " " << int(arrangement);
    }
}

}  // namespace
}  // namespace dovo::editor
