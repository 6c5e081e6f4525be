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

}  // namespace zentrova
