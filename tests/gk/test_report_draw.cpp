// Report pages in pixels: where preview puts the page at each zoom and origin, the handles of an annotation, the area
// a move restores, the print modes without fills, pictures of outers and picture files, and pages to a PDF file.
#include "dovo/gk/guards.hpp"
#include "gk_test_util.hpp"
#include "scratch.hpp"

#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>

using namespace dovo::gk;
using dovo::gk::test::Scratch;

namespace {

constexpr QRgb kErase = qRgb(255, 255, 250);  // the review window's background
constexpr uint32_t kEraseColour = 0xFAFFFF;
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// A 400 x 300 page 1 with a red rectangle at (100, 50)-(200, 100) and nothing else.
struct PageScratch : Scratch {
    int32_t report = GkLoadNewReport(load, 400, 300);
    int32_t page = GkRptNewPage(report);
    int32_t rect = GkRptPageAddRect(page, {100, 50, 200, 100}, 0x0000FF, kGkNoColour);
    PageScratch() { dovo::gk::test::NeedGui(); }
    // A yellow annotation with a black border and no text, placed on page 1.
    int32_t Anno(GkRect box, GkPoint anchor) const {
        GkRptSetPageNo(report, 1);
        return GkRptDrawAnno(report, "", 16, "Arial", 16, 0, box.left, box.top, box.right - box.left,
                             box.bottom - box.top, 0x00FFFF, 0, 0, anchor.x, anchor.y);
    }
    QImage Preview(int w = 600, int h = 600) const {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(kErase);
        QPainter p(&img);
        EXPECT_EQ(GkRptOnPreview(report, &p, 1), kGkOk);
        return img;
    }
    QImage Print(int mode, int w = 400, int h = 300) const {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(kWhite);
        QPainter p(&img);
        EXPECT_EQ(GkRptOnPrint(report, &p, 1, mode), kGkOk);
        return img;
    }
};

// The bounding box of the pixels of exactly this colour.
QRect BoxOf(const QImage& img, QRgb colour) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == colour) box = box.united(QRect(x, y, 1, 1));
    return box;
}

int Count(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.valid(x, y) && img.pixel(x, y) == colour) ++n;
    return n;
}

int Edge(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

TEST(GkReportDraw, PreviewPlacesThePageByZoomAndOrigin) {
    PageScratch s;
    struct Case {
        int32_t zoom;
        double scale;
        GkRect display;
    };
    const Case cases[] = {
        {0, 1.0, {0, 0, 600, 600}},       {-20, 0.75, {0, 0, 600, 600}}, {-40, 0.5, {0, 0, 600, 600}},
        {-60, 0.25, {0, 0, 600, 600}},    {10, 1.0, {0, 0, 600, 600}},  // above 0: full size
        {0, 1.0, {0, 0, 100, 100}},        // preview is not clipped to the display rectangle
        {-65, 1.5, {0, 0, 600, 600}},      // fitted: min(600 / 400, 600 / 300)
        {-32768, 0.75, {0, 0, 300, 600}},  // fitted by the width
    };
    // The review window scrolled by h = 12, v = 8 passes (-12, +8).
    const int h = 12, v = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        GkRptSetDisplayRect(s.report, c.display.left, c.display.top, c.display.right, c.display.bottom);
        GkRptSetPageOrg(s.report, -h, v);
        GkRptSetZoom(s.report, c.zoom);
        const QImage img = s.Preview();
        const QRect red = BoxOf(img, kRed);
        EXPECT_EQ(red.left(), Edge(100 * c.scale - h));
        EXPECT_EQ(red.top(), Edge(50 * c.scale - v));
        EXPECT_EQ(red.right() + 1, Edge(200 * c.scale - h));
        EXPECT_EQ(red.bottom() + 1, Edge(100 * c.scale - v));
        // White paper up to the page's far corner, the window's own background beyond it.
        const QRect paper = BoxOf(img, kWhite);
        EXPECT_EQ(paper.right() + 1, Edge(400 * c.scale - h));
        EXPECT_EQ(paper.bottom() + 1, Edge(300 * c.scale - v));
        EXPECT_EQ(img.pixel(599, 599), kErase);
    }
}

TEST(GkReportDraw, AMousePointMapsBackToThePageByAddingTheScrollValues) {
    PageScratch s;
    const int32_t a = s.Anno({300, 200, 360, 240}, {330, 260});
    const int h = 250, v = 150;
    GkRptSetPageOrg(s.report, -h, v);
    const QImage img = s.Preview();
    // The annotation's fill sits where the page point minus the scroll values says, and a hit test at the mouse
    // point plus the scroll values finds it.
    EXPECT_EQ(BoxOf(img, kYellow), QRect(300 - h + 1, 200 - v + 1, 58, 38));
    int16_t part = 0;
    EXPECT_EQ(GkRptPageGetAnnotation(s.page, 60 + h, 60 + v, part), a);
    EXPECT_EQ(part, kGkHitBox);
}

TEST(GkReportDraw, AnnotationDrawsFillBorderAndLineToItsAnchorWithoutAntialiasing) {
    PageScratch s;
    s.Anno({250, 150, 330, 200}, {290, 260});
    const QImage img = s.Preview();
    EXPECT_EQ(BoxOf(img, kYellow), QRect(251, 151, 78, 48));  // inside the 1-pixel border
    for (const QPoint p : {QPoint(250, 150), QPoint(329, 150), QPoint(250, 199), QPoint(329, 199)})
        EXPECT_EQ(img.pixel(p), kBlack) << p.x() << "," << p.y();
    // The line from the bottom centre down to the anchor, one pixel wide.
    for (int y = 200; y < 260; y += 7) EXPECT_EQ(img.pixel(290, y), kBlack) << y;
    EXPECT_EQ(img.pixel(289, 230), kWhite);
    EXPECT_EQ(img.pixel(291, 230), kWhite);
    // Only the four colours drawn: no blended edges.
    for (int y = 140; y < 270; ++y)
        for (int x = 240; x < 340; ++x) {
            const QRgb c = img.pixel(x, y);
            ASSERT_TRUE(c == kBlack || c == kWhite || c == kYellow) << x << "," << y;
        }
}

TEST(GkReportDraw, HandlesShowOnlyAfterAResizeWithShowMinusOne) {
    PageScratch s;
    const int32_t a = s.Anno({250, 150, 330, 200}, {290, 260});
    QImage img = s.Preview();
    // The eight 7 x 7 handles sit on the corners and edge middles.
    const QPoint spots[] = {{250, 150}, {290, 150}, {330, 150}, {250, 175},
                            {330, 175}, {250, 200}, {290, 200}, {330, 200}};
    auto handles_shown = [&](const QImage& im) {
        int shown = 0;
        for (const QPoint p : spots) shown += Count(im, QRect(p.x() - 3, p.y() - 3, 7, 7), kBlack) == 49 ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(handles_shown(img), 0);
    GkRect r;
    GkRptPageAnnoGetRect(a, r);
    {
        QPainter p(&img);
        EXPECT_EQ(GkRptPageAnnoResize(a, r, &p, kEraseColour, 0), kGkOk);
    }
    EXPECT_EQ(handles_shown(img), 0);
    {
        QPainter p(&img);
        EXPECT_EQ(GkRptPageAnnoResize(a, r, &p, kEraseColour, -1), kGkOk);
    }
    EXPECT_EQ(handles_shown(img), 8);
    // Hiding them again gives back exactly the picture of the page.
    {
        QPainter p(&img);
        GkRptPageAnnoResize(a, r, &p, kEraseColour, 0);
    }
    EXPECT_EQ(img, s.Preview());
}

TEST(GkReportDraw, AMoveRestoresTheOldAreaAndDrawsTheAnnotationAtItsNewPlace) {
    PageScratch s;
    // The annotation covers part of the red rectangle and hangs over the page's right edge.
    const int32_t a = s.Anno({150, 70, 420, 120}, {300, 140});
    GkRptSetPageOrg(s.report, -10, 10);
    QImage img = s.Preview();
    EXPECT_EQ(img.pixel(160 - 10, 80 - 10), kYellow);
    {
        QPainter p(&img);
        ASSERT_EQ(GkRptPageAnnoMove(a, 0, 130, kGkHitBox, &p, kEraseColour), kGkOk);
    }
    EXPECT_EQ(img.pixel(160 - 10, 80 - 10), kRed);    // the rectangle under it again
    EXPECT_EQ(img.pixel(250 - 10, 80 - 10), kWhite);  // paper
    EXPECT_EQ(img.pixel(410 - 10, 80 - 10), kErase);  // beyond the page: the erase colour
    EXPECT_EQ(img.pixel(160 - 10, 210 - 10), kYellow);
    // The same picture a fresh preview paints.
    EXPECT_EQ(img, s.Preview());
    // A move by 0, 0 of the box only redraws.
    {
        QPainter p(&img);
        ASSERT_EQ(GkRptPageAnnoMove(a, 0, 0, kGkHitBox, &p, kEraseColour), kGkOk);
    }
    EXPECT_EQ(img, s.Preview());
    // Moving the anchor alone leaves the box in place.
    {
        QPainter p(&img);
        ASSERT_EQ(GkRptPageAnnoMove(a, 40, 40, kGkHitAnchor, &p, kEraseColour), kGkOk);
    }
    EXPECT_EQ(img.pixel(160 - 10, 210 - 10), kYellow);
    EXPECT_EQ(img, s.Preview());
}

TEST(GkReportDraw, PrintScalesThePageToTheDevice) {
    PageScratch s;
    GkRptSetZoom(s.report, -40);  // the view state does not matter to printing
    GkRptSetPageOrg(s.report, 77, 77);
    struct Case {
        int w, h;
        double scale;
    };
    for (const Case c : {Case{400, 300, 1.0}, Case{800, 900, 2.0}, Case{1000, 300, 1.0}, Case{200, 600, 0.5}}) {
        SCOPED_TRACE(c.w);
        const QImage img = s.Print(kGkPrintFull, c.w, c.h);
        EXPECT_EQ(BoxOf(img, kRed),
                  QRect(Edge(100 * c.scale), Edge(50 * c.scale), Edge(100 * c.scale), Edge(50 * c.scale)));
    }
}

TEST(GkReportDraw, DraftAndFastPrintDrawNoFills) {
    PageScratch s;
    s.Anno({250, 150, 330, 200}, {290, 260});
    const int32_t box = GkLoadNewBoxOuter(s.load);
    GkSetDouble(box, prop::kLength, 100);
    GkSetDouble(box, prop::kWidth, 100);
    GkSetDouble(box, prop::kHeight, 100);
    GkSetDWord(box, prop::kPalletColour, 0x00FF00);
    GkRptPageAddOuterPicture(s.page, {10, 150, 110, 250}, box);
    const QRect picture(10, 150, 100, 100);
    auto greenish = [](const QImage& img, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c(img.pixel(x, y));
                n += c.green() > c.red() + 40 && c.green() > c.blue() + 40 ? 1 : 0;
            }
        return n;
    };

    auto inked = [](const QImage& img, const QRect& area) {
        return area.width() * area.height() - Count(img, area, kWhite);
    };

    const QImage full = s.Print(kGkPrintFull);
    EXPECT_EQ(Count(full, QRect(100, 50, 100, 50), kRed), 100 * 50);
    EXPECT_EQ(Count(full, QRect(250, 150, 80, 50), kYellow), 78 * 48);
    EXPECT_GT(greenish(full, picture), 2000);
    for (const int mode : {kGkPrintDraft, kGkPrintFast}) {
        SCOPED_TRACE(mode);
        const QImage img = s.Print(mode);
        // The rectangle keeps its outline in its fill colour; the annotation its border and line, not its fill.
        EXPECT_EQ(Count(img, QRect(101, 51, 98, 48), kRed), 0);
        EXPECT_EQ(Count(img, QRect(100, 50, 100, 50), kRed), 2 * 100 + 2 * 48);
        EXPECT_EQ(Count(img, QRect(250, 150, 80, 50), kYellow), 0);
        EXPECT_EQ(img.pixel(250, 150), kBlack);
        EXPECT_EQ(img.pixel(290, 230), kBlack);
        EXPECT_EQ(greenish(img, picture), 0);
        // Draft draws the picture as outlines, fast leaves only its frame.
        const int inside = inked(img, picture.adjusted(1, 1, -1, -1));
        if (mode == kGkPrintDraft) {
            EXPECT_GT(inside, 100);
        } else {
            EXPECT_EQ(inside, 0);
            EXPECT_EQ(inked(img, picture), 2 * 100 + 2 * 98);
        }
    }
}

TEST(GkReportDraw, PicturesOfOutersAreKeptPerSizeAndAStaleOuterDrawsAFrame) {
    PageScratch s;
    const int32_t box = GkLoadNewBoxOuter(s.load);
    for (int32_t id : {prop::kLength, prop::kWidth, prop::kHeight}) GkSetDouble(box, id, 100);
    GkSetDWord(box, prop::kPalletColour, 0x00FF00);
    GkRptPageAddOuterPicture(s.page, {10, 150, 110, 250}, box);
    const QRect picture(10, 150, 100, 100);
    auto bluish = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                n += c.blue() > c.red() + 40 && c.blue() > c.green() + 40 ? 1 : 0;
            }
        return n;
    };
    const QImage first = s.Preview();
    EXPECT_EQ(bluish(first), 0);
    // The picture painted first is kept: a change of the outer shows only at another size.
    GkSetDWord(box, prop::kPalletColour, 0xFF0000);
    EXPECT_EQ(s.Preview(), first);
    GkRptSetZoom(s.report, -20);
    EXPECT_GT(bluish(s.Preview()), 1000);
    // With its outer gone the item draws an empty grey frame.
    GkRptSetZoom(s.report, 0);
    GkLoadDeleteOuter(box);
    const QImage gone = s.Preview();
    EXPECT_EQ(gone.pixel(picture.topLeft()), qRgb(128, 128, 128));
    EXPECT_EQ(Count(gone, picture.adjusted(1, 1, -1, -1), kWhite), 98 * 98);
}

TEST(GkReportDraw, PictureFilesComeFromThePictureFolderAndAMissingOneDrawsAFrame) {
    PageScratch s;
    dovo::test_support::ScratchFolder folder("gk_pictures_");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(logo.save(QString::fromStdString(folder / "Logo.png")));
    const ScopedPictureFolder guard(folder.path().string());
    GkRptPageAddPictureFile(s.page, {10, 150, 90, 250}, "Logo.png");
    GkRptPageAddPictureFile(s.page, {110, 150, 190, 250}, "missing.png");
    GkRptPageAddPictureFile(s.page, {210, 150, 290, 250}, "notapicture.png");
    folder.Write("notapicture.png", "this is text");
    const QImage img = s.Preview();
    // Fitted keeping its proportions: 80 x 40, in the middle of the 80 x 100 box.
    EXPECT_EQ(BoxOf(img, qRgb(0, 0, 255)), QRect(10, 180, 80, 40));
    for (const QRect frame : {QRect(110, 150, 80, 100), QRect(210, 150, 80, 100)}) {
        EXPECT_EQ(img.pixel(frame.topLeft()), qRgb(128, 128, 128));
        EXPECT_EQ(Count(img, frame.adjusted(1, 1, -1, -1), kWhite), 78 * 98);
    }
    // Draft and fast print leave picture files as frames.
    const QImage draft = s.Print(kGkPrintDraft);
    EXPECT_EQ(Count(draft, QRect(10, 150, 80, 100), qRgb(0, 0, 255)), 0);
}

TEST(GkReportDraw, AnOutOfRangePageDrawsNothing) {
    PageScratch s;
    for (const int32_t n : {-1, 2, 99}) {
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(kErase);
        QPainter p(&img);
        EXPECT_EQ(GkRptOnPreview(s.report, &p, n), kGkBadArgument) << n;
        EXPECT_EQ(GkRptOnPrint(s.report, &p, n, kGkPrintFull), kGkBadArgument) << n;
        p.end();
        EXPECT_EQ(BoxOf(img, kErase), QRect(0, 0, 100, 100)) << n;
    }
    QImage img(100, 100, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_EQ(GkRptOnPrint(s.report, &p, 1, 3), kGkBadArgument);
    EXPECT_EQ(GkRptOnPreview(s.report, nullptr, 1), kGkBadArgument);
}

TEST(GkReportDraw, ThreePagesToAPdfWriterGiveThreePdfPages) {
    PageScratch s;
    GkRptNewPage(s.report);
    GkRptNewPage(s.report);
    for (int n = 1; n <= 3; ++n)
        GkRptPageAddText(GkRptGetPage(s.report, n), {20, 20, 380, 60}, "Page " + std::to_string(n), "Arial", 24, -1, 0,
                         kGkAlignCentre);
    dovo::test_support::ScratchFolder folder("gk_pdf_");
    const std::string path = folder / "report.pdf";
    {
        QPdfWriter pdf(QString::fromStdString(path));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(GkRptOnPrint(s.report, &p, n, kGkPrintFull), kGkOk);
            if (n < 3) pdf.newPage();  // the caller breaks the pages, the kernel adds none
        }
    }
    const std::string bytes = dovo::test_support::ReadAll(path);
    int pages = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
    EXPECT_EQ(pages, 3);
}

namespace {

// The bounding box of the dark pixels (text ink) in area.
QRect InkBox(const QImage& img, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(img.pixel(x, y));
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60) box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

// Pixels of an image of device pixel ratio 2 whose 2 x 2 block is not one colour: 0 for a picture drawn at half the
// device's pixels and blown up.
int FineBlocks(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb c = img.pixel(x, y);
            n += img.pixel(x + 1, y) != c || img.pixel(x, y + 1) != c || img.pixel(x + 1, y + 1) != c ? 1 : 0;
        }
    return n;
}

}  // namespace

TEST(GkReportDraw, APrintedLayerPlanKeepsItsNumbersTheSizeTheyHaveOnThePage) {
    // A plan of one case filling it: its number is 40 page units high on the screen at 100% and on paper.
    PageScratch s;
    const int32_t page = GkRptGetPage(s.report, 1);
    const int32_t case_box = GkLoadNewBoxOuter(s.load);
    const int32_t layer = GkLoadNewBoxOuter(s.load);
    for (int32_t outer : {case_box, layer}) {
        GkSetDouble(outer, prop::kLength, 1000);
        GkSetDouble(outer, prop::kWidth, 1000);
        GkSetDouble(outer, prop::kHeight, 100);
    }
    GkOuterNewInner(layer, 0, 0, 0, 0, case_box);
    ASSERT_NE(GkRptPageAddLayerPlan(page, {0, 0, 300, 300}, layer), 0);
    // The page of 400 x 300 units on a device of four pixels to a unit, as on a printer of 384 dots per inch.
    const QRect plan(20, 20, 260, 260);
    for (const int mode : {kGkPrintFull, kGkPrintDraft}) {
        SCOPED_TRACE(mode);
        const QRect on_screen = InkBox(s.Print(mode), plan);
        const QRect on_paper = InkBox(s.Print(mode, 1600, 1200), QRect(plan.topLeft() * 4, plan.size() * 4));
        ASSERT_FALSE(on_screen.isEmpty());
        EXPECT_NEAR(double(on_paper.height()) / on_screen.height(), 4.0, 0.4);
        EXPECT_NEAR(double(on_paper.width()) / on_screen.width(), 4.0, 0.4);
    }
}

TEST(GkReportDraw, DraftAndFastPrintDrawATextThatLostItsBackgroundInBlack) {
    PageScratch s;
    const int32_t page = GkRptGetPage(s.report, 1);
    // White on a navy band, as a title is; red on the paper; the annotation's black-on-yellow with white text.
    GkRptPageAddRect(page, {0, 0, 400, 40}, 0x643820, kGkNoColour);
    GkRptPageAddText(page, {10, 0, 390, 40}, "TITLE", "Arial", 30, -1, 0xFFFFFF, kGkAlignLeft);
    GkRptPageAddText(page, {10, 110, 390, 140}, "RED", "Arial", 30, -1, 0x0000FF, kGkAlignLeft);
    GkRptSetPageNo(s.report, 1);
    GkRptDrawAnno(s.report, "NOTE", 16, "Arial", 30, -1, 220, 200, 160, 60, 0x000000, 0xFFFFFF, 0, 300, 280);
    const QRect title(10, 0, 380, 40), red(10, 110, 380, 30), note(222, 202, 156, 56);
    auto reddish = [](const QImage& img, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c(img.pixel(x, y));
                n += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
            }
        return n;
    };
    const QImage full = s.Print(kGkPrintFull);
    EXPECT_GT(Count(full, title, kWhite), 50);  // white letters on navy
    EXPECT_GT(reddish(full, red), 50);
    for (const int mode : {kGkPrintDraft, kGkPrintFast}) {
        SCOPED_TRACE(mode);
        const QImage img = s.Print(mode);
        EXPECT_GT(InkBox(img, title).width(), 60);
        EXPECT_GT(InkBox(img, note).width(), 40);
        EXPECT_GT(reddish(img, red), 50);  // on the paper it was made for: its own colour
        EXPECT_TRUE(InkBox(img, red).isEmpty());
    }
}

TEST(GkReportDraw, PreviewSizeFollowsTheZoomAndTheDisplayRectangle) {
    PageScratch s;
    GkRptSetDisplayRect(s.report, 0, 0, 600, 600);
    GkRptSetPageOrg(s.report, -50, 50);  // the origin does not count
    const struct {
        int32_t zoom, width, height;
    } cases[] = {{0, 401, 301}, {-40, 201, 151}, {-60, 101, 76}, {-65, 601, 451}};
    for (const auto& c : cases) {
        GkRptSetZoom(s.report, c.zoom);
        int32_t w = 0, h = 0;
        EXPECT_EQ(GkRptGetPreviewSize(s.report, w, h), kGkOk);
        EXPECT_EQ(w, c.width) << c.zoom;
        EXPECT_EQ(h, c.height) << c.zoom;
        // At the origin the paper's grey edge is the last pixel of that size.
        GkRptSetPageOrg(s.report, 0, 0);
        const QImage img = s.Preview(700, 700);
        GkRptSetPageOrg(s.report, -50, 50);
        EXPECT_EQ(img.pixel(c.width - 1, c.height / 2), qRgb(160, 160, 160)) << c.zoom;
        EXPECT_EQ(img.pixel(c.width, c.height / 2), kErase) << c.zoom;
    }
    int32_t w = 7, h = 7;
    EXPECT_EQ(GkRptGetPreviewSize(0, w, h), kGkBadHandle);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(GkReportDraw, OnAHighDensityScreenPicturesAreKeptAtItsOwnPixels) {
    PageScratch s;
    const int32_t box = GkLoadNewBoxOuter(s.load);
    for (int32_t id : {prop::kLength, prop::kWidth, prop::kHeight}) GkSetDouble(box, id, 100);
    GkRptPageAddOuterPicture(s.page, {10, 150, 110, 250}, box);
    GkRptPageAddText(s.page, {120, 150, 390, 250}, "Sharp", "Arial", 30, 0, 0, kGkAlignLeft);
    QImage img(800, 600, QImage::Format_RGB32);
    img.setDevicePixelRatio(2);
    img.fill(kErase);
    for (int paint = 0; paint < 2; ++paint) {  // drawn, then copied from what was kept
        QPainter p(&img);
        ASSERT_EQ(GkRptOnPreview(s.report, &p, 1), kGkOk);
        p.end();
        EXPECT_GT(FineBlocks(img, QRect(20, 300, 200, 200)), 100) << paint;
        EXPECT_GT(FineBlocks(img, QRect(240, 300, 540, 200)), 100) << paint;
    }
}
