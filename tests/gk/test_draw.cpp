// Drawing into images offscreen: size and background kept, the picture fitted and centred, boards in their colour
// where they belong, and back-to-front painting.
#include "gk_test_util.hpp"

#include <gtest/gtest.h>

using namespace dovo::gk;
using gktest::Render;
using gktest::Scratch;

TEST(GkDraw, BlockPalletLooksRight) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, gktest::Fixture("eur_block.pa4"), 0);
    ASSERT_NE(p, 0);
    const QImage img = Render(s.load, p, 640, 480, "eur_block");
    EXPECT_EQ(img.size(), QSize(640, 480));
}

TEST(GkDraw, StringerPalletLooksRight) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, gktest::Fixture("stringer.pa4"), 1000);
    ASSERT_NE(p, 0);
    Render(s.load, p, 320, 240, "stringer");
}
