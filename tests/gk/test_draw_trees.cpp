// Pictures of outers whose inners place outers that place outers again: a tree of 8 levels of 8 would be 16,777,216
// boxes. A picture is made of at most 4,096 boxes: it follows the inners as deep as keeps it within that, and draws
// the outers at that depth whole, as boxes of their own size, so the picture keeps its outline.
#include "gk_test_util.hpp"

#include <QPaintDevice>
#include <QPaintEngine>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace dovo::gk;
using dovo::gk::test::Render;
using dovo::gk::test::Scratch;

namespace {

// Counts the polygons painted on it. In outline mode every box shows three faces (front, right and top), each one
// polygon, so the count tells the boxes a picture was made of.
class PolygonCounter : public QPaintDevice {
public:
    int Boxes() const { return engine_.polygons / 3; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return 400;
        case PdmHeight: return 300;
        case PdmWidthMM: return 106;
        case PdmHeightMM: return 79;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 96;  // the resolutions
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++polygons; }
        int polygons = 0;
    };
    mutable Engine engine_;
};

// A tree of outers `levels` deep: every outer but the last places eight of the next one, packed two by two by two
// into its own size; the last is a 100 mm cube. The first outer is the tree's top.
int32_t Tree(int32_t load, int levels) {
    std::vector<int32_t> outers;
    for (int k = 0; k <= levels; ++k) {
        const int32_t o = GkLoadNewBoxOuter(load);
        const double size = 100 * std::pow(2.0, levels - k);
        for (int32_t id : {prop::kLength, prop::kWidth, prop::kHeight}) GkSetDouble(o, id, size);
        outers.push_back(o);
    }
    for (int k = 0; k < levels; ++k) {
        const int32_t half = 100 * (1 << (levels - k - 1));
        for (int corner = 0; corner < 8; ++corner)
            EXPECT_NE(GkOuterNewInner(outers[k], (corner & 1) * half, (corner >> 1 & 1) * half, (corner >> 2) * half, 0,
                                      outers[k + 1]),
                      0);
    }
    return outers.front();
}

// The boxes the outer's picture is made of (outline mode, 400 x 300).
int BoxesDrawn(int32_t load, int32_t outer) {
    const int32_t ctx = GkLoadNewContext(load);
    GkSetShort(ctx, prop::kRenderMode, 2);
    GkContextSetFocusOuter(ctx, outer);
    PolygonCounter device;
    {
        QPainter painter(&device);
        EXPECT_EQ(GkLoadDraw(load, ctx, &painter, 0), kGkOk);
    }
    GkLoadDeleteContext(ctx);
    return device.Boxes();
}

QRect InkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) box = box.united(QRect(x, y, 1, 1));
    return box;
}

}  // namespace

TEST(GkDrawTree, APictureFollowsTheInnersAsDeepAsKeepsItWithin4096Boxes) {
    dovo::gk::test::NeedGui();
    const struct {
        int levels;
        int boxes;  // 8 to the power of the levels followed
    } cases[] = {{1, 8}, {2, 64}, {3, 512}, {4, 4096}, {5, 4096}, {8, 4096}};
    for (const auto& c : cases) {
        Scratch s;
        EXPECT_EQ(BoxesDrawn(s.load, Tree(s.load, c.levels)), c.boxes) << c.levels << " levels";
    }
}

TEST(GkDrawTree, TheTreeOfEightLevelsKeepsTheOutlineOfItsTop) {
    dovo::gk::test::NeedGui();
    Scratch s;
    const int32_t tree = Tree(s.load, 8);
    const int32_t whole = GkLoadNewBoxOuter(s.load);  // the top drawn as one box
    for (int32_t id : {prop::kLength, prop::kWidth, prop::kHeight}) GkSetDouble(whole, id, 25600);
    const QRect tree_ink = InkBox(Render(s.load, tree, 200, 150)), whole_ink = InkBox(Render(s.load, whole, 200, 150));
    EXPECT_FALSE(tree_ink.isEmpty());
    EXPECT_NEAR(tree_ink.left(), whole_ink.left(), 1);
    EXPECT_NEAR(tree_ink.right(), whole_ink.right(), 1);
    EXPECT_NEAR(tree_ink.top(), whole_ink.top(), 1);
    EXPECT_NEAR(tree_ink.bottom(), whole_ink.bottom(), 1);
}

// The same tree read from a load file (tests/data/gk/tree_8_of_8.dlf), and its report page printed in draft (the
// picture in outlines, drawn afresh on the device). The pictures of one page share the bound: a page of 1,000 small
// pictures of the tree (tests/data/gk/tree_pictures.dlf) draws each as the tree's top alone, 1,000 boxes in all.
TEST(GkDrawTree, TheTreeOfALoadFileDrawsWithinTheBoundOnItsPageToo) {
    dovo::gk::test::NeedGui();
    const struct {
        const char* file;
        int page_boxes;
    } cases[] = {{"tree_8_of_8.dlf", 4096}, {"tree_pictures.dlf", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const int32_t file = GkNewFile();
        ASSERT_EQ(GkFileLoad(file, dovo::gk::test::Fixture(c.file)), kGkOk);
        const int32_t load = GkFileGetLoad(file, 0);
        const int32_t tree = GkLoadFindOuterByName(load, "tree");
        ASSERT_NE(tree, 0);
        EXPECT_EQ(BoxesDrawn(load, tree), 4096);
        PolygonCounter page;
        {
            QPainter painter(&page);
            EXPECT_EQ(GkRptOnPrint(GkLoadGetReport(load, 0), &painter, 1, kGkPrintDraft), kGkOk);
        }
        EXPECT_EQ(page.Boxes(), c.page_boxes);
        GkDeleteFile(file);
    }
}
