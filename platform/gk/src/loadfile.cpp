// Load files (.DLF): an XML document of our own schema holding the loads of a kernel file, their outers with
// properties, face shapes and image wraps, and the inners. Read whole or not at all; written atomically.
//
// <dovoLoadFile version="1">                      file properties as <int>/<double>/<string> children
//   <load>                                        load properties likewise
//     <outer ref="1" kind="box|pallet|vtray|cutaway" nextSequence="3">
//       <int id="450" value="50"/> <double id="1001" value="1200"/> <string id="0" value="EUR.pa4"/>
//       <face n="1" heights="10 20" widths="5 5"/> <imageWrap name="logo" mode="2"/>
//       <inner places="2" x="0" y="0" z="0" orientation="0" sequence="0"> properties </inner>
//     </outer>
//     <reports>                                   the load's reports in order (at most one <reports>)
//       <report width="794" height="1123">        page size in 1/96 inch, 1 to 9600
//         <page n="0"/>                           pages numbered 0 to N-1 in order, N from 1 to 9999
//         <page n="1">                            items in drawing order; coordinates within +-32767:
//           <text left= top= right= bottom= text= font= size= bold= colour= align=/>
//           <line x1= y1= x2= y2= colour= width=/>
//           <rect left= top= right= bottom= fill= border=/>   fill, border: absent for none
//           <picture left= top= right= bottom= outer="2"/>     the outer ref="2" of this load in 3-D
//           <plan left= top= right= bottom= outer="3"/>        the layer plan of an outer from above
//           (outer absent: an empty frame, as a picture of an outer deleted before the save)
//           <image left= top= right= bottom= name="logo.png"/> a picture file by bare name
//           <anno left= top= right= bottom= x= y= style= text= font= size= bold= background= textColour= border=/>
//         </page>
//       </report>
//     </reports>
//   </load>
// </dovoLoadFile>
// Texts are the kernel's Windows-1252 bytes, stored as UTF-8 (at most 32767 bytes each). Colours are 0x00BBGGRR
// numbers, flags 0 or -1, font sizes kernel units from 1 to 32767, align 0 left, 1 centre, 2 right.
#include "dovo/gk/gk.hpp"

#include "internal.hpp"
#include "store.hpp"

#include "dovo/win/paths.hpp"
#include "dovo/win/text.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace dovo::gk {

using detail::ItemData;
using detail::ItemKind;
using detail::Object;
using detail::ObjectKind;
using detail::OuterKind;
using detail::Store;

namespace {

constexpr const char* kRoot = "dovoLoadFile";
constexpr int kVersion = 1;

struct KindName {
    OuterKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {{OuterKind::Box, "box"},
                                   {OuterKind::Pallet, "pallet"},
                                   {OuterKind::VTray, "vtray"},
                                   {OuterKind::CutAway, "cutaway"}};

const char* NameOf(OuterKind k) {
    for (const auto& kn : kKindNames)
        if (kn.kind == k) return kn.name;
    return "box";
}

std::optional<OuterKind> KindOf(const char* name) {
    for (const auto& kn : kKindNames)
        if (std::strcmp(kn.name, name) == 0) return kn.kind;
    return std::nullopt;
}

std::string DoubleText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Whole-text number parsing: a value with anything after the number is damage, not a number.
template <typename T>
std::optional<T> ParseWhole(const char* text) {
    T v{};
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, v);
    if (r.ec != std::errc() || r.ptr != end || r.ptr == text) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    return v;
}

std::optional<std::vector<double>> ParseList(const char* text, size_t max_count) {
    std::vector<double> out;
    std::istringstream in{std::string(text)};
    std::string word;
    while (in >> word) {
        auto v = ParseWhole<double>(word.c_str());
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    if (out.size() > max_count) return std::nullopt;
    return out;
}

std::string ListText(const std::vector<double>& v) {
    std::string s;
    for (double d : v) {
        if (!s.empty()) s += ' ';
        s += DoubleText(d);
    }
    return s;
}

// ---- Writing ---------------------------------------------------------------------------------------------------

void WriteProps(pugi::xml_node node, const detail::Properties& p) {
    for (const auto& [id, v] : p.ints) {
        auto e = node.append_child("int");
        e.append_attribute("id") = id;
        e.append_attribute("value") = static_cast<long long>(v);
    }
    for (const auto& [id, v] : p.doubles) {
        auto e = node.append_child("double");
        e.append_attribute("id") = id;
        e.append_attribute("value") = DoubleText(v).c_str();
    }
    for (const auto& [id, v] : p.strings) {
        auto e = node.append_child("string");
        e.append_attribute("id") = id;
        e.append_attribute("value") = dovo::win::Cp1252ToUtf8(v).c_str();
    }
}

struct ItemKindName {
    ItemKind kind;
    const char* name;
};
constexpr ItemKindName kItemNames[] = {{ItemKind::Text, "text"},      {ItemKind::Line, "line"},
                                       {ItemKind::Rect, "rect"},      {ItemKind::OuterPicture, "picture"},
                                       {ItemKind::LayerPlan, "plan"}, {ItemKind::PictureFile, "image"},
                                       {ItemKind::Annotation, "anno"}};

const char* NameOf(ItemKind k) {
    for (const auto& kn : kItemNames)
        if (kn.kind == k) return kn.name;
    return "text";
}

std::optional<ItemKind> ItemKindOf(const char* name) {
    for (const auto& kn : kItemNames)
        if (std::strcmp(kn.name, name) == 0) return kn.kind;
    return std::nullopt;
}

void WriteBox(pugi::xml_node e, const ItemData& d) {
    e.append_attribute("left") = d.left;
    e.append_attribute("top") = d.top;
    e.append_attribute("right") = d.right;
    e.append_attribute("bottom") = d.bottom;
}

void WriteText(pugi::xml_node e, const char* name, const std::string& text) {
    e.append_attribute(name) = dovo::win::Cp1252ToUtf8(text).c_str();
}

void WriteFont(pugi::xml_node e, const ItemData& d) {
    WriteText(e, "font", d.font);
    e.append_attribute("size") = d.size;
    e.append_attribute("bold") = d.bold ? -1 : 0;
}

void WriteColour(pugi::xml_node e, const char* name, uint32_t colour) {
    if (colour != ItemData::kNoColour) e.append_attribute(name) = colour;
}

void WriteItem(pugi::xml_node page, const ItemData& d, const std::map<int32_t, int32_t>& ref_of) {
    pugi::xml_node e = page.append_child(NameOf(d.kind));
    switch (d.kind) {
    case ItemKind::Text:
        WriteBox(e, d);
        WriteText(e, "text", d.text);
        WriteFont(e, d);
        WriteColour(e, "colour", d.colour);
        e.append_attribute("align") = d.align;
        break;
    case ItemKind::Line:
        e.append_attribute("x1") = d.x1;
        e.append_attribute("y1") = d.y1;
        e.append_attribute("x2") = d.x2;
        e.append_attribute("y2") = d.y2;
        WriteColour(e, "colour", d.colour);
        e.append_attribute("width") = d.width;
        break;
    case ItemKind::Rect:
        WriteBox(e, d);
        WriteColour(e, "fill", d.fill);
        WriteColour(e, "border", d.border);
        break;
    case ItemKind::OuterPicture:
    case ItemKind::LayerPlan:
        WriteBox(e, d);
        // An outer deleted since the item was made is left out: the item then draws its empty frame.
        if (auto it = ref_of.find(d.outer); it != ref_of.end()) e.append_attribute("outer") = it->second;
        break;
    case ItemKind::PictureFile:
        WriteBox(e, d);
        WriteText(e, "name", d.name);
        break;
    case ItemKind::Annotation:
        WriteBox(e, d);
        e.append_attribute("x") = d.x1;
        e.append_attribute("y") = d.y1;
        e.append_attribute("style") = d.style;
        WriteText(e, "text", d.text);
        WriteFont(e, d);
        WriteColour(e, "background", d.fill);
        WriteColour(e, "textColour", d.colour);
        WriteColour(e, "border", d.border);
        break;
    }
}

void WriteReports(pugi::xml_node load, const Object& l, const std::map<int32_t, int32_t>& ref_of) {
    Store& st = Store::Get();
    if (l.reports.empty()) return;
    pugi::xml_node reports = load.append_child("reports");
    for (int32_t rh : l.reports) {
        const Object* r = st.Find(rh, ObjectKind::Report);
        if (r == nullptr) continue;
        pugi::xml_node rn = reports.append_child("report");
        rn.append_attribute("width") = r->page_width;
        rn.append_attribute("height") = r->page_height;
        for (size_t n = 0; n < r->pages.size(); ++n) {
            pugi::xml_node pn = rn.append_child("page");
            pn.append_attribute("n") = static_cast<long long>(n);
            const Object* page = st.Find(r->pages[n], ObjectKind::Page);
            if (page == nullptr) continue;
            for (int32_t ih : page->items) {
                const Object* item = st.Find(ih, ObjectKind::Item);
                if (item != nullptr && item->item) WriteItem(pn, *item->item, ref_of);
            }
        }
    }
}

// ---- Reading into a plain model first, so that a damaged file builds nothing -----------------------------------

struct InnerModel {
    int32_t places = 0;  // ref of the placed outer
    int32_t x = 0, y = 0, z = 0, orientation = 0, sequence = 0;
    detail::Properties props;
};
struct OuterModel {
    int32_t ref = 0;
    OuterKind kind = OuterKind::Box;
    int32_t next_sequence = 0;
    detail::Properties props;
    std::array<detail::FaceShape, 6> faces;
    std::string image_wrap;
    int32_t image_wrap_mode = 0;
    std::vector<InnerModel> inners;
};
struct ItemModel {
    ItemData data;
    int32_t outer_ref = 0;  // 0: none
};
struct PageModel {
    std::vector<ItemModel> items;
};
struct ReportModel {
    int32_t width = 0, height = 0;
    std::vector<PageModel> pages;
};
struct LoadModel {
    detail::Properties props;
    std::vector<OuterModel> outers;
    std::vector<ReportModel> reports;
};
struct FileModel {
    detail::Properties props;
    std::vector<LoadModel> loads;
};

// A damaged file; `why` where the element alone would not tell a person what is wrong with it.
struct Damage {
    const char* why = nullptr;
};

// The element being read, for the one line that says where a damaged file went wrong (the kernel is single-threaded).
pugi::xml_node g_reading;

void Check(bool ok) {
    if (!ok) throw Damage{};
}

int32_t IntAttr(pugi::xml_node n, const char* name, std::optional<int32_t> fallback = std::nullopt) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) {
        Check(fallback.has_value());
        return *fallback;
    }
    auto v = ParseWhole<int32_t>(a.value());
    Check(v.has_value());
    return *v;
}

// Property children of node; other children are left to the caller, which names the ones it allows.
bool ReadProp(pugi::xml_node e, detail::Properties& p) {
    const std::string name = e.name();
    if (name != "int" && name != "double" && name != "string") return false;
    g_reading = e;
    const int32_t id = IntAttr(e, "id");
    pugi::xml_attribute value = e.attribute("value");
    Check(static_cast<bool>(value));
    if (name == "int") {
        auto v = ParseWhole<int64_t>(value.value());
        Check(v && *v >= INT32_MIN && *v <= int64_t{UINT32_MAX});
        p.ints[id] = *v;
    } else if (name == "double") {
        auto v = ParseWhole<double>(value.value());
        Check(v.has_value());
        p.doubles[id] = *v;
    } else {
        p.strings[id] = dovo::win::Utf8ToCp1252(value.value());
    }
    return true;
}

OuterModel ReadOuter(pugi::xml_node n) {
    g_reading = n;
    OuterModel o;
    o.ref = IntAttr(n, "ref");
    Check(o.ref > 0);
    auto kind = KindOf(n.attribute("kind").value());
    Check(kind.has_value());
    o.kind = *kind;
    o.next_sequence = IntAttr(n, "nextSequence", 0);
    Check(o.next_sequence >= 0);
    for (pugi::xml_node e : n.children()) {
        if (e.type() != pugi::node_element) continue;
        if (ReadProp(e, o.props)) continue;
        g_reading = e;
        const std::string name = e.name();
        if (name == "face") {
            const int32_t f = IntAttr(e, "n");
            Check(f >= 0 && f <= 5);
            auto h = ParseList(e.attribute("heights").value(), 6);
            auto w = ParseList(e.attribute("widths").value(), 5);
            Check(h && w);
            o.faces[static_cast<size_t>(f)] = {*h, *w};
        } else if (name == "imageWrap") {
            o.image_wrap = dovo::win::Utf8ToCp1252(e.attribute("name").value());
            o.image_wrap_mode = IntAttr(e, "mode", 0);
        } else if (name == "inner") {
            InnerModel in;
            in.places = IntAttr(e, "places");
            in.x = IntAttr(e, "x");
            in.y = IntAttr(e, "y");
            in.z = IntAttr(e, "z");
            in.orientation = IntAttr(e, "orientation");
            Check(in.orientation >= 0 && in.orientation <= 23);
            in.sequence = IntAttr(e, "sequence");
            Check(in.sequence >= 0);
            for (pugi::xml_node pe : e.children())
                if (pe.type() == pugi::node_element) Check(ReadProp(pe, in.props));
            o.inners.push_back(std::move(in));
        } else {
            Check(false);
        }
    }
    return o;
}

// ---- Reports ----

int32_t RangeAttr(pugi::xml_node n, const char* name, int32_t lo, int32_t hi) {
    const int32_t v = IntAttr(n, name);
    Check(v >= lo && v <= hi);
    return v;
}

int32_t CoordAttr(pugi::xml_node n, const char* name) {
    return RangeAttr(n, name, -kGkMaxPageCoordinate, kGkMaxPageCoordinate);
}

// A colour 0x00BBGGRR; an optional one absent is "none".
uint32_t ColourAttr(pugi::xml_node n, const char* name, bool optional = false) {
    pugi::xml_attribute a = n.attribute(name);
    if (!a && optional) return ItemData::kNoColour;
    Check(static_cast<bool>(a));
    auto v = ParseWhole<int64_t>(a.value());
    Check(v && *v >= 0 && *v <= 0xFFFFFF);
    return static_cast<uint32_t>(*v);
}

std::string TextAttr(pugi::xml_node n, const char* name) {
    pugi::xml_attribute a = n.attribute(name);
    Check(static_cast<bool>(a));
    std::string text = dovo::win::Utf8ToCp1252(a.value());
    Check(text.size() <= static_cast<size_t>(kGkMaxTextBytes));
    return text;
}

void ReadBox(pugi::xml_node e, ItemData& d) {
    d.left = CoordAttr(e, "left");
    d.top = CoordAttr(e, "top");
    d.right = CoordAttr(e, "right");
    d.bottom = CoordAttr(e, "bottom");
    Check(d.right >= d.left && d.bottom >= d.top);
}

void ReadFont(pugi::xml_node e, ItemData& d) {
    d.font = TextAttr(e, "font");
    d.size = RangeAttr(e, "size", 1, INT16_MAX);
    d.bold = RangeAttr(e, "bold", -1, 0) != 0;
}

ItemModel ReadItem(pugi::xml_node e) {
    g_reading = e;
    auto kind = ItemKindOf(e.name());
    Check(kind.has_value());
    Check(!e.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }));
    ItemModel m;
    ItemData& d = m.data;
    d.kind = *kind;
    switch (d.kind) {
    case ItemKind::Text:
        ReadBox(e, d);
        d.text = TextAttr(e, "text");
        ReadFont(e, d);
        d.colour = ColourAttr(e, "colour");
        d.align = RangeAttr(e, "align", kGkAlignLeft, kGkAlignRight);
        break;
    case ItemKind::Line:
        d.x1 = CoordAttr(e, "x1");
        d.y1 = CoordAttr(e, "y1");
        d.x2 = CoordAttr(e, "x2");
        d.y2 = CoordAttr(e, "y2");
        d.colour = ColourAttr(e, "colour");
        d.width = RangeAttr(e, "width", 1, kGkMaxPageSize);
        break;
    case ItemKind::Rect:
        ReadBox(e, d);
        d.fill = ColourAttr(e, "fill", true);
        d.border = ColourAttr(e, "border", true);
        break;
    case ItemKind::OuterPicture:
    case ItemKind::LayerPlan:
        ReadBox(e, d);
        m.outer_ref = IntAttr(e, "outer", 0);
        Check(m.outer_ref >= 0);
        break;
    case ItemKind::PictureFile:
        ReadBox(e, d);
        d.name = TextAttr(e, "name");
        Check(dovo::win::IsBareFileName(d.name));
        break;
    case ItemKind::Annotation:
        ReadBox(e, d);
        d.x1 = CoordAttr(e, "x");
        d.y1 = CoordAttr(e, "y");
        d.style = RangeAttr(e, "style", INT16_MIN, INT16_MAX);
        d.text = TextAttr(e, "text");
        ReadFont(e, d);
        d.fill = ColourAttr(e, "background");
        d.colour = ColourAttr(e, "textColour");
        d.border = ColourAttr(e, "border");
        break;
    }
    return m;
}

ReportModel ReadReport(pugi::xml_node n) {
    g_reading = n;
    Check(std::strcmp(n.name(), "report") == 0);
    ReportModel r;
    r.width = RangeAttr(n, "width", 1, kGkMaxPageSize);
    r.height = RangeAttr(n, "height", 1, kGkMaxPageSize);
    for (pugi::xml_node p : n.children()) {
        if (p.type() != pugi::node_element) continue;
        g_reading = p;
        Check(std::strcmp(p.name(), "page") == 0);
        Check(r.pages.size() < static_cast<size_t>(kGkMaxPages));
        Check(IntAttr(p, "n") == static_cast<int32_t>(r.pages.size()));
        PageModel page;
        for (pugi::xml_node e : p.children())
            if (e.type() == pugi::node_element) page.items.push_back(ReadItem(e));
        r.pages.push_back(std::move(page));
    }
    Check(!r.pages.empty());
    return r;
}

// Whether some outer places itself through a chain of inners of any length (a places b, b places a). Such a load has
// no picture: drawing an outer follows its inners down to outers that place nothing. Walked without recursion, so a
// long chain of outers cannot exhaust the stack.
bool HasRingOfPlacements(const std::vector<OuterModel>& outers, const std::map<int32_t, size_t>& refs) {
    enum class Mark : uint8_t { Unseen, OnPath, Done };
    std::vector<Mark> mark(outers.size(), Mark::Unseen);
    struct Step {
        size_t outer;
        size_t next_inner;
    };
    std::vector<Step> path;
    for (size_t start = 0; start < outers.size(); ++start) {
        if (mark[start] != Mark::Unseen) continue;
        mark[start] = Mark::OnPath;
        path.push_back({start, 0});
        while (!path.empty()) {
            Step& step = path.back();
            const std::vector<InnerModel>& inners = outers[step.outer].inners;
            if (step.next_inner == inners.size()) {
                mark[step.outer] = Mark::Done;
                path.pop_back();
                continue;
            }
            const size_t placed = refs.at(inners[step.next_inner++].places);
            if (mark[placed] == Mark::OnPath) return true;
            if (mark[placed] == Mark::Unseen) {
                mark[placed] = Mark::OnPath;
                path.push_back({placed, 0});
            }
        }
    }
    return false;
}

LoadModel ReadLoad(pugi::xml_node n) {
    LoadModel l;
    std::map<int32_t, size_t> refs;
    bool saw_reports = false;
    for (pugi::xml_node e : n.children()) {
        if (e.type() != pugi::node_element) continue;
        if (ReadProp(e, l.props)) continue;
        const std::string name = e.name();
        if (name == "outer") {
            l.outers.push_back(ReadOuter(e));
            Check(refs.emplace(l.outers.back().ref, l.outers.size() - 1).second);
        } else if (name == "reports") {
            Check(!saw_reports);
            saw_reports = true;
            for (pugi::xml_node r : e.children())
                if (r.type() == pugi::node_element) l.reports.push_back(ReadReport(r));
        } else {
            g_reading = e;
            Check(false);
        }
    }
    g_reading = n;  // what follows checks the load as a whole
    for (const OuterModel& o : l.outers)
        for (const InnerModel& in : o.inners) Check(refs.count(in.places) == 1 && in.places != o.ref);
    if (HasRingOfPlacements(l.outers, refs)) throw Damage{"holds outers that place each other in a ring"};
    for (const ReportModel& r : l.reports)
        for (const PageModel& p : r.pages)
            for (const ItemModel& i : p.items) Check(i.outer_ref == 0 || refs.count(i.outer_ref) == 1);
    return l;
}

FileModel ReadDocument(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    g_reading = root;
    Check(std::strcmp(root.name(), kRoot) == 0);
    Check(IntAttr(root, "version") == kVersion);
    FileModel f;
    for (pugi::xml_node e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        if (ReadProp(e, f.props)) continue;
        g_reading = e;
        Check(std::strcmp(e.name(), "load") == 0);
        f.loads.push_back(ReadLoad(e));
    }
    return f;
}

void Build(Object& file, FileModel& model) {
    Store& st = Store::Get();
    for (auto& [id, v] : model.props.ints) file.props.ints[id] = v;
    for (auto& [id, v] : model.props.doubles) file.props.doubles[id] = v;
    for (auto& [id, v] : model.props.strings) file.props.strings[id] = v;
    for (LoadModel& lm : model.loads) {
        Object& load = detail::NewLoadIn(file);
        load.props = std::move(lm.props);
        std::map<int32_t, int32_t> handle_of;
        for (OuterModel& om : lm.outers) {
            Object& o = detail::NewOuterIn(load, om.kind);
            o.props = std::move(om.props);
            o.faces = std::move(om.faces);
            o.image_wrap = std::move(om.image_wrap);
            o.image_wrap_mode = om.image_wrap_mode;
            handle_of[om.ref] = o.handle;
        }
        for (OuterModel& om : lm.outers) {
            Object* o = st.Find(handle_of[om.ref], ObjectKind::Outer);
            for (InnerModel& im : om.inners) {
                Object& in = detail::NewInnerIn(*o, im.x, im.y, im.z, im.orientation, handle_of[im.places]);
                in.sequence = im.sequence;
                in.props = std::move(im.props);
            }
            o->next_sequence = std::max<int32_t>(om.next_sequence, static_cast<int32_t>(om.inners.size()));
        }
        for (ReportModel& rm : lm.reports) {
            Object& r = st.Create(ObjectKind::Report);
            r.load = load.handle;
            r.page_width = rm.width;
            r.page_height = rm.height;
            load.reports.push_back(r.handle);
            for (PageModel& pm : rm.pages) {
                Object& page = st.Create(ObjectKind::Page);
                page.report = r.handle;
                r.pages.push_back(page.handle);
                for (ItemModel& im : pm.items) {
                    Object& item = st.Create(ObjectKind::Item);
                    item.page = page.handle;
                    im.data.outer = im.outer_ref == 0 ? 0 : handle_of[im.outer_ref];
                    item.item = std::make_unique<ItemData>(std::move(im.data));
                    page.items.push_back(item.handle);
                }
            }
        }
    }
}

std::string g_load_error;

// The line of a byte offset (from 1), for a person looking at the file.
std::string LineOf(const std::string& bytes, ptrdiff_t offset) {
    if (offset < 0) return "?";
    const auto end = bytes.begin() + std::min<ptrdiff_t>(offset, static_cast<ptrdiff_t>(bytes.size()));
    return std::to_string(std::count(bytes.begin(), end, '\n') + 1);
}

int32_t LoadFailed(int32_t status, std::string why) {
    g_load_error = std::move(why);
    return status;
}

}  // namespace

std::string GkFileLoadError() { return g_load_error; }

int32_t GkFileLoad(int32_t file, const std::string& path) {
    detail::Trace("GkFileLoad", {detail::Arg(file), detail::Arg(path)});
    g_load_error.clear();
    Object* f = Store::Get().Find(file, ObjectKind::File);
    if (f == nullptr) return LoadFailed(kGkBadHandle, "The kernel file is not open.");
    std::error_code ec;
    const std::optional<std::string> bytes = dovo::win::ReadFileBytes(path, ec);
    if (!bytes) {
        const bool special = ec == std::errc::operation_not_supported;
        return LoadFailed(kGkFileError, "The file cannot be read: " +
                                            (special ? std::string("it is not a regular file") : ec.message()) + ".");
    }
    pugi::xml_document doc;
    if (const pugi::xml_parse_result parsed =
            doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
        !parsed) {
        return LoadFailed(kGkFormatError, "The file is not a load file: " + std::string(parsed.description()) +
                                              " on line " + LineOf(*bytes, parsed.offset) + ".");
    }
    FileModel model;
    try {
        g_reading = pugi::xml_node();
        model = ReadDocument(doc);
    } catch (const Damage& damage) {
        const pugi::xml_node at = g_reading;
        g_reading = pugi::xml_node();
        return LoadFailed(kGkFormatError, "The file is damaged: the element <" + std::string(at.name()) + "> on line " +
                                              LineOf(*bytes, at.offset_debug()) + " " +
                                              (damage.why != nullptr ? damage.why : "is not valid") + ".");
    }
    g_reading = pugi::xml_node();
    Build(*f, model);
    return kGkOk;
}

int32_t GkFileSave(int32_t file, const std::string& path) {
    detail::Trace("GkFileSave", {detail::Arg(file), detail::Arg(path)});
    Store& st = Store::Get();
    Object* f = st.Find(file, ObjectKind::File);
    if (f == nullptr) return kGkBadHandle;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    root.append_attribute("version") = kVersion;
    WriteProps(root, f->props);
    for (int32_t lh : f->loads) {
        Object* load = st.Find(lh, ObjectKind::Load);
        if (load == nullptr) continue;
        pugi::xml_node ln = root.append_child("load");
        WriteProps(ln, load->props);
        std::map<int32_t, int32_t> ref_of;
        for (int32_t oh : load->outers) ref_of.emplace(oh, static_cast<int32_t>(ref_of.size() + 1));
        for (int32_t oh : load->outers) {
            Object* o = st.Find(oh, ObjectKind::Outer);
            pugi::xml_node on = ln.append_child("outer");
            on.append_attribute("ref") = ref_of[oh];
            on.append_attribute("kind") = NameOf(o->outer_kind);
            on.append_attribute("nextSequence") = o->next_sequence;
            WriteProps(on, o->props);
            for (int face = 0; face < 6; ++face) {
                const auto& fs = o->faces[static_cast<size_t>(face)];
                if (fs.heights.empty() && fs.widths.empty()) continue;
                pugi::xml_node fn = on.append_child("face");
                fn.append_attribute("n") = face;
                fn.append_attribute("heights") = ListText(fs.heights).c_str();
                fn.append_attribute("widths") = ListText(fs.widths).c_str();
            }
            if (!o->image_wrap.empty() || o->image_wrap_mode != 0) {
                pugi::xml_node wn = on.append_child("imageWrap");
                wn.append_attribute("name") = dovo::win::Cp1252ToUtf8(o->image_wrap).c_str();
                wn.append_attribute("mode") = o->image_wrap_mode;
            }
            for (int32_t ih : o->inners) {
                Object* in = st.Find(ih, ObjectKind::Inner);
                pugi::xml_node inn = on.append_child("inner");
                inn.append_attribute("places") = ref_of[in->placed];
                inn.append_attribute("x") = in->x;
                inn.append_attribute("y") = in->y;
                inn.append_attribute("z") = in->z;
                inn.append_attribute("orientation") = in->orientation;
                inn.append_attribute("sequence") = in->sequence;
                WriteProps(inn, in->props);
            }
        }
        WriteReports(ln, *load, ref_of);
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return dovo::win::WriteFileAtomic(path, out.str()) ? kGkOk : kGkFileError;
}

}  // namespace dovo::gk
