#pragma once

// Text that goes into markup as text: the escaping every writer of pages and of files that
// hold markup shares.

#include <string>
#include <string_view>

namespace zentrova {

// Appends text with & < > " written as entities, for names and other plain text that a page
// or a description file holds as markup.
void AppendHtmlEscaped(std::string& out, std::string_view text);
std::string HtmlEscape(std::string_view text);

// A page never holds a control character raw (a browser shows some, hides others, and
// a tool that reads the page may stop at one): the C0 controls but tab and the line ends,
// and DEL.
inline bool IsRawControlByte(unsigned char b) {
  return (b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
}

// Single-byte page text (Windows-1251): each raw control byte becomes "?", in place.
void ReplaceControlBytes(char* bytes, size_t size);

// UTF-8 page text: when it holds raw controls (those above, or a C1 control U+0080..U+009F),
// out becomes the text with each one as U+FFFD and the result is true; otherwise out is
// left alone and the text can be used as it is.
bool ReplaceControlCharacters(std::string_view page, std::string& out);

}  // namespace zentrova
