/*
 * Turns text from outside into text that can be shown, by one pass that decodes a character, then
 * copies or escapes it. Quoting adds a length limit to that pass, and whole messages go through it
 * line by line, so the rules for escaping stay in one place.
 */
#include "base/shown_text.h"

#include <algorithm>
#include <cstdio>

#include "base/encoding.h"

namespace zentrova {
namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// Characters that would move or reorder what a terminal or a dialog shows after them: the
// line and paragraph separators, and the bidirectional embeddings, overrides and isolates.
bool IsLayoutChanging(char32_t cp) {
  return cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

void AppendEscaped(std::string& out, unsigned byte) {
  char code[8];
  std::snprintf(code, sizeof code, "\\x%02X", byte);
  out += code;
}

}  // namespace

std::string ShownText(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 8);
  size_t i = 0;
  while (i < text.size() && i < maxBytes) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    if (len == 0) {
      // Only the one bad byte is taken, so decoding resumes at the very next one.
      AppendEscaped(out, static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    if (i + len > maxBytes) break;  // never half a character
    if (cp < 0x80 && IsControl(cp)) {
      AppendEscaped(out, static_cast<unsigned>(cp));
    } else if (IsControl(cp) || IsLayoutChanging(cp)) {
      char code[16];
      std::snprintf(code, sizeof code, "\\u{%04X}", static_cast<unsigned>(cp));
      out += code;
    } else {
      out.append(text.substr(i, len));
    }
    i += len;
  }
  // maxBytes counts bytes of the input, not of the longer escaped output.
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string QuotedValue(std::string_view text) {
  return "'" + ShownText(text, kShownValueBytes) + "'";
}

std::string ShownMessage(std::string_view message) {
  std::string out;
  size_t start = 0;
  // "<=" lets a message ending in a line feed run once more with an empty last piece and leave by
  // the break.
  while (start <= message.size()) {
    const size_t end = std::min(message.find('\n', start), message.size());
    out += ShownText(message.substr(start, end - start));
    if (end == message.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace zentrova
