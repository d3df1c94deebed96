// The 3-D picture of an outer, shared by GkLoadDraw and the report pages.
#pragma once

#include "dovo/gk/counters.hpp"
#include "geometry.hpp"
#include "store.hpp"

#include <QRectF>

#include <cstdint>
#include <vector>

class QPainter;

namespace dovo::gk::detail {

// The size an outer is drawn at (kernel units; a container read from its header alone keeps its load-space height).
Vec3 DrawnSize(const Object& outer);

// The most solids a picture is made of, or the pictures of outers of one report page together, so that a picture or a
// page costs at most a fixed amount of time and memory however many outers its outers place (a tree 8 levels deep of 8
// would make 16,777,216) and however many pictures it shows.
inline constexpr uint64_t kPictureSolids = kGkPageSolids;
// The depth of a picture that is not drawn at all: the budget ran out before it.
inline constexpr int kNoPicture = -1;

// How many levels of inners each of pictures drawn together follows (tops: the outer of each picture, in drawing
// order): the inners are followed only as deep as keeps all the pictures together within kPictureSolids, one depth for
// them all, and the outers at that depth are drawn whole, as boxes of their own size, so each picture keeps its
// outline. When the tops alone already pass the budget, each picture in order is its top alone while the budget lasts
// and kNoPicture after.
std::vector<int> PictureDepths(const std::vector<const Object*>& tops);

// Draws the outer with everything its inners place down to depth levels, fitted into rect with a 5% margin and
// clipped to it; wire draws outlines only.
void DrawOuterPicture(QPainter& painter, const Object& outer, const QRectF& rect, bool wire, int depth);

}  // namespace dovo::gk::detail
