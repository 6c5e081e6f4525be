#include "html/htmlutil.h"

#include "base/strconv.h"

namespace zentrova {
namespace {

bool IsUrlSafe(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
    case '/':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ColorToHTML(Color color) {
  const std::string h = IntToHex(color, 6).substr(0, 6);
  return "#" + h.substr(4, 2) + h.substr(2, 2) + h.substr(0, 2);
}

Color NormalizeColor(Color color) {
  Color out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t b = (color >> shift) & 0xFF;
    out |= (((b + 25) / 51) * 51) << shift;
  }
  return out;
}

void AppendUrl(std::string& out, std::string_view text, const PathStyle& style) {
  static const char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsUrlSafe(c) || ch == style.separator) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

std::string UrlEncode(std::string_view text, const PathStyle& style) {
  std::string out;
  out.reserve(text.size());
  AppendUrl(out, text, style);
  return out;
}

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendHtmlEscaped(out, text);
  return out;
}

}  // namespace zentrova
