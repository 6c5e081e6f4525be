/*
 * Cuts text into lines and tab-ended fields without copying: the results are views into the
 * caller's text, which must outlive them.
 */
#include "base/text_lines.h"

namespace zentrova {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool EndsLine(char c, LineEnds ends, CtrlZ ctrlZ) {
  return c == '\r' || (c == kCtrlZ && ctrlZ == CtrlZ::kEndsText) ||
         (c == '\n' && ends == LineEnds::kAny);
}

}  // namespace

bool LineCursor::AtEnd() const {
  return pos_ >= text_.size() || (text_[pos_] == kCtrlZ && ctrlZ_ == CtrlZ::kEndsText);
}

std::string_view LineCursor::ReadLine() {
  // An empty line also gives an empty view, so callers must ask AtEnd() to tell the two apart.
  if (AtEnd()) return {};
  const size_t start = pos_;
  while (pos_ < text_.size() && !EndsLine(text_[pos_], ends_, ctrlZ_)) ++pos_;
  const std::string_view line = text_.substr(start, pos_ - start);
  // Ctrl-Z is left in place when it ends the text, which keeps AtEnd() true from then on.
  if (pos_ < text_.size()) {
    if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
      ++pos_;
    }
  }
  return line;
}

bool HasLineEnd(std::string_view text, LineEnds ends) {
  for (const char c : text) {
    if (EndsLine(c, ends, CtrlZ::kEndsText)) return true;
  }
  return false;
}

std::string_view SkipUtf8Bom(std::string_view text) {
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return text;
}

bool TakeTabFields(std::string_view& line, std::span<std::string_view> fields) {
  for (std::string_view& field : fields) {
    const size_t tab = line.find('\t');
    // Fields already taken stay removed from line on failure. With two fields, "a\tb\tc" leaves
    // "c", while "a\tb" fails with "b" left.
    if (tab == std::string_view::npos) return false;
    field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  return true;
}

}  // namespace zentrova
