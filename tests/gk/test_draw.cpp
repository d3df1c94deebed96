// Drawing into images offscreen: size and background kept, the picture fitted and centred in the view rectangle,
// boards in their colours where they belong, a picture that does not depend on the order of the inners, and trucks
// and containers drawn tall and open.
#include "gk_test_util.hpp"

#include "dovo/pallet_file/codec.hpp"
#include "pallet_files.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace dovo::gk;
using dovo::gk::test::Render;
using dovo::gk::test::Scratch;

namespace {

QRect InkBox(const QImage& img, QRgb background = qRgb(255, 255, 255)) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background) box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Mean row of the pixels of exactly this colour, -1 when there are none.
double MeanRowOf(const QImage& img, QRgb colour, int* count = nullptr) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) {
                sum += y;
                ++n;
            }
    if (count != nullptr) *count = n;
    return n == 0 ? -1 : sum / n;
}

uint32_t Rgb(int r, int g, int b) { return uint32_t(r) + 256u * uint32_t(g) + 65536u * uint32_t(b); }

}  // namespace

TEST(GkDraw, PalletFillsTheViewCentredOnAnUntouchedBackground) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 0);
    ASSERT_NE(p, 0);
    const QImage img = Render(s.load, p, 640, 480, "eur_block");
    ASSERT_EQ(img.size(), QSize(640, 480));
    for (QPoint corner : {QPoint(0, 0), QPoint(639, 0), QPoint(0, 479), QPoint(639, 479)})
        EXPECT_EQ(img.pixel(corner), qRgb(255, 255, 255));
    const QRect ink = InkBox(img);
    // Fitted: the picture spans about 90% of the limiting side, and sits in the middle.
    EXPECT_TRUE(ink.width() >= 560 || ink.height() >= 420) << ink.width() << " x " << ink.height();
    EXPECT_LE(ink.width(), 640);
    EXPECT_NEAR(ink.center().x(), 320, 4);
    EXPECT_NEAR(ink.center().y(), 240, 4);
    // The file's board colour shows on the top faces at full strength.
    int n = 0;
    MeanRowOf(img, qRgb(190, 140, 80), &n);
    EXPECT_GT(n, 2000);
}

TEST(GkDraw, DeckBoardsOnTopBottomBoardsBelow) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 0);
    // Colour the parts as the pallet library does (2400 on each inner's outer): bottom boards blue, blocks green,
    // deck boards red.
    const uint32_t colours[] = {Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(255, 0, 0)};
    const int first_of_part[] = {0, 3, 12};
    for (int k = 0; k < 3; ++k)
        GkSetDWord(GkInnerGetOuter(GkOuterGetInnerBySequence(p, first_of_part[k])), 2400, colours[k]);
    const QImage img = Render(s.load, p, 400, 300, "eur_block_parts");
    int red = 0, green = 0, blue = 0;
    MeanRowOf(img, qRgb(255, 0, 0), &red);
    MeanRowOf(img, qRgb(0, 255, 0), &green);
    MeanRowOf(img, qRgb(0, 0, 255), &blue);
    // Top faces at full strength: the deck is seen most, the blocks and bottom boards show less of their tops.
    EXPECT_GT(red, green);
    EXPECT_GT(red, 0);
    EXPECT_GT(blue, 0);
    const int32_t deck = GkOuterGetInnerBySequence(p, 12), bottom = GkOuterGetInnerBySequence(p, 0);
    int32_t x, y, z_deck, z_bottom;
    GkInnerGetPos(deck, x, y, z_deck);
    GkInnerGetPos(bottom, x, y, z_bottom);
    ASSERT_GT(z_deck, z_bottom);
    // Down each picture column the first coloured pixel from the top is a deck board, never a bottom board.
    for (int col = 40; col < 360; col += 40) {
        for (int row = 0; row < 300; ++row) {
            const QRgb c = img.pixel(col, row);
            if (c == qRgb(255, 255, 255)) continue;
            EXPECT_NE(c, qRgb(0, 0, 255)) << "bottom board seen first in column " << col;
            break;
        }
    }
}

TEST(GkDraw, ViewRectangleBoundsThePicture) {
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("stringer.pa4"), 1000);
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int32_t ctx = GkLoadNewContext(s.load);
    GkSetShort(ctx, prop::kViewLeft, 320);
    GkSetShort(ctx, prop::kViewTop, 240);
    GkSetShort(ctx, prop::kViewRight, 640);
    GkSetShort(ctx, prop::kViewBottom, 480);
    GkContextSetFocusOuter(ctx, p);
    {
        QPainter painter(&img);
        EXPECT_EQ(GkLoadDraw(s.load, ctx, &painter, 0), kGkOk);
    }
    const QRect ink = InkBox(img);
    EXPECT_TRUE(QRect(320, 240, 320, 240).contains(ink)) << ink.x() << "," << ink.y();
    EXPECT_NEAR(ink.center().x(), 480, 4);
    EXPECT_NEAR(ink.center().y(), 360, 4);
}

TEST(GkDraw, EraseFlagFillsTheViewAndNoFocusDrawsNothing) {
    Scratch s;
    const int32_t box = GkLoadNewBoxOuter(s.load);
    QImage img(100, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int32_t ctx = GkLoadNewContext(s.load);
    {
        QPainter painter(&img);
        EXPECT_EQ(GkLoadDraw(s.load, ctx, &painter, 0), kGkBadArgument);  // no focus outer yet
        EXPECT_NE(GkLoadDraw(s.load, 0, &painter, 0), kGkOk);
        EXPECT_NE(GkLoadDraw(0, ctx, &painter, 0), kGkOk);
    }
    EXPECT_TRUE(InkBox(img).isNull());
    GkContextSetFocusOuter(ctx, box);  // a box of no size: nothing to see, but no failure
    GkSetShort(ctx, prop::kErase, 1);
    GkSetDWord(ctx, prop::kBackground, Rgb(10, 20, 30));
    {
        QPainter painter(&img);
        EXPECT_EQ(GkLoadDraw(s.load, ctx, &painter, 0), kGkOk);
    }
    EXPECT_EQ(img.pixel(50, 40), qRgb(10, 20, 30));
}

// Back to front: a small red box standing in front of a tall blue one must show whole, whatever the order in
// which the container lists them; and the picture is the same both ways.
TEST(GkDraw, PaintingOrderFollowsDepthNotInnerOrder) {
    QImage pictures[2];
    for (int order = 0; order < 2; ++order) {
        Scratch s;
        const int32_t back = GkLoadNewBoxOuter(s.load), front = GkLoadNewBoxOuter(s.load);
        GkSetDouble(back, prop::kLength, 1000);
        GkSetDouble(back, prop::kWidth, 200);
        GkSetDouble(back, prop::kHeight, 800);
        GkSetDouble(front, prop::kLength, 300);
        GkSetDouble(front, prop::kWidth, 300);
        GkSetDouble(front, prop::kHeight, 300);
        GkSetDWord(back, prop::kPalletColour, Rgb(0, 0, 255));
        GkSetDWord(front, prop::kPalletColour, Rgb(255, 0, 0));
        const int32_t c = GkLoadNewBoxOuter(s.load);
        if (order == 0) {
            GkOuterNewInner(c, 0, 0, 0, 0, back);
            GkOuterNewInner(c, 350, 600, 0, 0, front);
        } else {
            GkOuterNewInner(c, 350, 600, 0, 0, front);
            GkOuterNewInner(c, 0, 0, 0, 0, back);
        }
        pictures[order] = Render(s.load, c, 300, 300, order == 0 ? "depth_a" : "depth_b");
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    int red = 0;
    MeanRowOf(pictures[0], qRgb(255, 0, 0), &red);
    EXPECT_GT(red, 500);  // the red box's top face shows in full colour
}

TEST(GkDraw, NestedAndTurnedInnersAndShapedOuters) {
    // A container holding a pallet (inner 0) and a cut-away box on it (inner 1), as the bin and tray bases are
    // built; the picture must show both, fitted.
    Scratch s;
    const int32_t p = GkLoadNewPalletOuter(s.load, dovo::gk::test::Fixture("eur_block.pa4"), 0);
    const int32_t tray = GkLoadNewCutAwyOuter(s.load);
    GkSetDouble(tray, prop::kLength, 1200);
    GkSetDouble(tray, prop::kWidth, 800);
    GkSetDouble(tray, prop::kHeight, 600);
    for (int f = 0; f < 6; ++f) GkSetDWord(tray, prop::kFaceColour0 + f, Rgb(200, 200, 60));
    GkCutAwyOuterSetFaceHeight(tray, 1, 300, 300);
    GkCutAwyOuterSetFaceWidth(tray, 1, 200, 200);
    const int32_t c = GkLoadNewBoxOuter(s.load);
    GkOuterNewInner(c, 0, 0, 0, 0, p);
    GkOuterNewInner(c, 0, 0, 144, 0, tray);
    const QImage img = Render(s.load, c, 320, 320, "cutbox");
    const QRect ink = InkBox(img);
    EXPECT_NEAR(ink.center().x(), 160, 4);
    // The tray's olive shades (red and green equal, little blue) cover a good part of the picture, above the wood.
    int tray_pixels = 0, lowest_tray_row = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() == c.green() && c.red() > 2 * c.blue() && c.red() > 60) {
                ++tray_pixels;
                lowest_tray_row = std::max(lowest_tray_row, y);
            }
        }
    EXPECT_GT(tray_pixels, 20000);
    EXPECT_LT(lowest_tray_row, ink.bottom() - 10);  // the pallet shows below it
}

// ---- Trucks and containers: a floor plate under an open load space ----------------------------------------------

namespace {

namespace pf = dovo::pallet_file;

// A 12 m container given by its header alone (kind 4): line 3 holds the nominal height 1, the load space is 2400.
// A 13.6 m truck (kind 6): its fixed table gives a 25 mm floor and the load space on it.
std::string WriteTruckFile(int16_t kind, const std::string& name) {
    pf::PalletHeader h = dovo::test_support::PalletHeaderOf(
        kind, kind == 4 ? "container" : "semitrailer", kind == 4 ? 12000 : 13600, kind == 4 ? 2350 : 2480, 1, 24000);
    h.load_space_height = kind == 4 ? 2400 : 2700;
    const pf::EncodeResult r =
        pf::EncodePalletFile(h, kind == 4 ? pf::BoardTable{} : pf::TruckTable(13600, 2480, 2700));
    EXPECT_TRUE(r.ok) << r.message;
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".pa4");
    std::ofstream(p, std::ios::binary) << r.bytes;
    return p.string();
}

struct TruckCase {
    const char* name;
    // Builds the truck or container in the load, coloured: floor top red, the load space's walls blue.
    std::function<int32_t(int32_t load)> build;
    double length, width, height;  // the size it must be drawn at
};

const uint32_t kRed = 255, kBlue = 255u << 16;

int32_t FromFile(int32_t load, int16_t kind, bool asTheCatalogueLeavesIt) {
    const std::string path = WriteTruckFile(kind, kind == 4 ? "container" : "truck");
    const int32_t t = GkLoadNewPalletOuter(load, path, 0);
    std::filesystem::remove(path);
    if (asTheCatalogueLeavesIt) {  // an entry of kind 0: the line-3 height and the plain style written over
        GkSetDouble(t, prop::kHeight, 1);
        GkSetDouble(t, prop::kRecordHeight, 1);
        GkSetWord(t, prop::kPalletStyle, 0);
    }
    if (GkOuterGetNumInners(t) == 2) {
        GkSetDWord(GkInnerGetOuter(GkOuterGetInnerBySequence(t, 0)), prop::kPalletColour, kRed);
        GkSetDWord(GkInnerGetOuter(GkOuterGetInnerBySequence(t, 1)), prop::kPalletColour, kBlue);
    } else {
        GkSetDWord(t, prop::kFaceColour0 + 5, kRed);  // the floor plate's top
        for (int f = 1; f <= 4; ++f) GkSetDWord(t, prop::kFaceColour0 + f, kBlue);
    }
    return t;
}

class GkDrawTruck : public ::testing::TestWithParam<TruckCase> {};

}  // namespace

TEST_P(GkDrawTruck, TallOpenLoadSpaceOnAFloorPlate) {
    Scratch s;
    const TruckCase& c = GetParam();
    const int32_t truck = c.build(s.load);
    ASSERT_NE(truck, 0);
    const QImage img = Render(s.load, truck, 400, 400, std::string("truck_") + c.name);

    // Drawn at its load-space height: the picture is as tall as that of a plain box of the size, far taller than
    // the 1 mm plate of the header's nominal height.
    auto box_ink = [&](double h) {
        const int32_t box = GkLoadNewBoxOuter(s.load);
        GkSetDouble(box, prop::kLength, c.length);
        GkSetDouble(box, prop::kWidth, c.width);
        GkSetDouble(box, prop::kHeight, h);
        return InkBox(Render(s.load, box, 400, 400));
    };
    const QRect ink = InkBox(img), tall = box_ink(c.height), plate = box_ink(1);
    EXPECT_NEAR(ink.height(), tall.height(), 3);
    EXPECT_NEAR(ink.width(), tall.width(), 3);
    EXPECT_GT(ink.height(), plate.height() * 13 / 10);
    EXPECT_GT(ink.height(), img.height() / 5);

    // Open: the floor's top (red at full strength) is seen through the near long wall and the roof over a good
    // share of the picture; the front colour of a closed box shows at most on the floor plate's edge, and the roof is
    // not filled.
    int floor = 0, front_wall = 0, roof = 0;
    MeanRowOf(img, qRgb(255, 0, 0), &floor);
    MeanRowOf(img, qRgb(0, 0, 204), &front_wall);  // a closed box's front (+y) face: blue at 0.8
    MeanRowOf(img, qRgb(0, 0, 255), &roof);
    const int ink_area = ink.width() * ink.height();
    EXPECT_GT(floor, ink_area / 8) << floor << " of " << ink_area;
    EXPECT_LT(front_wall, ink_area / 40);
    EXPECT_EQ(roof, 0);
    // The far walls are drawn (shaded blue seen from inside) and so is the closed door end.
    int blueish = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.blue() > 100 && p.red() < 40 && p.green() < 40) ++blueish;
        }
    EXPECT_GT(blueish, ink_area / 8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GkDrawTruck,
    ::testing::Values(
        TruckCase{"ContainerAsBuilt", [](int32_t l) { return FromFile(l, 4, false); }, 12000, 2350, 2400},
        TruckCase{"ContainerAsTheCatalogueLeavesIt", [](int32_t l) { return FromFile(l, 4, true); }, 12000, 2350, 2400},
        TruckCase{"TruckFloorAndLoadSpace", [](int32_t l) { return FromFile(l, 6, true); }, 13600, 2480, 2725},
        TruckCase{"BoxOuterOfTheTruckStyle",
                  [](int32_t l) {
                      const int32_t t = GkLoadNewBoxOuter(l);
                      GkSetDouble(t, prop::kLength, 12000);
                      GkSetDouble(t, prop::kWidth, 2350);
                      GkSetDouble(t, prop::kHeight, 2400);
                      GkSetWord(t, prop::kPalletStyle, prop::kStyleTruck);
                      GkSetDWord(t, prop::kFaceColour0 + 5, kRed);
                      for (int f = 1; f <= 4; ++f) GkSetDWord(t, prop::kFaceColour0 + f, kBlue);
                      return t;
                  },
                  12000, 2350, 2400}),
    [](const auto& info) { return std::string(info.param.name); });

// In outlines only, a container given by its size alone is its floor plate and, on it, a load space of the rest of
// its height: both boxes of the one outer are outlined at their own sizes, so the picture is as tall as the whole
// container's.
TEST(GkDrawTruck, OutlinesOfAContainerBySizeTakeItsWholeHeight) {
    Scratch s;
    auto outer = [&](int16_t style) {
        const int32_t t = GkLoadNewBoxOuter(s.load);
        GkSetDouble(t, prop::kLength, 12000);
        GkSetDouble(t, prop::kWidth, 2350);
        GkSetDouble(t, prop::kHeight, 2400);
        GkSetWord(t, prop::kPalletStyle, style);
        return t;
    };
    const QRect container = InkBox(Render(s.load, outer(prop::kStyleTruck), 400, 400, "container_wire", 2));
    const QRect box = InkBox(Render(s.load, outer(0), 400, 400, "box_wire", 2));
    EXPECT_NEAR(container.height(), box.height(), 3);
    EXPECT_NEAR(container.width(), box.width(), 3);
}

// A truck's load space is open for what stands in it: a crate placed on the truck's floor shows, where a closed box
// would hide it.
TEST(GkDrawTruck, LoadOnTheFloorShowsThroughTheOpenSide) {
    Scratch s;
    const std::string path = WriteTruckFile(6, "truck_load");
    const int32_t truck = GkLoadNewPalletOuter(s.load, path, 0);
    std::filesystem::remove(path);
    const int32_t crate = GkLoadNewBoxOuter(s.load);
    GkSetDouble(crate, prop::kLength, 1200);
    GkSetDouble(crate, prop::kWidth, 800);
    GkSetDouble(crate, prop::kHeight, 1500);
    GkSetDWord(crate, prop::kPalletColour, Rgb(0, 255, 0));
    const int32_t scene = GkLoadNewBoxOuter(s.load);
    GkOuterNewInner(scene, 0, 0, 0, 0, truck);
    GkOuterNewInner(scene, 6000, 800, 25, 0, crate);
    const QImage img = Render(s.load, scene, 400, 400, "truck_with_load");
    int green = 0;
    MeanRowOf(img, qRgb(0, 255, 0), &green);  // the crate's top at full strength
    EXPECT_GT(green, 20);
}

// A pallet bin (kind 7) is drawn as its deck on two runners: as tall as a block of deck plus runner height, and open
// between the runners, where a look in at the end passes under the deck and out to the background.
TEST(GkDrawBin, DeckOnRunnersWithTheGapBetweenThemOpen) {
    Scratch s;
    pf::PalletHeader h = dovo::test_support::PalletHeaderOf(7, "Plastic bin pallet", 1200, 800, 22, 18);
    h.tail = "BIN1208";
    h.runners = pf::RunnerLine{0, 100, 100};  // flush with the sides: the bin's outline is that of the block
    const pf::EncodeResult r = pf::EncodePalletFile(h, {});
    ASSERT_TRUE(r.ok) << r.message;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bin_" + std::to_string(::getpid()) + ".pa4");
    std::ofstream(path, std::ios::binary) << r.bytes;
    const int32_t bin = GkLoadNewPalletOuter(s.load, path.string(), 0);
    std::filesystem::remove(path);
    ASSERT_NE(bin, 0);
    // As a catalogue entry of kind 0 leaves it: the line-3 height (the deck's) and the plain style written over.
    GkSetDouble(bin, prop::kHeight, 22);
    GkSetDouble(bin, prop::kRecordHeight, 22);
    GkSetWord(bin, prop::kPalletStyle, 0);
    const QImage img = Render(s.load, bin, 400, 400, "bin_kind7");

    auto box_image = [&](double height) {
        const int32_t box = GkLoadNewBoxOuter(s.load);
        GkSetDouble(box, prop::kLength, 1200);
        GkSetDouble(box, prop::kWidth, 800);
        GkSetDouble(box, prop::kHeight, height);
        return Render(s.load, box, 400, 400);
    };
    const QImage block = box_image(122), slab = box_image(22);
    // Every picture is fitted to the view, so compare shapes: the bin's is the block's, taller than the slab's.
    const QRect ink = InkBox(img), block_ink = InkBox(block), slab_ink = InkBox(slab);
    EXPECT_NEAR(ink.height(), block_ink.height(), 3);
    EXPECT_NEAR(ink.width(), block_ink.width(), 3);
    auto tallness = [](QRect r) { return double(r.height()) / r.width(); };
    EXPECT_GT(tallness(ink), tallness(slab_ink) * 1.06) << tallness(ink) << " " << tallness(slab_ink);

    // The deck in yellow, the runners in orange.
    auto yellow = [](QColor c) { return c.red() > 120 && std::abs(c.red() - c.green()) < 12 && c.blue() < 40; };
    auto orange = [](QColor c) {
        return c.red() > 120 && c.green() > c.red() * 3 / 10 && c.green() < c.red() * 7 / 10 && c.blue() < 40;
    };
    int deck = 0, runners = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            deck += yellow(img.pixelColor(x, y));
            runners += orange(img.pixelColor(x, y));
        }
    const int ink_area = ink.width() * ink.height();
    EXPECT_GT(deck, ink_area / 4);
    EXPECT_GT(runners, ink_area / 40);

    // The gap: background where the block is solid, under the deck (the first solid pixel above it is the deck's)
    // and at the runners' height (the bottom part of the picture).
    const QRgb white = qRgb(255, 255, 255);
    int gap = 0, under_deck = 0, low = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            if (img.pixel(x, y) != white || block.pixel(x, y) == white) continue;
            ++gap;
            low += y > ink.center().y();
            int above = y;
            while (above > 0 && img.pixel(x, above) == white) --above;
            // Past the edge line to the face itself.
            for (int k = 0; k < 3 && above > 0 && !yellow(img.pixelColor(x, above)); ++k) --above;
            under_deck += yellow(img.pixelColor(x, above));
        }
    EXPECT_GT(gap, ink_area / 100) << gap << " of " << ink_area;
    EXPECT_GT(under_deck, gap * 9 / 10);
    EXPECT_GT(low, gap * 9 / 10);
}
