#pragma once
// The handles of a selected rectangle that a drag resizes: which edge or corner lies under the pointer. The load
// editor's layer view and the report viewer's annotations number them alike.
#include <cstdint>

namespace dovo::ui {

enum ResizeHandle : int16_t {
    kHandleNone = 0,
    kHandleTop = 1,
    kHandleBottom = 2,
    kHandleLeft = 3,
    kHandleRight = 4,
    kHandleTopLeft = 5,
    kHandleTopRight = 6,
    kHandleBottomLeft = 7,
    kHandleBottomRight = 8,
};

}  // namespace dovo::ui
