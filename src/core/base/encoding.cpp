/*
 * Converts text between UTF-8, Windows-1251 and code page 866 by way of Unicode code points. Where
 * the encoding of the input is in doubt, IsValidUtf8 judges the text as a whole: one bad sequence
 * makes all of it Windows-1251, never a mixture. DecodeUtf8 and AppendUtf8 do the UTF-8 work
 * underneath, and AppendCp1251 serves both the plain and the HTML conversion, which differ only in
 * how they treat a character the code page lacks. The only lasting state is the reverse table,
 * built at first use.
 */
#include "base/encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace zentrova {
namespace {

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Code points of the code page 866 bytes 0xB0..0xDF (frames and blocks) and 0xF0..0xFF;
// 0x80..0xAF are U+0410..U+043F and 0xE0..0xEF are U+0440..U+044F.
constexpr char16_t kDosGraphics[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
};
constexpr char16_t kDosTail[16] = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

// Covers only the bytes 0x80..0xBF; UnicodeToCp1251 works out the rest by arithmetic. The map is
// made once, on the first call, and deliberately never freed, so it still serves code that runs
// while other statics are being destroyed.
const std::unordered_map<char32_t, unsigned char>& ReverseHigh() {
  static const auto* table = [] {
    auto* m = new std::unordered_map<char32_t, unsigned char>();
    for (int i = 0; i < 64; ++i) (*m)[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    return m;
  }();
  return *table;
}

// Picks the shortest form: U+0416 gives 0xC0 | 0x10 and 0x80 | 0x16, the bytes D0 96. Surrogates
// and values above U+10FFFF are not checked for, so callers must pass a real code point.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point at s[i]; returns its length, or 0 when the bytes are not UTF-8.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len = 0;
  // The smallest value that needs this length. It exposes overlong forms: C0 80 decodes to 0,
  // below 0x80, and is refused.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (0x80..0xBF) or 0xF8 and above cannot start a character.
    return 0;
  }
  // Tested before the loop reads on, so a character cut off by the end of the text is invalid
  // rather than read past it.
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // On failure cp may already hold a partial value; only the returned length tells whether it
  // counts.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

template <typename OnMissing>
void AppendCp1251(std::string& out, std::string_view s, OnMissing onMissing) {
  // This check also guards the loop below: in valid text DecodeUtf8 never returns 0, which would
  // leave i standing still for ever.
  if (!IsValidUtf8(s)) {  // already Windows-1251 bytes
    out.append(s);
    return;
  }
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(s, i, cp);
    i += len;
    const int code = UnicodeToCp1251(cp);
    if (code >= 0) {
      out += static_cast<char>(code);
    } else {
      onMissing(out, cp);
    }
  }
}

}  // namespace

// Eight bytes at a time: most texts are plain ASCII and take the fast paths.
bool IsAscii(std::string_view s) {
  // Gathers the bits of every byte, so a single high bit anywhere survives to the mask at the end.
  // The order of bytes in a word does not matter, and memcpy allows any alignment.
  uint64_t bits = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    bits |= word;
  }
  for (; i < s.size(); ++i) bits |= static_cast<unsigned char>(s[i]);
  return (bits & 0x8080808080808080ull) == 0;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8(s, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

char32_t Cp1251ToUnicode(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHigh[b - 0x80];
}

// The Cyrillic run is computed, U+0416 giving 0xC0 + 6 = 0xC6; others are looked up, U+20AC giving
// 0x88.
int UnicodeToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  const auto& rev = ReverseHigh();
  const auto it = rev.find(cp);
  return it == rev.end() ? -1 : it->second;
}

// "ab" from 0 gives 0x6162000000000000, whatever the machine's byte order. Since the end is padded
// with zeros, "ab" and "ab" followed by a zero byte give the same number: equal prefixes do not
// prove equal texts.
uint64_t BytePrefix(std::string_view s, size_t from) {
  unsigned char bytes[8] = {};
  if (from < s.size()) std::memcpy(bytes, s.data() + from, std::min<size_t>(8, s.size() - from));
  uint64_t v = 0;
  for (const unsigned char b : bytes) v = (v << 8) | b;
  return v;
}

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  AppendCp1251AsUtf8(out, s);
  return out;
}

void AppendCp1251AsUtf8(std::string& out, std::string_view s) {
  // Most texts are ASCII, or mostly so: its runs are copied whole.
  size_t i = 0;
  // Each pass takes a run of ASCII and then a run of high bytes. Either may be empty but not both,
  // so i always moves on.
  while (i < s.size()) {
    size_t ascii = i;
    while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
    out.append(s, i, ascii - i);
    for (i = ascii; i < s.size() && static_cast<unsigned char>(s[i]) >= 0x80; ++i) {
      AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(s[i])));
    }
  }
}

std::string ToCp1251(std::string_view s, char missing) {
  if (IsAscii(s)) return std::string(s);
  std::string out;
  // Each character takes one byte here and at least one in UTF-8, so the result never outgrows
  // this.
  out.reserve(s.size());
  AppendCp1251(out, s, [missing](std::string& o, char32_t) { o += missing; });
  return out;
}

void AppendCp1251Html(std::string& out, std::string_view s) {
  if (IsAscii(s)) {
    out.append(s);
    return;
  }
  // U+4E2D becomes "&#20013;". Only characters missing from the code page are changed; "&" and "<"
  // pass through as they are, so escaping markup is left to the caller.
  AppendCp1251(out, s, [](std::string& o, char32_t cp) {
    o += "&#";
    o += std::to_string(static_cast<uint32_t>(cp));
    o += ';';
  });
}

std::string ToCp1251Html(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  AppendCp1251Html(out, s);
  return out;
}

// The letters lie on both sides of the graphics, hence two offsets: 0x80 gives U+0410 and 0xE1
// gives U+0441.
char32_t Cp866ToUnicode(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xB0) return 0x0410 + (b - 0x80);
  if (b < 0xE0) return kDosGraphics[b - 0xB0];
  if (b < 0xF0) return 0x0440 + (b - 0xE0);
  return kDosTail[b - 0xF0];
}

std::string Cp866ToUtf8(std::string_view s) {
  std::string out;
  // Two bytes suit Cyrillic letters; frame characters take three, so the string may still grow.
  out.reserve(s.size() * 2);
  for (const char c : s) AppendUtf8(out, Cp866ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

// i must lie within s, since the first byte is read before any length is checked.
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp) { return DecodeUtf8(s, i, cp); }

void AppendUtf8Char(std::string& out, char32_t cp) { AppendUtf8(out, cp); }

std::u32string ToCodePoints(std::string_view text) {
  std::u32string out;
  // No text has more characters than bytes, in either reading.
  out.reserve(text.size());
  if (!IsValidUtf8(text)) {
    for (const char c : text) out.push_back(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
  }
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    i += DecodeUtf8(text, i, cp);
    out.push_back(cp);
  }
  return out;
}

// One bad byte changes the reading of its neighbours too: D0 96 alone is one letter, but D0 96 FF
// comes out as three characters.
std::string ToDisplayUtf8(std::string_view s) {
  if (IsValidUtf8(s)) return std::string(s);
  return Cp1251ToUtf8(s);
}

}  // namespace zentrova
