// A pallet build reads its pallet file once: the kernel's table read, the colour and the offsets of line 3 share it.
#include "io_watch.hpp"
#include "pallet_test_support.hpp"

#include "dovo/pallet_file/share.hpp"

namespace dovo::pallet {
namespace {

using namespace test;

class OneReadTest : public PalletTest {};

TEST_F(OneReadTest, EachBuildOpensItsPalletFileOnce) {
    struct Case {
        int16_t kind;
        const char* name;
    };
    // A base of boards (kernel table, colour, pallet offsets) and a slip sheet (slip offsets).
    const Case cases[] = {{-2, "base.pa4"}, {-5, "slip.pa4"}};
    for (const Case& c : cases) {
        Line3 l3 = MakeLine3(0, 1200, 800, 144, 20);
        l3.colour = "255";
        l3.off_x = "10";
        l3.off_y = "  5";
        const std::string path = WriteFile(c.name, PlainPalletFile(c.kind, "one read", l3));
        Module().PalletList = {Entry(c.kind, c.name, "M", 1200, 800, 144, 20)};
        Module().PalletCount = 1;
        dvPA4 pa4;
        pa4.SetPalletIndex(0);
        pa4.SetPalletNo(1);
        dovo::test_support::OpenCounter opens(path);
        ASSERT_TRUE(opens.Ok());
        const int32_t h = pa4.CreatePallet();
        EXPECT_NE(h, 0) << c.name;
        EXPECT_EQ(opens.Opens(), 1) << c.name;
        // Built as before: the colour and the offsets came from the shared bytes.
        ASSERT_GT(dovo::gk::GkOuterGetNumInners(h), 0) << c.name;
        EXPECT_EQ(I(InnerOuter(h, 0), prop::kPalletColour), 255) << c.name;
        EXPECT_EQ(D(h, c.kind == -5 ? prop::kSlipOffsetX : prop::kOffsetX), 10) << c.name;
    }
}

TEST_F(OneReadTest, TheShareEndsWithTheBuildAndKeepsNoFailure) {
    const std::string path = WriteFile("p.pa4", "first\r\n");
    std::error_code ec;
    {
        pallet_file::ScopedPalletFileShare share;
        EXPECT_EQ(pallet_file::ReadPalletFileBytes(path, ec).value_or("?"), "first\r\n");
        WriteFile("p.pa4", "second\r\n");
        // Within the build the first read serves, whole or as its head.
        EXPECT_EQ(pallet_file::ReadPalletFileBytes(path, ec).value_or("?"), "first\r\n");
        EXPECT_EQ(pallet_file::ReadPalletFileHead(path, 1, ec).value_or("?"), "first\r\n");
        // A missing file is not remembered as missing.
        const std::string later = (root_ / "Tutor" / "later.pa4").string();
        EXPECT_FALSE(pallet_file::ReadPalletFileBytes(later, ec));
        WriteFile("later.pa4", "now\r\n");
        EXPECT_EQ(pallet_file::ReadPalletFileBytes(later, ec).value_or("?"), "now\r\n");
    }
    // After the build every read sees the file as it is.
    EXPECT_EQ(pallet_file::ReadPalletFileBytes(path, ec).value_or("?"), "second\r\n");
}

}  // namespace
}  // namespace dovo::pallet
