#pragma once

#include <string>
#include <string_view>

#include "base/paths.h"
#include "html/site_pages.h"

namespace zentrova::cli {

// Why a page name cannot be used: it must be a bare file name so that the page lands in
// the HTML directory. Empty text when the name is fine.
std::string PageNameProblem(std::string_view name, const PathStyle& style = PathStyle::Native());

}  // namespace zentrova::cli
