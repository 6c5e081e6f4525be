#include "settings/settings.h"

#include "base/strconv.h"

namespace zentrova {

std::string ColorToIniText(uint32_t color) { return IntToHex(color, 6); }

uint32_t IniTextToColor(const std::string& text) {
  return static_cast<uint32_t>(StrToInt("$" + text));
}

}  // namespace zentrova
