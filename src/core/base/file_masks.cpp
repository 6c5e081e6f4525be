#include "base/file_masks.h"

#include "base/encoding.h"
#include "base/name_rules.h"

namespace zentrova {
namespace {

// Letters compared in one case: folded once for the whole text, not at each comparison of
// the match (which tries a mask's characters at many places of a name).
std::u32string FoldedCodePoints(std::string_view text) {
  std::u32string points = ToCodePoints(text);
  for (char32_t& c : points) c = FoldLetterCase(c);
  return points;
}

// '*' any run of characters, '?' one character; both texts folded.
bool WildcardMatch(std::u32string_view name, std::u32string_view mask) {
  size_t n = 0, m = 0;
  size_t starMask = std::u32string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == U'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
      ++n;
      ++m;
    } else if (starMask != std::u32string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == U'*') ++m;
  return m == mask.size();
}

// The rules of MatchFileMask on decoded, folded text.
bool MatchDecoded(std::u32string_view name, std::u32string_view m) {
  if (m == U"*.*" || m == U"*") return true;
  // "name.*" also names "name" without an extension, and a mask ending in "." names only
  // names without one, as the Windows listing does.
  if (m.size() >= 2 && m.substr(m.size() - 2) == U".*" &&
      WildcardMatch(name, m.substr(0, m.size() - 2))) {
    return true;
  }
  if (!m.empty() && m.back() == U'.' && m != U"." && m != U"..") {
    return name.find(U'.') == std::u32string::npos &&
           WildcardMatch(name, m.substr(0, m.size() - 1));
  }
  return WildcardMatch(name, m);
}

}  // namespace

bool MatchFileMask(std::string_view nameText, std::string_view maskText) {
  if (maskText == "*.*" || maskText == "*") return true;
  return MatchDecoded(FoldedCodePoints(nameText), FoldedCodePoints(maskText));
}

std::vector<std::string> SplitMasks(std::string_view text) {
  std::vector<std::string> masks;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    if (!part.empty()) masks.emplace_back(part);
    start = end + 1;
  }
  return masks;
}

FileMaskSet::FileMaskSet(const std::vector<std::string>& masks) {
  for (const std::string& mask : masks) masks_.push_back(FoldedCodePoints(mask));
}

bool FileMaskSet::Matches(std::string_view nameText) const {
  if (masks_.empty()) return false;
  const std::u32string name = FoldedCodePoints(nameText);
  for (const std::u32string& mask : masks_) {
    if (MatchDecoded(name, mask)) return true;
  }
  return false;
}

bool SwapLetterCase(std::string& name) {
  bool letters = false;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
      letters = true;
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
      letters = true;
    }
  }
  return letters;
}

}  // namespace zentrova
