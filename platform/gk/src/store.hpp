// The kernel's object store: every file, load, outer, inner, context, report, page and page item lives here under
// its handle.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dovo::gk::detail {

enum class ObjectKind { File, Load, Outer, Inner, Context, Report, Page, Item };
enum class OuterKind { Box, Pallet, VTray, CutAway };

// Short, Word, Long and DWord share the integer store; each value is kept as given and read back through the
// width the getter asks for.
struct Properties {
    std::map<int32_t, int64_t> ints;
    std::map<int32_t, double> doubles;
    std::map<int32_t, std::string> strings;
};

struct FaceShape {
    std::vector<double> heights;  // 2 for a cut-away face, 6 for a V-tray face; empty when never set
    std::vector<double> widths;   // 2 or 5
};

// What a report shows of its current page: the display rectangle, the page origin and the zoom (device pixels).
struct ReportView {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t origin_x = 0, origin_y = 0;
    int32_t zoom = 0;
};

enum class ItemKind { Text, Line, Rect, OuterPicture, LayerPlan, PictureFile, Annotation };

struct PictureCache;    // the report drawing's picture of an item at one device size
struct PictureSources;  // the report drawing's picture files of a kernel file, as decoded

// One thing on a report page, in page units (1/96 inch). Which fields count depends on the kind:
// Text: box, text, font, size, bold, colour, align. Line: from, to, colour, width. Rect: box, fill, border (either
// may be kNoColour). OuterPicture and LayerPlan: box, outer. PictureFile: box, name. Annotation: box, anchor, text,
// font, size, bold, colour (text), fill (background), border, style.
struct ItemData {
    static constexpr uint32_t kNoColour = 0xFFFFFFFFu;
    ItemKind kind = ItemKind::Text;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Line: from, to; Annotation: x1, y1 the anchor
    std::string text;
    std::string font;
    int32_t size = 0;
    bool bold = false;
    uint32_t colour = 0;
    uint32_t fill = kNoColour;
    uint32_t border = kNoColour;
    int32_t width = 1;
    int32_t align = 0;
    int32_t style = 0;
    int32_t outer = 0;
    std::string name;
    mutable std::shared_ptr<PictureCache> cache;  // made by the drawing when first needed
};

struct Object {
    int32_t handle = 0;
    ObjectKind kind = ObjectKind::File;
    Properties props;

    // File
    std::vector<int32_t> loads;
    std::shared_ptr<PictureSources> pictures;  // made by the drawing when first needed
    // Load
    int32_t file = 0;
    std::vector<int32_t> outers;  // in creation order
    std::vector<int32_t> contexts;
    std::vector<int32_t> reports;  // in order
    // Outer
    int32_t load = 0;
    OuterKind outer_kind = OuterKind::Box;
    std::vector<int32_t> inners;  // in creation order
    int32_t next_sequence = 0;
    std::array<FaceShape, 6> faces;
    std::string image_wrap;
    int32_t image_wrap_mode = 0;
    // Inner
    int32_t owner = 0;   // the outer that holds the inner
    int32_t placed = 0;  // the outer the inner places
    int32_t x = 0, y = 0, z = 0;
    int32_t orientation = 0;
    int32_t sequence = 0;
    // Context (load as above)
    int32_t focus = 0;
    int32_t coord = 0;
    // Report (load as above)
    std::vector<int32_t> pages;  // page n at index n
    int32_t page_width = 0, page_height = 0;
    int32_t current_page = 1;
    ReportView view;
    // Page
    int32_t report = 0;
    std::vector<int32_t> items;  // in drawing order
    // Item
    int32_t page = 0;
    std::unique_ptr<ItemData> item;
};

class Store {
public:
    static Store& Get();

    Object& Create(ObjectKind kind);
    Object* Find(int32_t handle, ObjectKind kind);
    Object* FindAny(int32_t handle);
    void Erase(int32_t handle);

    // Removes an outer with its own inners and every inner elsewhere in its load that places it.
    void DeleteOuter(Object& outer);
    void DeleteInner(Object& inner);
    void DeleteLoad(Object& load);
    // Removes a report with its pages and their items.
    void DeleteReport(Object& report);
    void DeleteItem(Object& item);
    void DeleteFile(Object& file);

private:
    std::unordered_map<int32_t, std::unique_ptr<Object>> objects_;
    int32_t next_ = 0;
};

// Builders shared by the calls, the load-file reader and the pallet reader (no tracing).
Object& NewLoadIn(Object& file);
Object& NewOuterIn(Object& load, OuterKind kind);
Object& NewInnerIn(Object& outer, int32_t x, int32_t y, int32_t z, int32_t orientation, int32_t placed);
const std::string& PictureFolder();

}  // namespace dovo::gk::detail
