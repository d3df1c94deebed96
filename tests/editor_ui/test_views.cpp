// The load editor's views: what each does for each update hint (Auto Update on and off), the captions per load type
// and 3D direction, the picture areas, and the pixels of both views.
#include <gtest/gtest.h>

#include <QPainter>

#include "dovo/editor_draw/paint.hpp"
#include "dovo/editor_ui/ids.hpp"
#include "dovo/win/text.hpp"
#include "editor_ui_support.hpp"
#include "samples.hpp"

namespace dovo::editor::test {
namespace {

using Calls = std::vector<std::string>;

class ViewsTest : public EditorTest {};

TEST_F(ViewsTest, EachHintRebuildsWhatItsViewShows) {
    const Calls none;
    const Calls both = {"build layer", "build 3D"};
    const Calls switches = {"release layer", "build layer", "release 3D", "build 3D"};
    const Calls direction = {"release 3D", "build 3D"};
    const struct {
        long hint;
        bool auto_update;
        Calls calls;
    } cases[] = {
        {0, true, none},      {1, true, direction},     {2, true, switches},      {3, true, switches},
        {4, true, switches},  {5, true, switches},      {6, true, both},          {6, false, {"build layer"}},
        {7, true, direction}, {7, false, direction},    {8, true, both},          {9, true, both},
        {10, true, both},     {11, true, {"build 3D"}}, {12, true, {"build 3D"}}, {13, true, both},
        {14, true, both},     {15, true, none},         {-1, true, none},         {3000, true, none},
    };
    CKvDoc& doc = StartOn(2);
    for (const auto& c : cases) {
        doc.auto_update = c.auto_update;
        pictures_.calls.clear();
        doc.UpdateAllViews(nullptr, c.hint);
        EXPECT_EQ(pictures_.calls, c.calls) << c.hint << (c.auto_update ? " auto" : "");
    }
}

TEST_F(ViewsTest, EveryHintButNothingSetsTheCaptionFirst) {
    CKvDoc& doc = StartOn(1);
    ui::ChildFrame* layer = ViewOf(ViewRole::Layer).ParentFrame();
    ui::ChildFrame* three_d = ViewOf(ViewRole::ThreeD).ParentFrame();
    for (const long hint : {0L, 1L, 11L, 99L}) {
        layer->SetTitle("x");
        three_d->SetTitle("x");
        doc.UpdateAllViews(nullptr, hint);
        EXPECT_NE(layer->Title(), "x") << hint;
        EXPECT_NE(three_d->Title(), "x") << hint;
    }
    layer->SetTitle("x");
    doc.UpdateAllViews(nullptr, hint::kNothing);
    EXPECT_EQ(layer->Title(), "x");
}

TEST_F(ViewsTest, TheLayerViewsCaptionNamesTheLoadTypeAndForLayersTheCurrentLayer) {
    const struct {
        int type;
        int text;
    } cases[] = {{1, 2021}, {2, 2022}, {3, 2023}, {4, 2172}, {0, 2024}};
    for (const auto& c : cases) {
        CKvDoc& doc = StartOn(c.type);
        while (doc.Model().layers.size() < 4) {
            doc.Model().layers.push_back(std::make_unique<CLoadLayer>());
        }
        doc.Model().current_layer = 3;
        doc.UpdateAllViews(nullptr, hint::kCurrentLayer);
        std::string expected = DictText(c.text) + " " + DictText(2231) + " ";
        if (c.type == kLoadTypeLayers) {
            expected += " (3)";
        }
        EXPECT_EQ(ViewOf(ViewRole::Layer).ParentFrame()->Title(), expected) << c.type;
        app_.reset();
    }
}

TEST_F(ViewsTest, The3DViewsCaptionNamesItsDirection) {
    const struct {
        int kind, corner;
        std::string direction;
    } cases[] = {
        {1, 1, "0\xB0"}, {1, 2, "90\xB0"}, {1, 3, "180\xB0"}, {1, 4, "270\xB0"}, {3, 1, "Top"},
        {3, 4, "Top"},   {4, 1, "1"},      {2, 1, "2"},       {4, 3, "3"},       {2, 3, "4"},
        {4, 2, ""},      {2, 4, ""},       {1, 5, ""},        {9, 1, ""},
    };
    CKvDoc& doc = StartOn(1);
    for (const auto& c : cases) {
        doc.Model().view.view_kind_3d = c.kind;
        doc.Model().view.corner_3d = c.corner;
        doc.UpdateAllViews(nullptr, hint::kViewDirection);
        EXPECT_EQ(ViewOf(ViewRole::ThreeD).ParentFrame()->Title(), DictText(2158) + " (" + c.direction + ")")
            << c.kind << "/" << c.corner;
        EXPECT_EQ(DirectionText(c.kind, c.corner), c.direction);
    }
}

TEST_F(ViewsTest, PictureAreasLeaveRoomForTheButtons) {
    const struct {
        int type;
        PixelRect layer, three_d;
        QSize layer_image, three_d_image;
    } cases[] = {
        // The plan stays above the two dimension lines (30 pixels) at the layer view's foot.
        {1, {45, 5, 393, 263}, {65, 5, 373, 293}, {352, 262}, {310, 290}},
        {4, {85, 5, 393, 263}, {105, 5, 373, 293}, {312, 262}, {270, 290}},
    };
    for (const auto& c : cases) {
        StartOn(c.type);
        ViewOf(ViewRole::Layer).OnSize(400, 300);
        ViewOf(ViewRole::ThreeD).OnSize(400, 300);
        EXPECT_EQ(ViewOf(ViewRole::Layer).Projection().picture_rect_layer, c.layer) << c.type;
        EXPECT_EQ(ViewOf(ViewRole::ThreeD).Projection().picture_rect_3d, c.three_d) << c.type;
        EXPECT_EQ(pictures_.Picture(ViewOf(ViewRole::Layer).Picture())->size(), c.layer_image);
        EXPECT_EQ(pictures_.Picture(ViewOf(ViewRole::ThreeD).Picture())->size(), c.three_d_image);
        // The same size again keeps the sprites; an empty one leaves no picture.
        pictures_.calls.clear();
        ViewOf(ViewRole::ThreeD).OnSize(400, 300);
        EXPECT_TRUE(pictures_.calls.empty());
        ViewOf(ViewRole::ThreeD).OnSize(40, 10);
        EXPECT_EQ(pictures_.Picture(ViewOf(ViewRole::ThreeD).Picture()), nullptr);
        app_.reset();
    }
}

bool IsDark(QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }

// Whether any pixel of the rows is dark (text).
bool HasDarkPixels(const QImage& image, int top, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsDark(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ViewsTest, TheLayerViewShowsItsPictureTheDottedLoadAreaAndTheDimensions) {
    CKvDoc& doc = StartOn(2);
    CLayerView& view = LayerView();
    view.resize(500, 400);
    QCoreApplication::processEvents();
    const QImage image = view.Render().copy();
    const CLoadModel& model = doc.Model();
    const PixelRect& r = view.Projection().picture_rect_layer;
    ASSERT_EQ(r, (PixelRect{45, 5, 493, 363}));
    const QColor green = RecordingPictures::Colour(kPictureLayer);
    EXPECT_EQ(image.pixelColor(r.left + 1, r.top + 1), green);
    EXPECT_EQ(image.pixelColor(r.left - 10, r.top + 10), QColor(Qt::white));  // the margin
    // The outline through the corners of the usable area: dotted, inverted over the picture.
    const QPoint corner = view.ModelToClient(model.space.usable_x_from, model.space.usable_y_to, 0);
    const QPoint opposite = view.ModelToClient(model.space.usable_x_to, model.space.usable_y_from, 0);
    ASSERT_LT(corner.x() + 20, opposite.x());
    const QColor inverted(255 - green.red(), 255 - green.green(), 255 - green.blue());
    int dots = 0, gaps = 0;
    for (int x = corner.x() + 2; x < opposite.x() - 2; ++x) {
        dots += image.pixelColor(x, corner.y()) == inverted ? 1 : 0;
        gaps += image.pixelColor(x, corner.y()) == green ? 1 : 0;
    }
    const int length = opposite.x() - corner.x() - 4;
    EXPECT_GT(dots, length / 4);
    EXPECT_GT(gaps, length / 4);
    EXPECT_EQ(dots + gaps, length);
    EXPECT_EQ(image.pixelColor((corner + opposite) / 2), green);
    // The two lines of the dimensions at the bottom; their texts.
    EXPECT_TRUE(HasDarkPixels(image, 400 - 30, 400 - 15));
    EXPECT_TRUE(HasDarkPixels(image, 400 - 15, 400));
    EXPECT_FALSE(HasDarkPixels(image, 0, 400 - 30));
}

TEST_F(ViewsTest, The3DViewShowsItsPictureAndNoDimensions) {
    StartOn(1);
    CKvView& view = ViewOf(ViewRole::ThreeD);
    view.resize(500, 400);
    QCoreApplication::processEvents();
    const QImage image = view.Render().copy();
    const PixelRect& r = ViewOf(ViewRole::ThreeD).Projection().picture_rect_3d;
    ASSERT_EQ(r, (PixelRect{65, 5, 473, 393}));
    EXPECT_EQ(image.pixelColor(r.left, r.top), RecordingPictures::Colour(kPicture3D));
    EXPECT_EQ(image.pixelColor(r.right + 1, r.bottom + 1), RecordingPictures::Colour(kPicture3D));  // 2 more
    EXPECT_EQ(image.pixelColor(r.left - 1, r.top), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(r.right + 2, r.top), QColor(Qt::white));
    EXPECT_FALSE(HasDarkPixels(image, 0, 400));
}

// The colours of an image's pixels that are not white, counted.
int NonWhitePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        }
    }
    return n;
}

// The program's own pictures: each sample load opens with both pictures drawn, and the views show them.
TEST_F(ViewsTest, EachSampleOpensInTwoWindowsWithBothPicturesDrawn) {
    const std::string tutor = dovo::test_support::SampleTutor().string() + "/";
    const std::string loads = (dovo::test_support::SampleInstall() / "Loads").string() + "/";
    const std::string settings = scratch_.Write("samples.ini", SettingsText() + "[Pallet]\r\nPath=" + tutor +
                                                                   "\r\n[PalletLoadOuter]\r\nPath=" + loads + "\r\n");
    const std::unique_ptr<LoadPictures> drawing = MakeLoadPictures();
    for (const std::string name : {"CASES.L01", "TRUCK.L02"}) {
        // A copy: the editor may delete or write the load it is given.
        const std::string load = scratch_ / name;
        std::filesystem::copy_file(loads + name, load, std::filesystem::copy_options::overwrite_existing);
        app_ = std::make_unique<CKvApp>(load + "\"" + (scratch_ / "NEW.L01") + "\"" + settings, *drawing);
        ASSERT_TRUE(app_->InitInstance()) << name;
        EXPECT_TRUE(Messages().empty()) << name;
        for (const ViewRole role : {ViewRole::Layer, ViewRole::ThreeD}) {
            CKvView& view = ViewOf(role);
            view.resize(600, 400);
            QCoreApplication::processEvents();
            const QImage* picture = drawing->Picture(view.Picture());
            ASSERT_NE(picture, nullptr) << name;
            EXPECT_GT(NonWhitePixels(*picture), picture->width() * picture->height() / 10) << name;
            const PixelRect& r = PictureRect(view.Picture());
            const QImage shown = view.Render().copy(r.left, r.top, picture->width(), picture->height());
            EXPECT_GT(NonWhitePixels(shown), picture->width() * picture->height() / 10) << name;
        }
        app_.reset();
    }
}

// The columns a text's ink takes (pixels not white), drawn alone in the editor's dimension font, and the width the
// font gives it.
struct TextInk {
    int ink = 0, width = 0;
};
TextInk InkOfText(const std::string& text) {
    QImage image(1000, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    TextInk ink;
    {
        QPainter painter(&image);
        PrepareEditorPainter(painter);
        painter.setFont(EditorFont("Arial", 96 * 5 / 32));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        const QString shown = QString::fromStdString(win::Cp1252ToUtf8(text));
        ink.width = painter.boundingRect(QRect(0, 0, 1000, 40), flags, shown).width();
        painter.drawText(QRect(0, 0, 1000, 40), flags, shown);
    }
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
    }
    ink.ink = last - first + 1;
    return ink;
}

// A layer view whose picture is narrower than the line over its plan: the line runs on beside the picture, whole and
// at its size, where the view has room for it; it is not cut at the picture's edges. In a low view the line lies
// beside the buttons, where the view is narrower than the line: it is drawn smaller, clear of the buttons and whole.
TEST_F(ViewsTest, TheLineOverThePlanIsWholeInALayerViewNarrowerThanIt) {
    const std::unique_ptr<LoadPictures> drawing = MakeLoadPictures();
    app_ = std::make_unique<CKvApp>(CommandText(WriteLoad("N.L01", SmallLoad(1))), *drawing);
    ASSERT_TRUE(app_->InitInstance());
    SettleWindow();
    // The load's limits: 1500 mm high, 1000 kg.
    const TextInk line =
        InkOfText(DictText(text::kPictureMaxHeight) + " = 1500  " + DictText(text::kPictureWeight) + " = 1000.00");
    ASSERT_GT(line.ink, 100);
    const struct {
        int width, height;
        bool beside_buttons;  // and smaller
    } cases[] = {{line.width + 20, 500, false}, {line.width + 30, 200, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        CLayerView& view = LayerView();
        view.resize(c.width, c.height);
        QCoreApplication::processEvents();
        const QImage image = view.Render().copy();
        const PixelRect& r = view.Projection().picture_rect_layer;
        ASSERT_LT(r.right - r.left + 4, line.ink);  // the picture, with its own margin of 4
        const CLoadModel& model = CKvDoc::Current()->Model();
        const int plan_top = view.ModelToClient(0, model.view.view_width, 0).y();
        ASSERT_GT(plan_top, 10);
        const int line_top = plan_top - (96 * 5 / 32 + 3);
        EXPECT_EQ(view.childrenRect().bottom() >= line_top, c.beside_buttons);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < plan_top; ++y) {
                if (image.pixel(x, y) == qRgb(255, 255, 255)) continue;
                first = first < 0 ? x : first;
                last = x;
                for (const QWidget* control : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    EXPECT_FALSE(control->isVisible() && control->geometry().contains(x, y)) << x << "," << y;
                }
            }
        }
        if (!c.beside_buttons) {
            EXPECT_NEAR(last - first + 1, line.ink, 1);
        } else {
            EXPECT_LT(last - first + 1, line.ink);
            EXPECT_GT(last - first + 1, line.ink * 4 / 5);
            EXPECT_LT(last, image.width() - 1);  // clear of the edge: not cut there
        }
    }
    app_.reset();
}

// A line that ran on beside its picture goes with the picture: after an edit the view shows the new line only, as
// a view drawn afresh does.
TEST_F(ViewsTest, ALineBesideThePictureIsDrawnAgainWithIt) {
    const std::unique_ptr<LoadPictures> drawing = MakeLoadPictures();
    app_ = std::make_unique<CKvApp>(CommandText(WriteLoad("N.L01", SmallLoad(1))), *drawing);
    ASSERT_TRUE(app_->InitInstance());
    SettleWindow();
    CKvView& view = ViewOf(ViewRole::ThreeD);
    view.resize(220, 400);  // the 3D picture is 130 pixels wide: its height and weight line runs on beside it
    QCoreApplication::processEvents();
    const QImage before = view.Render().copy();
    app_->MainWindow()->ExecuteCommand(cmd::kColumnsToMax);  // the height and weight take more digits
    const QImage after = view.Render().copy();
    EXPECT_NE(after, before);
    view.Invalidate();
    EXPECT_EQ(view.Render(), after);
    app_.reset();
}

TEST(FormatFixedTest, AsCWritesItWithAPoint) {
    EXPECT_EQ(FormatFixed(1200, 2, 0), "1200");
    EXPECT_EQ(FormatFixed(5, 2, 0), " 5");
    EXPECT_EQ(FormatFixed(47.2440, 2, 2), "47.24");
    EXPECT_EQ(FormatFixed(0.125, 2, 2), "0.12");  // the binary value rounds as C rounds it
    EXPECT_EQ(FormatFixed(2.5, 2, 0), " 2");
    // More digits than the text holds: blanks of the width, never a cut number.
    EXPECT_EQ(FormatFixed(1e300, 4, 200), "    ");
}

TEST_F(ViewsTest, DimensionsInMillimetresOrInInchesForAnEnglishLoad) {
    // The reference dimensions 1200 x 800 x 1500 mm (and 5 mm high, narrower than its field).
    const struct {
        bool english;
        float height;
        std::string text;
    } cases[] = {
        {false, 1500, "1200 x 800 x 1500"},
        {false, 5, "1200 x 800 x  5"},
        {true, 1500, "47.24 x 31.50 x 59.06"},
    };
    for (const auto& c : cases) {
        dovo::test_support::LoadFileBuilder b = SmallLoad(1);
        b.english = c.english;
        b.reference_height = c.height;
        ASSERT_TRUE(Start(CommandText(WriteLoad("E.L01", b))));
        EXPECT_EQ(LayerView().DimensionsText(), c.text);
        app_.reset();
    }
}

}  // namespace
}  // namespace dovo::editor::test
