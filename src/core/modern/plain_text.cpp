/*
 * Turns text from the collection into forms a page, a script or a feed can hold, and dates into
 * sortable numbers. One part strips markup and decodes entities; its result is unescaped text, so
 * the JSON and XML writers do their own escaping, appending to the caller's string. The date part
 * works in two steps: the order of day, month and year is found once from a strftime pattern, then
 * used to read each date text into an integer key. Nothing is kept between calls.
 */
#include "modern/plain_text.h"

#include <array>
#include <ctime>
#include <vector>

#include "base/encoding.h"

namespace zentrova {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// What XML 1.0 lets a document hold, less DEL and the C1 controls, which it allows but no
// reader of a feed wants shown raw.
bool IsXmlChar(char32_t cp) {
  if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
  if (cp >= 0x7F && cp < 0xA0) return false;
  return cp != 0xFFFE && cp != 0xFFFF;
}

// The code point of an entity at text[i] ('&'), with its length; 0 when it is none we know.
size_t DecodeEntity(std::string_view text, size_t i, char32_t& cp) {
  const size_t semi = text.find(';', i);
  // The limit keeps a stray "&" from pairing with a semicolon far along the text. It leaves nine
  // characters for the name, enough for "#x10FFFF" or "#1114111", which have eight.
  if (semi == std::string_view::npos || semi - i > 10) return 0;
  const std::string_view name = text.substr(i + 1, semi - i - 1);
  const size_t length = semi - i + 1;
  static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
      {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0}};
  for (const auto& [n, c] : kNamed) {
    if (name == n) {
      cp = c;
      return length;
    }
  }
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  uint32_t value = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(d);
    // Checked after each digit, so value is at most 0x10FFFF before the next multiplication and
    // cannot overflow 32 bits, even in hex.
    if (value > 0x10FFFF) return 0;
  }
  // Surrogates and NUL are no characters of a text.
  if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  cp = value;
  return length;
}

}  // namespace

std::string PlainText(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  for (size_t i = 0; i < markup.size(); ++i) {
    const char c = markup[i];
    if (c == '<') {
      // A tag runs to its ">"; a "<" that opens nothing (no letter, "/" or "!" after it)
      // is text, as browsers show it.
      const char n = i + 1 < markup.size() ? markup[i + 1] : '\0';
      const bool opens = (n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || n == '/' || n == '!';
      // An opening "<" with no ">" after it gives npos too, and is then copied as text instead of
      // swallowing the rest of the line.
      const size_t end = opens ? markup.find('>', i) : std::string_view::npos;
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    } else if (c == '&') {
      char32_t cp = 0;
      if (const size_t length = DecodeEntity(markup, i, cp); length > 0) {
        AppendUtf8Char(out, cp);
        // The loop's own ++i takes the last step. The decoded character is not scanned again:
        // "&amp;lt;" becomes "&lt;", not "<".
        i += length - 1;
        continue;
      }
    }
    out += c;
  }
  return out;
}

bool AppendScriptLineEndEscape(std::string& out, std::string_view text, size_t i) {
  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8; masking off the lowest bit matches both.
  // The caller must pass an i inside text, and skip the other two bytes itself when this returns
  // true.
  if (static_cast<unsigned char>(text[i]) != 0xE2 || i + 2 >= text.size() ||
      static_cast<unsigned char>(text[i + 1]) != 0x80 ||
      (static_cast<unsigned char>(text[i + 2]) & 0xFE) != 0xA8) {
    return false;
  }
  out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
  return true;
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '/':
        // Only a slash right after "<" is escaped, so paths such as "a/b" stay as they are.
        if (i > 0 && text[i - 1] == '<') {
          out += "\\/";
          continue;
        }
        break;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (AppendScriptLineEndEscape(out, text, i)) {
      // The two remaining bytes of the separator are already covered by the escape.
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
}

void AppendXmlText(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '"':
        out += "&quot;";
        ++i;
        continue;
      default:
        break;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(text, i, cp);
    if (len == 0) {
      // A byte that is no UTF-8 would make the whole document unreadable.
      AppendUtf8Char(out, kReplacementCharacter);
      ++i;
      continue;
    }
    // A character XML cannot hold is dropped, but i still moves past all its bytes.
    if (IsXmlChar(cp)) out.append(text.substr(i, len));
    i += len;
  }
}

DateOrder DateOrderOf(const std::string& strftimePattern) {
  // 22 November 2033: three numbers no format can mistake for one another.
  std::tm tm{};
  // tm_mon counts from 0 and tm_year from 1900, so 10 is November and 133 is 2033.
  tm.tm_mday = 22;
  tm.tm_mon = 10;
  tm.tm_year = 133;
  tm.tm_isdst = -1;
  char buf[128];
  const size_t n = std::strftime(buf, sizeof buf, strftimePattern.c_str(), &tm);
  std::vector<int> numbers;
  int value = -1;
  // One step past the end reads as '\0', which closes a number standing last in the text.
  for (size_t i = 0; i <= n; ++i) {
    const char c = i < n ? buf[i] : '\0';
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
    } else if (value >= 0) {
      numbers.push_back(value);
      value = -1;
    }
  }
  DateOrder order;
  int found = 0;
  for (size_t p = 0; p < numbers.size() && p < 3; ++p) {
    if (numbers[p] == 22) order.day = static_cast<int>(p), found |= 1;
    if (numbers[p] == 11) order.month = static_cast<int>(p), found |= 2;
    if (numbers[p] == 33 || numbers[p] == 2033) order.year = static_cast<int>(p), found |= 4;
  }
  // All three numbers must be found, one bit each. "%m/%d/%y" gives "11/22/33": month 0, day 1,
  // year 2. A pattern that spells the month out gives no 11, and the default day, month, year
  // order is returned.
  return found == 7 ? order : DateOrder{};
}

int32_t DateSortKey(std::string_view text, const DateOrder& order) {
  std::array<int, 3> numbers{};
  std::array<int, 3> digits{};
  int count = 0;
  for (size_t i = 0; i < text.size() && count < 3;) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    int value = 0, length = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Digits after the sixth are counted but not added, so a long run cannot overflow value,
      // while its length still fails the year check below.
      if (length < 6) value = value * 10 + (text[i] - '0');
      ++length;
      ++i;
    }
    numbers[count] = value;
    digits[count] = length;
    ++count;
  }
  if (count < 3) return 0;
  int day = numbers[order.day], month = numbers[order.month], year = numbers[order.year];
  int yearDigits = digits[order.year];
  // A four-digit year first (ISO dates) wins over the locale's order.
  if (digits[0] == 4 && order.year != 0) {
    year = numbers[0];
    yearDigits = 4;
    month = numbers[1];
    day = numbers[2];
  }
  // Two-digit years split at 70: 69 becomes 2069, 70 becomes 1970.
  if (yearDigits == 2) year += year < 70 ? 2000 : 1900;
  if (yearDigits != 2 && yearDigits != 4) return 0;
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  // The year weighs most and the day least, so keys compare as dates do: 29 November 2020 gives
  // 20201129.
  return year * 10000 + month * 100 + day;
}

}  // namespace zentrova
