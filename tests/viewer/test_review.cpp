// The review window's logic without widgets: the page label and paging, zoom, scrolling, the Delete key and the
// mouse editing of annotations, checked through the kernel's own answers, its trace and the canvas pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>

#include <algorithm>
#include <functional>

#include "dovo/gk/gk.hpp"
#include "dovo/gk/trace.hpp"
#include "dovo/viewer/review.hpp"
#include "qt_app.hpp"
#include "viewer_test_support.hpp"

namespace dovo::viewer::test {
namespace {

using namespace dovo::gk;

constexpr uint32_t kYellow = 0x00FFFF;

// The picture as the window has it: a canvas of the design size the controller paints into on every refresh.
class CanvasHost : public ReviewHost {
public:
    CanvasHost() : canvas_(762, 484, QImage::Format_RGB32), painter_(&canvas_) {}
    QPainter* Canvas() override { return &painter_; }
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
    QRgb Pixel(int x, int y) {
        painter_.end();
        const QRgb rgb = canvas_.pixel(x, y);
        painter_.begin(&canvas_);
        return rgb;
    }

    ReviewController* controller = nullptr;
    int refreshes = 0;
    int edits = 0;
    std::vector<std::string> labels;
    std::vector<std::string> statuses;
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
    std::string text, font;
    int16_t size = 0, bold = 0;
    uint32_t back = 0, ink = 0, border = 0;
    GkRect rect;
    GkPoint anchor;
    GkRptPageAnnoGetInfo(placed, text, font, size, bold, back, ink, border, rect, anchor);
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
        std::string text, font;
        int16_t size = 0, bold = 0;
        uint32_t back = 0, ink = 0, border = 0;
        GkRect rect;
        GkPoint anchor;
        GkRptPageAnnoGetInfo(first, text, font, size, bold, back, ink, border, rect, anchor);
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
