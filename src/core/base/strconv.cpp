/*
 * Converts between text and integers. The four reading functions share one parser, which is told
 * the width and reports failure by its result; the throwing forms wrap the others and build their
 * message from the quoted input. Writing hexadecimal is separate and shares nothing with it.
 */
#include "base/strconv.h"

#include <limits>

#include "base/errors.h"
#include "base/shown_text.h"

namespace zentrova {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Shared parser: bits is 32 or 64.
bool Parse(std::string_view s, int bits, int64_t& out) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i >= s.size()) return false;
  if (s[i] == '$') {
    ++i;
    if (i >= s.size()) return false;
    // Leading zeros are free: only the significant digits must fit the width.
    const int maxDigits = bits == 32 ? 8 : 16;
    int significant = 0;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
      const int d = HexDigit(s[i]);
      if (d < 0) return false;
      if (v != 0 || d != 0) ++significant;
      if (significant > maxDigits) return false;
      v = (v << 4) | static_cast<uint64_t>(d);
    }
    // The digits are a bit pattern, so at 32 bits "$FFFFFFFF" is -1, not 4294967295.
    int64_t r = bits == 32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)))
                           : static_cast<int64_t>(v);
    // Negating as unsigned wraps where signed arithmetic would overflow: "-$80000000" stays
    // -2147483648.
    if (negative)
      r = bits == 32 ? static_cast<int32_t>(0u - static_cast<uint32_t>(r))
                     : static_cast<int64_t>(0ull - static_cast<uint64_t>(r));
    out = r;
    return true;
  }
  // Decimal: accumulate as a magnitude and check the range of the target width.
  const uint64_t limit = bits == 32 ? (negative ? 2147483648ull : 2147483647ull)
                                    : (negative ? 9223372036854775808ull : 9223372036854775807ull);
  uint64_t v = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return false;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so v cannot overflow. At 32 bits, with v = 214748364, a 7 passes
    // since (2147483647 - 7) / 10 = 214748364, but an 8 gives 214748363 and is refused; after a
    // minus sign the limit is one higher and the 8 passes.
    if (v > (limit - d) / 10) return false;
    v = v * 10 + d;
  }
  out = negative ? static_cast<int64_t>(0ull - v) : static_cast<int64_t>(v);
  return true;
}

}  // namespace

std::string ConvertErrorMessage(std::string_view text) {
  // A value read from a file may be long or hold control bytes: shown safely and cut.
  return QuotedValue(text) + " is not a valid integer value";
}

bool TryStrToInt(std::string_view text, int32_t& value) {
  int64_t v = 0;
  if (!Parse(text, 32, v)) return false;
  // Nothing is lost here: the parser has already held v to the 32-bit range.
  value = static_cast<int32_t>(v);
  return true;
}

bool TryStrToInt64(std::string_view text, int64_t& value) { return Parse(text, 64, value); }

int32_t StrToInt(std::string_view text) {
  int32_t v = 0;
  if (!TryStrToInt(text, v)) throw ConvertError(ConvertErrorMessage(text));
  return v;
}

int64_t StrToInt64(std::string_view text) {
  int64_t v = 0;
  if (!TryStrToInt64(text, v)) throw ConvertError(ConvertErrorMessage(text));
  return v;
}

std::string IntToHex(uint64_t value, int minDigits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The body runs at least once, so zero gives "0". Digits beyond minDigits are kept: 0x1A with 4
  // gives "001A", 0x12345 gives "12345".
  do {
    out.insert(out.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(out.size()) < minDigits) out.insert(0, minDigits - out.size(), '0');
  return out;
}

}  // namespace zentrova
