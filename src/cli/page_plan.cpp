/*
 * Tries the name against three refusals in turn; the first that fits supplies the text.
 */
#include "page_plan.h"

namespace zentrova::cli {

std::string PageNameProblem(std::string_view name, const PathStyle& style) {
  const auto quoted = [name](const char* what) {
    std::string text = "'";
    text.append(name).append("' ").append(what);
    return text;
  };
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return quoted("names a directory");
  for (const char c : name) {
    // '/' is refused in every style, ':' only where paths have drives: there "C:a.html" fails
    // without any separator.
    if (c == '/' || c == style.separator || (style.drives && c == ':')) {
      return quoted("has a directory part");
    }
  }
  return {};
}

}  // namespace zentrova::cli
