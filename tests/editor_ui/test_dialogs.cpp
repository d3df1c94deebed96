// The load editor's dialogs: the Load Statistics table per load type and its shares, the Check Restrictions rows,
// the Select Box's counts, buttons and remembered place, and the Overhang dialog's refusals.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "dovo/editor_ui/dialogs.hpp"
#include "editor_ui_support.hpp"
#include "model_fixture.hpp"

namespace dovo::editor::test {
namespace {

// The dialogs read their texts from the dictionary, which the started editor has loaded.
class DialogsTest : public EditorTest {
protected:
    void SetUp() override { StartOn(2); }
};

TEST(ShareTexts, WholePercentagesAddUpToAHundred) {
    using Texts = std::vector<std::string>;
    const struct {
        std::vector<double> values;
        double total;
        Texts texts;
    } cases[] = {
        {{1, 1, 1}, 3, {"33%", "33%", "34%"}},
        {{2, 1, 1}, 4, {"50%", "25%", "25%"}},
        {{1, 2}, 3, {"33%", "67%"}},
        {{5}, 5, {"100%"}},
        {{0, 0}, 0, {"", ""}},
        {{}, 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShareTexts(c.values, c.total), c.texts) << c.total;
    }
}

TEST(NumberText, ReadsWithAPointWhateverTheLocaleAndRefusesWhatIsNoFiniteNumber) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12.5", true, 12.5}, {" -3 ", true, -3}, {"+4", true, 4},   {"0", true, 0},    {"", false, 0},
        {"abc", false, 0},    {"12,5", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        double value = -99;
        EXPECT_EQ(ParseNumberText(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(FormatFixed(2.0 / 3, 0, 2), "0.67");
    EXPECT_EQ(FormatFixed(-0.4, 0, 0), "-0");
}

// Two inner types on layer 1: three boxes of A (1 + a block of 2), one of B; A weighs 10 kg a box, B 20.
void FillTwoTypes(CLoadModel& m, int load_type) {
    m.header.load_type = load_type;
    CInnerType* a = AddType(m, 400, 300, 200, 10);
    CInnerType* b = AddType(m, 400, 300, 200, 20);
    a->short_name = "A";
    b->short_name = "B";
    AddBlock(m, 1, a, 0, 0, 0);
    AddBlock(m, 1, a, 40000, 0, 0, 2, 1, 1);
    AddBlock(m, 1, b, 0, 30000, 0);
}

TEST_F(DialogsTest, StatisticsOfAColumnsOrLayersLoadShowCountsWeightsSharesAndTotals) {
    CLoadModel m;
    FillTwoTypes(m, kLoadTypeLayers);
    const StatisticsTable t = BuildLoadStatisticsTable(m);
    ASSERT_EQ(t.rows, 6);
    ASSERT_EQ(t.cols, 4);
    const std::vector<std::vector<std::string>> expected = {
        {"", "A", "B", "Total"},        {"Boxes", "3", "1", "4"},
        {"Boxes %", "75%", "25%", ""},  {"Weight", "30.00", "20.00", "50.00"},
        {"Weight %", "60%", "40%", ""}, {"", "", "", ""},
    };
    EXPECT_EQ(t.cells, expected);
}

TEST_F(DialogsTest, StatisticsInEnglishUnitsShowPounds) {
    CLoadModel m;
    FillTwoTypes(m, kLoadTypeColumns);
    m.header.english = true;
    const StatisticsTable t = BuildLoadStatisticsTable(m);
    EXPECT_EQ(t.At(3, 1), "66.14");
    EXPECT_EQ(t.At(3, 3), "110.23");
}

TEST_F(DialogsTest, AVehicleLoadHasAColumnPerAxleAndZoneWithTheLoadsPartOfEach) {
    CLoadModel m;
    FillTwoTypes(m, kLoadTypeVehicle);
    m.vehicle.axle_count = 2;
    m.vehicle.zone_count = 1;
    WriteFloat(m.image.axle_record.data() + 50, 100);  // axle 1 unladen
    WriteFloat(m.image.axle_record.data() + 54, 200);
    m.stats.axle_loads = {120, 230, 0, 0};
    m.stats.zone_loads = {33.3, 0, 0};  // 66.6 % shows as 67 %
    const StatisticsTable t = BuildLoadStatisticsTable(m);
    ASSERT_EQ(t.cols, 2 + 5);
    EXPECT_EQ(t.At(0, 3), "Axle 1");
    EXPECT_EQ(t.At(3, 3), "20.00");
    EXPECT_EQ(t.At(4, 3), "40%");
    EXPECT_EQ(t.At(0, 4), "Axle 2");
    EXPECT_EQ(t.At(3, 4), "30.00");
    EXPECT_EQ(t.At(4, 4), "60%");
    EXPECT_EQ(t.At(0, 5), "Zone 1");
    EXPECT_EQ(t.At(3, 5), "33.30");
    EXPECT_EQ(t.At(4, 5), "67%");
    EXPECT_EQ(t.At(0, 6), "Total");
    EXPECT_EQ(t.At(1, 6), "4");
}

TEST_F(DialogsTest, AnEmptyLoadLeavesTheSharesEmpty) {
    CLoadModel m;
    m.header.load_type = kLoadTypeLayers;
    AddType(m, 400, 300, 200, 10);
    const StatisticsTable t = BuildLoadStatisticsTable(m);
    EXPECT_EQ(t.At(1, 1), "0");
    EXPECT_EQ(t.At(2, 1), "");
    EXPECT_EQ(t.At(4, 1), "");
}

TEST_F(DialogsTest, AnUnknownLoadTypeShowsOneRowPerLayerTopLayerFirst) {
    CLoadModel m;
    FillTwoTypes(m, kLoadTypeNone);
    AddBlock(m, 2, m.inner_types[1].get(), 0, 0, 0);
    for (auto& layer : m.layers) {
        for (auto& b : layer->blocks) {
            b->x0 = b->x;
            b->y0 = b->y;
            b->x1 = b->x + 40000 * b->nx;
            b->y1 = b->y + 30000 * b->ny;
            b->z1 = 20000;
        }
        layer->UpdateTop();
    }
    const StatisticsTable t = BuildLoadStatisticsTable(m);  // n = 3 layers (0, 1, 2)
    ASSERT_EQ(t.rows, 3 + 4);
    ASSERT_EQ(t.cols, 2 + 6);
    EXPECT_EQ(t.cells[0], (std::vector<std::string>{"", "A", "B", "Total", "Weight", "Height", "Width", "Length"}));
    EXPECT_EQ(t.cells[1], (std::vector<std::string>{"2", "0", "1", "1", "20.00", "200", "300", "400"}));
    EXPECT_EQ(t.cells[2], (std::vector<std::string>{"1", "3", "1", "3", "50.00", "200", "600", "1200"}));
    EXPECT_EQ(t.At(3, 0), "Total");
    EXPECT_EQ(t.At(3, 1), "3");
    EXPECT_EQ(t.At(3, 2), "2");
    EXPECT_EQ(t.At(3, 3), "5");
    EXPECT_EQ(t.At(4, 1), "60%");
    EXPECT_EQ(t.At(5, 4), "70.00");
}

TEST_F(DialogsTest, TheStatisticsDialogFillsItsGridAndStartsOnTheFirstCell) {
    CLoadModel m;
    FillTwoTypes(m, kLoadTypeLayers);
    CLoadStatisticsDlg dlg(m);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Load Statistics");
    const StatisticsTable t = BuildLoadStatisticsTable(m);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c) EXPECT_EQ(dlg.CellText(r, c), t.At(r, c)) << r << "," << c;
    }
    EXPECT_EQ(dlg.CellText(1, 3), "4");
    // The first row and column are the grid's headers; the current cell is the first count.
    ASSERT_EQ(dlg.Grid()->rowCount(), t.rows - 1);
    ASSERT_EQ(dlg.Grid()->columnCount(), t.cols - 1);
    EXPECT_EQ(dlg.Grid()->currentRow(), 0);
    EXPECT_EQ(dlg.Grid()->currentColumn(), 0);
}

// A vehicle load's table (a column per axle and zone) shows whole when the screen is wide enough; one wider than the
// screen makes a dialog as wide as the screen whose columns scroll under row labels that stay. The grid follows the
// dialog's size.
TEST_F(DialogsTest, TheStatisticsDialogIsAsLargeAsItsTableUpToTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int types : {1, 24}) {
        SCOPED_TRACE(types);
        CLoadModel m;
        m.header.load_type = kLoadTypeVehicle;
        for (int i = 0; i < types; ++i) {
            CInnerType* t = AddType(m, 1200, 800, 1400, 520);
            t->short_name = "P" + std::to_string(i + 1);
            AddBlock(m, 1, t, 0, 0, 0);
        }
        m.vehicle.axle_count = 2;
        m.vehicle.zone_count = 3;
        CLoadStatisticsDlg dlg(m);
        dlg.OnInitDialog();
        dlg.show();
        QCoreApplication::processEvents();
        QTableWidget* grid = dlg.Grid();
        EXPECT_LE(dlg.frameGeometry().width(), screen.width());
        EXPECT_LE(dlg.frameGeometry().height(), screen.height());
        ASSERT_TRUE(grid->verticalHeader()->isVisible());
        ASSERT_TRUE(grid->horizontalHeader()->isVisible());
        EXPECT_EQ(grid->verticalHeaderItem(0)->text(), QStringLiteral("Boxes"));
        EXPECT_EQ(grid->horizontalHeaderItem(types + 1)->text(), QStringLiteral("Axle 2"));
        if (types == 1) {
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "every column shows";
            EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "every row shows";
        } else {
            EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            QCoreApplication::processEvents();
            EXPECT_TRUE(grid->verticalHeader()->isVisible()) << "the row labels stay while the columns scroll";
        }
        const int width = grid->width();
        dlg.resize(dlg.width() - 100, dlg.height());
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->width(), width - 100);
    }
}

TEST(RestrictionRows, SortedByTextWithoutTheKindLetterAndColouredByKind) {
    const std::vector<RestrictionRow> rows = RestrictionRows({"Wtoo high", "Vtoo heavy", "Iweight 10", "Vaxle 1"});
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        const char* text;
        QColor color;
    } expected[] = {
        {"weight 10", QColor(0, 0, 0)},
        {"axle 1", QColor(255, 0, 0)},
        {"too heavy", QColor(255, 0, 0)},
        {"too high", QColor(0, 0, 255)},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].text) << i;
        EXPECT_EQ(rows[i].color, expected[i].color) << i;
    }
    EXPECT_TRUE(RestrictionRows({}).empty());
}

TEST_F(DialogsTest, TheRestrictionsDialogListsTheChecksLinesWhole) {
    CRestrictionsDlg dlg(CKvDoc::Current()->Model());
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Check Restrictions");
    for (int i = 0; i < dlg.List()->count(); ++i) {
        EXPECT_FALSE(dlg.List()->item(i)->text().isEmpty());
    }
}

TEST_F(DialogsTest, SelectBoxCountsFollowTheLoadType) {
    const struct {
        int load_type;
        std::array<int32_t, 4> counts;
    } cases[] = {
        {kLoadTypeColumns, {3, 4, 4, 5}},  // the floor only for the first two: the stacked box of A counts in the load
        {kLoadTypeLayers, {4, 5, 4, 5}},
        {kLoadTypeVehicle, {4, 5, 4, 5}},
        {kLoadTypeNone, {0, 0, 0, 5}},
    };
    for (const auto& c : cases) {
        CLoadModel m;
        FillTwoTypes(m, c.load_type);
        CBoxBlock* stacked = AddBlock(m, 1, m.inner_types[0].get(), 0, 0, 20000);
        stacked->z0 = 20000;
        m.current_layer = 1;
        EXPECT_EQ(SelectBoxCounts(m, *m.inner_types[0]), c.counts) << c.load_type;
    }
    EXPECT_EQ(SelectBoxCountText({3, 4, 12, 100}), " 3/ 4   12/100");
}

TEST(SelectBoxOrientation, ButtonsGiveCodesOneFiveElevenAndKind300OnlyOne) {
    CLoadModel m;
    CInnerType* plain = AddType(m, 400, 300, 200, 1);
    CInnerType* kind300 = AddType(m, 400, 300, 200, 1);
    kind300->inner_kind = 300;
    const struct {
        int button;
        const CInnerType* type;
        int code;
    } cases[] = {{0, plain, 1},   {1, plain, 5},   {2, plain, 11}, {0, kind300, 1},
                 {1, kind300, 1}, {2, kind300, 1}, {1, nullptr, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(SelectBoxOrientation(c.button, c.type), c.code) << c.button;
    }
}

TEST_F(DialogsTest, SelectBoxPicksTheFirstTypeAndTheButtonsSetTheOrientation) {
    CKvDoc& doc = *CKvDoc::Current();
    CLoadModel& m = doc.Model();
    m.selection.selected_inner_type = nullptr;
    auto* dlg = new CSelectBoxDlg(doc);
    dlg->OnInitDialog();
    ASSERT_FALSE(m.inner_types.empty());
    EXPECT_EQ(m.selection.selected_inner_type, m.inner_types.front().get());
    EXPECT_EQ(dlg->List()->count(), int(m.inner_types.size()));
    dlg->OnOrientationButton(2);
    EXPECT_EQ(m.selection.selected_orientation, 11);
    EXPECT_TRUE(dlg->OrientationButton(2)->isChecked());
    EXPECT_FALSE(dlg->OrientationButton(0)->isChecked());
    dlg->OnSelectionChange(0);
    EXPECT_EQ(m.selection.selected_orientation, 1);
    delete dlg;
}

// Pixels of exactly this colour in the rectangle of the image.
int CountColour(const QImage& image, const QRect& area, QColor colour) {
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            n += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// The owner drawing: every item and button shows the type's preview in its colour (colour 1 of the test's table,
// drawn as the top face); the selected type's short name and the selected orientation's button look pressed (dark
// top-left), the others raised (white top-left).
TEST_F(DialogsTest, SelectBoxDrawsTheTypeInItsColourAndPressesWhatIsSelected) {
    CKvDoc& doc = *CKvDoc::Current();
    CLoadModel& m = doc.Model();
    const QColor body(10, 20, 30), dark(64, 64, 64), grey(192, 192, 192);
    auto* dlg = new CSelectBoxDlg(doc);
    dlg->OnInitDialog();
    CInnerType& type = *m.inner_types.front();
    ASSERT_EQ(m.selection.selected_inner_type, &type);
    const PixelRect view_before = m.view.picture_rect;

    const auto item = [&] {
        QImage image(160, 50, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        dlg->DrawInnerTypeItem(painter, image.rect(), type);
        return image;
    };
    // The short name's frame starts at (w / 4 + 50, h / 3).
    const QPoint frame_corner(160 / 4 + 50, 50 / 3);
    QImage selected = item();
    EXPECT_GT(CountColour(selected, QRect(5, 5, 40, 40), body), 50);
    EXPECT_EQ(CountColour(selected, QRect(50, 0, 110, 50), body), 0);  // the texts' side holds no preview
    EXPECT_EQ(selected.pixelColor(frame_corner), dark);
    EXPECT_EQ(selected.pixelColor(2, 2), grey);
    EXPECT_EQ(selected.pixelColor(80, 48), dark);  // the two lines under the item
    EXPECT_EQ(selected.pixelColor(80, 49), QColor(Qt::white));
    EXPECT_EQ(m.view.picture_rect, view_before);  // the preview leaves the view as it was
    m.selection.selected_inner_type = nullptr;
    EXPECT_EQ(item().pixelColor(frame_corner), QColor(Qt::white));
    m.selection.selected_inner_type = &type;

    const auto button = [&](int b) {
        QImage image(45, 70, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        dlg->DrawOrientationButton(painter, image.rect(), b);
        return image;
    };
    dlg->OnOrientationButton(1);  // orientation 5
    for (int b = 0; b < 3; ++b) {
        const QImage image = button(b);
        EXPECT_GT(CountColour(image, QRect(2, 5, 41, 40), body), 20) << b;
        EXPECT_EQ(image.pixelColor(0, 0), b == 1 ? dark : QColor(Qt::white)) << b;
        EXPECT_EQ(CountColour(image, image.rect(), Qt::magenta), 0) << b;
    }
    // Kind 300 stands only one way up: B and C are blank grey.
    type.inner_kind = 300;
    for (int b = 1; b < 3; ++b) {
        const QImage image = button(b);
        EXPECT_EQ(CountColour(image, image.rect(), grey), image.width() * image.height()) << b;
    }
    type.inner_kind = 0;

    // The dialog itself paints through the same drawing: the list's item and the buttons show the colour.
    dlg->RefreshControls();
    dlg->show();
    const QImage shown = dlg->grab().toImage();
    EXPECT_EQ(dlg->List()->visualItemRect(dlg->List()->item(0)).height(), 50);
    const QRect list_area = dlg->List()->geometry();
    EXPECT_GT(CountColour(shown, list_area, body), 50);
    for (int b = 0; b < 3; ++b) {
        EXPECT_GT(CountColour(shown, dlg->OrientationButton(b)->geometry(), body), 20) << b;
    }
    delete dlg;
}

TEST_F(DialogsTest, SelectBoxReopensWhereItWasClosed) {
    CKvDoc& doc = *CKvDoc::Current();
    auto* first = new CSelectBoxDlg(doc);
    const QPoint default_place = first->pos();
    first->OnInitDialog();
    EXPECT_EQ(first->pos(), default_place);  // nothing remembered yet
    first->move(300, 200);
    QPointer<CSelectBoxDlg> watch(first);
    first->OnOK();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());

    CSelectBoxDlg second(doc);
    second.OnInitDialog();
    EXPECT_EQ(second.pos(), QPoint(300, 200));
}

TEST_F(DialogsTest, OverhangRefusalsKeepTheDialogOpen) {
    CLoadModel& m = CKvDoc::Current()->Model();
    const struct {
        const char* length;
        const char* width;
        bool ends;
        std::size_t messages;
    } cases[] = {
        {"abc", "0", false, 1},   // no number: said so
        {"0", "nan", false, 1},   // no finite number
        {"5000", "0", false, 1},  // more than half a box: the model refuses and says why
        {"0", "0", true, 0},
    };
    for (const auto& c : cases) {
        const std::size_t before = Messages().size();
        COverhangDlg dlg(&m);
        dlg.setResult(0);
        dlg.LengthEdit()->setText(QString::fromLatin1(c.length));
        dlg.WidthEdit()->setText(QString::fromLatin1(c.width));
        dlg.OnOK();
        EXPECT_EQ(dlg.result() == ui::kDialogOk, c.ends) << c.length << " " << c.width;
        EXPECT_EQ(Messages().size() - before, c.messages) << c.length << " " << c.width;
    }
}

TEST_F(DialogsTest, OverhangValuesAreWrittenWithAPoint) {
    COverhangDlg dlg(nullptr);
    dlg.SetValues(12.5, -3);
    EXPECT_EQ(dlg.LengthEdit()->text().toStdString(), "12.5");
    EXPECT_EQ(dlg.WidthEdit()->text().toStdString(), "-3");
    dlg.OnOK();  // no model: stays open
    EXPECT_NE(dlg.result(), ui::kDialogOk);
}

}  // namespace
}  // namespace dovo::editor::test
