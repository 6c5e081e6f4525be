#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/paths.h"

namespace zentrova {

// Colours are 0x00BBGGRR (red in the low byte).
using Color = uint32_t;

// "#RRGGBB" from the first six hex digits of the colour's number.
std::string ColorToHTML(Color color);
// Every byte rounded to the nearest multiple of 51.
Color NormalizeColor(Color color);

// Appends text as a link address: each byte is written as %XX (upper-case hex) except the
// letters, digits, - . _ ~ ! $ ' ( ) * + , ; = : @ and "/" (and the style's separator), so
// any file name gives a working link that cannot leave its attribute. The bytes are taken as
// they are: UTF-8 text gives its UTF-8 form, a raw name its own bytes.
void AppendUrl(std::string& out, std::string_view text,
               const PathStyle& style = PathStyle::Native());
std::string UrlEncode(std::string_view text, const PathStyle& style = PathStyle::Native());

// Appends text with & < > " written as entities, for names shown as page text.
void AppendHtmlEscaped(std::string& out, std::string_view text);
std::string HtmlEscape(std::string_view text);

}  // namespace zentrova
