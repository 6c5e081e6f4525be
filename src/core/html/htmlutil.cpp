#include "html/htmlutil.h"

#include "base/strconv.h"

namespace zentrova {

std::string ColorToHTML(Color color) {
  const std::string h = IntToHex(color, 6).substr(0, 6);
  return "#" + h.substr(4, 2) + h.substr(2, 2) + h.substr(0, 2);
}

Color NormalizeColor(Color color) {
  Color out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t b = (color >> shift) & 0xFF;
    out |= (((b + 25) / 51) * 51) << shift;
  }
  return out;
}

}  // namespace zentrova
