// The default steps of the load model. Outer size and derived sizes are complete; the rest are stand-ins that keep
// a read load as the file gives it until recomputation, view set-up, checks, layer operations and block merging
// are built:
// - Recompute: turns every layer to the picture's corner, sorts it into painter's order, refreshes tops and bases;
//   it does not yet compute statistics, corner posts, the top frame or axle and zone loads, and writes nothing
//   into the file image.
// - RefreshViewTerms: view length, width and height = the space's.
// - CheckInnerTypes: reports nothing and leaves the header flags as read.
// - BuildColumns, SplitIntoLayers, MergeBlocks, MergeStackedBlocks, MergeAlongWidth: leave the blocks as they are.
#include <algorithm>
#include <cmath>

#include "dovo/editor_model/load_model.hpp"

namespace dovo::editor {
namespace {

class StandInSteps : public LoadSteps {
public:
    void Recompute(CLoadModel& m, int picture, int force) override {
        if (!force && m.view.active_picture == picture) return;
        m.view.active_picture = picture;
        m.view.corner = picture == kPictureLayer ? 1 : m.view.corner_3d;
        RefreshViewTerms(m);
        int32_t base = 0;
        for (auto& layer : m.layers) {
            m.ToViewCorner(layer->blocks);
            CLoadModel::SortLayerBlocks(layer->blocks);
            layer->UpdateTop();
            layer->base = base;
            base += layer->top;
        }
    }

    void RefreshViewTerms(CLoadModel& m) override {
        m.view.view_length = m.space.space_length;
        m.view.view_width = m.space.space_width;
        m.view.view_height = m.space.space_height;
    }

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
        m.space.space_length =
            std::max(m.header.outer_length,
                     int32_t(std::trunc(double(ReadFloat(h + 1613)) * m.header.scale + 2 * ol + 0.49999999)));
        m.space.space_width =
            std::max(m.header.outer_width,
                     int32_t(std::trunc(double(ReadFloat(h + 1617)) * m.header.scale + 2 * ow + 0.49999999)));
        m.space.space_height = std::max(m.header.outer_height, m.header.height_limit);
        if (!m.header.outer_has_size) {
            m.space.space_length = m.header.reference_length;
            m.space.space_width = m.header.reference_width;
        }
        if (m.header.overhang_length < 0) {
            m.space.usable_x_from = int32_t(std::trunc(0.49999999 - ol));
            m.space.usable_x_to = int32_t(std::trunc(m.header.overhang_length - 0.49999999)) + m.space.space_length;
        } else {
            m.space.usable_x_from = 0;
            m.space.usable_x_to = m.space.space_length;
        }
        if (m.header.overhang_width < 0) {
            m.space.usable_y_from = int32_t(std::trunc(0.49999999 - ow));
            m.space.usable_y_to = int32_t(std::trunc(m.header.overhang_width - 0.49999999)) + m.space.space_width;
        } else {
            m.space.usable_y_from = 0;
            m.space.usable_y_to = m.space.space_width;
        }
        m.space.usable_length = m.space.usable_x_to - m.space.usable_x_from;
        m.space.usable_width = m.space.usable_y_to - m.space.usable_y_from;
    }

    int CheckInnerTypes(CLoadModel&) override { return 0; }
    void BuildColumns(CLoadModel&, BlockList&) override {}
    void SplitIntoLayers(CLoadModel&) override {}
    void MergeBlocks(CLoadModel&, BlockList&, CBoxBlock*) override {}
    void MergeStackedBlocks(CLoadModel&, BlockList&) override {}
    void MergeAlongWidth(CLoadModel&, BlockList&) override {}
};

LoadSteps* g_steps = nullptr;

}  // namespace

LoadSteps& DefaultLoadSteps() {
    static StandInSteps steps;
    return steps;
}

LoadSteps& CurrentLoadSteps() { return g_steps ? *g_steps : DefaultLoadSteps(); }
void SetLoadSteps(LoadSteps* steps) { g_steps = steps; }

ScopedLoadSteps::ScopedLoadSteps(LoadSteps& steps) : previous_(g_steps) { g_steps = &steps; }
ScopedLoadSteps::~ScopedLoadSteps() { g_steps = previous_; }

}  // namespace dovo::editor
