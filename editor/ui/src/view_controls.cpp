#include "dovo/editor_ui/view_controls.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "dovo/editor_ui/ids.hpp"

namespace dovo::editor {

namespace {

constexpr int kStep = 27;  // one control row

// A rectangle of the classic (left, top, right, bottom) kind.
PixelRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

// An isometric box of the button pictures inside r: its front, top and side faces.
void DrawCube(QPainter& p, const QRectF& r, const QColor& front, const QColor& top, const QColor& side) {
    const qreal d = r.height() * 0.3;
    const QRectF face(r.left(), r.top() + d, r.width() - d, r.height() - d);
    const QPolygonF top_face(
        {face.topLeft(), QPointF(face.left() + d, r.top()), QPointF(r.right(), r.top()), face.topRight()});
    const QPolygonF side_face(
        {face.topRight(), QPointF(r.right(), r.top()), QPointF(r.right(), face.bottom() - d), face.bottomRight()});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(front);
    p.drawRect(face);
    p.setBrush(top);
    p.drawPolygon(top_face);
    p.setBrush(side);
    p.drawPolygon(side_face);
}

void DrawArrow(QPainter& p, const QRectF& r, bool up) {
    const qreal cx = r.center().x(), w = r.width() * 0.45;
    const qreal tip = up ? r.top() : r.bottom(), base = up ? r.bottom() : r.top();
    const qreal mid = (tip + base) / 2;
    QPolygonF arrow({QPointF(cx, tip), QPointF(cx + w, mid), QPointF(cx + w / 2.5, mid), QPointF(cx + w / 2.5, base),
                     QPointF(cx - w / 2.5, base), QPointF(cx - w / 2.5, mid), QPointF(cx - w, mid)});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 96, 0));
    p.drawPolygon(arrow);
}

void DrawRedraw(QPainter& p, const QRectF& r) {
    const qreal side = std::min(r.width(), r.height());
    const QRectF circle(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(circle, 60 * 16, 290 * 16);
    // The arrow head at the arc's start, pointing on round the circle.
    const QPointF end(circle.center().x() + side / 2 * 0.5, circle.top() + side * 0.07);
    p.setBrush(QColor(0, 0, 160));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({end + QPointF(-3, -3), end + QPointF(3, 1), end + QPointF(-2, 4)}));
}

// The picture on a button of the id, inside r.
void DrawPicture(QPainter& p, int id, const QRectF& r) {
    const QColor paper(255, 255, 255), brown(200, 150, 90), brown_top(225, 185, 130), brown_side(160, 110, 60);
    switch (id) {
    case cmd::kToggleWhite: DrawCube(p, r, paper, paper, paper); break;
    case cmd::kToggleCaptions: {
        DrawCube(p, r, brown, brown_top, brown_side);
        QFont font = p.font();
        font.setPixelSize(int(r.height() * 0.55));
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::black);
        const qreal d = r.height() * 0.3;
        p.drawText(QRectF(r.left(), r.top() + d, r.width() - d, r.height() - d), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case cmd::kToggleMarkedFaces: DrawCube(p, r, QColor(210, 30, 30), brown_top, brown_side); break;
    case cmd::kToggleDetailed: {
        const qreal w = r.width() / 2, h = r.height() / 2;
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                DrawCube(p, QRectF(r.left() + i * w, r.top() + j * h, w, h), brown, brown_top, brown_side);
            }
        }
        break;
    }
    case cmd::kRedraw: DrawRedraw(p, r); break;
    case cmd::kNextLayer: DrawArrow(p, r, true); break;
    case cmd::kPrevLayer: DrawArrow(p, r, false); break;
    default: break;
    }
}

// A pointer of our own: a four-way arrow, with a small open box for the free move.
QCursor MoveCursor(bool free_move) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QPointF c(16, 16);
    constexpr qreal kReach = 11, kHead = 4;
    for (int k = 0; k < 4; ++k) {
        const qreal dx = k == 0 ? 1 : k == 1 ? -1 : 0, dy = k == 2 ? 1 : k == 3 ? -1 : 0;
        const QPointF tip = c + QPointF(dx * kReach, dy * kReach);
        path.moveTo(c);
        path.lineTo(tip);
        const QPointF back = tip - QPointF(dx * kHead, dy * kHead);
        path.moveTo(tip);
        path.lineTo(back + QPointF(dy * kHead, dx * kHead));
        path.moveTo(tip);
        path.lineTo(back - QPointF(dy * kHead, dx * kHead));
    }
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(path);
    if (free_move) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(20.5, 20.5, 9, 9));
    }
    p.end();
    return QCursor(pixmap, 16, 16);
}

}  // namespace

PixelRect GetButtonRect(int id, int load_type) {
    const int n = id == cmd::kViewTop ? 8 : id - 2000;
    if (load_type == kLoadTypeVehicle) {
        if (n >= 0 && n <= 3) return Rect(2, kStep * n + 2, 40, kStep * n + 29);
        if (n >= 4 && n <= 7) return Rect(40, kStep * (n - 4) + 2, 78, kStep * (n - 4) + 29);
        if (n >= 8 && n <= 9) return Rect(2, kStep * (n - 4) + 2, 40, kStep * (n - 4) + 29);
        if (n >= 10 && n <= 11) return Rect(40, kStep * (n - 6) + 2, 78, kStep * (n - 6) + 29);
        if (n == 12) return Rect(2, 2, 40, 29);
        if (n == 13) return Rect(2, 29, 39, 164);
    }
    switch (n) {
    case 12: return Rect(2, 2, 42, 29);
    case 13: return Rect(2, 29, 41, 164);  // the combo with its drop-down list
    case 14: return Rect(2, 56, 22, 83);
    case 15: return Rect(22, 56, 42, 83);
    default: return Rect(2, kStep * n + 2, 42, kStep * n + 29);
    }
}

ViewControlSet ControlsOf(bool layer_view, int load_type) {
    ViewControlSet set;
    if (layer_view) {
        set.bitmap_buttons = {cmd::kRedraw};
        set.stack_combo = true;
        if (load_type == kLoadTypeColumns || load_type == kLoadTypeLayers) {
            set.bitmap_buttons.push_back(cmd::kNextLayer);
            set.bitmap_buttons.push_back(cmd::kPrevLayer);
        }
        return set;
    }
    for (int id = cmd::kViewAngle1; id <= cmd::kViewFront3; ++id) {
        set.push_buttons.push_back(id);
    }
    for (int id = cmd::kToggleWhite; id <= cmd::kToggleDetailed; ++id) {
        set.bitmap_buttons.push_back(id);
    }
    return set;
}

const char* PushButtonCaption(int id) {
    static const char* const kCaptions[] = {"0\xB0", "90\xB0", "180\xB0", "270\xB0", "1", "2", "3", "4"};
    const int n = id - cmd::kViewAngle1;
    return n >= 0 && n < 8 ? kCaptions[n] : "";
}

QPixmap ButtonBitmap(int id, bool down, QSize size) {
    QPixmap pixmap(size.expandedTo(QSize(4, 4)));
    pixmap.fill(QColor(192, 192, 192));
    QPainter p(&pixmap);
    const QRect r = pixmap.rect();
    // Raised when up, sunk when pressed; the picture moves with the face.
    const QColor light(255, 255, 255), dark(128, 128, 128);
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : Qt::black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const int shift = down ? 1 : 0;
    p.setRenderHint(QPainter::Antialiasing);
    DrawPicture(p, id, QRectF(r.adjusted(5 + shift, 5 + shift, -5 + shift, -5 + shift)));
    return pixmap;
}

BitmapButton::BitmapButton(int id, QWidget* parent) : QAbstractButton(parent), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, ButtonBitmap(id_, isDown(), size()));
}

QCursor SelectionCursor() { return MoveCursor(false); }
QCursor FreeMoveCursor() { return MoveCursor(true); }

}  // namespace dovo::editor
