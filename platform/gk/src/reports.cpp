// Reports, pages and annotations: the calls of the report viewer and the builders of our own.
#include "dovo/gk/gk.hpp"

#include "dovo/win/paths.hpp"

#include "internal.hpp"
#include "report_draw.hpp"
#include "store.hpp"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace dovo::gk {

using detail::Arg;
using detail::ItemData;
using detail::ItemKind;
using detail::Object;
using detail::ObjectKind;
using detail::Store;
using detail::Trace;

namespace {

Store& S() { return Store::Get(); }

Object* ReportObject(int32_t h) { return S().Find(h, ObjectKind::Report); }
Object* PageObject(int32_t h) { return S().Find(h, ObjectKind::Page); }

Object* Annotation(int32_t h) {
    Object* o = S().Find(h, ObjectKind::Item);
    return o != nullptr && o->item && o->item->kind == ItemKind::Annotation ? o : nullptr;
}

int32_t Clamp(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kGkMaxPageCoordinate, kGkMaxPageCoordinate));
}
bool InRange(int32_t v) { return v >= -kGkMaxPageCoordinate && v <= kGkMaxPageCoordinate; }
bool InRange(const GkRect& r) { return InRange(r.left) && InRange(r.top) && InRange(r.right) && InRange(r.bottom); }
uint32_t Rgb(uint32_t c) { return c & 0xFFFFFFu; }
int16_t Flag(bool b) { return b ? int16_t{-1} : int16_t{0}; }

std::string RectArg(const GkRect& r) {
    return Arg(r.left) + ", " + Arg(r.top) + ", " + Arg(r.right) + ", " + Arg(r.bottom);
}

void SetBox(ItemData& d, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    d.left = Clamp(left);
    d.top = Clamp(top);
    d.right = Clamp(right);
    d.bottom = Clamp(bottom);
}

int32_t AddItem(Object& page, ItemData data) {
    Object& item = S().Create(ObjectKind::Item);
    item.page = page.handle;
    item.item = std::make_unique<ItemData>(std::move(data));
    page.items.push_back(item.handle);
    return item.handle;
}

// The page and report an item lives on (both exist while the item does).
struct Place {
    Object* page = nullptr;
    Object* report = nullptr;
};
Place PlaceOf(const Object& item) {
    Place p;
    p.page = PageObject(item.page);
    if (p.page != nullptr) p.report = ReportObject(p.page->report);
    return p;
}

// After a change of an annotation: show it in the painter, when there is one to show it in.
int32_t Show(const Object& item, const QRect& old_area, QPainter* painter, uint32_t erase_colour, bool handles) {
    const Place at = PlaceOf(item);
    if (at.report == nullptr) return kGkBadHandle;
    if (painter != nullptr && painter->isActive())
        detail::ShowAnnotation(*painter, *at.report, *at.page, item, old_area, erase_colour, handles);
    return kGkOk;
}

QRect OldArea(const Object& item) {
    const Place at = PlaceOf(item);
    return at.report == nullptr ? QRect() : detail::AnnotationArea(item, detail::PreviewMap(*at.report));
}

}  // namespace

// ---- Reports and pages -------------------------------------------------------------------------------------------

int32_t GkLoadGetNumReports(int32_t load) {
    Trace("GkLoadGetNumReports", {Arg(load)});
    Object* l = S().Find(load, ObjectKind::Load);
    return l == nullptr ? 0 : static_cast<int32_t>(l->reports.size());
}

int32_t GkLoadGetReport(int32_t load, int32_t index) {
    Trace("GkLoadGetReport", {Arg(load), Arg(index)});
    Object* l = S().Find(load, ObjectKind::Load);
    if (l == nullptr || index < 0 || index >= static_cast<int32_t>(l->reports.size())) return 0;
    return l->reports[static_cast<size_t>(index)];
}

int32_t GkLoadDeleteReport(int32_t report) {
    Trace("GkLoadDeleteReport", {Arg(report)});
    Object* r = ReportObject(report);
    if (r == nullptr) return kGkBadHandle;
    S().DeleteReport(*r);
    return kGkOk;
}

int32_t GkRptGetNumPages(int32_t report) {
    Trace("GkRptGetNumPages", {Arg(report)});
    Object* r = ReportObject(report);
    return r == nullptr ? 0 : static_cast<int32_t>(r->pages.size());
}

int32_t GkRptSetPageNo(int32_t report, int32_t page_no) {
    Trace("GkRptSetPageNo", {Arg(report), Arg(page_no)});
    Object* r = ReportObject(report);
    if (r == nullptr) return kGkBadHandle;
    if (page_no < 0 || page_no >= static_cast<int32_t>(r->pages.size())) return kGkBadArgument;
    r->current_page = page_no;
    return kGkOk;
}

int32_t GkRptGetPage(int32_t report, int32_t page_no) {
    Trace("GkRptGetPage", {Arg(report), Arg(page_no)});
    Object* r = ReportObject(report);
    if (r == nullptr || page_no < 0 || page_no >= static_cast<int32_t>(r->pages.size())) return 0;
    return r->pages[static_cast<size_t>(page_no)];
}

int32_t GkRptSetDisplayRect(int32_t report, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Trace("GkRptSetDisplayRect", {Arg(report), Arg(left), Arg(top), Arg(right), Arg(bottom)});
    Object* r = ReportObject(report);
    if (r == nullptr) return kGkBadHandle;
    r->view.left = left;
    r->view.top = top;
    r->view.right = right;
    r->view.bottom = bottom;
    return kGkOk;
}

int32_t GkRptSetPageOrg(int32_t report, int32_t x, int32_t y) {
    Trace("GkRptSetPageOrg", {Arg(report), Arg(x), Arg(y)});
    Object* r = ReportObject(report);
    if (r == nullptr) return kGkBadHandle;
    r->view.origin_x = x;
    r->view.origin_y = y;
    return kGkOk;
}

int32_t GkRptSetZoom(int32_t report, int32_t zoom) {
    Trace("GkRptSetZoom", {Arg(report), Arg(zoom)});
    Object* r = ReportObject(report);
    if (r == nullptr) return kGkBadHandle;
    r->view.zoom = zoom;
    return kGkOk;
}

namespace {

// The report and page to paint, or the status that refuses them.
int32_t PageToPaint(int32_t report, QPainter* painter, int32_t page_no, Object*& r, Object*& page) {
    r = ReportObject(report);
    if (r == nullptr) return kGkBadHandle;
    if (painter == nullptr || !painter->isActive()) return kGkBadArgument;
    if (page_no < 0 || page_no >= static_cast<int32_t>(r->pages.size())) return kGkBadArgument;
    page = PageObject(r->pages[static_cast<size_t>(page_no)]);
    return page == nullptr ? kGkBadHandle : kGkOk;
}

}  // namespace

int32_t GkRptOnPreview(int32_t report, QPainter* painter, int32_t page_no) {
    Trace("GkRptOnPreview", {Arg(report), Arg(page_no)});
    Object *r = nullptr, *page = nullptr;
    if (const int32_t st = PageToPaint(report, painter, page_no, r, page); st != kGkOk) return st;
    detail::PaintPage(*painter, *r, *page, detail::PreviewMap(*r), detail::PaintMode::Full, true);
    return kGkOk;
}

int32_t GkRptOnPrint(int32_t report, QPainter* painter, int32_t page_no, int32_t mode) {
    Trace("GkRptOnPrint", {Arg(report), Arg(page_no), Arg(mode)});
    Object *r = nullptr, *page = nullptr;
    if (const int32_t st = PageToPaint(report, painter, page_no, r, page); st != kGkOk) return st;
    static constexpr detail::PaintMode kModes[3] = {detail::PaintMode::Full, detail::PaintMode::Draft,
                                                    detail::PaintMode::Fast};
    if (mode < kGkPrintFull || mode > kGkPrintFast) return kGkBadArgument;
    detail::PaintPage(*painter, *r, *page, detail::PrintMap(*r, *painter->device()), kModes[mode], false);
    return kGkOk;
}

// ---- Annotations -------------------------------------------------------------------------------------------------

int32_t GkRptPageGetAnnotation(int32_t page, int32_t x, int32_t y, int16_t& part) {
    Trace("GkRptPageGetAnnotation", {Arg(page), Arg(x), Arg(y)});
    part = 0;
    Object* p = PageObject(page);
    if (p == nullptr) return 0;
    constexpr int64_t kAnchorReach = 4, kBoxGrowth = 2;
    for (auto it = p->items.rbegin(); it != p->items.rend(); ++it) {
        const Object* a = Annotation(*it);
        if (a == nullptr) continue;
        const ItemData& d = *a->item;
        if (std::llabs(int64_t(x) - d.x1) <= kAnchorReach && std::llabs(int64_t(y) - d.y1) <= kAnchorReach) {
            part = kGkHitAnchor;
            return a->handle;
        }
        if (x >= int64_t(d.left) - kBoxGrowth && x <= int64_t(d.right) + kBoxGrowth &&
            y >= int64_t(d.top) - kBoxGrowth && y <= int64_t(d.bottom) + kBoxGrowth) {
            part = kGkHitBox;
            return a->handle;
        }
    }
    return 0;
}

int32_t GkRptPageGetItem(int32_t page, int32_t index) {
    Trace("GkRptPageGetItem", {Arg(page), Arg(index)});
    Object* p = PageObject(page);
    if (p == nullptr || index < 0) return 0;
    int32_t n = 0;
    for (int32_t h : p->items) {
        if (Annotation(h) == nullptr) continue;
        if (n++ == index) return h;
    }
    return 0;
}

int32_t GkRptPageAnnoGetRect(int32_t item, GkRect& rect) {
    Trace("GkRptPageAnnoGetRect", {Arg(item)});
    const Object* a = Annotation(item);
    if (a == nullptr) return kGkBadHandle;
    const ItemData& d = *a->item;
    rect = {d.left, d.top, d.right, d.bottom};
    return kGkOk;
}

int32_t GkRptPageAnnoGetInfo(int32_t item, std::string& text, std::string& font_name, int16_t& size, int16_t& bold,
                             uint32_t& background, uint32_t& text_colour, uint32_t& border, GkRect& rect,
                             GkPoint& anchor) {
    Trace("GkRptPageAnnoGetInfo", {Arg(item)});
    const Object* a = Annotation(item);
    if (a == nullptr) return kGkBadHandle;
    const ItemData& d = *a->item;
    text = d.text;
    font_name = d.font;
    size = static_cast<int16_t>(d.size);
    bold = Flag(d.bold);
    background = d.fill;
    text_colour = d.colour;
    border = d.border;
    rect = {d.left, d.top, d.right, d.bottom};
    anchor = {d.x1, d.y1};
    return kGkOk;
}

int32_t GkRptPageAnnoMove(int32_t item, int32_t dx, int32_t dy, int16_t part, QPainter* painter,
                          uint32_t erase_colour) {
    Trace("GkRptPageAnnoMove", {Arg(item), Arg(dx), Arg(dy), Arg(part), Arg(erase_colour)});
    Object* a = Annotation(item);
    if (a == nullptr) return kGkBadHandle;
    if (part != kGkHitAnchor && part != kGkHitBox) return kGkBadArgument;
    const QRect old = OldArea(*a);
    ItemData& d = *a->item;
    d.x1 = Clamp(int64_t(d.x1) + dx);
    d.y1 = Clamp(int64_t(d.y1) + dy);
    if (part == kGkHitBox)
        SetBox(d, int64_t(d.left) + dx, int64_t(d.top) + dy, int64_t(d.right) + dx, int64_t(d.bottom) + dy);
    return Show(*a, old, painter, erase_colour, false);
}

int32_t GkRptPageAnnoResize(int32_t item, const GkRect& rect, QPainter* painter, uint32_t erase_colour, int16_t show) {
    Trace("GkRptPageAnnoResize", {Arg(item), RectArg(rect), Arg(erase_colour), Arg(show)});
    Object* a = Annotation(item);
    if (a == nullptr) return kGkBadHandle;
    const QRect old = OldArea(*a);
    SetBox(*a->item, rect.left, rect.top, rect.right, rect.bottom);
    return Show(*a, old, painter, erase_colour, show != 0);
}

int32_t GkRptPageDeleteItem(int32_t page, int32_t item) {
    Trace("GkRptPageDeleteItem", {Arg(page), Arg(item)});
    Object* p = PageObject(page);
    Object* i = S().Find(item, ObjectKind::Item);
    if (p == nullptr || i == nullptr) return kGkBadHandle;
    if (i->page != page) return kGkBadArgument;
    S().DeleteItem(*i);
    return kGkOk;
}

int32_t GkRptDrawAnno(int32_t report, const std::string& text, int32_t style, const std::string& font_name,
                      int16_t size, int16_t bold, int32_t left, int32_t top, int32_t width, int32_t height,
                      uint32_t background, uint32_t text_colour, uint32_t border, int32_t anchor_x, int32_t anchor_y) {
    Trace("GkRptDrawAnno",
          {Arg(report), Arg(text), Arg(style), Arg(font_name), Arg(size), Arg(bold), Arg(left), Arg(top), Arg(width),
           Arg(height), Arg(background), Arg(text_colour), Arg(border), Arg(anchor_x), Arg(anchor_y)});
    Object* r = ReportObject(report);
    if (r == nullptr || r->current_page < 0 || r->current_page >= static_cast<int32_t>(r->pages.size())) return 0;
    Object* page = PageObject(r->pages[static_cast<size_t>(r->current_page)]);
    if (page == nullptr) return 0;
    ItemData d;
    d.kind = ItemKind::Annotation;
    d.text = text.substr(0, kGkMaxTextBytes);
    d.font = font_name.empty() ? std::string(kGkDefaultFont) : font_name.substr(0, kGkMaxTextBytes);
    d.size = size < 1 ? kGkDefaultFontSize : size;
    d.bold = bold != 0;
    d.style = style;
    SetBox(d, left, top, int64_t(left) + width, int64_t(top) + height);
    d.x1 = Clamp(anchor_x);
    d.y1 = Clamp(anchor_y);
    d.fill = Rgb(background);
    d.colour = Rgb(text_colour);
    d.border = Rgb(border);
    return AddItem(*page, std::move(d));
}

// ---- Builders ----------------------------------------------------------------------------------------------------

int32_t GkLoadNewReport(int32_t load, int32_t page_width, int32_t page_height) {
    Trace("GkLoadNewReport", {Arg(load), Arg(page_width), Arg(page_height)});
    Object* l = S().Find(load, ObjectKind::Load);
    if (l == nullptr || page_width < 1 || page_width > kGkMaxPageSize || page_height < 1 ||
        page_height > kGkMaxPageSize)
        return 0;
    Object& r = S().Create(ObjectKind::Report);
    r.load = load;
    r.page_width = page_width;
    r.page_height = page_height;
    l->reports.push_back(r.handle);
    Object& page = S().Create(ObjectKind::Page);
    page.report = r.handle;
    r.pages.push_back(page.handle);
    return r.handle;
}

int32_t GkRptNewPage(int32_t report) {
    Trace("GkRptNewPage", {Arg(report)});
    Object* r = ReportObject(report);
    if (r == nullptr || static_cast<int32_t>(r->pages.size()) >= kGkMaxPages) return 0;
    Object& page = S().Create(ObjectKind::Page);
    page.report = report;
    r->pages.push_back(page.handle);
    return page.handle;
}

int32_t GkRptGetPageSize(int32_t report, int32_t& width, int32_t& height) {
    Trace("GkRptGetPageSize", {Arg(report)});
    Object* r = ReportObject(report);
    width = r == nullptr ? 0 : r->page_width;
    height = r == nullptr ? 0 : r->page_height;
    return r == nullptr ? kGkBadHandle : kGkOk;
}

int32_t GkRptGetPreviewSize(int32_t report, int32_t& width, int32_t& height) {
    Trace("GkRptGetPreviewSize", {Arg(report)});
    Object* r = ReportObject(report);
    width = height = 0;
    if (r == nullptr) return kGkBadHandle;
    const QSize size = detail::PreviewSize(*r);
    width = size.width();
    height = size.height();
    return kGkOk;
}

namespace {

bool TextOk(const std::string& s) { return s.size() <= static_cast<size_t>(kGkMaxTextBytes); }

ItemData Boxed(ItemKind kind, const GkRect& box) {
    ItemData d;
    d.kind = kind;
    SetBox(d, box.left, box.top, box.right, box.bottom);
    return d;
}

// A picture of an outer: the outer must belong to the report's load.
int32_t AddOuterItem(int32_t page, const GkRect& box, int32_t outer, ItemKind kind) {
    Object* p = PageObject(page);
    Object* o = S().Find(outer, ObjectKind::Outer);
    Object* r = p == nullptr ? nullptr : ReportObject(p->report);
    if (r == nullptr || o == nullptr || o->load != r->load || !InRange(box)) return 0;
    ItemData d = Boxed(kind, box);
    d.outer = outer;
    return AddItem(*p, std::move(d));
}

}  // namespace

int32_t GkRptPageAddText(int32_t page, const GkRect& box, const std::string& text, const std::string& font_name,
                         int16_t size, int16_t bold, uint32_t colour, int32_t align) {
    Trace("GkRptPageAddText",
          {Arg(page), RectArg(box), Arg(text), Arg(font_name), Arg(size), Arg(bold), Arg(colour), Arg(align)});
    Object* p = PageObject(page);
    if (p == nullptr || !InRange(box) || !TextOk(text) || !TextOk(font_name) || size < 1 || align < kGkAlignLeft ||
        align > kGkAlignRight)
        return 0;
    ItemData d = Boxed(ItemKind::Text, box);
    d.text = text;
    d.font = font_name;
    d.size = size;
    d.bold = bold != 0;
    d.colour = Rgb(colour);
    d.align = align;
    return AddItem(*p, std::move(d));
}

int32_t GkRptPageAddLine(int32_t page, const GkPoint& from, const GkPoint& to, uint32_t colour, int32_t width) {
    Trace("GkRptPageAddLine", {Arg(page), Arg(from.x), Arg(from.y), Arg(to.x), Arg(to.y), Arg(colour), Arg(width)});
    Object* p = PageObject(page);
    if (p == nullptr || !InRange(GkRect{from.x, from.y, to.x, to.y}) || width < 1 || width > kGkMaxPageSize) return 0;
    ItemData d;
    d.kind = ItemKind::Line;
    d.x1 = from.x;
    d.y1 = from.y;
    d.x2 = to.x;
    d.y2 = to.y;
    d.colour = Rgb(colour);
    d.width = width;
    return AddItem(*p, std::move(d));
}

int32_t GkRptPageAddRect(int32_t page, const GkRect& box, uint32_t fill, uint32_t border) {
    Trace("GkRptPageAddRect", {Arg(page), RectArg(box), Arg(fill), Arg(border)});
    Object* p = PageObject(page);
    if (p == nullptr || !InRange(box)) return 0;
    ItemData d = Boxed(ItemKind::Rect, box);
    d.fill = fill == kGkNoColour ? fill : Rgb(fill);
    d.border = border == kGkNoColour ? border : Rgb(border);
    return AddItem(*p, std::move(d));
}

int32_t GkRptPageAddOuterPicture(int32_t page, const GkRect& box, int32_t outer) {
    Trace("GkRptPageAddOuterPicture", {Arg(page), RectArg(box), Arg(outer)});
    return AddOuterItem(page, box, outer, ItemKind::OuterPicture);
}

int32_t GkRptPageAddLayerPlan(int32_t page, const GkRect& box, int32_t outer) {
    Trace("GkRptPageAddLayerPlan", {Arg(page), RectArg(box), Arg(outer)});
    return AddOuterItem(page, box, outer, ItemKind::LayerPlan);
}

int32_t GkRptPageAddPictureFile(int32_t page, const GkRect& box, const std::string& name) {
    Trace("GkRptPageAddPictureFile", {Arg(page), RectArg(box), Arg(name)});
    Object* p = PageObject(page);
    if (p == nullptr || !InRange(box) || !TextOk(name) || !dovo::win::IsBareFileName(name)) return 0;
    ItemData d = Boxed(ItemKind::PictureFile, box);
    d.name = name;
    return AddItem(*p, std::move(d));
}

}  // namespace dovo::gk
