#pragma once
// The one place for each rule of how the load editor paints: colours, hatches, the stipple, fonts, the device's
// resolution and the painter's starting state. Every drawing of the editor goes through these.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPolygon>
#include <cstdint>
#include <string>

namespace dovo::editor {

// Hatch styles 0-5 of the suite (horizontal, vertical, forward diagonal, backward diagonal, cross, diagonal cross);
// any other style is solid.
Qt::BrushStyle HatchStyle(int style);
// A hatch brush of a style in a colour.
QBrush HatchBrush(int style, const QColor& color);
// The starting state of every painter the editor draws with: no antialiasing, a black pen one pixel wide, no brush,
// a white background in transparent mode.
void PrepareEditorPainter(QPainter& painter);
// Makes the boxes a painter draws on a device of any scale cover what they cover at one device pixel to a pixel,
// where it changes nothing. There Qt puts a pen one pixel wide on the pixels right of and below its line, and boxes
// count on that: a box covers its outline from x0 to x1 inclusive, so the next one, placed at x1 or x1 + 1 as the
// scene's scale rounds, meets it. At any other scale Qt centres the pen on the line, half a pixel short of that, and
// cuts the outline's corners, so at the longer steps what lies under the boxes would show between them. Moved half a
// pixel right and down, with square corners, the outline lies where it does at one to one.
void AlignPenToPixels(QPainter& painter);
// How far AlignPenToPixels moves a painter on a device of this many device pixels to a pixel.
QPointF PenAlignment(double device_pixel_ratio);
// Darkens every other pixel inside the polygon (winding fill): a black checkerboard brush clipped to it, which a
// printer can draw as well as a screen.
void StipplePolygon(QPainter& painter, const QPolygon& polygon);
// A font by pixel height (at least 1); the family is a name fontconfig resolves.
QFont EditorFont(const char* family, int pixel_height, int weight = QFont::Normal);
// The device's vertical resolution in dots per inch (96 for a plain image).
int LogPixelsY(const QPainter& painter);

}  // namespace dovo::editor
