#include "base/file_masks.h"

#include "base/encoding.h"

namespace zentrova {
namespace {

// The characters of text, read as UTF-8 when valid and as Windows-1251 otherwise.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  if (!IsValidUtf8(text)) {
    for (const char c : text) out.push_back(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
  }
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < len; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

char32_t Upper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
  if (c >= U'а' && c <= U'я') return c - U'а' + U'А';
  if (c == U'ё') return U'Ё';
  return c;
}

// '*' any run of characters, '?' one character.
bool WildcardMatch(std::u32string_view name, std::u32string_view mask) {
  size_t n = 0, m = 0;
  size_t starMask = std::u32string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == U'*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == U'?' || Upper(mask[m]) == Upper(name[n]))) {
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
  const std::u32string name = Decode(nameText);
  const std::u32string mask = Decode(maskText);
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
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  for (size_t i = 0; i < mask.size(); ++i) {
    if (upper(tail[i]) != upper(mask[i])) return false;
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
