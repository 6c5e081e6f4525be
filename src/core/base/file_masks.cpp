#include "base/file_masks.h"

#include "base/encoding.h"
#include "base/name_rules.h"

namespace zentrova {
namespace {

// '*' any run of characters, '?' one character.
bool WildcardMatch(std::u32string_view name, std::u32string_view mask) {
  size_t n = 0, m = 0;
  size_t starMask = std::u32string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == U'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() &&
               (mask[m] == U'?' || FoldLetterCase(mask[m]) == FoldLetterCase(name[n]))) {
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

}  // namespace

bool MatchFileMask(std::string_view nameText, std::string_view maskText) {
  if (maskText == "*.*" || maskText == "*") return true;
  const std::u32string name = ToCodePoints(nameText);
  const std::u32string mask = ToCodePoints(maskText);
  const std::u32string_view m = mask;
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

bool MatchMask(std::string_view name, std::string_view mask) {
  if (mask.size() > name.size()) return false;
  const std::string_view tail = name.substr(name.size() - mask.size());
  for (size_t i = 0; i < mask.size(); ++i) {
    if (FoldAsciiCase(tail[i]) != FoldAsciiCase(mask[i])) return false;
  }
  return true;
}

bool IsExcluded(std::string_view name, bool exceptMask, const std::vector<std::string>& exts) {
  if (!exceptMask) return false;
  for (const std::string& ext : exts) {
    if (MatchMask(name, ext)) return true;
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
