// The 3-D picture of an outer, shared by GkLoadDraw and the report pages.
#pragma once

#include "geometry.hpp"
#include "store.hpp"

#include <QRectF>

class QPainter;

namespace dovo::gk::detail {

// The size an outer is drawn at (kernel units; a container read from its header alone keeps its load-space height).
Vec3 DrawnSize(const Object& outer);

// Draws the outer with everything its inners place, fitted into rect with a 5% margin and clipped to it; wire draws
// outlines only.
void DrawOuterPicture(QPainter& painter, const Object& outer, const QRectF& rect, bool wire);

}  // namespace dovo::gk::detail
