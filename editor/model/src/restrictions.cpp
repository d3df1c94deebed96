// Restriction checks of a load: gross weight, axle loads, inner-type counts, support, height, centre of gravity,
// pure columns and even layers. Each finding is one line whose first character is its severity ("V" violation, "W"
// warning, "I" information) followed by the dictionary text; the lines go to the caller's sink in check order.
//
// The checks read the view extents, layer bases and statistics of the last recompute of the layer picture. Support
// and column tests look only at the blocks that can touch a block: the candidates are found in a list sorted by
// x0, within the longest block's length before the block, so a layer is not compared pair by pair.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dovo/editor_model/file_layout.hpp"
#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/text_ids.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "int_math.hpp"

namespace dovo::editor {
namespace {

// A support shares at least this many per cent of a block's footprint.
constexpr int64_t kSupportedPercent = 66;
// Tops within this many units under a block's bottom carry it; tops of an even layer differ by no more.
constexpr int64_t kLevelTolerance = 3;

void AddLine(std::vector<std::string>* lines, const char* severity, const std::string& text) {
    if (lines) lines->push_back(severity + text);
}

// The blocks of a list sorted by x0, with the longest x extent: the blocks whose footprint can meet [x0, x1] start
// within [x0 - longest, x1].
class ByX {
public:
    explicit ByX(const BlockList& list) {
        blocks_.reserve(list.size());
        for (const auto& b : list) {
            blocks_.push_back(b.get());
            longest_ = std::max<int64_t>(longest_, int64_t(b->x1) - b->x0);
        }
        std::sort(blocks_.begin(), blocks_.end(), [](const CBoxBlock* a, const CBoxBlock* b) { return a->x0 < b->x0; });
    }
    // Calls visit for every block whose x range meets [x0, x1] (edges included); stops when visit gives true.
    template <typename Visit>
    bool Any(int64_t x0, int64_t x1, Visit visit) const {
        auto it = std::lower_bound(blocks_.begin(), blocks_.end(), x0 - longest_,
                                   [](const CBoxBlock* b, int64_t v) { return b->x0 < v; });
        for (; it != blocks_.end() && (*it)->x0 <= x1; ++it)
            if ((*it)->x1 >= x0 && visit(**it)) return true;
        return false;
    }

private:
    std::vector<const CBoxBlock*> blocks_;
    int64_t longest_ = 0;
};

// Whether the supports carry at least two thirds of the block's footprint. Lengths are whole millimetres; the
// contact of two footprints is their overlap on each axis (a support under the middle of a longer block carries
// only its own width). A block without footprint counts as supported.
template <typename IsSupport>
bool Supported(const CBoxBlock& p, const ByX& candidates, int64_t scale, IsSupport is_support) {
    const int64_t area = (int64_t(p.x1) - p.x0) / scale * ((int64_t(p.y1) - p.y0) / scale);
    if (area <= 0) return true;
    int64_t contact = 0;
    candidates.Any(p.x0, p.x1, [&](const CBoxBlock& q) {
        if (&q == &p || !is_support(q) || q.y1 < p.y0 || p.y1 < q.y0) return false;
        const int64_t ox = std::min<int64_t>(p.x1, q.x1) - std::max<int64_t>(p.x0, q.x0);
        const int64_t oy = std::min<int64_t>(p.y1, q.y1) - std::max<int64_t>(p.y0, q.y0);
        contact += ox / scale * (oy / scale);
        return false;
    });
    return contact * 100 / area >= kSupportedPercent;
}

}  // namespace

// --- Inner types ---------------------------------------------------------------------------------------------------
int CLoadModel::CheckInnerTypes(std::vector<std::string>* lines) {
    CLoadModel& m = *this;
    uint8_t* h = m.image.header.data();
    WriteShort(h + kHFlagTooFew, 1);
    WriteShort(h + kHFlagFewer, 1);
    int any = 0;
    for (const auto& t : m.inner_types) {
        const int32_t placed = m.CountInnerTypeBoxes(t.get());
        const int32_t ordered = ReadShort(t->record.data() + kItCountOrdered);
        const int32_t minimum = ReadShort(t->record.data() + kItCountMinimum);
        int text = 0;
        if (placed < minimum) {
            text = text::kTooFewBoxes;
            WriteShort(h + kHFlagTooFew, 0);
        } else if (placed < ordered) {
            text = text::kFewerThanOrdered;
            WriteShort(h + kHFlagFewer, 0);
        } else if (placed > minimum) {
            text = text::kMoreThanOrdered;
        }
        if (text == 0) continue;
        any = 1;
        AddLine(lines, "W", DictText(text) + " \"" + t->name + "\" " + DictText(text::kArePlaced));
    }
    return any;
}

// --- The checks ----------------------------------------------------------------------------------------------------
void CLoadModel::AddRestrictionLine(std::vector<std::string>* lines, int text_id) {
    AddLine(lines, "I", DictText(text_id));
}

void CLoadModel::CheckRestrictions(std::vector<std::string>* lines) {
    int violations = 0, warnings = 0;
    // The load's weight against what the outer may carry.
    if (GetAllowedWeight() < GetLoadWeight()) {
        AddLine(lines, "V", DictText(text::kTooHeavy));
        violations = 1;
    }
    // All four axles against their permitted loads, whatever the axle count.
    for (int k = 1; k <= 4; ++k) {
        const double permitted = ReadFloat(image.axle_record.data() + kAxPermitted + 4 * (k - 1));
        if (!(permitted >= stats.axle_loads[std::size_t(k - 1)])) {
            AddLine(lines, "V", DictText(text::kAxle) + char('0' + k) + DictText(text::kAxleOverLoad));
            ++violations;
        }
    }
    // Inner-type counts (a warning), support, height (violations), centre of gravity (a warning).
    if (CheckInnerTypes(lines)) warnings = 1;
    if (!CheckSupport()) {
        AddLine(lines, "V", DictText(text::kUnsupported));
        ++violations;
    }
    if (CheckHeight()) {
        AddLine(lines, "V", DictText(text::kTooHigh));
        ++violations;
    }
    if (!CheckCenterOfGravity()) {
        AddLine(lines, "W", DictText(text::kCentreOfGravity));
        ++warnings;
    }
    // Pure columns, or even layers below the top layer.
    if (header.load_type == kLoadTypeColumns && layers.size() > 1) {
        if (!CheckColumns(layers[1]->blocks)) {
            AddLine(lines, "V", DictText(text::kMixedColumn));
            ++violations;
        }
    } else if (header.load_type == kLoadTypeLayers) {
        for (std::size_t i = 1; i + 1 < layers.size(); ++i) {
            if (IsLayerUneven(layers[i]->blocks)) {
                AddLine(lines, "V", DictText(text::kUnevenLayer));
                ++violations;
                break;
            }
        }
    }
    // The result; a load with nothing to report says that all restrictions are met.
    stats.violation = violations > 0;
    if (violations == 0 && warnings == 0) AddRestrictionLine(lines, text::kAllMet);
}

bool CLoadModel::CheckSupport() const {
    for (std::size_t i = 1; i < layers.size(); ++i) {
        if (!CheckLayerSupport(layers[i]->blocks)) return false;
        if (i > 1 && !CheckLayerOnLayer(layers[i]->blocks, layers[i - 1]->blocks)) return false;
    }
    return true;
}

bool CLoadModel::CheckLayerSupport(const BlockList& list) const {
    const int64_t scale = std::max<int64_t>(header.iscale, 1);
    const ByX candidates(list);
    for (const auto& p : list) {
        if (p->z0 == 0) continue;
        const int64_t bottom = p->z0;
        if (!Supported(*p, candidates, scale,
                       [bottom](const CBoxBlock& q) { return q.z1 >= bottom - kLevelTolerance && q.z1 <= bottom; }))
            return false;
    }
    return true;
}

bool CLoadModel::CheckLayerOnLayer(const BlockList& list, const BlockList& below) const {
    const int64_t scale = std::max<int64_t>(header.iscale, 1);
    const ByX candidates(below);
    for (const auto& p : list) {
        if (p->z0 != 0) continue;
        if (!Supported(*p, candidates, scale, [](const CBoxBlock&) { return true; })) return false;
    }
    return true;
}

bool CLoadModel::CheckHeight() const {
    if (layers.empty()) return false;
    const CLoadLayer& top = *layers.back();
    double h = SafeRatio(double(top.base) + double(top.top), header.scale);
    if (switches.top_frame != 0) h += layer_edit.pad_thickness;
    return h > double(ReadFloat(image.header.data() + kHMaxHeight)) + 0.5;
}

bool CLoadModel::CheckColumns(const BlockList& list) const {
    if (header.load_type != kLoadTypeColumns) return true;
    const ByX candidates(list);
    for (const auto& p : list) {
        if (p->z0 != 0) continue;
        const bool mixed = candidates.Any(p->x0, p->x1, [&p](const CBoxBlock& q) {
            return q.inner_type != p->inner_type && CBoxBlock::FootprintOverlaps(*p, q);
        });
        if (mixed) return false;
    }
    return true;
}

bool CLoadModel::CheckCenterOfGravity() const {
    if (!(header.scale > 0)) return false;
    const double r = ReadFloat(image.header.data() + kHCogRadius);
    const double dx = (view.view_length * 0.5 - stats.cog_x) / header.scale;
    const double dy = (view.view_width * 0.5 - stats.cog_y) / header.scale;
    const double base = layers.size() > 1 ? layers[1]->base : 0;
    const double highest = base + double(ReadFloat(image.header.data() + kHCogMaxHeight)) * header.scale;
    return r * r >= dx * dx + dy * dy && highest > stats.cog_z;
}

bool CLoadModel::IsMoveOverlapping(const BlockList& list, const CBoxBlock& block) {
    for (const auto& q : list)
        if (q.get() != &block && q->z1 > block.z0 && CBoxBlock::FootprintOverlaps(block, *q)) return true;
    return false;
}

bool CLoadModel::IsLayerUneven(const BlockList& list) {
    if (list.empty()) return false;
    int64_t low = list.front()->z1, high = low;
    for (const auto& b : list) {
        if (b->z0 != 0 || b->nz != 1) return true;
        low = std::min<int64_t>(low, b->z1);
        high = std::max<int64_t>(high, b->z1);
    }
    return high - low > kLevelTolerance;
}

}  // namespace dovo::editor
