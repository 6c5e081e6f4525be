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

}  // namespace zentrova
