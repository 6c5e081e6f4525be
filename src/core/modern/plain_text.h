#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrova {

// The text a reader sees of a title or description line that may hold the author's markup:
// tags removed; &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric references (&#N; &#xN;)
// decoded; any other "&" left as it is. The input is UTF-8 (ToDisplayUtf8 first for bytes
// from outside).
std::string PlainText(std::string_view markup);

// text as the body of a JSON string (without the quotes): " \ and control characters
// escaped, U+2028/U+2029 too, and "</" written as "<\/" so that the data can never close
// the script element it is loaded by.
void AppendJsonString(std::string& out, std::string_view text);

// When text holds U+2028 or U+2029 at i (three bytes of UTF-8), which end a line in older
// script engines: appends its escape ("\\u2028", "\\u2029") to out and returns true.
bool AppendScriptLineEndEscape(std::string& out, std::string_view text, size_t i);

// text as XML character data or attribute value: & < > " escaped, and the control
// characters XML 1.0 cannot hold dropped.
void AppendXmlText(std::string& out, std::string_view text);

// The short date formats put day, month and year in some order: found by formatting one
// known date with the pattern.
struct DateOrder {
  int day = 0, month = 1, year = 2;  // positions of the three numbers in a date text
};
DateOrder DateOrderOf(const std::string& strftimePattern);

// A date text of the list (its three numbers in order's positions; a four-digit number is
// the year wherever it stands) as yyyymmdd, or 0 when it is no date.
int32_t DateSortKey(std::string_view text, const DateOrder& order);

}  // namespace zentrova
