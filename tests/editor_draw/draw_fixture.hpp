#pragma once
// Models for the drawing tests: a space, inner types of any kind code, blocks, and a painter on a recording device.
#include <QPainter>
#include <cstring>
#include <memory>

#include "dovo/editor_draw/load_drawing.hpp"
#include "dovo/editor_draw/paint.hpp"
#include "dovo/editor_model/text_support.hpp"
#include "model_fixture.hpp"
#include "recording_device.hpp"

namespace dovo::editor::test {

// A 1200 x 800 x 1500 mm space (scale 100).
inline void SetSpace(CLoadModel& m, int32_t length = 120000, int32_t width = 80000, int32_t height = 150000) {
    m.space.space_length = length;
    m.space.space_width = width;
    m.space.space_height = height;
}
// The same space, shown through the projection in 1000 x 800 pictures.
inline void SetSpace(CLoadModel& m, CProjection& p, int32_t length = 120000, int32_t width = 80000,
                     int32_t height = 150000) {
    SetSpace(m, length, width, height);
    p.picture_rect_layer = {0, 0, 1000, 800};
    p.picture_rect_3d = {0, 0, 1000, 800};
}

// An inner type with a kind code and an RGB colour (above 16, so no colour table is needed).
inline CInnerType* AddKindType(CLoadModel& m, const char* kind, float l, float w, float h, int32_t rgb,
                               int orientation_class = 1, const char* short4 = "    ") {
    CInnerType::Record r = MakeRecord(int(m.inner_types.size()) + 1, kind, l, w, h, orientation_class, "BOX", short4);
    WriteInt(r.data() + 16, rgb);
    m.inner_types.push_back(std::make_unique<CInnerType>(r, m));
    return m.inner_types.back().get();
}

// A painter on a recording device, prepared as the editor prepares its painters.
struct Recorder {
    Recorder() : device(1000, 800), painter(&device) { PrepareEditorPainter(painter); }
    std::vector<Painted>& Record() { return device.Record(); }
    RecordingDevice device;
    QPainter painter;
};

// Sets one block's view extents to a box (units), z0 at z.
inline void Extents(CBoxBlock& b, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1) {
    b.x0 = x0, b.x1 = x1, b.y0 = y0, b.y1 = y1, b.z0 = z0, b.z1 = z1;
}

}  // namespace dovo::editor::test
