#pragma once

#include <cstdint>
#include <string>

namespace zentrova {

inline constexpr const char* kIniFileName = "zentrova.ini";

// A colour as stored: upper-case hex, at least six digits, blue byte first.
std::string ColorToIniText(uint32_t color);
// "$" + text read as an integer; throws ConvertError naming "$<text>".
uint32_t IniTextToColor(const std::string& text);

}  // namespace zentrova
