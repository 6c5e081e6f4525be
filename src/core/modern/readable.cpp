#include "modern/readable.h"

#include <cmath>
#include <string_view>

#include "html/htmlutil.h"

namespace zentrova::modern {
namespace {

// Digits in groups of three, parted by sep.
std::string Grouped(int64_t n, std::string_view sep) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

// value (0 to 10^width - 1) as width digits, zeros in front: what "%0*d" gives, without a
// call to printf for each of two dates on every row of a page.
void PutDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::string ReadableSize(int64_t bytes, bool russian) {
  if (bytes < 0) return {};
  if (bytes < 1024) return std::to_string(bytes) + (russian ? "\u00A0байт" : "\u00A0bytes");
  static constexpr const char* kRussianUnits[] = {"КБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
  static constexpr const char* kEnglishUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  // The unit that keeps the number below 1024, and the value in tenths of it, rounded.
  int unit = 0;
  int64_t scale = 1024;
  while (unit < 5 && bytes / scale >= 1024) {
    scale *= 1024;
    ++unit;
  }
  const auto tenths = static_cast<int64_t>(
      std::llround(static_cast<long double>(bytes) * 10 / static_cast<long double>(scale)));
  std::string out;
  if (tenths < 1000 && tenths % 10 != 0) {
    out = std::to_string(tenths / 10) + (russian ? "," : ".") + std::to_string(tenths % 10);
  } else {
    out = std::to_string((tenths + 5) / 10);
  }
  out += "\u00A0";  // the number never parts from its unit
  out += russian ? kRussianUnits[unit] : kEnglishUnits[unit];
  return out;
}

std::string ExactBytes(int64_t bytes, bool russian) {
  if (russian) return Grouped(bytes, "\u00A0") + " байт";
  return Grouped(bytes, ",") + " bytes";
}

std::string IsoDate(int32_t key) {
  if (key <= 0) return {};
  std::string date = "0000-00-00";
  PutDigits(date.data(), key / 10000 % 10000, 4);
  PutDigits(date.data() + 5, key / 100 % 100, 2);
  PutDigits(date.data() + 8, key % 100, 2);
  return date;
}

std::string ShownDate(int32_t key, bool russian) {
  if (key <= 0) return {};
  if (!russian) return IsoDate(key);
  std::string date = "00.00.0000";
  PutDigits(date.data(), key % 100, 2);
  PutDigits(date.data() + 3, key / 100 % 100, 2);
  PutDigits(date.data() + 6, key / 10000 % 10000, 4);
  return date;
}

void AppendSizeElement(std::string& out, int64_t bytes, bool russian) {
  if (bytes < 0) return;
  out += "<data class=\"zt-size\" value=\"";
  out += std::to_string(bytes);
  out += "\" title=\"";
  out += ExactBytes(bytes, russian);
  out += "\">";
  out += ReadableSize(bytes, russian);
  out += "</data>";
}

void AppendDateElement(std::string& out, int32_t key, std::string_view text, bool russian) {
  if (key <= 0) {
    if (text.empty()) return;
    out += "<span class=\"zt-date\">";
    out += HtmlEscape(text);
    out += "</span>";
    return;
  }
  out += "<time class=\"zt-date\" datetime=\"";
  out += IsoDate(key);
  out += "\">";
  out += ShownDate(key, russian);
  out += "</time>";
}

}  // namespace zentrova::modern
