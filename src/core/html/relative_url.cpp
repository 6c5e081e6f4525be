/*
 * Builds the relative address leading from one directory to another. RelativeURL strips the
 * leading components both paths share, cut off one at a time by FirstPathPart, then turns the rest
 * of base into "../" steps and appends the rest of target. LinkPrefix ends the result so that a
 * name can follow.
 */
#include "html/relative_url.h"

namespace zentrova {
namespace {

bool SameComponent(std::string_view a, std::string_view b, const PathStyle& style) {
  return style.caseInsensitive ? SameTextAscii(a, b) : a == b;
}

}  // namespace

std::string FirstPathPart(std::string_view text, const PathStyle& style) {
  size_t p = 0;
  // The leading separator belongs to the part, so non-empty text never gives an empty part and the
  // stripping loops end.
  if (!text.empty() && text[0] == style.separator) p = 1;
  while (p < text.size() && text[p] != style.separator) ++p;
  return std::string(text.substr(0, p));
}

std::string RelativeURL(std::string_view base, std::string_view target, const PathStyle& style) {
  std::string result;
  bool otherDrive = false;
  if (!base.empty() && !target.empty()) {
    if (base.back() == style.separator) base.remove_suffix(1);
    bool first = true;
    bool same = false;
    do {
      const std::string a = FirstPathPart(base, style);
      const std::string b = FirstPathPart(target, style);
      same = SameComponent(a, b, style);
      if (same) {
        base.remove_prefix(a.size());
        target.remove_prefix(b.size());
      } else if (first && style.drives &&
                 (a.find(':') != std::string::npos || b.find(':') != std::string::npos)) {
        otherDrive = true;
      }
      first = false;
    } while (same && !base.empty() && !target.empty());
  }
  if (otherDrive) return std::string(target);

  // With "/" as separator, "/a/b" and "/a/c/d" leave "/b" and "/c/d" here, which gives "../c/d".
  while (!base.empty()) {
    base.remove_prefix(FirstPathPart(base, style).size());
    result += "../";
  }
  if (!target.empty()) {
    if (target.front() == style.separator) target.remove_prefix(1);
    for (const char c : target) result += c == style.separator ? '/' : c;
  }
  return result;
}

std::string LinkPrefix(std::string_view base, std::string_view target, const PathStyle& style) {
  std::string prefix = RelativeURL(base, target, style);
  // Equal directories give an empty prefix; a "/" there would make the link start at the root.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  return prefix;
}

}  // namespace zentrova
