#include "dovo/editor_draw/paint.hpp"

#include <QPaintDevice>
#include <QRegion>
#include <array>

namespace dovo::editor {

Qt::BrushStyle HatchStyle(int style) {
    static constexpr std::array<Qt::BrushStyle, 6> kStyles{Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                           Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return style >= 0 && style < int(kStyles.size()) ? kStyles[std::size_t(style)] : Qt::SolidPattern;
}

QBrush HatchBrush(int style, const QColor& color) { return QBrush(color, HatchStyle(style)); }

void PrepareEditorPainter(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
}

void AlignPenToPixels(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    const QPointF offset = PenAlignment(device != nullptr ? device->devicePixelRatio() : 1);
    if (offset.isNull()) return;
    painter.translate(offset);
    QPen pen = painter.pen();
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
}

QPointF PenAlignment(double device_pixel_ratio) { return device_pixel_ratio == 1 ? QPointF(0, 0) : QPointF(0.5, 0.5); }

void StipplePolygon(QPainter& painter, const QPolygon& polygon) {
    if (polygon.size() < 3) return;
    // A region costs time by the rows it spans: a polygon reaching far beyond the device (a load whose layer sheet
    // projects tens of thousands of pixels wide) is cut to the device, a few pixels round it, before it becomes one.
    // Within the device the region is the polygon's own.
    QPolygon shape = polygon;
    if (const QPaintDevice* device = painter.device(); device != nullptr) {
        const QRect seen = painter.combinedTransform()
                               .inverted()
                               .mapRect(QRectF(0, 0, device->width(), device->height()))
                               .toAlignedRect()
                               .adjusted(-4, -4, 4, 4);
        if (!seen.contains(shape.boundingRect())) shape = shape.intersected(QPolygon(seen, true));
        if (shape.size() < 3) return;
    }
    painter.save();
    painter.setClipRegion(QRegion(shape, Qt::WindingFill), Qt::IntersectClip);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(shape.boundingRect(), QBrush(Qt::black, Qt::Dense4Pattern));
    painter.restore();
}

QFont EditorFont(const char* family, int pixel_height, int weight) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixel_height < 1 ? 1 : pixel_height);
    font.setWeight(QFont::Weight(weight));
    return font;
}

int LogPixelsY(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    return device != nullptr ? device->logicalDpiY() : 96;
}

}  // namespace dovo::editor
