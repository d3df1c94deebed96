// The default steps of the load model: recomputation and the view terms, outer size and derived sizes, the inner-type
// check, column building, layer splitting and the block merges. The model calls them through the installed steps,
// so a test can record their order.
#include <algorithm>
#include <cmath>

#include "dovo/editor_model/load_model.hpp"
#include "int_math.hpp"
#include "model_steps.hpp"

namespace dovo::editor {
namespace {

class DefaultSteps : public LoadSteps {
public:
    void Recompute(CLoadModel& m, int picture, int force) override { RecomputeModel(m, picture, force); }
    void RefreshViewTerms(CLoadModel& m) override { RefreshModelViewTerms(m); }

    void ComputeOuterSize(CLoadModel& m) override {
        const uint8_t* h = m.image.header.data();
        m.header.outer_length = m.MmToUnits(ReadFloat(h + 1613));
        m.header.outer_width = m.MmToUnits(ReadFloat(h + 1617));
        m.header.outer_height = m.MmToUnits(ReadFloat(h + 1621));
        m.header.outer_has_size =
            (m.header.outer_length != 0 || m.header.outer_width != 0 || m.header.outer_height != 0);
        m.header.overhang_length = m.MmToUnits(ReadFloat(h + 1629));
        m.header.overhang_width = m.MmToUnits(ReadFloat(h + 1633));
        m.header.reference_length = m.MmToUnits(ReadFloat(h + 1669));
        m.header.reference_width = m.MmToUnits(ReadFloat(h + 1673));
        m.header.reference_height = m.MmToUnits(ReadFloat(h + 1677));
        m.header.height_limit = m.MmToUnits(ReadFloat(h + 1649));
    }

    void ComputeDerivedSizes(CLoadModel& m) override {
        const uint8_t* h = m.image.header.data();
        const double ol = double(ReadFloat(h + 1629)) * m.header.scale;
        const double ow = double(ReadFloat(h + 1633)) * m.header.scale;
        m.space.space_length = std::max(
            m.header.outer_length, TruncToInt32(double(ReadFloat(h + 1613)) * m.header.scale + 2 * ol + 0.49999999));
        m.space.space_width = std::max(
            m.header.outer_width, TruncToInt32(double(ReadFloat(h + 1617)) * m.header.scale + 2 * ow + 0.49999999));
        m.space.space_height = std::max(m.header.outer_height, m.header.height_limit);
        if (!m.header.outer_has_size) {
            m.space.space_length = m.header.reference_length;
            m.space.space_width = m.header.reference_width;
        }
        if (m.header.overhang_length < 0) {
            m.space.usable_x_from = TruncToInt32(0.49999999 - ol);
            m.space.usable_x_to =
                ClampToInt32(int64_t(TruncToInt32(m.header.overhang_length - 0.49999999)) + m.space.space_length);
        } else {
            m.space.usable_x_from = 0;
            m.space.usable_x_to = m.space.space_length;
        }
        if (m.header.overhang_width < 0) {
            m.space.usable_y_from = TruncToInt32(0.49999999 - ow);
            m.space.usable_y_to =
                ClampToInt32(int64_t(TruncToInt32(m.header.overhang_width - 0.49999999)) + m.space.space_width);
        } else {
            m.space.usable_y_from = 0;
            m.space.usable_y_to = m.space.space_width;
        }
        m.space.usable_length = ClampToInt32(int64_t(m.space.usable_x_to) - m.space.usable_x_from);
        m.space.usable_width = ClampToInt32(int64_t(m.space.usable_y_to) - m.space.usable_y_from);
    }

    int CheckInnerTypes(CLoadModel& m) override { return CheckModelInnerTypes(m, nullptr); }
    void BuildColumns(CLoadModel& m, BlockList& list) override { BuildModelColumns(m, list); }
    void SplitIntoLayers(CLoadModel& m) override { SplitModelIntoLayers(m); }
    void MergeBlocks(CLoadModel&, BlockList& list, CBoxBlock* excluded) override { MergeListBlocks(list, excluded); }
    void MergeStackedBlocks(CLoadModel&, BlockList& list) override { MergeListStacked(list); }
    void MergeAlongWidth(CLoadModel&, BlockList& list) override { MergeListAlongWidth(list); }
};

LoadSteps* g_steps = nullptr;

}  // namespace

LoadSteps& DefaultLoadSteps() {
    static DefaultSteps steps;
    return steps;
}

LoadSteps& CurrentLoadSteps() { return g_steps ? *g_steps : DefaultLoadSteps(); }
void SetLoadSteps(LoadSteps* steps) { g_steps = steps; }

ScopedLoadSteps::ScopedLoadSteps(LoadSteps& steps) : previous_(g_steps) { g_steps = &steps; }
ScopedLoadSteps::~ScopedLoadSteps() { g_steps = previous_; }

}  // namespace dovo::editor
