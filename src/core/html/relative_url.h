#pragma once

#include <string>
#include <string_view>

#include "base/paths.h"

namespace zentrova {

// The first component of a path: up to the next separator, with one leading separator
// when the text starts with one.
std::string FirstPathPart(std::string_view text, const PathStyle& style = PathStyle::Native());

// The link from directory base to directory target: "../" per step up, then the rest of
// target with "/" separators; target unchanged when the two lie on different drives.
// Components compare without regard to the case of a to z only where the style says so
// (Windows); POSIX names differ by case.
std::string RelativeURL(std::string_view base, std::string_view target,
                        const PathStyle& style = PathStyle::Native());

// RelativeURL with a "/" appended unless it is empty or already ends with one.
std::string LinkPrefix(std::string_view base, std::string_view target,
                       const PathStyle& style = PathStyle::Native());

}  // namespace zentrova
