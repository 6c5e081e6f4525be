#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/html_text.h"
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
// any file name gives a working link that cannot leave its attribute. A ":" before the first
// "/" is encoded too, so that no name reads as a scheme ("javascript:"). The bytes are taken
// as they are: UTF-8 text gives its UTF-8 form, a raw name its own bytes.
void AppendUrl(std::string& out, std::string_view text,
               const PathStyle& style = PathStyle::Native());
std::string UrlEncode(std::string_view text, const PathStyle& style = PathStyle::Native());

// Whether the list's path of a file may become a link: a path that is absolute, starts with
// "//" or climbs above the collection with ".." names something outside it, and a page that
// linked there would send its reader elsewhere.
bool LinksInside(std::string_view relPath, const PathStyle& style = PathStyle::Native());

}  // namespace zentrova
