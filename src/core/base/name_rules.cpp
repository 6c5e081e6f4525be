/*
 * Folds the letter case of names so that they can be compared, and tells why Windows would refuse
 * a name. Folding decodes UTF-8 one character at a time and covers the ASCII and Russian letters;
 * the key functions first convert a name that is not UTF-8, so that both encodings of one name
 * give the same key. WindowsNameProblem clears most names with a cheap test and collects its
 * messages only for the rest.
 */
#include "base/name_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/encoding.h"
#include "base/paths.h"

namespace zentrova {
namespace {

// Bytes that Windows refuses in a name: the reserved characters and the control characters.
constexpr std::array<bool, 256> kSuspectBytes = [] {
  // Bytes from 0x80 up stay false, so the bytes of Russian letters raise no suspicion.
  std::array<bool, 256> suspect{};
  for (int c = 0; c < 0x20; ++c) suspect[c] = true;
  for (const char c : std::string_view("<>:\"/\\|?*"))
    suspect[static_cast<unsigned char>(c)] = true;
  return suspect;
}();

// Expects the name in upper case and without its extension. COM1 to COM9 and LPT1 to LPT9 match;
// COM0 and COM10 do not.
bool IsDeviceName(const std::string& upper) {
  static constexpr const char* kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* d : kDevices) {
    if (upper == d) return true;
  }
  return upper.size() == 4 &&
         (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

char32_t FoldLetterCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
  // Each small letter lies 0x20 above its capital: U+0410 becomes U+0430. Ё stands outside this
  // run and needs its own line.
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А to Я
  if (c == 0x0401) return 0x0451;                   // Ё
  return c;
}

void AppendFoldedNameCase(std::string& out, std::string_view utf8) {
  // This may move the buffer, so utf8 must not point into out.
  out.reserve(out.size() + utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(FoldAsciiCase(static_cast<char>(b)));
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = DecodeUtf8At(utf8, i, cp);
    // A byte that starts no valid character is copied alone, so the loop moves on by at least one
    // byte each round.
    if (len == 0) {
      out.push_back(utf8[i++]);
      continue;
    }
    AppendUtf8Char(out, FoldLetterCase(cp));
    i += len;
  }
}

std::string FoldNameCase(std::string_view utf8) {
  std::string out;
  AppendFoldedNameCase(out, utf8);
  return out;
}

void AppendNameCaseKey(std::string& out, std::string_view name) {
  if (IsValidUtf8(name)) {
    AppendFoldedNameCase(out, name);
  } else {
    AppendFoldedNameCase(out, Cp1251ToUtf8(name));
  }
}

std::string NameCaseKey(std::string_view name) {
  std::string key;
  AppendNameCaseKey(key, name);
  return key;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  // Two ASCII names are compared in place, without building keys. The size test also keeps
  // std::equal from reading past the end of b.
  if (IsAscii(a) && IsAscii(b)) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return FoldAsciiCase(x) == FoldAsciiCase(y);
           });
  }
  return NameCaseKey(a) == NameCaseKey(b);
}

std::string WindowsNameProblem(std::string_view name, Language language) {
  // Nearly every name is fine: told by one pass over its bytes.
  bool suspect = !name.empty() && (name.back() == '.' || name.back() == ' ');
  for (size_t i = 0; i < name.size() && !suspect; ++i) {
    suspect = kSuspectBytes[static_cast<unsigned char>(name[i])];
  }
  const size_t baseEnd = std::min(name.find('.'), name.size());
  // A device name has 3 or 4 characters before the first dot, unless blanks pad it, as in "LPT1
  // .tar.gz" with 5. So "report.txt", with 6 and no blank, is cleared here, while "data.txt" goes
  // on to the full check.
  if (!suspect && baseEnd != 3 && baseEnd != 4 && name.find(' ') == std::string_view::npos) {
    return {};
  }
  std::vector<std::string> problems;
  std::string reserved;
  int control = -1;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // NUL must be caught here: strchr would find it as the end of its list and call it a reserved
    // character. Only the first control character is reported.
    if (u < 0x20) {
      if (control < 0) control = u;
    } else if (std::strchr("<>:\"/\\|?*", c) != nullptr && reserved.find(c) == std::string::npos) {
      reserved += c;
    }
  }
  if (!reserved.empty()) {
    std::string list;
    for (size_t i = 0; i < reserved.size(); ++i) {
      list += i == 0 ? "'" : ", '";
      list += reserved[i];
      list += '\'';
    }
    static constexpr Said kOne{"reserved character %1", "недопустимый символ %1"};
    static constexpr Said kMany{"reserved characters %1", "недопустимые символы %1"};
    problems.push_back(Fill(reserved.size() > 1 ? kMany : kOne, language, {list}));
  }
  if (control >= 0) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(control));
    static constexpr Said kControl{"control character %1", "управляющий символ %1"};
    problems.push_back(Fill(kControl, language, {code}));
  }
  static constexpr Said kDot{"ends in a dot", "кончается точкой"};
  static constexpr Said kBlank{"ends in a blank", "кончается пробелом"};
  if (!name.empty() && name.back() == '.') problems.emplace_back(kDot.In(language));
  if (!name.empty() && name.back() == ' ') problems.emplace_back(kBlank.In(language));
  // "con.txt" and "LPT1 .tar.gz" name the devices too.
  std::string_view base = name.substr(0, std::min(name.find('.'), name.size()));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = UpperAscii(base);
  static constexpr Said kDevice{"reserved device name %1", "имя устройства %1"};
  if (IsDeviceName(upper)) problems.push_back(Fill(kDevice, language, {upper}));

  std::string all;
  // "con." gives "ends in a dot; reserved device name CON".
  for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
  return all;
}

}  // namespace zentrova
