#include "dovo/ui/qt_bridge.hpp"

#include "dovo/win/text.hpp"

namespace dovo::ui {

QString FromCp1252(const std::string& bytes) { return QString::fromStdString(win::Cp1252ToUtf8(bytes)); }

std::string ToCp1252(const QString& text) { return win::Utf8ToCp1252(text.toStdString()); }

QColor ColorFromRgb(uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

uint32_t RgbFromColor(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
           static_cast<uint32_t>(color.blue()) << 16;
}

}  // namespace dovo::ui
