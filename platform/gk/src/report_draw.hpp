// Drawing of report pages: one painter routine for preview, print and the annotation editing calls.
#pragma once

#include "kept_pictures.hpp"
#include "store.hpp"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <map>
#include <string>

class QPainter;
class QPaintDevice;

namespace dovo::gk::detail {

// The picture of an item as last drawn for the screen, at the device's pixels, while the drawn pictures have room.
struct PictureCache {
    KeptPicture picture{DrawnPictures()};
};

// The picture files a kernel file's pages show, each decoded once for all of them while the decoded pictures have
// room, by path (the picture folder and the item's name).
struct PictureSources {
    struct Source {
        bool unreadable = false;  // missing, or not a picture: never tried again
        KeptPicture decoded{DecodedPictures()};
    };
    std::map<std::string, Source> by_path;
};

// Page units to device pixels: device = page x scale + (dx, dy).
struct PageMap {
    double scale = 1;
    double dx = 0, dy = 0;
    QPointF Point(double x, double y) const { return {x * scale + dx, y * scale + dy}; }
    // The device pixels a page rectangle covers: each edge mapped and rounded, so items that meet on the page meet
    // on the device at every scale.
    QRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // A length of page units in whole device pixels, at least 1.
    int Pixels(double units) const;
};

enum class PaintMode { Full, Draft, Fast };

PageMap PreviewMap(const Object& report);
PageMap PrintMap(const Object& report, const QPaintDevice& device);
// The device pixels the page covers in preview at the report's zoom, its grey edge included.
QSize PreviewSize(const Object& report);

// Paints the page's items in order (all but skip_item). Preview lays white paper with a grey edge first and keeps the
// pictures of items for later paints at the same size, as far as the bound of kept pictures allows. The pictures of
// outers on the page share one budget of solids.
void PaintPage(QPainter& painter, const Object& report, const Object& page, const PageMap& map, PaintMode mode,
               bool preview, int32_t skip_item = 0);

// The device area an annotation covers on the screen, its handles and its line to the anchor included.
QRect AnnotationArea(const Object& item, const PageMap& map);

// Shows a changed annotation on the screen: old_area is filled with the erase colour and the page repainted inside it,
// then the annotation is drawn on top, with its eight handles when asked.
void ShowAnnotation(QPainter& painter, const Object& report, const Object& page, const Object& item,
                    const QRect& old_area, uint32_t erase_colour, bool handles);

}  // namespace dovo::gk::detail
