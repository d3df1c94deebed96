#pragma once
// Where the programs' own values meet Qt: their texts are Windows-1252 bytes and their colours RGB values with red
// in the low byte. Every conversion to and from Qt goes through these, so each rule has one place.
#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

namespace dovo::ui {

// Windows-1252 bytes for Qt, and a Qt text back as Windows-1252 bytes (what the code page lacks becomes "?").
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);
// An RGB value of the suite (red in the low byte) for Qt; the top byte is ignored. And a Qt colour back as such a
// value (top byte 0).
QColor ColorFromRgb(uint32_t rgb);
uint32_t RgbFromColor(const QColor& color);

}  // namespace dovo::ui
