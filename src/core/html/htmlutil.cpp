#include "html/htmlutil.h"

#include <array>

#include "base/strconv.h"
#include "html/page_parts.h"

namespace zentrova {
namespace {

// The bytes a link address keeps as they are.
constexpr std::array<bool, 256> kUrlSafe = [] {
  std::array<bool, 256> safe{};
  for (int c = 'A'; c <= 'Z'; ++c) safe[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) safe[c] = true;
  for (int c = '0'; c <= '9'; ++c) safe[c] = true;
  for (const char c : std::string_view("-._~!$'()*+,;=:@/"))
    safe[static_cast<unsigned char>(c)] = true;
  return safe;
}();

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string ColorToHTML(Color color) {
  // The first six hex digits, pairs in reverse order (red first).
  const std::string h = IntToHex(color, 6);
  const char html[7] = {'#', h[4], h[5], h[2], h[3], h[0], h[1]};
  return std::string(html, sizeof html);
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
  const size_t start = out.size();
  out.resize(start + 3 * text.size());
  out.resize(start + page::EncodeUrl(out.data() + start, text, style.separator));
}

namespace page {

size_t EncodeUrl(char* out, std::string_view text, char separator) {
  static const char kHex[] = "0123456789ABCDEF";
  char* to = out;
  // A ":" before the first "/" would make the text a scheme ("javascript:", "https:"), so
  // there it is encoded; a drive ("D:") stays where backslashes separate, as Windows reads it.
  bool firstPart = !(separator == '\\' && text.size() >= 2 && text[1] == ':' &&
                     IsAsciiLetter(text[0]) && (text.size() == 2 || text[2] == '\\'));
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '/' || ch == separator) firstPart = false;
    if ((kUrlSafe[c] && !(ch == ':' && firstPart)) || ch == separator) {
      *to++ = ch;
    } else {
      *to++ = '%';
      *to++ = kHex[c >> 4];
      *to++ = kHex[c & 15];
    }
  }
  return static_cast<size_t>(to - out);
}

}  // namespace page

std::string UrlEncode(std::string_view text, const PathStyle& style) {
  std::string out;
  out.reserve(text.size());
  AppendUrl(out, text, style);
  return out;
}

bool LinksInside(std::string_view relPath, const PathStyle& style) {
  return !LeavesFolder(relPath, style);
}

}  // namespace zentrova
