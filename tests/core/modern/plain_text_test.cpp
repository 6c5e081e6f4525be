/*
 * Runs the text helpers behind the site's pages over tables of input and expected output: markup
 * to plain text, escaping for script strings and for XML, and dates to sortable integers. Rows
 * print their input on failure, so a broken one names itself. The escaping helpers append to the
 * caller's string, so each row starts with a fresh one. The date tests build on each other:
 * DateOrderOf turns a pattern into the positions of day, month and year, and DateSortKey reads a
 * text by those positions.
 */
#include "modern/plain_text.h"

#include <gtest/gtest.h>

#include <utility>

#include <string>

namespace zentrova {
namespace {

struct PlainCase {
  const char* markup;
  const char* text;
};

TEST(PlainText, RemovesTagsAndDecodesEntities) {
  // What cannot be decoded stays letter for letter: a "<" that opens no complete tag, names such
  // as &euro;, and references to zero, a surrogate or a value past U+10FFFF. Decimal 1040 is А,
  // and hexadecimal 411 is 1041, the next letter Б.
  const PlainCase cases[] = {
      {"Tool &amp; <i>kit</i>", "Tool & kit"},
      {"<b>Архив</b> &lt;2024&gt;", "Архив <2024>"},
      {"say &quot;hi&quot; &apos;x&apos;", "say \"hi\" 'x'"},
      {"&#1040;&#x411;", "АБ"},
      {"a < b and c>d", "a < b and c>d"},
      {"5 &euro; &unknown; & more", "5 &euro; &unknown; & more"},
      {"open <a href=\"x\">link", "open link"},
      {"&#0; &#xD800; &#99999999;", "&#0; &#xD800; &#99999999;"},
      {"<!-- note -->text", "text"},
      {"unclosed <b", "unclosed <b"},
  };
  for (const PlainCase& c : cases) EXPECT_EQ(PlainText(c.markup), c.text) << c.markup;
}

TEST(JsonString, EscapesQuotesControlsAndScriptEnds) {
  // A slash is escaped only after "<", so "</script>" inside a string cannot end the script
  // element while "a/b" stays as it is. U+2028 and U+2029 are escaped because older JavaScript
  // takes them for line ends inside a string literal.
  const PlainCase cases[] = {
      {"a\"b\\c", "a\\\"b\\\\c"},
      {"line\nnext\r\t", "line\\nnext\\r\\t"},
      {"</script><script>", "<\\/script><script>"},
      {"a/b </", "a/b <\\/"},
      {"\x01\x1f\x7f", "\\u0001\\u001f\\u007f"},
      {"Ёжик", "Ёжик"},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\\u2028\\u2029"},
  };
  for (const PlainCase& c : cases) {
    std::string out;
    AppendJsonString(out, c.markup);
    EXPECT_EQ(out, c.text) << c.markup;
  }
}

TEST(XmlText, EscapesMarkupAndDropsControls) {
  std::string out;
  AppendXmlText(out, "a<b>&\"c\"\x01\x1b\tЖ");
  EXPECT_EQ(out, "a&lt;b&gt;&amp;&quot;c&quot;\tЖ");
}

// Whatever the text, what comes out is a character sequence XML 1.0 holds: no byte that is
// not UTF-8, no character it forbids.
TEST(XmlText, KeepsOnlyWhatXmlHolds) {
  // Stands in once for every byte that is not valid UTF-8, so a three-byte surrogate gives three
  // of them.
  const std::string fffd = "\xEF\xBF\xBD";
  // The length 5 in the NUL row is needed: built from the bare literal, the string would end at
  // "nul" and the test would miss the zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {std::string("nul\0x", 5), "nulx"},
      {"\x0b\x0c\x1f\x7f", ""},
      {"c1\xC2\x80\xC2\x9F", "c1"},
      {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},                 // the first character after C1 stays
      {"\xEF\xBF\xBE\xEF\xBF\xBF", ""},                 // U+FFFE, U+FFFF
      {"\xEF\xBF\xBD", fffd},                           // U+FFFD itself is a character
      {"\xED\xA0\x80", fffd + fffd + fffd},             // a lone surrogate in UTF-8 form
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},         // beyond the basic plane
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // beyond U+10FFFF
      {"\xCF\xF0\xE8", fffd + fffd + fffd},             // Windows-1251 bytes
      {"\xD0", fffd},                                   // a character cut at the end
      {"]]>", "]]&gt;"},
  };
  for (const auto& [text, xml] : cases) {
    std::string out;
    AppendXmlText(out, text);
    EXPECT_EQ(out, xml) << text;
  }
}

TEST(DateOrder, FoundFromThePattern) {
  const DateOrder dmy = DateOrderOf("%d.%m.%Y");
  // Positions count from 0 in the order the pattern names the parts; %y and %Y both mark the year.
  EXPECT_EQ(dmy.day, 0);
  EXPECT_EQ(dmy.month, 1);
  EXPECT_EQ(dmy.year, 2);
  const DateOrder mdy = DateOrderOf("%m/%d/%y");
  EXPECT_EQ(mdy.month, 0);
  EXPECT_EQ(mdy.day, 1);
  EXPECT_EQ(mdy.year, 2);
  const DateOrder ymd = DateOrderOf("%Y-%m-%d");
  EXPECT_EQ(ymd.year, 0);
  EXPECT_EQ(ymd.month, 1);
  EXPECT_EQ(ymd.day, 2);
}

TEST(DateSortKey, ReadsDatesInTheLocalesOrder) {
  const DateOrder dmy = DateOrderOf("%d.%m.%y");
  const DateOrder mdy = DateOrderOf("%m/%d/%Y");
  struct Case {
    const char* text;
    // A reference, so both orders must outlive the table.
    const DateOrder& order;
    int32_t key;
  };
  // The key is year * 10000 + month * 100 + day, so 05.03.24 gives 20240000 + 300 + 5 = 20240305.
  // Two-digit years fall in either century: 24 is 2024, 99 is 1999. A text starting with a
  // four-digit year is read year first even under dmy. Month 13 or a missing part gives 0, meaning
  // no date.
  const Case cases[] = {
      {"05.03.24", dmy, 20240305},
      {"31.12.99", dmy, 19991231},
      {"01.02.2024", dmy, 20240201},
      {"03/05/2024", mdy, 20240305},
      {"2024-03-05", dmy, 20240305},
      {"13/05/2024", mdy, 0},
      {"", dmy, 0},
      {"05.03", dmy, 0},
      {"abc", dmy, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DateSortKey(c.text, c.order), c.key) << c.text;
}

}  // namespace
}  // namespace zentrova
