// Builds the sample load files with reports of the bundled installation, on its sample pallets, through the
// geometry kernel's own calls, and the picture file their pages show.
//   make_sample_reports INSTALL            reads INSTALL/Tutor/*.pa4, writes INSTALL/Reports/*.DLF and
//                                          INSTALL/Images/dvlogo.png
//   make_sample_reports --png INSTALL OUT  paints every page of every report of INSTALL/Reports at full size into
//                                          OUT/<file>-r<report>-p<page>.png, for a person to look at
// The load files come out the same byte for byte on every run.
#include "dovo/gk/gk.hpp"
#include "dovo/win/paths.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace dovo::gk;

namespace {

constexpr int32_t kA4Width = 794, kA4Height = 1123;  // 1/96 inch
constexpr int32_t kMargin = 48;
constexpr const char* kFont = "Arial";
constexpr const char* kLogo = "dvlogo.png";

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
constexpr uint32_t kNavy = Rgb(31, 56, 100);
constexpr uint32_t kInk = Rgb(33, 33, 33);
constexpr uint32_t kGrey = Rgb(100, 100, 100);
constexpr uint32_t kRule = Rgb(190, 190, 190);
constexpr uint32_t kShade = Rgb(228, 234, 244);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kNoteYellow = Rgb(255, 255, 0);
constexpr uint32_t kKraft = Rgb(196, 160, 112);
constexpr uint32_t kWhiteBoard = Rgb(236, 232, 220);
constexpr uint32_t kBlueCrate = Rgb(70, 120, 190);

// Kernel font sizes (points x 1.5).
constexpr int16_t kTitleSize = 30, kHeadingSize = 24, kBodySize = 15, kSmallSize = 12;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

int32_t Check(int32_t handle, const char* what) {
    if (handle == 0) Fail(std::string("the kernel refused ") + what);
    return handle;
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
std::string Whole(double v) { return Fixed(v, 0); }

// ---- Unit loads: cases in layer patterns on a pallet --------------------------------------------------------------

struct Product {
    std::string name;
    double length, width, height, kg;
    uint32_t colour;
};

// nx x ny cases from (x, y); turned cases lie with their length across the pallet.
struct Block {
    int32_t x, y, nx, ny;
    bool turned;
};

struct Pattern {
    std::string name;
    std::vector<Block> blocks;
    int Count() const {
        int n = 0;
        for (const Block& b : blocks) n += b.nx * b.ny;
        return n;
    }
};

struct LoadPlan {
    std::string title;
    std::string pallet;  // file in the tutor folder
    Product product;
    std::vector<Pattern> patterns;  // layer k takes pattern k modulo their number
    int layers;
};

struct UnitLoad {
    LoadPlan layout;
    int32_t outer = 0;
    std::vector<int32_t> pattern_outers;
    std::string pallet_file, pallet_name;
    double length = 0, width = 0, pallet_height = 0, pallet_kg = 0;
    double height = 0, weight = 0;
    int PerLayer() const { return layout.patterns.front().Count(); }
    int Cases() const { return PerLayer() * layout.layers; }
    double LayerBottom(int k) const { return pallet_height + k * layout.product.height; }
};

double GetDouble(int32_t object, int32_t id) {
    double v = 0;
    GkGetDouble(object, id, v);
    return v;
}

std::string GetString(int32_t object, int32_t id) {
    std::string v;
    GkGetString(object, id, v);
    return v;
}

void SetSize(int32_t outer, double l, double w, double h) {
    GkSetDouble(outer, prop::kLength, l);
    GkSetDouble(outer, prop::kWidth, w);
    GkSetDouble(outer, prop::kHeight, h);
}

// The cases of one layer centred on a pallet in rows and columns, all turned or none.
Pattern Grid(const std::string& name, double length, double width, const Product& p, bool turned) {
    const double cl = turned ? p.width : p.length, cw = turned ? p.length : p.width;
    const auto nx = static_cast<int32_t>(length / cl), ny = static_cast<int32_t>(width / cw);
    const auto x = static_cast<int32_t>(std::lround((length - nx * cl) / 2));
    const auto y = static_cast<int32_t>(std::lround((width - ny * cw) / 2));
    return {name, {{x, y, nx, ny, turned}}};
}

UnitLoad BuildUnitLoad(int32_t load, const std::string& tutor, const LoadPlan& layout) {
    UnitLoad u;
    u.layout = layout;
    const int32_t pallet = GkLoadNewPalletOuter(load, tutor + layout.pallet, 0);
    if (pallet == 0) Fail("cannot read the pallet file " + tutor + layout.pallet);
    u.pallet_file = GetString(pallet, prop::kName);
    u.pallet_name = GetString(pallet, prop::kDescription);
    u.length = GetDouble(pallet, prop::kLength);
    u.width = GetDouble(pallet, prop::kWidth);
    u.pallet_height = GetDouble(pallet, prop::kHeight);
    u.pallet_kg = GetDouble(pallet, prop::kWeight);

    const Product& p = layout.product;
    const int32_t box = Check(GkLoadNewBoxOuter(load), "a case");
    SetSize(box, p.length, p.width, p.height);
    GkSetString(box, prop::kName, p.name);
    GkSetDWord(box, prop::kPalletColour, p.colour);
    GkSetDouble(box, prop::kWeight, p.kg);
    for (const Pattern& pattern : layout.patterns) {
        if (pattern.Count() != layout.patterns.front().Count()) Fail(layout.title + ": patterns of unequal counts");
        const int32_t layer = Check(GkLoadNewBoxOuter(load), "a layer");
        SetSize(layer, u.length, u.width, p.height);
        GkSetString(layer, prop::kName, "Layer pattern " + pattern.name);
        for (const Block& b : pattern.blocks) {
            const double step_x = b.turned ? p.width : p.length, step_y = b.turned ? p.length : p.width;
            for (int32_t j = 0; j < b.ny; ++j)
                for (int32_t i = 0; i < b.nx; ++i)
                    Check(GkOuterNewInner(layer, b.x + static_cast<int32_t>(std::lround(i * step_x)),
                                          b.y + static_cast<int32_t>(std::lround(j * step_y)), 0, b.turned ? 1 : 0,
                                          box),
                          "a case in a layer");
        }
        u.pattern_outers.push_back(layer);
    }
    u.outer = Check(GkLoadNewBoxOuter(load), "a unit load");
    Check(GkOuterNewInner(u.outer, 0, 0, 0, 0, pallet), "the pallet");
    for (int k = 0; k < layout.layers; ++k)
        Check(GkOuterNewInner(u.outer, 0, 0, static_cast<int32_t>(std::lround(u.LayerBottom(k))), 0,
                              u.pattern_outers[size_t(k) % u.pattern_outers.size()]),
              "a layer");
    u.height = u.LayerBottom(layout.layers);
    u.weight = u.pallet_kg + u.Cases() * p.kg;
    SetSize(u.outer, u.length, u.width, u.height);
    GkSetString(u.outer, prop::kName, layout.title);
    GkSetDouble(u.outer, prop::kWeight, u.weight);
    return u;
}

std::string CaseText(const Product& p) {
    return p.name + ", " + Whole(p.length) + " x " + Whole(p.width) + " x " + Whole(p.height) + " mm, " +
           Fixed(p.kg, 1) + " kg";
}

// ---- Report pages ------------------------------------------------------------------------------------------------

void Text(int32_t page, GkRect box, const std::string& text, int16_t size = kBodySize, bool bold = false,
          uint32_t colour = kInk, int32_t align = kGkAlignLeft) {
    Check(GkRptPageAddText(page, box, text, kFont, size, bold ? -1 : 0, colour, align), "a text");
}

void Rule(int32_t page, int32_t x0, int32_t x1, int32_t y, uint32_t colour = kRule) {
    Check(GkRptPageAddLine(page, {x0, y}, {x1, y}, colour, 1), "a line");
}

struct Row {
    std::vector<std::string> cells;
};

// A table with a shaded first row (unless header is false) and rules between the rows; each column aligned as
// given (left when not given). Gives the bottom edge.
int32_t Table(int32_t page, int32_t x, int32_t y, const std::vector<int32_t>& widths, const std::vector<Row>& rows,
              bool header = true, const std::vector<int32_t>& aligns = {}) {
    constexpr int32_t kRowHeight = 26, kPad = 8;
    int32_t right = x;
    for (int32_t w : widths) right += w;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t top = y + static_cast<int32_t>(r) * kRowHeight;
        const bool head = header && r == 0;
        if (head) Check(GkRptPageAddRect(page, {x, top, right, top + kRowHeight}, kShade, kGkNoColour), "a shade");
        int32_t left = x;
        for (size_t c = 0; c < widths.size() && c < rows[r].cells.size(); ++c) {
            // A table without a header row names its rows in the first column.
            const bool bold = head || (!header && c == 0);
            Text(page, {left + kPad, top, left + widths[c] - kPad, top + kRowHeight}, rows[r].cells[c], kBodySize, bold,
                 kInk, c < aligns.size() ? aligns[c] : kGkAlignLeft);
            left += widths[c];
        }
        Rule(page, x, right, top + kRowHeight);
    }
    Rule(page, x, right, y, kGrey);
    return y + static_cast<int32_t>(rows.size()) * kRowHeight;
}

// One report: every page opens with the title band and its heading, and closes with its footer.
class ReportWriter {
public:
    ReportWriter(int32_t load, std::string title, int32_t width = kA4Width, int32_t height = kA4Height)
        : report_(Check(GkLoadNewReport(load, width, height), "a report")), title_(std::move(title)), width_(width),
          height_(height) {}

    int32_t report() const { return report_; }
    int32_t Right() const { return width_ - kMargin; }
    int32_t Bottom() const { return height_ - kMargin - 30; }

    int32_t Page(const std::string& heading, const std::string& subheading = "") {
        const int32_t page = Check(GkRptNewPage(report_), "a page");
        Check(GkRptPageAddRect(page, {0, 0, width_, 80}, kNavy, kGkNoColour), "the title band");
        Text(page, {kMargin, 14, Right() - 140, 66}, title_, kTitleSize, true, kWhite);
        Check(GkRptPageAddPictureFile(page, {Right() - 120, 16, Right(), 64}, kLogo), "the logo");
        Text(page, {kMargin, 96, Right(), 132}, heading, kHeadingSize, true, kNavy);
        if (!subheading.empty()) Text(page, {kMargin, 132, Right(), 156}, subheading, kBodySize, false, kGrey);
        pages_.push_back(page);
        return page;
    }

    // Footers need the page count: written once every page is made.
    void Finish(const std::string& footer) {
        for (size_t n = 0; n < pages_.size(); ++n) {
            const int32_t page = pages_[n], y = height_ - kMargin;
            Rule(page, kMargin, Right(), y - 30, kGrey);
            Text(page, {kMargin, y - 26, Right() - 150, y}, footer, kSmallSize, false, kGrey);
            Text(page, {Right() - 150, y - 26, Right(), y},
                 "Page " + std::to_string(n + 1) + " of " + std::to_string(pages_.size()), kSmallSize, false, kGrey,
                 kGkAlignRight);
        }
    }

private:
    int32_t report_;
    std::string title_;
    int32_t width_, height_;
    std::vector<int32_t> pages_;
};

void Note(int32_t report, int32_t page_no, GkRect box, GkPoint anchor, const std::string& text) {
    if (GkRptSetPageNo(report, page_no) != kGkOk) Fail("the kernel refused page " + std::to_string(page_no));
    Check(GkRptDrawAnno(report, text, 16, kFont, 16, 0, box.left, box.top, box.right - box.left, box.bottom - box.top,
                        kNoteYellow, 0, 0, anchor.x, anchor.y),
          "an annotation");
}

std::vector<Row> SummaryRows(const UnitLoad& u) {
    return {{{"Pallet", u.pallet_name + " (" + u.pallet_file + ")"}},
            {{"Pallet size", Whole(u.length) + " x " + Whole(u.width) + " x " + Whole(u.pallet_height) + " mm"}},
            {{"Case", CaseText(u.layout.product)}},
            {{"Cases per layer", std::to_string(u.PerLayer())}},
            {{"Layers", std::to_string(u.layout.layers)}},
            {{"Cases in all", std::to_string(u.Cases())}},
            {{"Weight", Fixed(u.weight, 1) + " kg"}},
            {{"Height", Whole(u.height) + " mm"}}};
}

// Summary, the load in 3-D, and the layer plans (one page per layer, or one per pattern): gives the summary's
// table bottom for a note to point at.
int32_t UnitLoadPages(ReportWriter& w, const UnitLoad& u, bool every_layer) {
    const int32_t summary = w.Page("Load summary", u.layout.title);
    const int32_t table_bottom = Table(summary, kMargin, 176, {220, w.Right() - kMargin - 220}, SummaryRows(u), false);
    Text(summary, {kMargin, table_bottom + 20, w.Right(), table_bottom + 70},
         u.layout.patterns.size() > 1 ? "The layers alternate between the patterns, so that each layer binds the one "
                                        "below it."
                                      : "Every layer has the same pattern: the cases stand in columns.");
    Check(GkRptPageAddOuterPicture(summary, {kMargin + 100, table_bottom + 80, w.Right() - 100, w.Bottom() - 20},
                                   u.outer),
          "a picture");

    const int32_t view = w.Page("The load in 3-D", u.layout.title);
    Check(GkRptPageAddOuterPicture(view, {kMargin, 170, w.Right(), w.Bottom() - 60}, u.outer), "a picture");
    Text(view, {kMargin, w.Bottom() - 50, w.Right(), w.Bottom() - 10},
         u.pallet_name + " with " + std::to_string(u.layout.layers) + " layers of " + std::to_string(u.PerLayer()) +
             " cases, " + Whole(u.height) + " mm high",
         kBodySize, false, kGrey, kGkAlignCentre);

    const int plans = every_layer ? u.layout.layers : static_cast<int>(u.layout.patterns.size());
    for (int k = 0; k < plans; ++k) {
        const size_t pattern = size_t(k) % u.layout.patterns.size();
        const std::string& name = u.layout.patterns[pattern].name;
        const int32_t page = every_layer
                                 ? w.Page("Layer " + std::to_string(k + 1) + " of " + std::to_string(u.layout.layers),
                                          "Pattern " + name + ", " + std::to_string(u.PerLayer()) + " cases, from " +
                                              Whole(u.LayerBottom(k)) + " to " + Whole(u.LayerBottom(k + 1)) + " mm")
                                 : w.Page("Layer pattern " + name, std::to_string(u.PerLayer()) + " cases a layer");
        Check(GkRptPageAddLayerPlan(page, {kMargin, 170, w.Right(), 700}, u.pattern_outers[pattern]), "a plan");
        Text(page, {kMargin, 710, w.Right(), 740}, "Seen from above; the numbers give the order of placing.",
             kSmallSize, false, kGrey, kGkAlignCentre);
        std::vector<Row> rows = {{{"Layers", "Pattern", "Cases", "Case size (mm)"}}};
        std::string which;
        for (int j = k % static_cast<int>(u.layout.patterns.size()); j < u.layout.layers;
             j += static_cast<int>(u.layout.patterns.size()))
            which += (which.empty() ? "" : ", ") + std::to_string(j + 1);
        rows.push_back({{every_layer ? std::to_string(k + 1) : which, name, std::to_string(u.PerLayer()),
                         Whole(u.layout.product.length) + " x " + Whole(u.layout.product.width) + " x " +
                             Whole(u.layout.product.height)}});
        Table(page, kMargin, 760, {180, 140, 120, w.Right() - kMargin - 440}, rows, true,
              {kGkAlignLeft, kGkAlignLeft, kGkAlignRight, kGkAlignRight});
    }
    return table_bottom;
}

// ---- The sample loads ----------------------------------------------------------------------------------------------

struct Sample {
    std::string file;
    void (*build)(int32_t load, const std::string& tutor);
};

const Product kCarton{"Carton", 300, 200, 200, 8.5, kKraft};

void BuildPallet(int32_t load, const std::string& tutor) {
    // 16 cases a layer in two interlocking patterns on a EUR pallet, five layers.
    Pattern a{"A", {{0, 0, 4, 4, false}}};
    Pattern b{"B", {{0, 0, 6, 2, true}, {0, 600, 4, 1, false}}};
    const UnitLoad u = BuildUnitLoad(load, tutor, {"Cartons on a EUR pallet", "EURO1208.pa4", kCarton, {a, b}, 5});
    GkSetString(u.outer, prop::kOuterName, "dvViewerData");
    ReportWriter w(load, "Pallet load report");
    const int32_t table_bottom = UnitLoadPages(w, u, true);
    w.Finish("Dovo pack sample: PALLET.DLF");
    Note(w.report(), 1, {430, table_bottom - 110, 700, table_bottom - 50}, {380, table_bottom - 13},
         "Stack no more than two loads high in the warehouse.");
    Note(w.report(), 2, {480, 190, 730, 250}, {397, 300}, "Top layer: pattern A. Wrap before shipping.");
}

void BuildTruck(int32_t load, const std::string& tutor) {
    const Product crate{"Crate", 600, 400, 300, 14, kBlueCrate};
    const LoadPlan layout{"Crates on a EUR pallet", "EURO1208.pa4", crate, {{"A", {{0, 0, 2, 2, false}}}}, 4};
    const UnitLoad u = BuildUnitLoad(load, tutor, layout);
    const int32_t truck = GkLoadNewPalletOuter(load, tutor + "TRUCK136.pa4", 0);
    if (truck == 0) Fail("cannot read TRUCK136.pa4");
    // The floor is the truck's lowest part: the loads stand on its top.
    double floor = 0, lowest = 1e18;
    for (int32_t s = 0, n = GkOuterGetNumInners(truck); s < n; ++s) {
        const int32_t part = GkOuterGetInnerBySequence(truck, s);
        int32_t x = 0, y = 0, z = 0;
        GkInnerGetPos(part, x, y, z);
        if (z < lowest) {
            lowest = z;
            floor = z + GetDouble(GkInnerGetOuter(part), prop::kHeight);
        }
    }
    const double length = GetDouble(truck, prop::kLength), width = GetDouble(truck, prop::kWidth);
    const int across = static_cast<int>(width / u.width), rows = static_cast<int>(length / u.length);
    const int32_t deck = Check(GkLoadNewBoxOuter(load), "the deck");
    SetSize(deck, length, width, u.height);
    GkSetString(deck, prop::kName, "Load space floor");
    const auto side = static_cast<int32_t>(std::lround((width - across * u.width) / 2));
    for (int r = 0; r < rows; ++r)
        for (int a = 0; a < across; ++a)
            Check(GkOuterNewInner(deck, static_cast<int32_t>(std::lround(r * u.length)),
                                  side + static_cast<int32_t>(std::lround(a * u.width)), 0, 0, u.outer),
                  "a pallet in the truck");
    const int32_t whole = Check(GkLoadNewBoxOuter(load), "the truck load");
    Check(GkOuterNewInner(whole, 0, 0, 0, 0, truck), "the truck");
    Check(GkOuterNewInner(whole, 0, 0, static_cast<int32_t>(std::lround(floor)), 0, deck), "the deck");
    SetSize(whole, length, width, floor + u.height);
    GkSetString(whole, prop::kName, "Truck load");
    GkSetString(whole, prop::kOuterName, "dvViewerData");
    const int pallets = across * rows;

    // First report, landscape: the truck.
    ReportWriter t(load, "Truck load report", kA4Height, kA4Width);
    const int32_t summary = t.Page("Truck load summary", GetString(truck, prop::kDescription));
    const int32_t bottom =
        Table(summary, kMargin, 176, {240, 420},
              {{{"Truck", GetString(truck, prop::kDescription) + " (" + GetString(truck, prop::kName) + ")"}},
               {{"Load space", Whole(length) + " x " + Whole(width) + " mm"}},
               {{"Unit load", layout.title + ", " + Whole(u.height) + " mm high"}},
               {{"Pallets",
                 std::to_string(pallets) + " (" + std::to_string(rows) + " rows of " + std::to_string(across) + ")"}},
               {{"Cases", std::to_string(pallets * u.Cases())}},
               {{"Payload", Fixed(pallets * u.weight, 1) + " kg"}}},
              false);
    Check(GkRptPageAddOuterPicture(summary, {kMargin, bottom + 20, t.Right(), t.Bottom() - 10}, whole), "a picture");
    const int32_t view = t.Page("The truck in 3-D", "Seen from the front right, the near wall open");
    Check(GkRptPageAddOuterPicture(view, {kMargin, 160, t.Right(), t.Bottom() - 10}, whole), "a picture");
    const int32_t plan = t.Page("Floor plan", "The pallets from above, numbered in the order of loading");
    Check(GkRptPageAddLayerPlan(plan, {kMargin, 170, t.Right(), 560}, deck), "a plan");
    t.Finish("Dovo pack sample: TRUCK.DLF");
    Note(t.report(), 1, {760, 190, 1040, 250}, {460, bottom - 13}, "Check the axle loads before loading the last row.");

    // Second report: one unit load of the truck.
    ReportWriter w(load, "Unit load report");
    UnitLoadPages(w, u, false);
    w.Finish("Dovo pack sample: TRUCK.DLF");
}

void BuildDpOnly(int32_t load, const std::string& tutor) {
    const Product tray{"Display tray", 200, 150, 120, 3.2, kWhiteBoard};
    Pattern a = Grid("A", 800, 600, tray, false);
    const UnitLoad u = BuildUnitLoad(load, tutor, {"Display trays on a half pallet", "HALF0806.pa4", tray, {a}, 8});
    GkSetString(u.outer, prop::kOuterName, "dvViewerDP");
    ReportWriter w(load, "Display pallet report");
    UnitLoadPages(w, u, false);
    w.Finish("Dovo pack sample: DPONLY.DLF");
}

void BuildNoMarker(int32_t load, const std::string& tutor) {
    const Product pack{"Shipper", 300, 250, 230, 11.3, kKraft};
    const UnitLoad u = BuildUnitLoad(
        load, tutor, {"Shippers on a GMA pallet", "GMA4840.pa4", pack, {Grid("A", 1219, 1016, pack, false)}, 5});
    ReportWriter r(load, "Pallet load report");
    UnitLoadPages(r, u, false);
    r.Finish("Dovo pack sample: NOMARK.DLF");
}

// A shipment of sixteen unit loads: a cover page, three pages a load (summary, 3-D, layer patterns side by side)
// and a closing page: fifty pages.
void BuildReport50(int32_t load, const std::string& tutor) {
    const char* pallets[] = {"EURO1208.pa4", "IND1210.pa4", "HALF0806.pa4", "GMA4840.pa4"};
    const double sizes[][2] = {{1200, 800}, {1200, 1000}, {800, 600}, {1219, 1016}};
    const Product products[] = {{"Carton", 300, 200, 200, 8.5, kKraft},
                                {"Crate", 400, 300, 250, 11, kBlueCrate},
                                {"Tray", 400, 200, 150, 4.5, kWhiteBoard},
                                {"Shipper", 300, 250, 230, 9.8, kKraft}};
    std::vector<UnitLoad> loads;
    for (int i = 0; i < 16; ++i) {
        const int k = i % 4;
        const Product& p = products[(i / 4 + k) % 4];
        const Pattern a = Grid("A", sizes[k][0], sizes[k][1], p, false);
        const Pattern b = Grid("B", sizes[k][0], sizes[k][1], p, true);
        LoadPlan layout{"Load " + std::to_string(i + 1) + ": " + p.name + "s", pallets[k], p, {a}, 3 + i % 4};
        if (b.Count() == a.Count()) layout.patterns.push_back(b);
        loads.push_back(BuildUnitLoad(load, tutor, layout));
    }
    GkSetString(loads.front().outer, prop::kOuterName, "dvViewerData");

    ReportWriter w(load, "Shipment report");
    std::vector<Row> rows = {{{"Load", "Pallet", "Cases", "Layers", "Weight (kg)"}}};
    double total = 0;
    int cases = 0;
    for (size_t i = 0; i < loads.size(); ++i) {
        const UnitLoad& u = loads[i];
        rows.push_back({{std::to_string(i + 1), u.pallet_file, std::to_string(u.Cases()),
                         std::to_string(u.layout.layers), Fixed(u.weight, 1)}});
        total += u.weight;
        cases += u.Cases();
    }
    rows.push_back({{"All", "", std::to_string(cases), "", Fixed(total, 1)}});
    const int32_t cover = w.Page("Shipment of 16 unit loads", "Contents and weights");
    Table(cover, kMargin, 176, {90, 240, 120, 120, w.Right() - kMargin - 570}, rows, true,
          {kGkAlignLeft, kGkAlignLeft, kGkAlignRight, kGkAlignRight, kGkAlignRight});
    for (size_t i = 0; i < loads.size(); ++i) {
        const UnitLoad& u = loads[i];
        const int32_t summary = w.Page("Load " + std::to_string(i + 1) + " of 16", u.layout.title);
        const int32_t bottom = Table(summary, kMargin, 176, {220, w.Right() - kMargin - 220}, SummaryRows(u), false);
        Text(summary, {kMargin, bottom + 20, w.Right(), bottom + 60}, "Loaded in the order of the shipment list.");
        const int32_t view = w.Page("Load " + std::to_string(i + 1) + " in 3-D", u.layout.title);
        Check(GkRptPageAddOuterPicture(view, {kMargin, 170, w.Right(), w.Bottom() - 20}, u.outer), "a picture");
        const int32_t plans = w.Page("Load " + std::to_string(i + 1) + ": layer patterns", u.layout.title);
        // The patterns side by side, or one across the page.
        const auto count = static_cast<int32_t>(u.pattern_outers.size());
        const int32_t each = (w.Right() - kMargin) / count;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t x = kMargin + k * each;
            Text(plans, {x, 170, x + each - 10, 196}, "Pattern " + u.layout.patterns[size_t(k)].name, kBodySize, true,
                 kInk, kGkAlignCentre);
            Check(GkRptPageAddLayerPlan(plans, {x, 200, x + each - 10, 200 + (count == 1 ? 500 : 400)},
                                        u.pattern_outers[size_t(k)]),
                  "a plan");
        }
        Table(plans, kMargin, 740, {220, w.Right() - kMargin - 220},
              {{{"Case", CaseText(u.layout.product)}},
               {{"Cases per layer", std::to_string(u.PerLayer())}},
               {{"Layers", std::to_string(u.layout.layers)}}},
              false);
    }
    const int32_t last = w.Page("Notes", "Handling and paperwork");
    const char* notes[] = {"Keep the loads dry and out of the sun.", "Do not stack loads of crates.",
                           "Each load carries its label on two sides.", "Weights include the pallets."};
    int32_t y = 176;
    for (const char* n : notes) {
        Text(last, {kMargin, y, w.Right(), y + 26}, std::string("\x95 ") + n);
        y += 30;
    }
    w.Finish("Dovo pack sample: REPORT50.DLF");
}

const Sample kSamples[] = {{"PALLET.DLF", BuildPallet},
                           {"TRUCK.DLF", BuildTruck},
                           {"DPONLY.DLF", BuildDpOnly},
                           {"NOMARK.DLF", BuildNoMarker},
                           {"REPORT50.DLF", BuildReport50}};

// The picture file of the title bands: a pallet with three cases on it, drawn without text.
QImage Logo() {
    QImage img(240, 96, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(2, 2, 236, 92), 14, 14);
    p.setBrush(QColor(222, 184, 135));
    p.drawRect(QRectF(40, 70, 160, 8));
    for (int x : {44, 112, 180}) p.drawRect(QRectF(x, 78, 16, 10));
    const QColor cases[] = {QColor(196, 160, 112), QColor(70, 120, 190), QColor(196, 160, 112)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(cases[i]);
        p.drawRect(QRectF(46 + i * 50, 36, 46, 33));
    }
    p.setBrush(QColor(31, 56, 100));
    p.drawRect(QRectF(71, 8, 46, 27));
    p.drawRect(QRectF(121, 8, 46, 27));
    return img;
}

int Build(const std::string& install) {
    const std::string tutor = dovo::win::AddBackslash(install) + "Tutor/";
    const std::string reports = dovo::win::AddBackslash(install) + "Reports/";
    const std::string images = dovo::win::AddBackslash(install) + "Images/";
    std::filesystem::create_directories(reports);
    std::filesystem::create_directories(images);
    if (!Logo().save(QString::fromStdString(images + kLogo), "PNG")) Fail("cannot write " + images + kLogo);
    for (const Sample& s : kSamples) {
        const int32_t file = GkNewFile();
        s.build(GkFileNewLoad(file), tutor);
        if (GkFileSave(file, reports + s.file) != kGkOk) Fail("cannot write " + reports + s.file);
        GkDeleteFile(file);
        std::printf("%s\n", s.file.c_str());
    }
    return 0;
}

int Pictures(const std::string& install, const std::string& out) {
    const std::string reports = dovo::win::AddBackslash(install) + "Reports/";
    IwSet3DIDir(dovo::win::AddBackslash(install) + "Images/");
    std::filesystem::create_directories(out);
    for (const std::string& name : dovo::win::ListFiles(reports, "DLF")) {
        const int32_t file = GkNewFile();
        if (GkFileLoad(file, reports + name) != kGkOk) Fail("cannot read " + reports + name);
        const int32_t load = GkFileGetLoad(file, 0);
        const std::string stem = name.substr(0, name.rfind('.'));
        for (int32_t r = 0; r < GkLoadGetNumReports(load); ++r) {
            const int32_t report = GkLoadGetReport(load, r);
            int32_t w = 0, h = 0;
            GkRptGetPageSize(report, w, h);
            for (int32_t n = 1; n < GkRptGetNumPages(report); ++n) {
                QImage img(w, h, QImage::Format_RGB32);
                img.fill(Qt::white);
                {
                    QPainter p(&img);
                    GkRptOnPreview(report, &p, n);
                }
                const std::string png = dovo::win::AddBackslash(out) + stem + "-r" + std::to_string(r + 1) + "-p" +
                                        (n < 10 ? "0" : "") + std::to_string(n) + ".png";
                if (!img.save(QString::fromStdString(png), "PNG")) Fail("cannot write " + png);
                std::printf("%s\n", png.c_str());
            }
        }
        GkDeleteFile(file);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    try {
        if (argc == 2) return Build(argv[1]);
        if (argc == 4 && std::string(argv[1]) == "--png") return Pictures(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_reports: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: make_sample_reports INSTALL | make_sample_reports --png INSTALL OUT\n");
    return 2;
}
