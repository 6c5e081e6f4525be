#pragma once

#include <QColor>
#include <cstdint>

namespace zentrova::gui {

// The program's colours are 0x00BBGGRR (red in the low byte).
inline QColor ToQColor(uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

inline uint32_t FromQColor(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
         (static_cast<uint32_t>(color.blue()) << 16);
}

}  // namespace zentrova::gui
