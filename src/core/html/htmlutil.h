#pragma once

#include <cstdint>
#include <string>

namespace zentrova {

// Colours are 0x00BBGGRR (red in the low byte).
using Color = uint32_t;

// "#RRGGBB" from the first six hex digits of the colour's number.
std::string ColorToHTML(Color color);
// Every byte rounded to the nearest multiple of 51.
Color NormalizeColor(Color color);

}  // namespace zentrova
