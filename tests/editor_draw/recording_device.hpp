#pragma once
// A paint device that records what is painted on it: polygons and polylines with the pen and brush they were drawn
// with, lines, ellipses, rectangles, images and texts, in order. The drawing tests read the record as a table.
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dovo::editor::test {

// One QGuiApplication for the test program (offscreen), made on first use and destroyed when the last test has run:
// before the program's exit handlers, which would otherwise tear down what Qt made (fonts) first.
inline QGuiApplication& GuiApp() {
    static QGuiApplication* app = [] {
        static int argc = 1;
        static char name[] = "dovo_editor_draw_tests";
        static char* argv[] = {name, nullptr};
        auto* made = new QGuiApplication(argc, argv);
        struct EndApplication : ::testing::Environment {
            void TearDown() override { delete QCoreApplication::instance(); }
        };
        ::testing::AddGlobalTestEnvironment(new EndApplication);
        return made;
    }();
    return *app;
}

struct Painted {
    enum Kind { Polygon, Polyline, Line, Ellipse, Rect, Image, Text };
    Kind kind;
    std::vector<QPoint> points;  // polygon and polyline corners, line ends, ellipse and rectangle corners
    QColor pen_color;
    Qt::PenStyle pen_style = Qt::SolidLine;
    QColor brush_color;
    Qt::BrushStyle brush_style = Qt::NoBrush;
    Qt::BGMode background_mode = Qt::TransparentMode;
    std::string text;
    int font_pixel_size = 0;
    double rotation = 0;  // degrees of the painter's transform
    QSize image_size;
    bool from_path = false;
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) pen_ = state.pen();
        if (state.state() & DirtyBrush) brush_ = state.brush();
        if (state.state() & DirtyBackgroundMode) mode_ = state.backgroundMode();
        if (state.state() & DirtyFont) font_ = state.font();
        if (state.state() & DirtyTransform) transform_ = state.transform();
    }
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
        Painted p = Make(mode == PolylineMode ? Painted::Polyline : Painted::Polygon);
        for (int i = 0; i < n; ++i) p.points.push_back(points[i].toPoint());
        record.push_back(p);
    }
    void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override {
        Painted p = Make(mode == PolylineMode ? Painted::Polyline : Painted::Polygon);
        for (int i = 0; i < n; ++i) p.points.push_back(points[i]);
        record.push_back(p);
    }
    // QPainter fills a hatched polygon on an opaque background in steps (background, pattern, outline), each as a
    // path: the steps of one polygon become one record with the hatch and the outline's pen.
    void drawPath(const QPainterPath& path) override {
        Painted p = Make(Painted::Polygon);
        for (const QPointF& q : path.toFillPolygon()) p.points.push_back(q.toPoint());
        if (p.points.size() > 1 && p.points.front() == p.points.back()) p.points.pop_back();
        p.from_path = true;
        if (!record.empty() && record.back().from_path && record.back().points == p.points) {
            Painted& last = record.back();
            if (p.brush_style != Qt::NoBrush && p.brush_style != Qt::SolidPattern) {
                // A solid fill without a pen before the pattern is the opaque background.
                if (last.brush_style == Qt::SolidPattern && last.pen_style == Qt::NoPen)
                    last.background_mode = Qt::OpaqueMode;
                last.brush_color = p.brush_color;
                last.brush_style = p.brush_style;
            }
            if (p.pen_style != Qt::NoPen) {
                last.pen_color = p.pen_color;
                last.pen_style = p.pen_style;
            }
            return;
        }
        record.push_back(p);
    }
    void drawLines(const QLineF* lines, int n) override {
        for (int i = 0; i < n; ++i) {
            Painted p = Make(Painted::Line);
            p.points = {lines[i].p1().toPoint(), lines[i].p2().toPoint()};
            record.push_back(p);
        }
    }
    void drawLines(const QLine* lines, int n) override {
        for (int i = 0; i < n; ++i) {
            Painted p = Make(Painted::Line);
            p.points = {lines[i].p1(), lines[i].p2()};
            record.push_back(p);
        }
    }
    void drawEllipse(const QRectF& r) override {
        Painted p = Make(Painted::Ellipse);
        p.points = {r.topLeft().toPoint(), r.bottomRight().toPoint()};
        record.push_back(p);
    }
    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawRects(const QRectF* rects, int n) override {
        for (int i = 0; i < n; ++i) {
            Painted p = Make(Painted::Rect);
            p.points = {rects[i].topLeft().toPoint(), rects[i].bottomRight().toPoint()};
            record.push_back(p);
        }
    }
    void drawRects(const QRect* rects, int n) override {
        for (int i = 0; i < n; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override {
        Painted p = Make(Painted::Image);
        p.points = {r.topLeft().toPoint()};
        p.image_size = pm.size();
        record.push_back(p);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override {
        Painted p = Make(Painted::Image);
        p.points = {r.topLeft().toPoint()};
        p.image_size = image.size();
        record.push_back(p);
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        Painted p = Make(Painted::Text);
        p.points = {at.toPoint()};
        p.text = item.text().toStdString();
        p.font_pixel_size = item.font().pixelSize();
        record.push_back(p);
    }

    std::vector<Painted> record;

private:
    Painted Make(Painted::Kind kind) const {
        const Qt::BGMode mode = painter() != nullptr ? painter()->backgroundMode() : mode_;
        Painted p{kind, {}, pen_.color(), pen_.style(), brush_.color(), brush_.style(), mode, {}, 0, 0, {}, false};
        const QPointF x = transform_.map(QPointF(1, 0)) - transform_.map(QPointF(0, 0));
        p.rotation = std::atan2(x.y(), x.x()) * 180 / 3.14159265358979;
        return p;
    }
    QPen pen_;
    QBrush brush_;
    Qt::BGMode mode_ = Qt::TransparentMode;
    QFont font_;
    QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int width = 1000, int height = 800, int dpi = 96)
        : width_(width), height_(height), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Painted>& Record() { return engine_.record; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmWidthMM: return width_ * 254 / (dpi_ * 10);
        case PdmHeightMM: return height_ * 254 / (dpi_ * 10);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int width_, height_, dpi_;
    mutable RecordingEngine engine_;
};

// The record's items of one kind.
inline std::vector<Painted> OfKind(const std::vector<Painted>& record, Painted::Kind kind) {
    std::vector<Painted> out;
    for (const Painted& p : record)
        if (p.kind == kind) out.push_back(p);
    return out;
}

}  // namespace dovo::editor::test
