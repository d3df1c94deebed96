// Reports, pages and annotations as the report viewer drives them: page counts and the current page, annotations
// made, found, read, moved, resized and deleted, reports deleted with all they hold, and every call on 0, stale and
// wrong-kind handles.
#include "gk_test_util.hpp"

#include "dovo/gk/trace.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace dovo::gk;
using dovo::gk::test::Scratch;

namespace {

// A load with one report of page 0 and three shown pages.
struct ReportScratch : Scratch {
    int32_t report = GkLoadNewReport(load, 794, 1123);
    std::vector<int32_t> pages;  // pages[n] is page n
    ReportScratch() {
        pages.push_back(GkRptGetPage(report, 0));
        for (int i = 0; i < 3; ++i) pages.push_back(GkRptNewPage(report));
    }
    // An annotation on page n, as the review window places one (box left, top, width, height; anchor).
    int32_t Anno(int32_t n, GkRect box, GkPoint anchor, const std::string& text = "Check") const {
        GkRptSetPageNo(report, n);
        return GkRptDrawAnno(report, text, 16, "Arial", 16, 0, box.left, box.top, box.right - box.left,
                             box.bottom - box.top, 0x00FFFF, 0, 0, anchor.x, anchor.y);
    }
};

GkRect RectOf(int32_t item) {
    GkRect r{-7, -7, -7, -7};
    GkRptPageAnnoGetRect(item, r);
    return r;
}

GkPoint AnchorOf(int32_t item) {
    std::string text, font;
    int16_t size = 0, bold = 0;
    uint32_t bg = 0, fg = 0, border = 0;
    GkRect r;
    GkPoint p{-7, -7};
    GkRptPageAnnoGetInfo(item, text, font, size, bold, bg, fg, border, r, p);
    return p;
}

bool SameRect(const GkRect& a, const GkRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(GkReports, PagesAndReportsByNumberWithinTheirRanges) {
    ReportScratch s;
    EXPECT_EQ(GkLoadGetNumReports(s.load), 1);
    EXPECT_EQ(GkLoadGetReport(s.load, 0), s.report);
    EXPECT_EQ(GkRptGetNumPages(s.report), 4);  // page 0 and three shown pages
    struct Case {
        int32_t n;
        bool exists;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(GkRptGetPage(s.report, c.n) != 0, c.exists);
        EXPECT_EQ(GkRptSetPageNo(s.report, c.n) == kGkOk, c.exists);
        if (c.exists) {
            EXPECT_EQ(GkRptGetPage(s.report, c.n), s.pages[size_t(c.n)]);
        }
    }
    for (int32_t index : {-1, 1, 2}) EXPECT_EQ(GkLoadGetReport(s.load, index), 0) << index;
    const int32_t second = GkLoadNewReport(s.load, 1123, 794);
    EXPECT_EQ(GkLoadGetNumReports(s.load), 2);
    EXPECT_EQ(GkLoadGetReport(s.load, 1), second);
    EXPECT_EQ(GkRptGetNumPages(second), 1);
}

TEST(GkReports, BuildersRefuseValuesOutOfRange) {
    ReportScratch s;
    const int32_t other = GkFileNewLoad(s.file);
    const int32_t foreign = GkLoadNewBoxOuter(other);
    const int32_t own = GkLoadNewBoxOuter(s.load);
    const int32_t p = s.pages[1];
    const GkRect box{10, 10, 100, 100};
    EXPECT_EQ(GkLoadNewReport(s.load, 0, 100), 0);
    EXPECT_EQ(GkLoadNewReport(s.load, 9601, 100), 0);
    EXPECT_NE(GkLoadNewReport(s.load, 9600, 9600), 0);
    EXPECT_EQ(GkRptPageAddText(p, {0, 0, 32768, 10}, "x", "Arial", 16, 0, 0, kGkAlignLeft), 0);
    EXPECT_EQ(GkRptPageAddText(p, box, std::string(32768, 'x'), "Arial", 16, 0, 0, kGkAlignLeft), 0);
    EXPECT_EQ(GkRptPageAddText(p, box, "x", "Arial", 0, 0, 0, kGkAlignLeft), 0);
    EXPECT_EQ(GkRptPageAddText(p, box, "x", "Arial", 16, 0, 0, 3), 0);
    EXPECT_EQ(GkRptPageAddLine(p, {0, 0}, {10, 10}, 0, 0), 0);
    EXPECT_EQ(GkRptPageAddOuterPicture(p, box, foreign), 0);  // an outer of another load
    EXPECT_EQ(GkRptPageAddLayerPlan(p, box, 0), 0);
    for (const char* name : {"", "..", "a/b.png", "a\\b.png", "C:b.png"})
        EXPECT_EQ(GkRptPageAddPictureFile(p, box, name), 0) << name;
    EXPECT_NE(GkRptPageAddOuterPicture(p, box, own), 0);
    EXPECT_NE(GkRptPageAddPictureFile(p, box, "logo.png"), 0);
    EXPECT_EQ(GkRptPageGetItem(p, 0), 0);  // static items are not annotations
}

TEST(GkReports, PagesStopAtTheLimit) {
    Scratch s;
    const int32_t r = GkLoadNewReport(s.load, 100, 100);
    int32_t last = 0;
    for (int i = 1; i < kGkMaxPages; ++i) last = GkRptNewPage(r);
    EXPECT_NE(last, 0);
    EXPECT_EQ(GkRptGetNumPages(r), kGkMaxPages);
    EXPECT_EQ(GkRptNewPage(r), 0);
    EXPECT_EQ(GkRptGetNumPages(r), kGkMaxPages);
}

TEST(GkReports, AnnotationsGoToTheCurrentPageWhichStartsAtOne) {
    ReportScratch s;
    const int32_t first = GkRptDrawAnno(s.report, "a", 16, "Arial", 16, 0, 10, 10, 50, 20, 0, 0, 0, 30, 40);
    ASSERT_NE(first, 0);
    EXPECT_EQ(GkRptPageGetItem(s.pages[1], 0), first);
    ASSERT_EQ(GkRptSetPageNo(s.report, 3), kGkOk);
    const int32_t third = GkRptDrawAnno(s.report, "b", 16, "Arial", 16, 0, 10, 10, 50, 20, 0, 0, 0, 30, 40);
    EXPECT_EQ(GkRptPageGetItem(s.pages[3], 0), third);
    // A refused page number leaves the current page as it was.
    EXPECT_NE(GkRptSetPageNo(s.report, 9), kGkOk);
    const int32_t again = GkRptDrawAnno(s.report, "c", 16, "Arial", 16, 0, 10, 10, 50, 20, 0, 0, 0, 30, 40);
    EXPECT_EQ(GkRptPageGetItem(s.pages[3], 1), again);
    EXPECT_EQ(GkRptPageGetItem(s.pages[1], 1), 0);
}

TEST(GkReports, DrawOnReportZeroOrOnAMissingPageMakesNothing) {
    Scratch s;
    const int32_t only_page_zero = GkLoadNewReport(s.load, 100, 100);  // current page 1 does not exist yet
    const int32_t before = GkLoadNewBoxOuter(s.load);
    EXPECT_EQ(GkRptDrawAnno(0, "a", 16, "Arial", 16, 0, 0, 0, 10, 10, 0, 0, 0, 5, 5), 0);
    EXPECT_EQ(GkRptDrawAnno(only_page_zero, "a", 16, "Arial", 16, 0, 0, 0, 10, 10, 0, 0, 0, 5, 5), 0);
    EXPECT_EQ(GkRptDrawAnno(s.load, "a", 16, "Arial", 16, 0, 0, 0, 10, 10, 0, 0, 0, 5, 5), 0);  // not a report
    EXPECT_EQ(GkLoadNewBoxOuter(s.load), before + 1);  // no object was made on the way
    EXPECT_EQ(GkRptPageGetItem(GkRptGetPage(only_page_zero, 0), 0), 0);
}

TEST(GkReports, InfoGivesTextsWholeAndFillsDefaults) {
    ReportScratch s;
    const std::string text = std::string(300, 'x') + "\r\nsecond line caf\xe9";
    const int32_t a =
        GkRptDrawAnno(s.report, text, 16, "", 0, -1, 110, 120, 90, 40, 0xFF00FFFFu, 0x112233, 0x445566, 150, 200);
    std::string got_text = "old", font = "old";
    int16_t size = 0, bold = 0;
    uint32_t bg = 1, fg = 1, border = 1;
    GkRect r;
    GkPoint p;
    ASSERT_EQ(GkRptPageAnnoGetInfo(a, got_text, font, size, bold, bg, fg, border, r, p), kGkOk);
    EXPECT_EQ(got_text, text);
    EXPECT_EQ(font, kGkDefaultFont);
    EXPECT_EQ(size, kGkDefaultFontSize);
    EXPECT_EQ(bold, -1);
    EXPECT_EQ(bg, 0x00FFFFu);  // the top byte is not a colour
    EXPECT_EQ(fg, 0x112233u);
    EXPECT_EQ(border, 0x445566u);
    EXPECT_TRUE(SameRect(r, {110, 120, 200, 160}));
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 200);
    // A text past the limit is cut, not refused: the viewer has already deleted the annotation it replaces.
    const int32_t big =
        GkRptDrawAnno(s.report, std::string(40000, 'y'), 16, "Arial", 16, 0, 0, 0, 10, 10, 0, 0, 0, 0, 0);
    ASSERT_EQ(GkRptPageAnnoGetInfo(big, got_text, font, size, bold, bg, fg, border, r, p), kGkOk);
    EXPECT_EQ(got_text.size(), size_t(kGkMaxTextBytes));
}

TEST(GkReports, InfoOfAnythingButALiveAnnotationLeavesTheOutputsAsPassed) {
    ReportScratch s;
    const int32_t text = GkRptPageAddText(s.pages[1], {0, 0, 10, 10}, "static", "Arial", 16, 0, 0, kGkAlignLeft);
    const int32_t gone = s.Anno(1, {0, 0, 10, 10}, {5, 20});
    GkRptPageDeleteItem(s.pages[1], gone);
    for (const int32_t item : {0, text, gone, s.pages[1], s.report}) {
        SCOPED_TRACE(item);
        std::string t = "kept", font = "Arial";
        int16_t size = 12, bold = 0;
        uint32_t bg = 0xFAFFFF, fg = 0, border = 0;
        GkRect r{1, 2, 3, 4};
        GkPoint p{5, 6};
        EXPECT_NE(GkRptPageAnnoGetInfo(item, t, font, size, bold, bg, fg, border, r, p), kGkOk);
        EXPECT_EQ(t, "kept");
        EXPECT_EQ(font, "Arial");
        EXPECT_EQ(size, 12);
        EXPECT_EQ(bg, 0xFAFFFFu);
        EXPECT_TRUE(SameRect(r, {1, 2, 3, 4}));
        EXPECT_EQ(p.x, 5);
        EXPECT_NE(GkRptPageAnnoGetRect(item, r), kGkOk);
        EXPECT_TRUE(SameRect(r, {1, 2, 3, 4}));
    }
}

TEST(GkReports, HitTestFindsTheAnchorThenTheGrownBoxTopmostFirst) {
    ReportScratch s;
    const int32_t a = s.Anno(1, {100, 100, 200, 150}, {150, 170});
    struct Case {
        int32_t x, y;
        int16_t part;
    };
    const Case cases[] = {
        {150, 170, kGkHitAnchor},
        {154, 174, kGkHitAnchor},
        {146, 166, kGkHitAnchor},  // within 4 of the anchor
        {155, 170, 0},
        {150, 175, 0},  // just beyond it
        {100, 100, kGkHitBox},
        {98, 98, kGkHitBox},
        {202, 152, kGkHitBox},  // box grown by 2
        {97, 120, 0},
        {203, 120, 0},
        {150, 153, 0},  // just beyond the growth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        int16_t part = 99;
        const int32_t hit = GkRptPageGetAnnotation(s.pages[1], c.x, c.y, part);
        EXPECT_EQ(part, c.part);
        EXPECT_EQ(hit, c.part == 0 ? 0 : a);
    }
    // A later annotation lies on top: its box wins over the anchor of the one below it.
    const int32_t top = s.Anno(1, {140, 160, 240, 200}, {300, 300});
    int16_t part = 0;
    EXPECT_EQ(GkRptPageGetAnnotation(s.pages[1], 150, 170, part), top);
    EXPECT_EQ(part, kGkHitBox);
    // Other pages and static items do not answer.
    GkRptPageAddRect(s.pages[2], {0, 0, 500, 500}, 0xFF, kGkNoColour);
    EXPECT_EQ(GkRptPageGetAnnotation(s.pages[2], 150, 170, part), 0);
    EXPECT_EQ(part, 0);
}

TEST(GkReports, ItemsCountAnnotationsInTheOrderMade) {
    ReportScratch s;
    const int32_t p = s.pages[2];
    GkRptPageAddText(p, {0, 0, 10, 10}, "title", "Arial", 16, 0, 0, kGkAlignLeft);
    const int32_t a = s.Anno(2, {0, 0, 10, 10}, {0, 20});
    GkRptPageAddRect(p, {0, 0, 10, 10}, 0, 0);
    const int32_t b = s.Anno(2, {0, 0, 10, 10}, {0, 20});
    EXPECT_EQ(GkRptPageGetItem(p, 0), a);
    EXPECT_EQ(GkRptPageGetItem(p, 1), b);
    EXPECT_EQ(GkRptPageGetItem(p, 2), 0);
    EXPECT_EQ(GkRptPageGetItem(p, -1), 0);
    ASSERT_EQ(GkRptPageDeleteItem(p, a), kGkOk);
    EXPECT_EQ(GkRptPageGetItem(p, 0), b);
}

TEST(GkReports, DeleteTakesOnlyAnItemOfTheGivenPage) {
    ReportScratch s;
    const int32_t a = s.Anno(1, {0, 0, 10, 10}, {0, 20});
    EXPECT_EQ(GkRptPageDeleteItem(s.pages[2], a), kGkBadArgument);
    EXPECT_EQ(GkRptPageGetItem(s.pages[1], 0), a);
    EXPECT_EQ(GkRptPageDeleteItem(s.pages[1], a), kGkOk);
    EXPECT_EQ(GkRptPageGetItem(s.pages[1], 0), 0);
    EXPECT_EQ(GkRptPageDeleteItem(s.pages[1], a), kGkBadHandle);
    EXPECT_EQ(GkRptPageDeleteItem(0, 0), kGkBadHandle);
}

TEST(GkReports, MoveAndResizeChangeTheBoxAndTheAnchorAsAsked) {
    ReportScratch s;
    struct Case {
        const char* what;
        std::function<int32_t(int32_t)> call;
        int32_t status;
        GkRect box;
        GkPoint anchor;
    };
    const Case cases[] = {
        {"anchor alone",
         [](int32_t a) { return GkRptPageAnnoMove(a, 10, -5, kGkHitAnchor, nullptr, 0); },
         kGkOk,
         {100, 100, 200, 150},
         {160, 165}},
        {"box and anchor",
         [](int32_t a) { return GkRptPageAnnoMove(a, -30, 7, kGkHitBox, nullptr, 0); },
         kGkOk,
         {70, 107, 170, 157},
         {120, 177}},
        {"no move",
         [](int32_t a) { return GkRptPageAnnoMove(a, 0, 0, kGkHitBox, nullptr, 0); },
         kGkOk,
         {100, 100, 200, 150},
         {150, 170}},
        {"unknown part",
         [](int32_t a) { return GkRptPageAnnoMove(a, 10, 10, 2, nullptr, 0); },
         kGkBadArgument,
         {100, 100, 200, 150},
         {150, 170}},
        {"far off the page",
         [](int32_t a) { return GkRptPageAnnoMove(a, INT32_MAX, INT32_MIN, kGkHitBox, nullptr, 0); },
         kGkOk,
         {32767, -32767, 32767, -32767},
         {32767, -32767}},
        {"resize",
         [](int32_t a) {
             return GkRptPageAnnoResize(a, {90, 95, 260, 180}, nullptr, 0, 0);
         },
         kGkOk,
         {90, 95, 260, 180},
         {150, 170}},
        {"resize with edges crossed",
         [](int32_t a) {
             return GkRptPageAnnoResize(a, {260, 180, 90, 95}, nullptr, 0, -1);
         },
         kGkOk,
         {90, 95, 260, 180},
         {150, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t a = s.Anno(1, {100, 100, 200, 150}, {150, 170});
        EXPECT_EQ(c.call(a), c.status);
        const GkRect r = RectOf(a);
        EXPECT_TRUE(SameRect(r, c.box)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
        EXPECT_EQ(AnchorOf(a).x, c.anchor.x);
        EXPECT_EQ(AnchorOf(a).y, c.anchor.y);
    }
}

TEST(GkReports, DeletingAReportLeavesItsPagesAndItemsStale) {
    ReportScratch s;
    const int32_t a = s.Anno(2, {0, 0, 10, 10}, {0, 20});
    const int32_t kept = GkLoadNewReport(s.load, 100, 100);
    ASSERT_EQ(GkLoadDeleteReport(s.report), kGkOk);
    EXPECT_EQ(GkLoadGetNumReports(s.load), 1);
    EXPECT_EQ(GkLoadGetReport(s.load, 0), kept);
    EXPECT_EQ(GkRptGetNumPages(s.report), 0);
    EXPECT_EQ(GkRptGetPage(s.report, 1), 0);
    EXPECT_EQ(GkRptPageGetItem(s.pages[2], 0), 0);
    GkRect r;
    EXPECT_EQ(GkRptPageAnnoGetRect(a, r), kGkBadHandle);
    EXPECT_EQ(GkRptPageAddText(s.pages[1], {0, 0, 1, 1}, "x", "Arial", 16, 0, 0, 0), 0);
    EXPECT_EQ(GkLoadDeleteReport(s.report), kGkBadHandle);
    // Deleting the file takes the other report and its pages along.
    const int32_t page = GkRptGetPage(kept, 0);
    GkDeleteFile(s.file);
    EXPECT_EQ(GkRptGetNumPages(kept), 0);
    EXPECT_EQ(GkRptPageGetItem(page, 0), 0);
    s.file = 0;
}

TEST(GkReports, EveryCallOnZeroStaleAndWrongKindHandlesFailsQuietly) {
    dovo::gk::test::NeedGui();
    QImage img(50, 50, QImage::Format_RGB32);
    QPainter painter(&img);
    ReportScratch s;
    const int32_t stale_report = GkLoadNewReport(s.load, 100, 100);
    const int32_t stale_page = GkRptGetPage(stale_report, 0);
    GkLoadDeleteReport(stale_report);
    const int32_t stale_item = s.Anno(1, {0, 0, 10, 10}, {0, 20});
    GkRptPageDeleteItem(s.pages[1], stale_item);
    const int32_t text = GkRptPageAddText(s.pages[1], {0, 0, 10, 10}, "t", "Arial", 16, 0, 0, 0);

    GkRect rect;
    GkPoint point;
    std::string t, f;
    int16_t i16 = 0;
    uint32_t u = 0;
    // Each call on a handle of the kind it takes, reporting whether it failed (0 or a non-zero status).
    using Call = std::function<bool(int32_t)>;
    const std::vector<std::pair<const char*, Call>> report_calls = {
        {"GkRptGetNumPages", [](int32_t h) { return GkRptGetNumPages(h) == 0; }},
        {"GkRptSetPageNo", [](int32_t h) { return GkRptSetPageNo(h, 1) != kGkOk; }},
        {"GkRptGetPage", [](int32_t h) { return GkRptGetPage(h, 0) == 0; }},
        {"GkRptSetDisplayRect", [](int32_t h) { return GkRptSetDisplayRect(h, 0, 0, 600, 600) != kGkOk; }},
        {"GkRptSetPageOrg", [](int32_t h) { return GkRptSetPageOrg(h, 0, 0) != kGkOk; }},
        {"GkRptSetZoom", [](int32_t h) { return GkRptSetZoom(h, 0) != kGkOk; }},
        {"GkRptOnPreview", [&](int32_t h) { return GkRptOnPreview(h, &painter, 1) != kGkOk; }},
        {"GkRptOnPrint", [&](int32_t h) { return GkRptOnPrint(h, &painter, 1, 0) != kGkOk; }},
        {"GkRptDrawAnno",
         [](int32_t h) { return GkRptDrawAnno(h, "a", 16, "Arial", 16, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0) == 0; }},
        {"GkRptNewPage", [](int32_t h) { return GkRptNewPage(h) == 0; }},
        {"GkLoadDeleteReport", [](int32_t h) { return GkLoadDeleteReport(h) != kGkOk; }},
    };
    const std::vector<std::pair<const char*, Call>> page_calls = {
        {"GkRptPageGetAnnotation", [&](int32_t h) { return GkRptPageGetAnnotation(h, 0, 0, i16) == 0; }},
        {"GkRptPageGetItem", [](int32_t h) { return GkRptPageGetItem(h, 0) == 0; }},
        {"GkRptPageDeleteItem", [&](int32_t h) { return GkRptPageDeleteItem(h, text) != kGkOk; }},
        {"GkRptPageAddText",
         [](int32_t h) {
             return GkRptPageAddText(h, {0, 0, 1, 1}, "x", "Arial", 16, 0, 0, 0) == 0;
         }},
        {"GkRptPageAddLine",
         [](int32_t h) {
             return GkRptPageAddLine(h, {0, 0}, {1, 1}, 0, 1) == 0;
         }},
        {"GkRptPageAddRect",
         [](int32_t h) {
             return GkRptPageAddRect(h, {0, 0, 1, 1}, 0, 0) == 0;
         }},
        {"GkRptPageAddPictureFile",
         [](int32_t h) {
             return GkRptPageAddPictureFile(h, {0, 0, 1, 1}, "a.png") == 0;
         }},
    };
    const std::vector<std::pair<const char*, Call>> item_calls = {
        {"GkRptPageAnnoGetRect", [&](int32_t h) { return GkRptPageAnnoGetRect(h, rect) != kGkOk; }},
        {"GkRptPageAnnoGetInfo",
         [&](int32_t h) { return GkRptPageAnnoGetInfo(h, t, f, i16, i16, u, u, u, rect, point) != kGkOk; }},
        {"GkRptPageAnnoMove", [&](int32_t h) { return GkRptPageAnnoMove(h, 1, 1, 4, &painter, 0) != kGkOk; }},
        {"GkRptPageAnnoResize", [&](int32_t h) { return GkRptPageAnnoResize(h, rect, &painter, 0, -1) != kGkOk; }},
    };
    struct Group {
        const std::vector<std::pair<const char*, Call>>* calls;
        std::vector<int32_t> handles;
    };
    const Group groups[] = {
        {&report_calls, {0, stale_report, s.load, s.pages[1], -5}},
        {&page_calls, {0, stale_page, s.report, text, -5}},
        {&item_calls, {0, stale_item, text, s.pages[1], s.report, -5}},
    };
    for (const Group& g : groups)
        for (const auto& [name, call] : *g.calls)
            for (const int32_t h : g.handles) EXPECT_TRUE(call(h)) << name << " on " << h;
    EXPECT_EQ(GkLoadGetNumReports(0), 0);
    EXPECT_EQ(GkLoadGetReport(stale_item, 0), 0);
    EXPECT_EQ(GkLoadNewReport(s.report, 100, 100), 0);
    EXPECT_EQ(GkRptPageAddOuterPicture(stale_page, {0, 0, 1, 1}, GkLoadNewBoxOuter(s.load)), 0);
    // The live report is untouched by all this.
    EXPECT_EQ(GkRptGetNumPages(s.report), 4);
    EXPECT_EQ(GkRptPageGetItem(s.pages[1], 0), 0);
}

TEST(GkReports, CallsAreTraced) {
    ReportScratch s;
    ScopedTrace trace;
    GkRptSetDisplayRect(s.report, 0, 0, 600, 600);
    GkRptSetPageOrg(s.report, -50, 100);
    GkRptSetZoom(s.report, -20);
    GkRptDrawAnno(s.report, "Top", 16, "Arial", 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    const std::vector<std::string> calls = trace.Stop();
    const std::vector<std::string> expected = {
        "GkRptSetDisplayRect(" + std::to_string(s.report) + ", 0, 0, 600, 600)",
        "GkRptSetPageOrg(" + std::to_string(s.report) + ", -50, 100)",
        "GkRptSetZoom(" + std::to_string(s.report) + ", -20)",
        "GkRptDrawAnno(" + std::to_string(s.report) + ", \"Top\", 16, \"Arial\", 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9)",
    };
    EXPECT_EQ(calls, expected);
}
