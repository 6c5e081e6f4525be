#pragma once

#include <charconv>
#include <cstddef>
#include <span>
#include <string_view>
#include <system_error>

namespace zentrova {

// Where a line of text ends.
enum class LineEnds {
  // CR LF, CR, or a lone LF: files people write with any editor (descriptions, settings).
  kAny,
  // CR or CR LF only; a lone LF is an ordinary character (the DIRINFO format's own rule).
  kCarriageReturn,
};

// Whether Ctrl-Z ends a text, as it does in the files DOS and Windows programs wrote for
// the program to read; in texts taken from elsewhere (an archive's FILE_ID.DIZ) it is only
// a control character.
enum class CtrlZ { kEndsText, kIsText };

// Splits text into lines; Ctrl-Z ends the text unless told otherwise.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text, LineEnds ends = LineEnds::kAny,
                      CtrlZ ctrlZ = CtrlZ::kEndsText)
      : text_(text), ends_(ends), ctrlZ_(ctrlZ) {}
  // No line left: the text is used up or the next character is Ctrl-Z.
  bool AtEnd() const;
  // The next line without its end; an empty view at the end.
  std::string_view ReadLine();

 private:
  std::string_view text_;
  LineEnds ends_;
  CtrlZ ctrlZ_;
  size_t pos_ = 0;
};

// Whether text holds the end of its first line (so that the line is complete).
bool HasLineEnd(std::string_view text, LineEnds ends = LineEnds::kAny);

// The text without a UTF-8 byte-order mark at its start: editors on Windows put one there,
// and it is no part of the text.
std::string_view SkipUtf8Bom(std::string_view text);

// Takes as many tab-ended fields off the front of line as fields holds; false when the
// line has fewer. What follows the last of them stays in line (a name that may hold a tab).
bool TakeTabFields(std::string_view& line, std::span<std::string_view> fields);

// The whole of text as a decimal number (nothing before or after it).
template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace zentrova
