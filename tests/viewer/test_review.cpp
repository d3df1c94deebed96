// The review window's logic without widgets: the page label and paging, zoom, scrolling, the Delete key and the
// mouse editing of annotations, checked through the kernel's own answers, its trace and the canvas pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/properties.hpp"
#include "dovo/gk/trace.hpp"
#include "dovo/viewer/review.hpp"
#include "qt_app.hpp"
#include "viewer_test_support.hpp"

namespace dovo::viewer::test {
namespace {

using namespace dovo::gk;
using enum dovo::ui::ResizeHandle;

constexpr uint32_t kYellow = 0x00FFFF;

// A kernel rectangle as the rectangle through its corner points.
QRect Corners(const GkRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

// The picture as the window has it: a canvas of the design size the controller paints into on every refresh.
class CanvasHost : public ReviewHost {
public:
    CanvasHost() : canvas_(762, 484, QImage::Format_RGB32), painter_(&canvas_) {}
    QPainter* Canvas() override { return &painter_; }
    QSize PictureSize() const override { return canvas_.size(); }
    void ShowBand(const QRect& box) override { bands.push_back(box); }
    void Refresh() override {
        ++refreshes;
        controller->Paint(painter_);
    }
    void ShowPageLabel(const std::string& text) override { labels.push_back(text); }
    void ShowPrintStatus(const std::string& caption, bool visible) override {
        statuses.push_back(visible ? caption : "(hidden)");
    }
    void EditAnnotation() override {
        ++edits;
        if (editor) {
            editor();
        }
    }
    QRgb Pixel(int x, int y) { return Image().pixel(x, y); }
    QImage Image() {
        painter_.end();
        const QImage copy = canvas_.copy();
        painter_.begin(&canvas_);
        return copy;
    }

    ReviewController* controller = nullptr;
    int refreshes = 0;
    int edits = 0;
    std::vector<std::string> labels;
    std::vector<std::string> statuses;
    std::vector<QRect> bands;
    std::function<void()> editor;

private:
    QImage canvas_;
    QPainter painter_;
};

// A report of `pages` pages (page 0 included); page 1 holds one annotation "Note" with its box at (100, 100) to
// (300, 160) and its anchor at (200, 180).
class ReviewTest : public ViewerTest {
protected:
    void SetUp() override {
        dovo::test_support::QtApp();
        UseStubDictionary(kViewerTextIds);
        MakeReport(3);
    }
    void TearDown() override { GkDeleteFile(file_); }

    void MakeReport(int pages) {
        if (file_ != 0) {
            GkDeleteFile(file_);
        }
        file_ = GkNewFile();
        const int32_t load = GkFileNewLoad(file_);
        report_ = GkLoadNewReport(load, 794, 1123);
        for (int i = 1; i < pages; ++i) {
            GkRptNewPage(report_);
        }
        GkRptSetPageNo(report_, 1);
        note_ = GkRptDrawAnno(report_, "Note", 16, "Arial", 16, 0, 100, 100, 200, 60, kYellow, 0, 0, 200, 180);
        Folio().CurrentReport = report_;
        Folio().AnnotationsEditable = kFalse;
        controller_ = std::make_unique<ReviewController>(host_canvas_);
        host_canvas_.controller = controller_.get();
        controller_->Load();
        host_canvas_.Refresh();
    }

    void Click(int16_t button, int x, int y, bool shift = false) {
        controller_->MouseDown(button, shift, x, y);
        controller_->MouseUp(button, shift, x, y);
    }
    GkRect RectOf(int32_t item) {
        GkRect rect;
        GkRptPageAnnoGetRect(item, rect);
        return rect;
    }
    // What the kernel holds of an annotation: its text, box and anchor.
    struct Info {
        std::string text;
        GkRect rect;
        GkPoint anchor;
    };
    Info InfoOf(int32_t item) {
        Info info;
        std::string font;
        int16_t size = 0, bold = 0;
        uint32_t back = 0, ink = 0, border = 0;
        GkRptPageAnnoGetInfo(item, info.text, font, size, bold, back, ink, border, info.rect, info.anchor);
        return info;
    }
    int32_t Annotation(int index) { return GkRptPageGetItem(GkRptGetPage(report_, 1), index); }

    int32_t file_ = 0;
    int32_t report_ = 0;
    int32_t note_ = 0;
    CanvasHost host_canvas_;
    std::unique_ptr<ReviewController> controller_;
};

TEST_F(ReviewTest, LabelAndButtonsAtLoad) {
    EXPECT_EQ(controller_->PageLabel(), "1 T7294 2");
    EXPECT_TRUE(controller_->AnnotationMode());
    EXPECT_EQ(Folio().CurrentPage, 1);
    const struct {
        int pages;
        int16_t editable;
        bool hook, anno;
    } cases[] = {{2, kTrue, true, true}, {3, kTrue, false, true}, {2, kFalse, false, false}};
    for (const auto& c : cases) {
        MakeReport(c.pages);
        Folio().AnnotationsEditable = c.editable;
        EXPECT_EQ(controller_->HookButtonEnabled(), c.hook) << c.pages;
        EXPECT_EQ(controller_->AnnotationButtonEnabled(), c.anno) << c.pages;
    }
}

TEST_F(ReviewTest, OnePageReportKeepsPageOneAndSwitchesTheLabelText) {
    MakeReport(2);
    EXPECT_EQ(controller_->PageLabel(), "1 T7294 1");
    controller_->NextPage();
    EXPECT_EQ(Folio().CurrentPage, 1);
    EXPECT_EQ(controller_->PageLabel(), "1 T3975 1");
    controller_->PreviousPage();
    EXPECT_EQ(Folio().CurrentPage, 1);
    MakeReport(4);
    controller_->NextPage();
    controller_->NextPage();
    controller_->NextPage();
    EXPECT_EQ(Folio().CurrentPage, 3);
    EXPECT_EQ(controller_->PageLabel(), "3 T3975 3");
}

TEST_F(ReviewTest, PageKeysTurnPagesAndHomeAndEndGoToTheFirstAndLast) {
    MakeReport(5);
    const struct {
        int16_t key;
        int16_t page;
    } steps[] = {{kKeyPageDown, 2}, {kKeyPageDown, 3}, {kKeyEnd, 4},    {kKeyPageDown, 4},
                 {kKeyPageUp, 3},   {kKeyHome, 1},     {kKeyPageUp, 1}, {kKeyEnd, 4}};
    for (const auto& step : steps) {
        EXPECT_TRUE(controller_->KeyDown(step.key)) << step.key;
        EXPECT_EQ(Folio().CurrentPage, step.page) << step.key;
        EXPECT_EQ(controller_->PageLabel(), std::to_string(step.page) + " T3975 4");
    }
    // A report of page 0 alone stays at page 1.
    MakeReport(1);
    EXPECT_TRUE(controller_->KeyDown(kKeyEnd));
    EXPECT_EQ(Folio().CurrentPage, 1);
}

TEST_F(ReviewTest, WholePageShowsTheWholePageInThePicture) {
    ScopedTrace trace;
    controller_->SelectZoom(4);
    const auto calls = trace.Stop();
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), "GkRptSetDisplayRect(" + std::to_string(report_) + ", 0, 0, 761, 483)"),
        calls.end());
    // The page's grey edge shows on all four sides but the top and left ones, which lie just outside the picture.
    int edge_rows = 0;
    int edge_columns = 0;
    for (int y = 0; y < 484; ++y) {
        edge_rows += host_canvas_.Pixel(150, y) == qRgb(160, 160, 160) ? 1 : 0;
    }
    for (int x = 0; x < 762; ++x) {
        edge_columns += host_canvas_.Pixel(x, 240) == qRgb(160, 160, 160) ? 1 : 0;
    }
    EXPECT_EQ(edge_rows, 1);
    EXPECT_EQ(edge_columns, 1);
    EXPECT_EQ(controller_->ScrollLimits(), QSize(0, 0));
}

TEST_F(ReviewTest, TheScrollLimitsKeepThePageInView) {
    // The 794 x 1123 page with its edge in a picture of 762 x 484.
    const struct {
        int zoom_index;
        QSize limits;
    } cases[] = {{0, {795 - 762, 1124 - 484}}, {1, {0, 843 - 484}}, {2, {0, 563 - 484}}, {3, {0, 0}}, {4, {0, 0}}};
    for (const auto& c : cases) {
        controller_->SelectZoom(c.zoom_index);
        EXPECT_EQ(controller_->ScrollLimits(), c.limits) << c.zoom_index;
    }
}

TEST_F(ReviewTest, ZoomEndsEditingForTheRestOfTheReport) {
    controller_->SetLoading(true);
    controller_->SelectZoom(2);
    EXPECT_EQ(controller_->Zoom(), 0);  // the list being filled
    controller_->SetLoading(false);
    const int16_t expected[] = {0, -20, -40, -60, -65};
    for (int i = 0; i < 5; ++i) {
        controller_->SelectZoom(i);
        EXPECT_EQ(controller_->Zoom(), expected[i]);
    }
    controller_->SelectZoom(0);
    EXPECT_FALSE(controller_->AnnotationMode());
    Click(kLeftButton, 150, 120);
    EXPECT_EQ(controller_->Selection(), 0);
}

TEST_F(ReviewTest, ScrollingMovesThePageOriginAndMapsTheMouseBack) {
    ScopedTrace trace;
    controller_->ScrollTo(100, 50);
    const auto calls = trace.Stop();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "GkRptSetPageOrg(" + std::to_string(report_) + ", -50, 100)"),
              calls.end());
    Click(kLeftButton, 150 - 50, 120 - 100);  // the annotation's box, scrolled
    EXPECT_EQ(controller_->Selection(), note_);
    EXPECT_TRUE(controller_->HandlesShown());
}

TEST_F(ReviewTest, ClickShowsEightHandlesOverTheAnnotationFill) {
    EXPECT_EQ(host_canvas_.Pixel(150, 150), qRgb(255, 255, 0));  // the annotation's fill
    // The pixel 3 outward of each handle's point (2 aside of the middle ones, off the anchor line) is off the box.
    const auto handle_pixels = [this] {
        int black = 0;
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {97, 97}, {202, 97}, {303, 97}, {97, 132}, {303, 132}, {97, 163}, {202, 163}, {303, 163}}) {
            black += host_canvas_.Pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
        return black;
    };
    EXPECT_EQ(handle_pixels(), 0);
    Click(kLeftButton, 150, 120);
    EXPECT_EQ(controller_->Selection(), note_);
    EXPECT_TRUE(controller_->HandlesShown());
    EXPECT_EQ(handle_pixels(), 8);
    EXPECT_EQ(host_canvas_.Pixel(200, 140), qRgb(255, 255, 0));
}

TEST_F(ReviewTest, HoverFindsTheHandleAndTheFirstStateWinsOnASmallBox) {
    Click(kLeftButton, 150, 120);
    const struct {
        int x, y;
        int16_t state, pointer;
    } cases[] = {
        {200, 97, kHandleTop, 7},         {203, 164, kHandleBottom, 7},      {96, 130, kHandleLeft, 9},
        {304, 126, kHandleRight, 9},      {100, 100, kHandleTopLeft, 8},     {300, 100, kHandleTopRight, 6},
        {100, 160, kHandleBottomLeft, 6}, {300, 160, kHandleBottomRight, 8},
    };
    for (const auto& c : cases) {
        controller_->MouseMove(0, false, c.x, c.y);
        EXPECT_EQ(controller_->State(), c.state) << c.x << "," << c.y;
        EXPECT_EQ(controller_->Pointer(), c.pointer) << c.x << "," << c.y;
    }
    controller_->MouseMove(0, false, 150, 130);
    EXPECT_EQ(controller_->Pointer(), 0);
    // A box 6 x 4: the top-middle test comes first and wins where several handles are within reach.
    GkRptPageAnnoResize(note_, GkRect{100, 100, 106, 104}, nullptr, kEraseColour, 0);
    controller_->MouseMove(0, false, 103, 102);
    EXPECT_EQ(controller_->State(), kHandleTop);
}

TEST_F(ReviewTest, DraggingTheLeftHandlePastTheRightEdgeCarriesOnAsTheRightHandle) {
    Click(kLeftButton, 150, 120);
    controller_->MouseMove(0, false, 100, 130);
    ASSERT_EQ(controller_->State(), kHandleLeft);
    controller_->MouseDown(kLeftButton, false, 100, 130);
    controller_->MouseMove(kLeftButton, false, 350, 130);
    EXPECT_EQ(controller_->State(), kHandleRight);
    EXPECT_EQ(controller_->Rect().left, 300);
    EXPECT_EQ(controller_->Rect().right, 350);
    controller_->MouseMove(kLeftButton, false, 250, 130);  // back past the left edge: the left handle again
    EXPECT_EQ(controller_->State(), kHandleLeft);
    EXPECT_EQ(controller_->Rect().left, 250);
    EXPECT_EQ(controller_->Rect().right, 300);
    controller_->MouseMove(kLeftButton, false, 280, 90);  // past the top: no vertical change for the right handle
    controller_->MouseUp(kLeftButton, false, 280, 90);
    const GkRect r = RectOf(note_);
    EXPECT_EQ(r.left, 280);
    EXPECT_EQ(r.right, 300);
    EXPECT_LE(r.top, r.bottom);
    EXPECT_TRUE(controller_->HandlesShown());
}

TEST_F(ReviewTest, BottomTopMirrorsOfTheCornerHandles) {
    Click(kLeftButton, 150, 120);
    controller_->MouseMove(0, false, 100, 100);
    ASSERT_EQ(controller_->State(), kHandleTopLeft);
    controller_->MouseDown(kLeftButton, false, 100, 100);
    controller_->MouseMove(kLeftButton, false, 320, 200);  // past both edges
    EXPECT_EQ(controller_->State(), kHandleBottomRight);
    const GkRect r = controller_->Rect();
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 160);
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 200);
}

TEST_F(ReviewTest, MovingTheBoxTakesItsAnchor) {
    controller_->MouseDown(kLeftButton, false, 150, 120);
    EXPECT_EQ(controller_->Pointer(), 5);
    controller_->MouseMove(kLeftButton, false, 170, 150);
    controller_->MouseUp(kLeftButton, false, 170, 150);
    const GkRect r = RectOf(note_);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 130);
    EXPECT_TRUE(controller_->HandlesShown());
    EXPECT_EQ(controller_->Pointer(), 0);
}

TEST_F(ReviewTest, ShiftDragPlacesTheBandAsANewAnnotation) {
    Folio().anno_style.text = "Hi";
    Folio().anno_style.back_colour = kYellow;
    Folio().anno_style.font_name = "Arial";
    Folio().anno_style.font_size = 16;
    controller_->MouseDown(kLeftButton, true, 400, 300);
    EXPECT_TRUE(controller_->Banding());
    controller_->MouseMove(kLeftButton, true, 350, 250);
    controller_->MouseUp(kLeftButton, true, 350, 250);
    const int32_t placed = Annotation(1);
    ASSERT_NE(placed, 0);
    EXPECT_EQ(controller_->Selection(), placed);  // no pool: the new annotation stays selected
    EXPECT_TRUE(controller_->HandlesShown());
    const auto [text, rect, anchor] = InfoOf(placed);
    EXPECT_EQ(text, "Hi");
    EXPECT_EQ(rect.left, 350);
    EXPECT_EQ(rect.top, 250);
    EXPECT_EQ(rect.right, 400);
    EXPECT_EQ(rect.bottom, 300);
    EXPECT_EQ(anchor.x, 375);
    EXPECT_EQ(anchor.y, 310);
    EXPECT_EQ(Folio().anno_style.text, "");
    EXPECT_EQ(Folio().AnnoPoolCount, 1);
}

TEST_F(ReviewTest, TheBandIsShownOverThePageAndLeavesNoTrail) {
    // A picture of an outer under the band: the page there is not the background colour.
    const int32_t box = GkLoadNewBoxOuter(GkFileGetLoad(file_, 0));
    for (int32_t id : {prop::kLength, prop::kWidth, prop::kHeight}) {
        GkSetDouble(box, id, 100);
    }
    GkRptPageAddOuterPicture(GkRptGetPage(report_, 1), {320, 220, 520, 420}, box);
    host_canvas_.Refresh();
    const QImage before = host_canvas_.Image();
    Folio().anno_style.text = "Hi";
    controller_->MouseDown(kLeftButton, true, 340, 240);
    controller_->MouseMove(kLeftButton, true, 400, 300);
    controller_->MouseMove(kLeftButton, true, 480, 380);
    EXPECT_EQ(host_canvas_.bands, (std::vector<QRect>{QRect(340, 240, 1, 1), QRect(QPoint(340, 240), QPoint(400, 300)),
                                                      QRect(QPoint(340, 240), QPoint(480, 380))}));
    EXPECT_EQ(host_canvas_.Image(), before);
    controller_->MouseUp(kLeftButton, true, 480, 380);
    EXPECT_TRUE(host_canvas_.bands.back().isNull());
    EXPECT_NE(Annotation(1), 0);
}

TEST_F(ReviewTest, AnAnnotationIsMovedNoFurtherThanThePageEdges) {
    // The box (100, 100)-(300, 160) with its anchor (200, 180) on a page of 794 x 1123, taken at (150, 120).
    controller_->MouseDown(kLeftButton, false, 150, 120);
    controller_->MouseMove(kLeftButton, false, -200, -300);  // far past the left and top edges
    GkRect r = RectOf(note_);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    // The mouse back right: the box moves again only once the mouse is where it holds the box.
    controller_->MouseMove(kLeftButton, false, 30, 10);
    EXPECT_EQ(RectOf(note_).left, 0);
    controller_->MouseMove(kLeftButton, false, 60, 40);
    r = RectOf(note_);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    controller_->MouseMove(kLeftButton, false, 2000, 3000);  // past the right and bottom edges
    controller_->MouseUp(kLeftButton, false, 2000, 3000);
    r = RectOf(note_);
    EXPECT_EQ(r.right, 794);
    EXPECT_EQ(r.bottom, 1123 - 20);  // the anchor 20 below the box stays on the page
    // The anchor alone stops at the edges too.
    const GkPoint anchor = InfoOf(note_).anchor;
    controller_->MouseDown(kLeftButton, false, anchor.x, anchor.y);
    controller_->MouseMove(kLeftButton, false, anchor.x + 500, anchor.y + 500);
    controller_->MouseUp(kLeftButton, false, anchor.x + 500, anchor.y + 500);
    EXPECT_EQ(InfoOf(note_).anchor.x, 794);
    EXPECT_EQ(InfoOf(note_).anchor.y, 1123);
    EXPECT_EQ(RectOf(note_).right, 794);
}

TEST_F(ReviewTest, ABandBeyondThePageMakesAnAnnotationOnThePage) {
    // A Shift-drag from (400, 300) out past the picture's edges; the page is 794 x 1123 and the new annotation's
    // anchor lies 10 below its box.
    const struct {
        QPoint to;
        QPoint stop;  // where the band's corner stops
        GkRect box;
        GkPoint anchor;
    } cases[] = {
        {{-200, -300}, {0, 0}, {0, 0, 400, 300}, {200, 310}},
        {{2000, 3000}, {794, 1113}, {400, 300, 794, 1113}, {597, 1123}},
        {{-50, 3000}, {0, 1113}, {0, 300, 400, 1113}, {200, 1123}},
    };
    for (const auto& c : cases) {
        MakeReport(3);
        Folio().anno_style.text = "Hi";
        controller_->MouseDown(kLeftButton, true, 400, 300);
        controller_->MouseMove(kLeftButton, true, c.to.x(), c.to.y());
        EXPECT_EQ(host_canvas_.bands.back(), QRect(QPoint(400, 300), c.stop).normalized())
            << c.to.x() << "," << c.to.y();
        controller_->MouseUp(kLeftButton, true, c.to.x(), c.to.y());
        const int32_t placed = Annotation(1);
        ASSERT_NE(placed, 0) << c.to.x();
        const auto [text, rect, anchor] = InfoOf(placed);
        EXPECT_EQ(Corners(rect), Corners(c.box)) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(QPoint(anchor.x, anchor.y), QPoint(c.anchor.x, c.anchor.y)) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(ReviewTest, AResizeStopsAtThePageEdges) {
    // The box (100, 100)-(300, 160) on a page of 794 x 1123: a handle dragged far out stops at the edge it passes.
    const struct {
        QPoint handle;
        QPoint to;
        GkRect box;
    } cases[] = {
        {{100, 100}, {-50, -80}, {0, 0, 300, 160}},         // top-left past the top-left corner
        {{300, 160}, {2000, 3000}, {100, 100, 794, 1123}},  // bottom-right past the bottom-right corner
        {{200, 100}, {250, -500}, {100, 0, 300, 160}},      // top past the top
        {{100, 130}, {1500, 130}, {300, 100, 794, 160}},    // left past the right edge: it carries on as the right
    };
    for (const auto& c : cases) {
        MakeReport(3);
        Click(kLeftButton, 150, 120);
        controller_->MouseMove(0, false, c.handle.x(), c.handle.y());
        ASSERT_NE(controller_->State(), kHandleNone) << c.handle.x() << "," << c.handle.y();
        controller_->MouseDown(kLeftButton, false, c.handle.x(), c.handle.y());
        controller_->MouseMove(kLeftButton, false, c.to.x(), c.to.y());
        controller_->MouseUp(kLeftButton, false, c.to.x(), c.to.y());
        EXPECT_EQ(Corners(RectOf(note_)), Corners(c.box)) << c.to.x() << "," << c.to.y();
    }
}

TEST_F(ReviewTest, ShiftWithAnEmptyTextDoesNothing) {
    Click(kLeftButton, 150, 120);
    controller_->MouseDown(kLeftButton, true, 400, 300);
    EXPECT_FALSE(controller_->Banding());
    controller_->MouseMove(kLeftButton, true, 350, 250);
    controller_->MouseUp(kLeftButton, true, 350, 250);
    EXPECT_EQ(Annotation(1), 0);
    EXPECT_EQ(controller_->Selection(), note_);
}

TEST_F(ReviewTest, DeleteKeyRemovesTheSelectionButNothingAfterPaging) {
    EXPECT_FALSE(controller_->KeyDown(kKeyDelete));  // no selection
    Click(kLeftButton, 150, 120);
    controller_->NextPage();
    EXPECT_EQ(controller_->Selection(), 0);
    EXPECT_FALSE(controller_->HandlesShown());
    EXPECT_FALSE(controller_->KeyDown(kKeyDelete));
    EXPECT_EQ(Annotation(0), note_);
    controller_->PreviousPage();
    Click(kLeftButton, 150, 120);
    EXPECT_FALSE(controller_->KeyDown(65));
    EXPECT_TRUE(controller_->KeyDown(kKeyDelete));
    EXPECT_EQ(Annotation(0), 0);
    EXPECT_EQ(controller_->Selection(), 0);
}

TEST_F(ReviewTest, RightClickReEditsThroughTheEditor) {
    const struct {
        int16_t ok, del;
        const char* text;  // what the page's first annotation says afterwards; nullptr: none
    } cases[] = {{kTrue, kFalse, "Changed"}, {kFalse, kFalse, "Note"}, {kFalse, kTrue, nullptr}};
    for (const auto& c : cases) {
        MakeReport(3);
        std::string seen;
        host_canvas_.editor = [&] {
            seen = Folio().anno_style.text;
            Folio().anno_style.text = "Changed";
            Folio().anno_style.ok = c.ok;
            Folio().anno_style.del = c.del;
        };
        Click(kRightButton, 150, 120);
        EXPECT_EQ(seen, "Note");
        EXPECT_EQ(host_canvas_.edits, static_cast<int>(&c - cases) + 1);
        const int32_t first = Annotation(0);
        if (c.text == nullptr) {
            EXPECT_EQ(first, 0);
            continue;
        }
        ASSERT_NE(first, 0);
        const auto [text, rect, anchor] = InfoOf(first);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(rect.left, 100);
        EXPECT_EQ(anchor.y, 180);
        if (c.ok == kTrue) {
            EXPECT_EQ(controller_->Selection(), first);
        }
    }
}

TEST_F(ReviewTest, UnloadDeletesThePoolReport) {
    const int32_t pool = GkLoadNewReport(GkFileGetLoad(file_, 0), 794, 1123);
    Folio().AnnoPoolReport = pool;
    controller_->Unload();
    EXPECT_EQ(Folio().AnnoPoolReport, 0);
    EXPECT_EQ(GkRptGetNumPages(pool), 0);
    controller_->Unload();  // nothing left to delete
}

int PdfPages(const std::string& path) {
    const std::string pdf = dovo::test_support::ReadAll(path);
    int pages = 0;
    for (auto at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        pages += pdf.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
    }
    return pages;
}

TEST_F(ReviewTest, PrintsTheChosenPagesInEachModeWithTheirProgress) {
    MakeReport(5);
    for (int16_t mode : {0, 1, 2}) {
        host_canvas_.statuses.clear();
        const std::string pdf = HomePath("print" + std::to_string(mode) + ".pdf");
        {
            QPdfWriter writer(QString::fromStdString(pdf));
            controller_->Print(mode, writer, [](int32_t flags, PrintSettings& settings) -> int16_t {
                EXPECT_EQ(flags, 0x40106);
                EXPECT_EQ(settings.from_page, 1);
                EXPECT_EQ(settings.to_page, 4);
                settings.from_page = 2;
                settings.to_page = 3;
                return 0;
            });
        }
        EXPECT_EQ(PdfPages(pdf), 2) << mode;
        EXPECT_EQ(host_canvas_.statuses, (std::vector<std::string>{"T2508 1 T7294 2", "T2508 2 T7294 2", "(hidden)"}));
    }
    EXPECT_TRUE(host_.MessageTexts().empty());
    EXPECT_EQ(controller_->Pointer(), 0);
}

// The page size of each page of a PDF file, in points.
std::vector<QSize> PdfPageSizes(const std::string& path) {
    const std::string pdf = dovo::test_support::ReadAll(path);
    std::vector<QSize> sizes;
    for (auto at = pdf.find("/MediaBox ["); at != std::string::npos; at = pdf.find("/MediaBox [", at + 1)) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(pdf.c_str() + at, "/MediaBox [%lf %lf %lf %lf]", &x0, &y0, &x1, &y1) == 4) {
            sizes.emplace_back(static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0)));
        }
    }
    return sizes;
}

TEST_F(ReviewTest, EachReportPrintsInItsOwnOrientation) {
    const struct {
        int32_t width, height;
        QPageLayout::Orientation dialog_default;
        QSize sheet;  // A4 in points
    } cases[] = {{1123, 794, QPageLayout::Portrait, {842, 595}},
                 {794, 1123, QPageLayout::Landscape, {595, 842}},
                 {1123, 794, QPageLayout::Landscape, {842, 595}}};
    for (const auto& c : cases) {
        const int32_t report = GkLoadNewReport(GkFileGetLoad(file_, 0), c.width, c.height);
        GkRptNewPage(report);
        GkRptNewPage(report);
        Folio().CurrentReport = report;
        const std::string pdf = HomePath("sheet.pdf");
        {
            QPdfWriter writer(QString::fromStdString(pdf));
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(c.dialog_default);
            controller_->Print(0, writer, [](int32_t, PrintSettings&) -> int16_t { return 0; });
        }
        EXPECT_EQ(PdfPageSizes(pdf), std::vector<QSize>(2, c.sheet)) << c.width;
    }
}

TEST_F(ReviewTest, CancelPrintsNothingAndAPrinterThatCannotStartShowsThePrinterError) {
    const std::string pdf = HomePath("never.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        controller_->Print(0, writer, [](int32_t, PrintSettings&) -> int16_t { return -1; });
    }
    EXPECT_EQ(host_canvas_.statuses, std::vector<std::string>{"(hidden)"});
    EXPECT_TRUE(host_.MessageTexts().empty());
    host_canvas_.statuses.clear();
    QPdfWriter broken(QString::fromStdString(HomePath("no such folder/out.pdf")));
    controller_->Print(0, broken, [](int32_t, PrintSettings&) -> int16_t { return 0; });
    ASSERT_EQ(host_.MessageTexts().size(), 1u);
    EXPECT_NE(host_.MessageTexts()[0].find("482"), std::string::npos);
    EXPECT_EQ(host_canvas_.statuses, std::vector<std::string>{"(hidden)"});
    EXPECT_EQ(controller_->Pointer(), 0);
}

TEST_F(ReviewTest, AReportOfPageZeroAloneShowsOneOfZeroAndPrintsABlankSheet) {
    MakeReport(1);
    EXPECT_EQ(controller_->PageLabel(), "1 T7294 0");
    const std::string pdf = HomePath("blank.pdf");
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        controller_->Print(0, writer, [](int32_t, PrintSettings&) -> int16_t { return 0; });
    }
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_EQ(host_canvas_.statuses, std::vector<std::string>{"(hidden)"});
}

}  // namespace
}  // namespace dovo::viewer::test
