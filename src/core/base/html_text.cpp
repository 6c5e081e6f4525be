#include "base/html_text.h"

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

}  // namespace

bool ReplaceControlCharacters(std::string_view page, std::string& out) {
  size_t i = 0;
  while (i < page.size() && ControlAt(page, i) == 0) ++i;
  if (i == page.size()) return false;
  out.clear();
  out.reserve(page.size() + 16);
  size_t kept = 0;
  for (; i < page.size(); ++i) {
    const size_t len = ControlAt(page, i);
    if (len == 0) continue;
    out.append(page.data() + kept, i - kept);
    out += "\xEF\xBF\xBD";  // U+FFFD
    i += len - 1;
    kept = i + 1;
  }
  out.append(page.data() + kept, page.size() - kept);
  return true;
}

}  // namespace zentrova
