#pragma once
// Small load models built in a test: inner-type records, inner types and blocks.
#include <algorithm>
#include <cstring>
#include <memory>

#include "dovo/editor_model/load_model.hpp"
#include "dovo/editor_model/projection.hpp"

namespace dovo::editor::test {

// An inner-type record with the fields the tests need; sizes in millimetres, 2.5 kg a box.
inline CInnerType::Record MakeRecord(int number, const char* kind, float l, float w, float h, int orientation_class = 1,
                                     const char* name = "BOX", const char* short4 = "    ", const char* short2 = "  ") {
    CInnerType::Record r{};
    std::memset(r.data(), ' ', r.size());
    WriteShort(r.data(), int16_t(number));
    std::memcpy(r.data() + 2, name, std::min<std::size_t>(12, std::strlen(name)));
    std::memcpy(r.data() + 14, short2, 2);
    WriteInt(r.data() + 16, 3);
    std::memcpy(r.data() + 20, kind, std::min<std::size_t>(20, std::strlen(kind)));
    std::memcpy(r.data() + 77, short4, 4);
    WriteFloat(r.data() + 137, l);
    WriteFloat(r.data() + 141, w);
    WriteFloat(r.data() + 145, h);
    WriteFloat(r.data() + 149, 2.5f);
    WriteShort(r.data() + 177, int16_t(orientation_class));
    return r;
}

// A block of a type (may be null) at an origin, with counts.
inline std::unique_ptr<CBoxBlock> Block(CInnerType* type, int orientation, int x, int y, int z, int nx = 1, int ny = 1,
                                        int nz = 1) {
    auto b = std::make_unique<CBoxBlock>();
    b->inner_type = type;
    b->inner_type_number = type ? type->number : 0;
    b->orientation = orientation;
    b->x = x;
    b->y = y;
    b->z = z;
    b->nx = nx;
    b->ny = ny;
    b->nz = nz;
    return b;
}

// Appends an inner type to the model's inner types: sizes in millimetres (the model's scale converts them), weight
// in kilograms a box.
inline CInnerType* AddType(CLoadModel& m, float l, float w, float h, float weight, const char* kind = "000") {
    CInnerType::Record r = MakeRecord(int(m.inner_types.size()) + 1, kind, l, w, h);
    WriteFloat(r.data() + 149, weight);
    m.inner_types.push_back(std::make_unique<CInnerType>(r, m));
    return m.inner_types.back().get();
}

// Appends a block to a layer, adding empty layers up to it.
inline CBoxBlock* AddBlock(CLoadModel& m, std::size_t layer, CInnerType* type, int x, int y, int z, int nx = 1,
                           int ny = 1, int nz = 1, int orientation = 1) {
    while (m.layers.size() <= layer) m.layers.push_back(std::make_unique<CLoadLayer>());
    m.layers[layer]->blocks.push_back(Block(type, orientation, x, y, z, nx, ny, nz));
    return m.layers[layer]->blocks.back().get();
}

// The model's direction for a picture, then the projection's scale for it, as a view sets up its picture: with
// the view set-up alone, or with the forced recompute a picture's drawing starts with.
inline void SetUpView(CLoadModel& m, CProjection& p, int picture) {
    m.SetUpView(picture);
    p.SetUpView(picture);
}
inline void SetUpPicture(CLoadModel& m, CProjection& p, int picture) {
    m.Recompute(picture, 1);
    p.SetUpView(picture);
}

}  // namespace dovo::editor::test
