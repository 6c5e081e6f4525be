/*
 * Lines pass through one shared LineBuffer in both directions. To read, ReadRecordLine fills it,
 * StartScan puts the scanner before its first character, and repeated NextToken calls leave one
 * field at a time in TokenText and TokenKind. To write, the append methods extend the line after
 * ClearLine, and WriteRecordLine translates it to the output. A zero byte ends the line for
 * reader, scanner and writer alike, and StartScan must run again whenever a new line is to be
 * split.
 */
#include "filelist/scan_csv.h"

#include <cstring>

namespace zentrova {
namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;

// Zero is left out because it marks the end of the line: the blank-skipping loops in NextToken
// have to stop on it.
inline bool IsBlankOrControl(unsigned char c) { return c >= 1 && c <= 32; }
inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Characters that cannot start a token: the token becomes empty and the character is eaten.
inline bool IsDelimiter(unsigned char c) {
  // This range also covers digits, the quote and the minus sign, so NextToken must test for those
  // first.
  return c < 0x41 || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0xBF);
}

}  // namespace

// clang-format off
const std::array<unsigned char, 128> ScanCSV::OemToAnsiTable = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // 80
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // 90
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // A0
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,  // B0
    0x2D, 0x2D, 0x2D, 0x7C, 0x2D, 0x7C, 0x7C, 0x7C, 0x3D, 0x3D, 0x3D, 0x3D, 0x7C, 0x3D, 0x7C, 0x3D,  // C0
    0x2D, 0x3D, 0x2D, 0x2D, 0x3D, 0x3D, 0x2D, 0x7C, 0x7C, 0x2D, 0x2D, 0x58, 0x78, 0x7C, 0x7C, 0x5E,  // D0
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // E0
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xFF,  // F0
};

const std::array<unsigned char, 128> ScanCSV::AnsiToOemTable = {
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,  // 80
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,  // 90
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,  // A0
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,  // B0
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,  // C0
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // D0
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,  // E0
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,  // F0
};
// clang-format on

bool ScanCSV::AtEnd(std::string_view data, size_t pos) {
  return pos >= data.size() || data[pos] == kCtrlZ;
}

void ScanCSV::ReadRecordLine(std::string_view data, size_t& pos) {
  int stored = 0;
  if (!AtEnd(data, pos)) {
    const size_t size = data.size();
    while (pos < size) {
      const auto c = static_cast<unsigned char>(data[pos]);
      // Only CR or Ctrl-Z ends a line; an LF without a CR before it is stored like any other
      // character.
      if (c == kCR || c == kCtrlZ) break;
      ++pos;
      // The rest of an over-long line is read and dropped, so the next call starts at the
      // next line.
      if (stored < kLineMax) {
        LineBuffer[stored++] = static_cast<char>(c >= 0x80 ? OemToAnsiTable[c - 0x80] : c);
      }
    }
    // From position 0, "AB\r\nCD" stores AB and leaves pos at 4. A Ctrl-Z is not stepped over, so
    // AtEnd still finds it on the next call.
    if (pos < size && data[pos] == kCR) {
      ++pos;
      if (pos < size && data[pos] == kLF) ++pos;
    }
  }
  LineBuffer[stored] = 0;
}

void ScanCSV::WriteRecordLine(std::string& out) const {
  for (int i = 0; i <= kLineMax && LineBuffer[i] != 0; ++i) {
    const auto c = static_cast<unsigned char>(LineBuffer[i]);
    out += static_cast<char>(c >= 0x80 ? AnsiToOemTable[c - 0x80] : c);
  }
  out += "\r\n";
}

std::string_view ScanCSV::Line() const {
  // The search is bounded by the buffer, so a line without a zero byte yields the whole buffer.
  const void* zero = std::memchr(LineBuffer, 0, sizeof LineBuffer);
  const size_t len = zero == nullptr
                         ? sizeof LineBuffer
                         : static_cast<size_t>(static_cast<const char*>(zero) - LineBuffer);
  return {LineBuffer, len};
}

void ScanCSV::AppendField(std::string_view text) {
  // Guarantees that strlen stops inside the buffer.
  LineBuffer[kLineMax] = 0;
  const size_t len = std::strlen(LineBuffer);
  if (len + text.size() >= static_cast<size_t>(kLineMax)) {
    // The line then ends exactly one short of the limit, however much of the text fits.
    constexpr size_t kCut = kLineMax - 1;
    if (len < kCut) {
      LineBuffer[len] = ',';
      // The text is longer than room here, so the copy stays within it. With len 2000 and 47
      // characters, the comma goes to 2000, 45 characters fill 2001 to 2045, and the zero lands at
      // 2046.
      const size_t room = kCut - len - 1;
      std::memcpy(LineBuffer + len + 1, text.data(), room);
    }
    LineBuffer[kCut] = 0;
    return;
  }
  size_t at = len;
  if (len > 0) LineBuffer[at++] = ',';
  std::memcpy(LineBuffer + at, text.data(), text.size());
  LineBuffer[at + text.size()] = 0;
}

void ScanCSV::AppendQuotedField(std::string_view text) {
  // The closing quote must survive any cut, so the text gives way.
  char field[kTokenMax];
  // A text of 300 characters gives 253, which with the two quotes fills field exactly.
  const size_t n = text.size() < static_cast<size_t>(kQuotedTextMax) ? text.size() : kQuotedTextMax;
  field[0] = '"';
  std::memcpy(field + 1, text.data(), n);
  field[n + 1] = '"';
  AppendField(std::string_view(field, n + 2));
}

void ScanCSV::StartScan() {
  // The first NextChar moves to index 0; the blank in ScanChar makes NextToken take that step
  // itself.
  ScanPos = -1;
  ScanChar = ' ';
  ScanEnd = false;
}

void ScanCSV::NextChar() {
  // ScanPos stops at the last index and further calls give zero. Before that limit a call would
  // step past the line's zero byte, so NextToken advances only from a nonzero character.
  if (ScanPos < kLineMax) {
    ++ScanPos;
    ScanChar = static_cast<unsigned char>(LineBuffer[ScanPos]);
  } else {
    ScanChar = 0;
  }
  ScanEnd = ScanChar == 0;
}

void ScanCSV::NextToken() {
  int count = 0;
  TokenText[0] = 0;
  // Past the last collected position only the final character is kept: first 254, then the
  // last one.
  auto collect = [&](unsigned char c) {
    if (count < kTokenMax) ++count;
    TokenText[count] = static_cast<char>(c);
  };

  while (IsBlankOrControl(ScanChar)) NextChar();
  // ScanEnd is also set after the last real token has been read, so it alone does not mean that
  // TokenText is empty.
  if (ScanEnd) {
    TokenKind = kEmpty;
    return;
  }

  if (ScanChar == '"') {
    TokenKind = kQuoted;
    NextChar();
    // Commas inside quotes belong to the text: "a,b" is one token. Without a closing quote the
    // token runs to the end of the line.
    while (ScanChar != '"' && !ScanEnd) {
      collect(ScanChar);
      NextChar();
    }
    if (ScanChar == '"') NextChar();
  } else if (IsDigit(ScanChar) || ScanChar == '-') {
    TokenKind = kInteger;
    if (ScanChar == '-') {
      collect(ScanChar);
      NextChar();
      if (ScanChar == ' ') NextChar();  // "- 12" is -12; one blank only
    }
    bool dotted = false;
    // The number ends at the first other character, so 12ab gives 12 and then the word ab, while
    // 12.05 is kDotted.
    while (IsDigit(ScanChar) || ScanChar == '.') {
      if (ScanChar == '.') dotted = true;
      collect(ScanChar);
      NextChar();
    }
    if (dotted) TokenKind = kDotted;
  } else if (IsDelimiter(ScanChar)) {
    // No kind is set here; the zero count below makes it kEmpty.
    NextChar();
  } else {
    TokenKind = kWord;
    // Only a comma or the line's end stops a word, so blanks, digits and quotes within it are
    // kept, trailing blanks too.
    while (ScanChar != ',' && !ScanEnd) {
      collect(ScanChar);
      NextChar();
    }
  }

  if (count == 0) TokenKind = kEmpty;
  TokenText[0] = static_cast<char>(count);

  while (IsBlankOrControl(ScanChar)) NextChar();
  // Just one comma is taken as the separator. In "a,,b" the second one starts the next call, which
  // eats it as a delimiter and reports an empty field before b.
  if (ScanChar == ',') NextChar();
}

}  // namespace zentrova
