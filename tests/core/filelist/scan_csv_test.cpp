/*
 * Exercises ScanCSV, which reads, splits and builds comma-separated lines, with tables of cases
 * and with seeded random bytes. For reading, ReadRecordLine takes one line from the data at pos,
 * translates it from code page 866 to Windows-1251 and moves pos on; StartScan then goes back to
 * the line's start and each NextToken sets TokenKind and Token. For writing, ClearLine and the
 * Append methods fill the line and WriteRecordLine adds it to a string in code page 866. Both ways
 * share LineBuffer, so a line just built can be scanned without being read. Translations are
 * checked against rules written here by ranges.
 */
#include "filelist/scan_csv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/text_lines.h"

namespace zentrova {
namespace {

using namespace std::string_literals;

// A token as expected from NextToken. The kinds that occur in the cases are 0 for an empty token,
// 2 for digits or a minus, 3 for a number with dots (dates too), 4 for a word and 5 for quoted
// text.
struct Tok {
  int kind;
  std::string text;
};

// Reads the first line of `fileBytes` (code page 866) and starts scanning it.
void LoadLine(ScanCSV& scan, const std::string& fileBytes) {
  // The position is dropped afterwards, so anything behind the first line of fileBytes is ignored.
  size_t pos = 0;
  scan.ReadRecordLine(fileBytes, pos);
  scan.StartScan();
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A text whose characters differ by position, so a cut in the wrong place shows.
std::string Pattern(size_t n, char first, int span) {
  // Counts up from first and starts again after span characters: Pattern(28, 'A', 26) is A to Z,
  // then A and B. A span of 26 keeps to letters and one of 10 to digits, so a long token stays of
  // one kind.
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(first + static_cast<int>(i % span));
  return s;
}

// ---- Tokens -----------------------------------------------------------------------------

struct TokenCase {
  const char* name;
  // A std::string and not a char pointer, so that a case can hold a zero byte.
  std::string line;  // file bytes (code page 866)
  std::vector<Tok> tokens;
};

// Each line is scanned from its start and every token compared in kind and text. Two and three
// commas in a row give the same single empty token, so the number of a token does not tell its
// column. High bytes are judged after translation: C4 becomes a minus, so C4 followed by 7 is the
// number -7. Such literals are split in two because a hex escape would otherwise take in the digit
// behind it.
TEST(ScanCSVTokens, SplitsLinesIntoTokens) {
  const std::vector<TokenCase> cases = {
      {"empty field between commas", "a,,b", {{4, "a"}, {0, ""}, {4, "b"}}},
      {"three commas give one empty token", "a,,,b", {{4, "a"}, {0, ""}, {4, "b"}}},
      {"trailing comma", "a,", {{4, "a"}}},
      {"empty line", "", {}},
      {"blanks only", "   ", {}},
      {"one blank after minus", "- 12,x", {{2, "-12"}, {4, "x"}}},
      {"two blanks after minus", "-  5", {{2, "-"}, {2, "5"}}},
      {"minus blank dotted", "- 1.5", {{3, "-1.5"}}},
      {"dotted number", "1.5", {{3, "1.5"}}},
      {"date is dotted", "01.02.98", {{3, "01.02.98"}}},
      {"trailing dot", "5.", {{3, "5."}}},
      {"minus dot", "-.", {{3, "-."}}},
      {"minus then letter", "-x", {{2, "-"}, {4, "x"}}},
      {"minus minus", "--5", {{2, "-"}, {2, "-5"}}},
      {"minus inside number", "1-2", {{2, "1"}, {2, "-2"}}},
      {"number then word", "12abc,d", {{2, "12"}, {4, "abc"}, {4, "d"}}},
      {"numbers split by blanks", "1 2 3", {{2, "1"}, {2, "2"}, {2, "3"}}},
      {"word keeps inner and trailing blanks", "ab c ,x", {{4, "ab c "}, {4, "x"}}},
      {"word keeps tab", "a\tb , c", {{4, "a\tb "}, {4, "c"}}},
      {"word keeps quotes", "ab\"c\",d", {{4, "ab\"c\""}, {4, "d"}}},
      {"word keeps lone LF", "a\nb", {{4, "a\nb"}}},
      {"quoted with comma inside", "  \"a, b\" ,c", {{5, "a, b"}, {4, "c"}}},
      {"quoted keeps blanks", "\" a \" , b", {{5, " a "}, {4, "b"}}},
      {"quoted keeps LF", "\"a\nb\"", {{5, "a\nb"}}},
      {"missing closing quote", "\"abc", {{5, "abc"}}},
      {"missing closing quote swallows commas", "\"a,b,c", {{5, "a,b,c"}}},
      {"empty quotes", "\"\",x", {{0, ""}, {4, "x"}}},
      {"stray text after quote", "\"a\"b,c", {{5, "a"}, {4, "b"}, {4, "c"}}},
      {"number then quote", "5\"x\"", {{2, "5"}, {5, "x"}}},
      {"parenthesis is a delimiter", "(x),y", {{0, ""}, {4, "x)"}, {4, "y"}}},
      {"leading comma", ",a", {{0, ""}, {4, "a"}}},
      {"blank field", "x ,  ,y", {{4, "x "}, {0, ""}, {4, "y"}}},
      {"dot is a delimiter", ".5", {{0, ""}, {2, "5"}}},
      {"delimiter ranges",
       "_a,[b,{c,@A,`z,|q",
       {{0, ""},
        {4, "a"},
        {0, ""},
        {4, "b"},
        {0, ""},
        {4, "c"},
        {0, ""},
        {4, "A"},
        {0, ""},
        {4, "z"},
        {0, ""},
        {4, "q"}}},
      {"control characters are skipped", "\t\x01 5", {{2, "5"}}},
      {"Ctrl-Z ends the line", "a\x1A,b", {{4, "a"}}},
      {"CR ends the line", "a\r,b", {{4, "a"}}},
      {"zero byte ends the scan", "a\0b,c"s, {{4, "a"}}},
      // High bytes are translated first: 866 small letters become Windows-1251 capitals.
      {"Cyrillic word", "\x88\xA3\xE0\xA0,x", {{4, "\xC8\xC3\xD0\xC0"}, {4, "x"}}},
      {"866 F0 becomes a delimiter", "\xF0x", {{0, ""}, {4, "x"}}},
      {"last delimiter code BF", "\xBFx", {{0, ""}, {4, "x"}}},
      {"first letter code C0", "\x80y", {{4, "\xC0y"}}},
      {"866 FF starts a word", "\xFFq", {{4, "\xFFq"}}},
      {"866 box line becomes minus",
       "\xC4"
       "7",
       {{2, "-7"}}},
      {"866 block becomes X",
       "\xDB"
       "1",
       {{4, "X1"}}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScanCSV scan;
    LoadLine(scan, c.line);
    for (size_t i = 0; i < c.tokens.size(); ++i) {
      SCOPED_TRACE("token " + std::to_string(i));
      scan.NextToken();
      EXPECT_EQ(scan.TokenKind, c.tokens[i].kind);
      EXPECT_EQ(std::string(scan.Token()), c.tokens[i].text);
    }
    // One call more than the case has tokens: it must find the end, so a token missing from the
    // table shows up as well.
    scan.NextToken();
    EXPECT_EQ(scan.TokenKind, 0);
    EXPECT_EQ(scan.Token(), "");
    EXPECT_TRUE(scan.ScanEnd);
  }
}

TEST(ScanCSVTokens, EndOfLineIsStableAndConsumesNothing) {
  ScanCSV scan;
  LoadLine(scan, "a");
  // A scan begins before the first character, at -1, with a blank as the current one.
  EXPECT_EQ(scan.ScanPos, -1);
  EXPECT_EQ(scan.ScanChar, ' ');
  EXPECT_FALSE(scan.ScanEnd);
  scan.NextToken();
  ASSERT_EQ(scan.Token(), "a");
  // Taken after the only token, when the scan already stands at the end; the calls that follow
  // must not move it.
  const int32_t endPos = scan.ScanPos;
  for (int i = 0; i < 3; ++i) {
    scan.NextToken();
    EXPECT_EQ(scan.TokenKind, 0);
    EXPECT_EQ(scan.Token(), "");
    EXPECT_EQ(scan.ScanPos, endPos);
  }
}

// A token has room for 255 characters. In a longer one the last place goes to the token's final
// character: of 256 characters the first 254 stay, the 255th ('U' in the pattern) is lost and the
// 256th ('V') takes its place.
TEST(ScanCSVTokens, LongTokensKeepFirst254AndTheLast) {
  struct Case {
    const char* name;
    std::string before;
    std::string body;
    std::string after;
    int kind;
  };
  const std::vector<Case> cases = {
      {"quoted 255", "\"", Pattern(255, 'A', 26), "\",x", 5},
      {"quoted 256", "\"", Pattern(256, 'A', 26), "\",x", 5},
      {"quoted 300", "\"", Pattern(300, 'A', 26), "\",x", 5},
      {"word 300", "", Pattern(300, 'a', 26), ",x", 4},
      {"integer 300", "", Pattern(300, '0', 10), ",x", 2},
      {"dotted 300", "", "1." + Pattern(298, '0', 10), ",x", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanCSV scan;
    LoadLine(scan, c.before + c.body + c.after);
    scan.NextToken();
    const std::string expected =
        c.body.size() <= 255 ? c.body : c.body.substr(0, 254) + c.body.back();
    EXPECT_EQ(scan.TokenKind, c.kind);
    EXPECT_EQ(std::string(scan.Token()), expected);
    scan.NextToken();
    EXPECT_EQ(scan.Token(), "x");  // the cut token was still read to its end
  }
}

// The line itself is cut to 2047 characters before the scan, so the token's last character is the
// one at index 2046 and not the end of the 3000. The scan stops right behind it, at kLineMax, and
// stays there.
TEST(ScanCSVTokens, WordFillingTheWholeLineStopsAtTheBufferEnd) {
  const std::string body = Pattern(3000, 'a', 26);
  ScanCSV scan;
  LoadLine(scan, body);
  scan.NextToken();
  EXPECT_EQ(scan.TokenKind, 4);
  EXPECT_EQ(std::string(scan.Token()), body.substr(0, 254) + body[2046]);
  EXPECT_EQ(scan.ScanPos, ScanCSV::kLineMax);
  scan.NextToken();
  EXPECT_EQ(scan.TokenKind, 0);
  EXPECT_EQ(scan.ScanPos, ScanCSV::kLineMax);
}

// ---- Lines ------------------------------------------------------------------------------

std::vector<std::string> ReadAllLines(const std::string& data) {
  ScanCSV scan;
  std::vector<std::string> lines;
  size_t pos = 0;
  // AtEnd has to be asked before each read, since a read at the end gives an empty line and leaves
  // pos alone; without the question the loop would not stop.
  while (!ScanCSV::AtEnd(data, pos)) {
    scan.ReadRecordLine(data, pos);
    lines.emplace_back(scan.Line());
  }
  return lines;
}

// A CR ends a line and takes one LF behind it along; an LF elsewhere is an ordinary character. In
// "a\r\r\nb" the first CR ends "a" and the second, with its LF, ends an empty line. What goes
// beyond 2047 characters is dropped, but pos still moves past the line end, so the next line
// starts in the right place.
TEST(ScanCSVLines, SplitsAtLineEnds) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> lines;
  };
  const std::string longLine = Pattern(3000, 'a', 26);
  // 9000 bytes without a CR, so all of it is one line and only the first 2047 characters are kept.
  const std::string lfOnly = Repeat("abcdefgh\n", 1000);
  const std::vector<Case> cases = {
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"CR alone", "a\rb\r", {"a", "b"}},
      {"CR LF at the end adds no line", "a\r\n", {"a"}},
      {"empty line", "a\r\r\nb", {"a", "", "b"}},
      {"LF before CR is ordinary", "a\n\rb", {"a\n", "b"}},
      {"only one LF belongs to the line end", "a\r\n\nb", {"a", "\nb"}},
      {"one empty line", "\r\n", {""}},
      {"empty data", "", {}},
      {"Ctrl-Z at the start",
       "\x1A"
       "abc",
       {}},
      {"Ctrl-Z ends the text",
       "a\r\nb\x1A"
       "c\r\nd",
       {"a", "b"}},
      {"Ctrl-Z after a line end", "\r\n\x1A", {""}},
      {"LF-only lines are one line", "x\ny\nz\n", {"x\ny\nz\n"}},
      {"LF-only long file is cut", lfOnly, {lfOnly.substr(0, 2047)}},
      {"2047 characters fit", longLine.substr(0, 2047) + "\r\nz", {longLine.substr(0, 2047), "z"}},
      {"2048 characters are cut",
       longLine.substr(0, 2048) + "\r\nz",
       {longLine.substr(0, 2047), "z"}},
      {"rest of a long line is dropped", longLine + "\r\nnext", {longLine.substr(0, 2047), "next"}},
      {"zero byte hides the rest of its line", "a\0b\r\nc"s, {"a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadAllLines(c.data), c.lines);
  }
}

TEST(ScanCSVLines, ReadingAtTheEndGivesAnEmptyLineAndStays) {
  ScanCSV scan;
  const std::string data =
      "abc\x1A"
      "def";
  size_t pos = 0;
  scan.ReadRecordLine(data, pos);
  EXPECT_EQ(scan.Line(), "abc");
  // Index 3 is the Ctrl-Z itself. It is not consumed, so the text stays at its end however often
  // it is read.
  EXPECT_EQ(pos, 3u);
  scan.ReadRecordLine(data, pos);
  EXPECT_EQ(scan.Line(), "");
  EXPECT_EQ(pos, 3u);
}

// ---- Code pages -------------------------------------------------------------------------

// The translations restated by ranges, independently of the tables.
unsigned char OemToAnsiRule(unsigned char c) {
  if (c < 0x80) return c;
  // 80 becomes C0, and 9F becomes DF.
  if (c <= 0x9F) return c + 0x40;  // capitals
  // A0 becomes C0, the same as 80 does, so the case of a letter is lost in reading.
  if (c <= 0xAF) return c + 0x20;  // small letters, first half, fold to capitals
  if (c <= 0xBF) return c;         // pass unchanged
  if (c <= 0xDF) {                 // box drawing and blocks as plain characters
    // One character for each byte from C0 to DF, 32 in all, picked by distance from C0: C4 is
    // entry 4, a minus, and DB is entry 27, an X.
    static const char kBox[] = "---|-|||====|=|=-=--==-||--Xx||^";
    return static_cast<unsigned char>(kBox[c - 0xC0]);
  }
  if (c <= 0xEF) return c - 0x10;  // small letters, second half, fold to capitals
  // F0 becomes B0. Since B0 itself passes unchanged, two different bytes end up as one and the
  // translation cannot be undone in general.
  if (c <= 0xFE) return c - 0x40;
  return 0xFF;
}

unsigned char AnsiToOemRule(unsigned char c) {
  if (c < 0x80) return c;
  // Has to be tested before the capitals: E0 also passes the next test, which would make it A0, a
  // small letter, in place of 80.
  if (c >= 0xE0) return c - 0x60;  // small letters fold to capitals
  if (c >= 0xC0) return c - 0x40;  // capitals
  if (c <= 0x9F) return c + 0x40;
  if (c <= 0xAF) return c + 0x10;
  // B0 becomes F0 and BF becomes FF. As with the other ranges, a high byte gives a high byte,
  // which the round trip test relies on when it uses the result as an index.
  return c + 0x40;  // B0-BF
}

TEST(ScanCSVCodePages, TablesFollowTheRangeRules) {
  // The counter is an int because an unsigned char would wrap from FF to 0 and the loop would
  // never end. The tables cover only the high half, hence the index less 80.
  for (int c = 0x80; c <= 0xFF; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(ScanCSV::OemToAnsiTable[c - 0x80], OemToAnsiRule(static_cast<unsigned char>(c)));
    EXPECT_EQ(ScanCSV::AnsiToOemTable[c - 0x80], AnsiToOemRule(static_cast<unsigned char>(c)));
  }
  // Box and block bytes turn into plain characters, so in a scan they can act as a minus, a
  // delimiter or a letter.
  for (int c = 0xC0; c <= 0xDF; ++c) {
    EXPECT_NE(std::strchr("-|=Xx^", ScanCSV::OemToAnsiTable[c - 0x80]), nullptr);
  }
}

// Writes a Windows-1251 letter and reads it back: small E0 is written as 80 and comes back as C0,
// its capital. Capitals come back as themselves.
TEST(ScanCSVCodePages, CyrillicLettersComeBackAsCapitals) {
  for (int c = 0xC0; c <= 0xFF; ++c) {
    const unsigned char written = ScanCSV::AnsiToOemTable[c - 0x80];
    const int capital = c >= 0xE0 ? c - 0x20 : c;
    EXPECT_EQ(ScanCSV::OemToAnsiTable[written - 0x80], capital) << c;
  }
}

TEST(ScanCSVCodePages, ReadingTranslatesEveryHighByte) {
  std::string data;
  for (int c = 1; c <= 0xFF; ++c) {
    // CR would end the line and Ctrl-Z the text, and zero, left out by starting at 1, would cut
    // Line() short. LF stays in, as it is ordinary without a CR before it.
    if (c != 13 && c != 26) data += static_cast<char>(c);
  }
  ScanCSV scan;
  size_t pos = 0;
  scan.ReadRecordLine(data, pos);
  const std::string_view line = scan.Line();
  ASSERT_EQ(line.size(), data.size());
  for (size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    EXPECT_EQ(static_cast<unsigned char>(line[i]), OemToAnsiRule(c)) << int(c);
  }
  // The example pair: small a and small r of code page 866.
  pos = 0;
  scan.ReadRecordLine("\xA0\xE0", pos);
  EXPECT_EQ(scan.Line(), "\xC0\xD0");
}

TEST(ScanCSVCodePages, WritingTranslatesEveryHighByte) {
  std::string text;
  // CR and Ctrl-Z are included here, unlike in the reading test: a field may hold them, and they
  // are written as they stand.
  for (int c = 1; c <= 0xFF; ++c) text += static_cast<char>(c);
  ScanCSV scan;
  scan.ClearLine();
  scan.AppendField(text);
  // Text already there shows that WriteRecordLine adds to the string and does not replace it.
  std::string out = "pre";
  scan.WriteRecordLine(out);
  ASSERT_EQ(out.size(), 3 + text.size() + 2);
  EXPECT_EQ(out.substr(0, 3), "pre");
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    EXPECT_EQ(static_cast<unsigned char>(out[3 + i]), AnsiToOemRule(c)) << int(c);
  }
  EXPECT_EQ(out.substr(out.size() - 2), "\r\n");

  // Windows-1251 small a, b, v become code page 866 capitals.
  scan.ClearLine();
  scan.AppendField("\xE0\xE1\xE2");
  out.clear();
  scan.WriteRecordLine(out);
  EXPECT_EQ(out, "\x80\x81\x82\r\n");
}

// ---- Building lines ---------------------------------------------------------------------

TEST(ScanCSVBuild, QuotedFields) {
  ScanCSV scan;
  scan.ClearLine();
  // The first field on an empty line gets no comma; each later one gets one in front.
  scan.AppendQuotedField("x");
  EXPECT_EQ(scan.Line(), "\"x\"");
  scan.AppendQuotedField("y");
  EXPECT_EQ(scan.Line(), "\"x\",\"y\"");
  scan.AppendQuotedField("");
  EXPECT_EQ(scan.Line(), "\"x\",\"y\",\"\"");
  scan.AppendQuotedField("a\"b");  // no escape for a quote
  EXPECT_EQ(scan.Line(), "\"x\",\"y\",\"\",\"a\"b\"");

  std::string out;
  scan.WriteRecordLine(out);
  EXPECT_EQ(out, "\"x\",\"y\",\"\",\"a\"b\"\r\n");

  // The line is still in the buffer after being written, in Windows-1251, so it can be scanned at
  // once. With the inner quote not doubled, the last field comes back as two tokens: a, which that
  // quote closes, and the word b with the final quote.
  scan.StartScan();
  const std::vector<Tok> expected = {{5, "x"}, {5, "y"}, {0, ""}, {5, "a"}, {4, "b\""}};
  for (const Tok& t : expected) {
    scan.NextToken();
    EXPECT_EQ(scan.TokenKind, t.kind);
    EXPECT_EQ(std::string(scan.Token()), t.text);
  }
}

// 253 characters and their two quotes make 255. Longer text loses its end, so 254 characters keep
// the first 253; this differs from a long token in scanning, which keeps its final character.
TEST(ScanCSVBuild, QuotedFieldKeepsAtMost253Characters) {
  for (const size_t n : {252u, 253u, 254u, 255u}) {
    SCOPED_TRACE(n);
    const std::string text = Pattern(n, 'A', 26);
    ScanCSV scan;
    scan.ClearLine();
    scan.AppendQuotedField(text);
    const std::string kept = text.substr(0, 253);
    EXPECT_EQ(scan.Line(), "\"" + kept + "\"");
    scan.StartScan();
    scan.NextToken();
    EXPECT_EQ(scan.TokenKind, 5);
    EXPECT_EQ(std::string(scan.Token()), kept);
  }
}

TEST(ScanCSVBuild, AppendFieldKeepsTheLineWithin2047) {
  struct Case {
    int lineLen;  // 2048: the buffer holds no zero byte at all
    size_t textLen;
    bool comma;
    size_t textKept;
  };
  // If the line, one place for a comma and the text come to 2047 at most, the text goes in whole:
  // 10 + 1 + 2036 just fits. Otherwise the result is cut at 2046: 10 + 1 + 2037 is one too many,
  // so 2035 characters are kept. In that second way even an empty line gets the comma, as 0 and
  // 2047 show.
  const std::vector<Case> cases = {
      {0, 5, false, 5},      {0, 0, false, 0},       {3, 0, true, 0},        {0, 2046, false, 2046},
      {0, 2047, true, 2045}, {10, 2036, true, 2036}, {10, 2037, true, 2035}, {10, 5000, true, 2035},
      {2045, 5, true, 0},    {2046, 0, true, 0},     {2046, 1, false, 0},    {2047, 0, false, 0},
      {2048, 3, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lineLen) + " + " + std::to_string(c.textLen));
    // On the heap with no zero byte anywhere after the line, so a length taken without the
    // forced terminator runs off the object (the sanitizer build reports it).
    std::unique_ptr<ScanCSV> owner(new ScanCSV);  // not value-initialised: padding stays dirty
    ScanCSV& scan = *owner;
    std::memset(scan.LineBuffer, 'p', sizeof scan.LineBuffer);
    std::memset(scan.TokenText, 'q', sizeof scan.TokenText);
    // Set by hand because the object starts with undetermined values and neither ClearLine nor
    // StartScan is called here.
    scan.ScanPos = -1;
    scan.ScanChar = 'x';
    scan.ScanEnd = true;
    scan.TokenKind = 4;
    // Ends the run of p after lineLen characters. For 2048 no zero is placed, and AppendField has
    // to cope with a full buffer.
    if (c.lineLen <= ScanCSV::kLineMax) scan.LineBuffer[c.lineLen] = 0;
    const std::string text = Pattern(c.textLen, 'a', 26);
    scan.AppendField(text);
    // Lines of 2047 and 2048 are themselves cut to 2046, by the same rule as the text.
    const size_t prefix = std::min(c.lineLen, ScanCSV::kLineMax - 1);
    const std::string expected =
        std::string(prefix, 'p') + (c.comma ? "," : "") + text.substr(0, c.textKept);
    EXPECT_EQ(std::string(scan.Line()), expected);
    EXPECT_LE(scan.Line().size(), static_cast<size_t>(ScanCSV::kLineMax));
  }
}

// ---- Random input -----------------------------------------------------------------------

// Bytes that matter to the tokenizer come up often; the rest is uniform noise.
std::string RandomBytes(std::mt19937& rng) {
  // Commas, quotes and blanks are listed twice and so are drawn twice as often as the others.
  static const char kSpecial[] = {'\r', '\n', 26,  '"',    ',',    '-',    ' ',   '.',
                                  '0',  '9',  'a', 'Z',    '\t',   '(',    0,     1,
                                  32,   ',',  '"', '\x80', '\xC4', '\xF0', '\xFF'};
  std::uniform_int_distribution<int> lengthKind(0, 9);
  const int kind = lengthKind(rng);
  // Six in ten texts have at most 40 bytes, three in ten at most 600, and one in ten up to 5000,
  // which is enough to go past the limit of a line.
  const size_t maxLen = kind < 6 ? 40 : kind < 9 ? 600 : 5000;
  std::uniform_int_distribution<size_t> len(0, maxLen);
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> special(0, sizeof kSpecial - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string s(len(rng), '\0');
  for (char& ch : s) {
    // One byte in four is drawn from all 256 values, the others from the table.
    ch = pick(rng) == 0 ? static_cast<char>(byte(rng)) : kSpecial[special(rng)];
  }
  return s;
}

TEST(ScanCSVRandom, ReadingAndScanningAlwaysEndWithinBounds) {
  // A fixed seed, so that the round named in a failure can be reached again by running the test
  // once more.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 4000; ++round) {
    const std::string data = RandomBytes(rng);
    SCOPED_TRACE("round " + std::to_string(round));
    ScanCSV scan;
    LineCursor reference(data,
                         LineEnds::kCarriageReturn);  // the house line rules, written separately
    size_t pos = 0;
    size_t lines = 0;
    while (!ScanCSV::AtEnd(data, pos)) {
      ASSERT_FALSE(reference.AtEnd());
      const size_t before = pos;
      scan.ReadRecordLine(data, pos);
      // Each read must take at least one byte, or the loop over the lines would not end. It also
      // bounds the number of lines by the number of bytes.
      ASSERT_GT(pos, before);
      ASSERT_LE(pos, data.size());
      ++lines;
      ASSERT_LE(lines, data.size());

      const std::string_view raw = reference.ReadLine();
      std::string expected;
      for (const char ch : raw.substr(0, ScanCSV::kLineMax)) {
        const auto c = static_cast<unsigned char>(ch);
        expected += static_cast<char>(c >= 0x80 ? OemToAnsiRule(c) : c);
      }
      // Compared with the buffer and not with Line(), which stops at the first zero byte; random
      // lines often hold one with more text behind it.
      ASSERT_EQ(std::string_view(scan.LineBuffer, expected.size()), expected);
      ASSERT_EQ(scan.LineBuffer[expected.size()], 0);
      const size_t lineLen = scan.Line().size();
      ASSERT_LE(lineLen, static_cast<size_t>(ScanCSV::kLineMax));

      scan.StartScan();
      int calls = 0;
      for (;;) {
        const int32_t was = scan.ScanPos;
        scan.NextToken();
        ++calls;
        ASSERT_LE(scan.Token().size(), static_cast<size_t>(ScanCSV::kTokenMax));
        ASSERT_TRUE(scan.TokenKind == 0 || (scan.TokenKind >= 2 && scan.TokenKind <= 5));
        // An empty token and kind 0 always go together, so callers can test either.
        ASSERT_EQ(scan.TokenKind == 0, scan.Token().empty());
        ASSERT_GE(scan.ScanPos, -1);
        ASSERT_LE(scan.ScanPos, static_cast<int32_t>(lineLen));
        ASSERT_EQ(scan.ScanEnd, scan.ScanChar == 0);
        // ScanEnd is already set when the last token reaches the end of the line, so it does not
        // mean that this token is empty. Only a call that also leaves ScanPos where it was has
        // found nothing.
        if (scan.ScanEnd && scan.ScanPos == was) break;  // nothing left to consume
        ASSERT_GT(scan.ScanPos, was);
        // From -1 to lineLen there are lineLen + 1 steps and each call before the last takes at
        // least one, so with the idle call at the end there can be no more than lineLen + 2.
        ASSERT_LE(calls, static_cast<int>(lineLen) + 2);
      }
      ASSERT_EQ(scan.ScanPos, static_cast<int32_t>(lineLen));
    }
    EXPECT_TRUE(reference.AtEnd());
    // Reading stops in just two places: behind the last byte, or on a Ctrl-Z, which is left
    // unread.
    EXPECT_TRUE(pos == data.size() || data[pos] == 26);
  }
}

// Mixes both ways of appending in random order, with texts that may hold zero bytes or be longer
// than a whole line. The bound is checked after every field, and what is written must be exactly
// the line held, translated, plus CR LF.
TEST(ScanCSVRandom, BuiltLinesStayWithinBoundsAndWriteWhatTheyHold) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> fields(0, 20);
  std::uniform_int_distribution<int> quoted(0, 1);
  for (int round = 0; round < 1000; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScanCSV scan;
    scan.ClearLine();
    const int n = fields(rng);
    for (int f = 0; f < n; ++f) {
      std::string text = RandomBytes(rng);
      if (quoted(rng) != 0) {
        scan.AppendQuotedField(text);
      } else {
        scan.AppendField(text);
      }
      ASSERT_LE(scan.Line().size(), static_cast<size_t>(ScanCSV::kLineMax));
    }
    // A copy of the line before it is written, so that the output is compared with what was held
    // at that moment.
    const std::string line(scan.Line());
    std::string out;
    scan.WriteRecordLine(out);
    ASSERT_EQ(out.size(), line.size() + 2);
    for (size_t i = 0; i < line.size(); ++i) {
      ASSERT_EQ(static_cast<unsigned char>(out[i]),
                AnsiToOemRule(static_cast<unsigned char>(line[i])));
    }
  }
}

}  // namespace
}  // namespace zentrova
