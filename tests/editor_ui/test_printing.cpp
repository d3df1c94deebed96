// Printing the load: one page with the header line, the 3D picture above the plan, the progress in the status bar,
// the views' state as it was before, and a page through the print service into a PDF file.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <fstream>
#include <iterator>

#include "dovo/ui/framework/printing.hpp"
#include "editor_ui_support.hpp"

namespace dovo::editor::test {
namespace {

class StatusRecorder : public StatusBar {
public:
    void SetText(const std::string& text, bool) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class PrintingTest : public EditorTest {};

// A layered load's layer view, what its model and the views' projections hold before a page is printed, and the
// status bar's texts.
struct PageOf {
    explicit PageOf(CKvDoc& d)
        : doc(d), view(ViewOfRole(d, ViewRole::Layer)), model(d.Model()), before(model.view),
          layer_before(view.Projection()), three_d_before(ViewOfRole(d, ViewRole::ThreeD).Projection()) {}
    // The model's direction and both views' projections are as they were.
    void ExpectAsBefore(int failing = 0) const {
        EXPECT_TRUE(model.view == before) << failing;
        for (const auto& [now, then] : {std::pair{&view.Projection(), &layer_before},
                                        std::pair{&ViewOfRole(doc, ViewRole::ThreeD).Projection(), &three_d_before}}) {
            EXPECT_EQ(now->picture_rect_layer, then->picture_rect_layer) << failing;
            EXPECT_EQ(now->picture_rect_3d, then->picture_rect_3d) << failing;
            EXPECT_EQ(now->picture_rect, then->picture_rect) << failing;
            EXPECT_EQ(now->text_margin, then->text_margin) << failing;
            EXPECT_EQ(now->scale_numerator_x, then->scale_numerator_x) << failing;
            EXPECT_EQ(now->scale_denominator, then->scale_denominator) << failing;
            EXPECT_FALSE(now->drawing_to_target) << failing;
        }
        EXPECT_FALSE(doc.drawing_page) << failing;
    }
    CKvDoc& doc;
    CKvView& view;
    CLoadModel& model;
    const ViewTerms before;
    const CProjection layer_before;
    const CProjection three_d_before;
    StatusRecorder status;
    ScopedStatusBar scope{&status};
};

TEST_F(PrintingTest, APageDrawsTheHeaderThe3DPictureOverThePlanAndPutsTheViewsBack) {
    PageOf p(StartOn(2));
    CKvView& view = p.view;
    CLoadModel& m = p.model;
    StatusRecorder& status = p.status;
    pictures_.calls.clear();

    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    ui::PrintInfo info;
    info.draw_rect = page.rect();
    {
        QPainter painter(&page);
        view.OnPrint(painter, info);
    }
    const int h = 1100;
    EXPECT_EQ(pictures_.calls, (std::vector<std::string>{"draw 3D", "draw layer"}));
    ASSERT_EQ(pictures_.drawn_rects.size(), 2u);
    EXPECT_EQ(pictures_.drawn_rects[0], (PixelRect{h / 8, h / 4, 849 - h / 8, 11 * h / 20}));
    EXPECT_EQ(pictures_.drawn_rects[1], (PixelRect{h / 8, 13 * h / 20, 849 - h / 8, 19 * h / 20}));
    EXPECT_EQ(pictures_.drawn_boxes, (std::vector<int32_t>{m.CountAllBoxes(), m.CountAllBoxes()}));
    EXPECT_EQ(status.texts, (std::vector<std::string>{"Printing: 0% done", "Printing: 50% done", "Printing: 50% done",
                                                      "Printing: 100% done", ""}));
    // The header line was drawn: dark pixels in the top band.
    bool dark = false;
    for (int y = 0; y < h / 5 && !dark; ++y) {
        for (int x = 0; x < page.width() && !dark; ++x) {
            dark = qGray(page.pixel(x, y)) < 128;
        }
    }
    EXPECT_TRUE(dark);
    // The views keep their own projection, the model its direction.
    p.ExpectAsBefore();
}

// A drawing that fails part way leaves the model's direction, the views' projections and the status bar as they were,
// whichever of the two pictures it was drawing.
TEST_F(PrintingTest, APageThatFailsPutsTheViewsBackAllTheSame) {
    PageOf p(StartOn(2));
    CKvView& view = p.view;
    for (const int failing : {1, 2}) {
        pictures_.drawn_rects.clear();
        pictures_.fail_draw = failing;
        QImage page(850, 1100, QImage::Format_RGB32);
        ui::PrintInfo info;
        info.draw_rect = page.rect();
        {
            QPainter painter(&page);
            const QFont font = painter.font();
            EXPECT_THROW(view.OnPrint(painter, info), std::runtime_error) << failing;
            EXPECT_EQ(painter.font(), font) << "the painter's state goes back too";
        }
        p.ExpectAsBefore(failing);
        ASSERT_FALSE(p.status.texts.empty());
        EXPECT_EQ(p.status.texts.back(), "") << failing;
    }
    pictures_.fail_draw = 0;
}

TEST_F(PrintingTest, TheHeaderLineIsCutTo79Characters) {
    StartOn(2);
    const std::string header = ViewOf(ViewRole::Layer).PrintHeaderText();
    EXPECT_EQ(header.rfind("Load Editor: ", 0), 0u) << header;
    EXPECT_LE(header.size(), 79u);
}

TEST_F(PrintingTest, TheEndOfPrintingRebuildsBothViews) {
    StartOn(2);
    pictures_.calls.clear();
    ui::PrintInfo info;
    ViewOf(ViewRole::ThreeD).OnEndPrinting(info);
    EXPECT_EQ(pictures_.calls, (std::vector<std::string>{"build layer", "build 3D"}));
}

TEST_F(PrintingTest, PrintGivesOnePdfPageThroughThePrintService) {
    StartOn(2);
    const std::string pdf = scratch_ / "load.pdf";
    ui::PrintSettings chosen;
    chosen.output_file = pdf;
    host_.AnswerPrint(chosen);
    EXPECT_TRUE(ViewOf(ViewRole::Layer).Commands().Execute(ui::cmd::kFilePrint));
    std::ifstream in(pdf, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
}

}  // namespace
}  // namespace dovo::editor::test
