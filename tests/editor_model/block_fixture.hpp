#pragma once
// A layer of blocks for the block operations: a 1200 x 800 x 1500 mm space at scale 100 (the whole floor usable),
// the layer picture 800 x 500 pixels set up, and two inner types A and B of 400 x 300 x 200 mm (40000 x 30000 x
// 20000 units). Blocks are described as "A 400,0,200 2x1x1" (type, x0, y0, z0 in millimetres, counts), with "@n"
// after the type for an orientation other than 1 and " origin!" when the origin is not the extents' low corner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/ui/hooks.hpp"
#include "model_fixture.hpp"
#include "recording_host.hpp"

namespace dovo::editor::test {

class BlockLayer : public ::testing::Test {
public:
    static constexpr int32_t kBoxX = 40000, kBoxY = 30000, kBoxZ = 20000;

    BlockLayer() {
        m.space.space_length = m.space.usable_x_to = 120000;
        m.space.space_width = m.space.usable_y_to = 80000;
        m.space.space_height = m.header.height_limit = 150000;
        m.view.picture_rect_layer = {0, 0, 800, 500};
        m.SetUpView(kPictureLayer);
        a = AddType(m, 400, 300, 200, 10);
        b = AddType(m, 400, 300, 200, 10);
    }

    BlockList& List() { return m.layers[1]->blocks; }

    // Appends a block at an origin in millimetres; its extents follow from the origin and counts (corner 1).
    CBoxBlock* Put(CInnerType* type, double x_mm, double y_mm, double z_mm, int nx = 1, int ny = 1, int nz = 1,
                   int orientation = 1) {
        BlockList one;
        one.push_back(Block(type, orientation, int(x_mm * 100), int(y_mm * 100), int(z_mm * 100), nx, ny, nz));
        m.ToViewCorner(one);
        List().push_back(std::move(one.front()));
        return List().back().get();
    }

    static std::string Mm(int32_t units) {
        char text[32];
        if (units % 100 == 0)
            std::snprintf(text, sizeof text, "%d", units / 100);
        else
            std::snprintf(text, sizeof text, "%.2f", units / 100.0);
        return text;
    }

    std::string Describe(const CBoxBlock& blk) const {
        std::string s = blk.inner_type == a ? "A" : blk.inner_type == b ? "B" : "?";
        if (blk.orientation != 1) s += "@" + std::to_string(blk.orientation);
        s += " " + Mm(blk.x0) + "," + Mm(blk.y0) + "," + Mm(blk.z0) + " " + std::to_string(blk.nx) + "x" +
             std::to_string(blk.ny) + "x" + std::to_string(blk.nz);
        if (blk.x != blk.x0 || blk.y != blk.y0 || blk.z != blk.z0) s += " origin!";
        return s;
    }

    std::vector<std::string> Blocks(const BlockList& list) const {
        std::vector<std::string> out;
        for (const auto& blk : list) out.push_back(Describe(*blk));
        return out;
    }
    std::vector<std::string> Blocks() { return Blocks(List()); }

    // The layer-picture pixel of a model point (the picture starts at the client's origin).
    XYPoint Pixel(double x_mm, double y_mm) const { return m.ModelToScreen(int(x_mm * 100), int(y_mm * 100), 0); }

    CLoadModel m;
    CInnerType* a = nullptr;
    CInnerType* b = nullptr;
    ui::RecordingHost host;
    ui::ScopedHost scope{host};
};

}  // namespace dovo::editor::test
