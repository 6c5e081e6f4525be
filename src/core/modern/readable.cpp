#include "modern/readable.h"

#include <cmath>
#include <cstdio>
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
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", key / 10000 % 10000, key / 100 % 100, key % 100);
  return buf;
}

std::string ShownDate(int32_t key, bool russian) {
  if (key <= 0) return {};
  if (!russian) return IsoDate(key);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", key % 100, key / 100 % 100, key / 10000 % 10000);
  return buf;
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
