#include "base/html_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zentrova {

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  size_t kept = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::string_view entity;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        continue;
    }
    out.append(text.data() + kept, i - kept);
    out.append(entity);
    kept = i + 1;
  }
  out.append(text.data() + kept, text.size() - kept);
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendHtmlEscaped(out, text);
  return out;
}

void ReplaceControlBytes(char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (IsRawControlByte(static_cast<unsigned char>(bytes[i]))) bytes[i] = '?';
  }
}

namespace {

// The length of a raw control at text[i] in UTF-8: 1 for C0 and DEL, 2 for C1, else 0.
size_t ControlAt(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  if (IsRawControlByte(b)) return 1;
  if (b == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next < 0xA0) return 2;
  }
  return 0;
}

// Whether any of the eight bytes of w is below 0x20, is DEL, or is 0xC2 (the lead of a C1
// control): most words of a page are none of these, and are passed over whole.
bool MayHoldControl(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const auto hasZero = [](uint64_t x) { return ((x - kOnes) & ~x & kHighs) != 0; };
  return ((w - 0x20 * kOnes) & ~w & kHighs) != 0 || hasZero(w ^ (0x7F * kOnes)) ||
         hasZero(w ^ (0xC2 * kOnes));
}

// Where the first raw control of page lies at or after i (page.size() when none does).
size_t FirstControl(std::string_view page, size_t i) {
  for (;;) {
    while (i + 8 <= page.size()) {
      uint64_t w;
      std::memcpy(&w, page.data() + i, 8);
      if (MayHoldControl(w)) break;
      i += 8;
    }
    const size_t end = std::min(page.size(), i + 8);
    for (; i < end; ++i) {
      if (ControlAt(page, i) != 0) return i;
    }
    if (i == page.size()) return i;
  }
}

}  // namespace

bool ReplaceControlCharacters(std::string_view page, std::string& out) {
  size_t i = FirstControl(page, 0);
  if (i == page.size()) return false;
  out.clear();
  out.reserve(page.size() + 16);
  size_t kept = 0;
  for (; i < page.size(); i = FirstControl(page, i)) {
    const size_t len = ControlAt(page, i);
    out.append(page.data() + kept, i - kept);
    out += "\xEF\xBF\xBD";  // U+FFFD
    i += len;
    kept = i;
  }
  out.append(page.data() + kept, page.size() - kept);
  return true;
}

}  // namespace zentrova
