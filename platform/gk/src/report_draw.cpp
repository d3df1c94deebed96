// Report pages on a painter. Everything is placed in device pixels through the page map (no painter transform), so
// fills and 1-pixel borders stay crisp at every zoom and a picture can be kept per device size.
#include "report_draw.hpp"
#include "dovo/ui/qt_bridge.hpp"

#include "dovo/gk/gk.hpp"
#include "dovo/win/paths.hpp"

#include "geometry.hpp"
#include "picture.hpp"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dovo::gk::detail {

namespace {

// Device coordinates are kept well inside int range whatever the view state asks for.
constexpr double kMaxDevice = 1e7;
constexpr double kMinScale = 1e-3;
constexpr double kMaxScale = 1e3;
constexpr int kMaxFontPixels = 4096;
constexpr int kHandleHalf = 3;  // handles are 7 x 7 device pixels around their point
// The ink of the modes without fills, for texts whose background they leave out.
constexpr uint32_t kInk = 0;
// Colour of a case in a layer plan when its outer has none: corrugated board.
constexpr uint32_t kDefaultCaseColour = 120u * 65536u + 170u * 256u + 205u;

int Round(double v) { return static_cast<int>(std::lround(std::clamp(v, -kMaxDevice, kMaxDevice))); }

const QColor kPaperEdge(160, 160, 160);
const QColor kEmptyFrame(128, 128, 128);

// Kernel font size to page units: size x 10 / 15 points, and 96 / 72 page units to the point.
double FontUnits(int32_t size) { return size * 8.0 / 9.0; }

QFont MakeFont(const ItemData& d, double scale) {
    QFont font(dovo::ui::FromCp1252(d.font.empty() ? std::string(kGkDefaultFont) : d.font));
    font.setPixelSize(std::clamp(Round(FontUnits(d.size) * scale), 1, kMaxFontPixels));
    font.setBold(d.bold);
    return font;
}

// A border of width w inside r, as four fills: exact pixels at every width.
void Frame(QPainter& p, const QRect& r, const QColor& colour, int w) {
    if (r.isEmpty()) return;
    w = std::min({w, (r.width() + 1) / 2, (r.height() + 1) / 2});
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), colour);
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), colour);
    p.fillRect(QRect(r.left(), r.top(), w, r.height()), colour);
    p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), colour);
}

uint32_t IntProp(const Object& o, int32_t id) {
    auto it = o.props.ints.find(id);
    return it == o.props.ints.end() ? 0u : static_cast<uint32_t>(it->second);
}

// ---- Layer plans -------------------------------------------------------------------------------------------------

struct Footprint {
    QRectF area;
    int32_t number = 0;
    uint32_t colour = 0;
};

uint32_t TopColour(const Object& o) {
    if (uint32_t c = IntProp(o, prop::kFaceColour0 + 5); c != 0) return c;
    if (uint32_t c = IntProp(o, prop::kPalletColour); c != 0) return c;
    return kDefaultCaseColour;
}

// unit: device pixels to a page unit, so the numbers and lines of a plan keep their size on the page at every
// resolution (a plan printed at 1200 dots per inch looks as it does on the screen).
void DrawPlan(QPainter& p, const Object& outer, const QRectF& rect, bool fills, double unit) {
    Store& st = Store::Get();
    std::vector<Footprint> feet;
    QRectF all;
    for (int32_t h : outer.inners) {
        const Object* in = st.Find(h, ObjectKind::Inner);
        const Object* placed = in == nullptr ? nullptr : st.Find(in->placed, ObjectKind::Outer);
        if (placed == nullptr) continue;
        const Vec3 ext = OrientedExtents(in->orientation, DrawnSize(*placed));
        Footprint f{QRectF(in->x, in->y, ext.x, ext.y), in->sequence + 1, TopColour(*placed)};
        all = all.isNull() ? f.area : all.united(f.area);
        feet.push_back(f);
    }
    const Vec3 size = DrawnSize(outer);
    const QRectF area = size.x > 0 && size.y > 0 ? QRectF(0, 0, size.x, size.y) : all;
    if (area.width() <= 0 || area.height() <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    // Fit with a margin of 5% on each side, centred, as the pictures of outers are.
    const double s = std::min(rect.width() * 0.9 / area.width(), rect.height() * 0.9 / area.height());
    const QPointF offset = rect.center() - area.center() * s;
    auto map = [&](const QRectF& r) {
        const int x0 = Round(r.left() * s + offset.x()), y0 = Round(r.top() * s + offset.y());
        const int x1 = Round(r.right() * s + offset.x()), y1 = Round(r.bottom() * s + offset.y());
        return QRect(x0, y0, x1 - x0, y1 - y0);
    };
    p.save();
    p.setClipRect(rect, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect base = map(area);
    const int line = std::max(1, Round(unit));
    if (fills) p.fillRect(base, QColor(236, 236, 236));
    Frame(p, base, kEmptyFrame, line);
    QFont font(QString::fromLatin1(kGkDefaultFont));
    for (const Footprint& f : feet) {
        const QRect r = map(f.area);
        if (fills) p.fillRect(r, dovo::ui::ColorFromRgb(f.colour));
        Frame(p, r, QColor(90, 60, 30), line);
        // Numbers of 6 to 40 page units, 40% of the case's shorter side.
        const double units = std::clamp(std::min(r.width(), r.height()) * 0.4 / unit, 6.0, 40.0);
        font.setPixelSize(std::clamp(Round(units * unit), 1, kMaxFontPixels));
        p.setFont(font);
        // Black numbers on light cases, white on dark ones.
        p.setPen(fills && qGray(dovo::ui::ColorFromRgb(f.colour).rgb()) < 128 ? Qt::white : Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::number(f.number));
    }
    p.restore();
}

// ---- Pictures ----------------------------------------------------------------------------------------------------

// The picture file an item shows, as decoded: once for its kernel file, whichever pages and items show it, while the
// decoded pictures have room for it (a report's logo stands on every page); else into unkept, for this paint alone.
const QImage* PictureSource(const Object& report, const ItemData& d, QImage& unkept) {
    const std::string folder = dovo::win::AddBackslash(PictureFolder());
    if (folder.empty()) return nullptr;
    Store& st = Store::Get();
    const Object* load = st.Find(report.load, ObjectKind::Load);
    Object* file = load == nullptr ? nullptr : st.Find(load->file, ObjectKind::File);
    if (file == nullptr) return nullptr;
    if (!file->pictures) file->pictures = std::make_shared<PictureSources>();
    const std::string path = folder + d.name;
    PictureSources::Source& source = file->pictures->by_path.try_emplace(path).first->second;
    if (source.unreadable) return nullptr;
    if (const QImage* kept = source.decoded.Use()) return kept;
    CountDecode();
    if (const auto bytes = dovo::win::ReadFileBytes(path))
        unkept.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
    if (unkept.isNull()) {
        source.unreadable = true;
        return nullptr;
    }
    if (const QImage* kept = source.decoded.Keep(unkept)) return kept;
    return &unkept;
}

// A transparent picture of the size to draw a kept picture into. Its memory comes from the system in one step,
// already zero (transparent), rather than page by page as a fill first touches it: a picture of a page is some
// megabytes, and taking its pages one fault at a time cost most of a page's first showing.
QImage TransparentPicture(const QSize& pixels) {
    const qsizetype line = qsizetype(pixels.width()) * 4;
    const std::size_t bytes = std::size_t(line) * std::size_t(pixels.height());
    void* memory =
        bytes == 0 ? MAP_FAILED
                   : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }
    struct Mapping {
        void* memory;
        std::size_t bytes;
    };
    auto* mapping = new Mapping{memory, bytes};
    return QImage(
        static_cast<uchar*>(memory), pixels.width(), pixels.height(), line, QImage::Format_ARGB32_Premultiplied,
        [](void* info) {
            auto* m = static_cast<Mapping*>(info);
            ::munmap(m->memory, m->bytes);
            delete m;
        },
        mapping);
}

void DrawPictureFile(QPainter& p, const QImage& source, const QRectF& rect) {
    QSizeF size = source.size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, source);
    p.restore();
}

// The outer an item shows, when it is one of the report's load; else null.
const Object* OuterOnReport(const Object& report, const ItemData& d) {
    const Object* outer = Store::Get().Find(d.outer, ObjectKind::Outer);
    return outer != nullptr && outer->load == report.load ? outer : nullptr;
}

// The outer whose 3-D picture an item draws in this mode, or null (a frame, or no picture at all).
const Object* PictureOuter(const Object& report, const ItemData& d, const PageMap& map, PaintMode mode) {
    if (d.kind != ItemKind::OuterPicture || mode == PaintMode::Fast) return nullptr;
    if (map.Rect(d.left, d.top, d.right, d.bottom).isEmpty()) return nullptr;
    return OuterOnReport(report, d);
}

// depth: the levels of inners a picture of an outer follows, kNoPicture when the page's budget of solids left it out.
void PaintPicture(QPainter& p, const Object& report, const Object& item, const PageMap& map, PaintMode mode, bool keep,
                  int depth) {
    const ItemData& d = *item.item;
    const QRect box = map.Rect(d.left, d.top, d.right, d.bottom);
    if (box.isEmpty()) return;
    const bool file = d.kind == ItemKind::PictureFile;
    const Object* outer = nullptr;
    if (d.kind == ItemKind::OuterPicture) {
        outer = depth == kNoPicture ? nullptr : PictureOuter(report, d, map, mode);
    } else if (!file && mode != PaintMode::Fast) {
        outer = OuterOnReport(report, d);
    }
    if (file ? mode != PaintMode::Full : outer == nullptr) {
        Frame(p, box, kEmptyFrame, 1);
        return;
    }
    // A screen of several device pixels to a pixel (a high-density screen) gets its picture at its own pixels.
    const qreal ratio = p.device() != nullptr ? std::max<qreal>(1, p.device()->devicePixelRatioF()) : 1;
    const QSize pixels(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio)));
    PictureCache* cache = nullptr;
    if (keep && mode == PaintMode::Full) {
        if (!d.cache) d.cache = std::make_shared<PictureCache>();
        cache = d.cache.get();
        if (const QImage* kept = cache->picture.Use(); kept != nullptr && kept->size() == pixels) {
            p.drawImage(box.topLeft(), *kept);
            return;
        }
    }
    QImage unkept;
    const QImage* source = file ? PictureSource(report, d, unkept) : nullptr;
    if (file && source == nullptr) {
        Frame(p, box, kEmptyFrame, 1);
        return;
    }
    const bool wire = mode != PaintMode::Full;
    auto draw = [&](QPainter& on, const QRectF& rect) {
        if (source != nullptr) {
            DrawPictureFile(on, *source, rect);
        } else if (d.kind == ItemKind::OuterPicture) {
            DrawOuterPicture(on, *outer, rect, wire, depth);
        } else {
            DrawPlan(on, *outer, rect, !wire, map.scale);
        }
    };
    // What cannot be kept (print, a picture too large, a page of more pictures than the bound holds) is drawn straight
    // onto the device and takes no memory past this paint.
    const std::size_t bytes = std::size_t(pixels.width()) * 4 * std::size_t(pixels.height());
    if (cache == nullptr || !cache->picture.MakeRoom(bytes)) {
        draw(p, QRectF(box));
        return;
    }
    QImage image = TransparentPicture(pixels);
    if (image.isNull()) {
        draw(p, QRectF(box));
        return;
    }
    image.setDevicePixelRatio(ratio);
    {
        QPainter on(&image);
        draw(on, QRectF(QPointF(0, 0), QSizeF(box.size())));
    }
    const QImage* kept = cache->picture.Keep(image);
    p.drawImage(box.topLeft(), kept != nullptr ? *kept : image);
}

// ---- Texts, lines, rectangles and annotations --------------------------------------------------------------------

// ink: the text has lost the background it was coloured for, and takes the ink of the modes without fills.
void PaintText(QPainter& p, const ItemData& d, const QRect& box, double scale, int flags, bool ink) {
    if (d.text.empty() || box.isEmpty()) return;
    p.save();
    p.setClipRect(box, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setFont(MakeFont(d, scale));
    p.setPen(ink ? dovo::ui::ColorFromRgb(kInk) : dovo::ui::ColorFromRgb(d.colour));
    p.drawText(box, flags | Qt::TextWordWrap, dovo::ui::FromCp1252(d.text));
    p.restore();
}

void PaintAnnotation(QPainter& p, const ItemData& d, const PageMap& map, PaintMode mode) {
    const QRect box = map.Rect(d.left, d.top, d.right, d.bottom);
    const int w = map.Pixels(1);
    // The line to the anchor first, so the box covers it where the anchor lies inside.
    QPen pen(dovo::ui::ColorFromRgb(d.border), w);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(map.Point((d.left + d.right) / 2.0, d.bottom), map.Point(d.x1, d.y1));
    if (mode == PaintMode::Full) p.fillRect(box, dovo::ui::ColorFromRgb(d.fill));
    Frame(p, box, dovo::ui::ColorFromRgb(d.border), w);
    const int pad = w + map.Pixels(2);
    PaintText(p, d, box.adjusted(pad, pad, -pad, -pad), map.scale, Qt::AlignCenter, mode != PaintMode::Full);
}

// The filled rectangles of a page that a mode without fills leaves out, in page units: a text over one of them was
// coloured for that background (white on a dark band) and is drawn in ink.
class LostBackgrounds {
public:
    explicit LostBackgrounds(PaintMode mode) : active_(mode != PaintMode::Full) {}
    void Add(const ItemData& d) {
        if (active_ && d.kind == ItemKind::Rect && d.fill != ItemData::kNoColour && d.right > d.left &&
            d.bottom > d.top)
            fills_.push_back(QRect(QPoint(d.left, d.top), QPoint(d.right - 1, d.bottom - 1)));
    }
    bool Under(const ItemData& d) const {
        const QRect box(QPoint(d.left, d.top), QPoint(d.right - 1, d.bottom - 1));
        return std::any_of(fills_.begin(), fills_.end(), [&](const QRect& f) { return f.intersects(box); });
    }

private:
    bool active_;
    std::vector<QRect> fills_;
};

// depth: for a picture of an outer, the levels of inners it follows (see PaintPicture).
void PaintItem(QPainter& p, const Object& report, const Object& item, const PageMap& map, PaintMode mode, bool keep,
               const LostBackgrounds* lost = nullptr, int depth = kNoPicture) {
    const ItemData& d = *item.item;
    switch (d.kind) {
    case ItemKind::Text: {
        static constexpr int kAlign[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        PaintText(p, d, map.Rect(d.left, d.top, d.right, d.bottom), map.scale,
                  kAlign[std::clamp(d.align, 0, 2)] | Qt::AlignVCenter, lost != nullptr && lost->Under(d));
        break;
    }
    case ItemKind::Line: {
        QPen pen(dovo::ui::ColorFromRgb(d.colour), map.Pixels(d.width));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(map.Point(d.x1, d.y1), map.Point(d.x2, d.y2));
        break;
    }
    case ItemKind::Rect: {
        const QRect box = map.Rect(d.left, d.top, d.right, d.bottom);
        const bool fill = d.fill != ItemData::kNoColour;
        if (fill && mode == PaintMode::Full) p.fillRect(box, dovo::ui::ColorFromRgb(d.fill));
        // Without fills a rectangle keeps its outline: its border, else its fill colour.
        if (d.border != ItemData::kNoColour) {
            Frame(p, box, dovo::ui::ColorFromRgb(d.border), map.Pixels(1));
        } else if (fill && mode != PaintMode::Full) {
            Frame(p, box, dovo::ui::ColorFromRgb(d.fill), map.Pixels(1));
        }
        break;
    }
    case ItemKind::OuterPicture:
    case ItemKind::LayerPlan:
    case ItemKind::PictureFile: PaintPicture(p, report, item, map, mode, keep, depth); break;
    case ItemKind::Annotation: PaintAnnotation(p, d, map, mode); break;
    }
}

void PaintHandles(QPainter& p, const ItemData& d, const PageMap& map) {
    const double xs[3] = {double(d.left), (d.left + d.right) / 2.0, double(d.right)};
    const double ys[3] = {double(d.top), (d.top + d.bottom) / 2.0, double(d.bottom)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1) continue;
            const QPointF c = map.Point(xs[i], ys[j]);
            p.fillRect(
                QRect(Round(c.x()) - kHandleHalf, Round(c.y()) - kHandleHalf, 2 * kHandleHalf + 1, 2 * kHandleHalf + 1),
                Qt::black);
        }
}

}  // namespace

QRect PageMap::Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    const QPointF a = Point(left, top), b = Point(right, bottom);
    const int x0 = Round(a.x()), y0 = Round(a.y()), x1 = Round(b.x()), y1 = Round(b.y());
    return QRect(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

int PageMap::Pixels(double units) const { return std::max(1, Round(units * scale)); }

PageMap PreviewMap(const Object& report) {
    const ReportView& v = report.view;
    PageMap m;
    if (v.zoom < -60) {
        const double w = double(v.right) - v.left, h = double(v.bottom) - v.top;
        if (w > 0 && h > 0 && report.page_width > 0 && report.page_height > 0)
            m.scale = std::min(w / report.page_width, h / report.page_height);
    } else if (v.zoom < 0) {
        m.scale = 1.0 + v.zoom / 80.0;
    }
    m.scale = std::clamp(m.scale, kMinScale, kMaxScale);
    m.dx = v.origin_x;
    m.dy = -double(v.origin_y);
    return m;
}

QSize PreviewSize(const Object& report) {
    PageMap m = PreviewMap(report);
    m.dx = m.dy = 0;
    const QRect paper = m.Rect(0, 0, report.page_width, report.page_height);
    return {paper.right() + 2, paper.bottom() + 2};  // the edge lies one pixel outside the paper
}

PageMap PrintMap(const Object& report, const QPaintDevice& device) {
    PageMap m;
    if (report.page_width > 0 && report.page_height > 0 && device.width() > 0 && device.height() > 0)
        m.scale = std::min(double(device.width()) / report.page_width, double(device.height()) / report.page_height);
    m.scale = std::clamp(m.scale, kMinScale, kMaxScale);
    return m;
}

void PaintPage(QPainter& painter, const Object& report, const Object& page, const PageMap& map, PaintMode mode,
               bool preview, int32_t skip_item) {
    Store& st = Store::Get();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (preview) {
        const QRect paper = map.Rect(0, 0, report.page_width, report.page_height);
        painter.fillRect(paper, Qt::white);
        Frame(painter, paper.adjusted(-1, -1, 1, 1), kPaperEdge, 1);
    }
    StartPaint();
    // The pictures of outers on the page share one budget of solids, the item left out counted too, so that every
    // paint of the page gives each picture the same depth.
    std::vector<const Object*> items, tops;
    std::vector<bool> pictures;
    for (int32_t h : page.items) {
        const Object* item = st.Find(h, ObjectKind::Item);
        if (item == nullptr || !item->item) continue;
        const Object* outer = PictureOuter(report, *item->item, map, mode);
        items.push_back(item);
        pictures.push_back(outer != nullptr);
        if (outer != nullptr) tops.push_back(outer);
    }
    const std::vector<int> depths = PictureDepths(tops);
    size_t next_depth = 0;
    LostBackgrounds lost(mode);
    for (size_t i = 0; i < items.size(); ++i) {
        const int depth = pictures[i] ? depths[next_depth++] : kNoPicture;
        if (items[i]->handle == skip_item) continue;
        PaintItem(painter, report, *items[i], map, mode, preview, &lost, depth);
        lost.Add(*items[i]->item);
    }
    painter.restore();
}

QRect AnnotationArea(const Object& item, const PageMap& map) {
    const ItemData& d = *item.item;
    const QRect box = map.Rect(d.left, d.top, d.right, d.bottom);
    const QPointF from = map.Point((d.left + d.right) / 2.0, d.bottom), to = map.Point(d.x1, d.y1);
    const QRect line = QRect(QPoint(Round(std::min(from.x(), to.x())), Round(std::min(from.y(), to.y()))),
                             QPoint(Round(std::max(from.x(), to.x())), Round(std::max(from.y(), to.y()))));
    const int grow = kHandleHalf + 1 + map.Pixels(1);
    return box.united(line).adjusted(-grow, -grow, grow, grow);
}

void ShowAnnotation(QPainter& painter, const Object& report, const Object& page, const Object& item,
                    const QRect& old_area, uint32_t erase_colour, bool handles) {
    const PageMap map = PreviewMap(report);
    painter.save();
    painter.setClipRect(old_area, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(old_area, dovo::ui::ColorFromRgb(erase_colour));
    PaintPage(painter, report, page, map, PaintMode::Full, true, item.handle);
    painter.restore();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintItem(painter, report, item, map, PaintMode::Full, true);
    if (handles) PaintHandles(painter, *item.item, map);
    painter.restore();
}

}  // namespace dovo::gk::detail
