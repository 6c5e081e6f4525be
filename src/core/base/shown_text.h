#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrova {

// A value quoted in a message shows at most this many bytes of its start.
inline constexpr size_t kShownValueBytes = 200;

// Text from outside (a file name, a value read from a file or typed) as a message may show
// it on a terminal or in a dialog: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 become \xHH (a control character above 0x7F as \u{HHHH}, and so the line and
// paragraph separators and the bidirectional overrides), so no escape sequence reaches the
// terminal, every message keeps its lines and no name turns the rest of a line around. With
// maxBytes, a longer text is cut at a character and "..." and its full length follow. The result is
// itself plain, so showing it again changes nothing.
std::string ShownText(std::string_view text, size_t maxBytes = std::string_view::npos);

// 'text' for a message, shown as ShownText shows it and cut at kShownValueBytes.
std::string QuotedValue(std::string_view text);

// A whole message for a terminal: every line shown as ShownText shows it, the line ends kept.
std::string ShownMessage(std::string_view message);

}  // namespace zentrova
