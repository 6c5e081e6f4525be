#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrova {

// Reads, splits and builds the comma-separated lines of a DIRINFO file at the byte level,
// translating between code page 866 (file) and Windows-1251 (LineBuffer, TokenText).
// Fixed-size buffers: nothing is allocated per line or token. One object holds the whole
// state, so a reader and a writer never share a line by accident.
class ScanCSV {
 public:
  static constexpr int kLineMax = 2047;
  static constexpr int kTokenMax = 255;
  static constexpr int kQuotedTextMax = kTokenMax - 2;  // room for both quotes

  // Token kinds; 1 never occurs.
  static constexpr uint8_t kEmpty = 0;
  static constexpr uint8_t kInteger = 2;
  static constexpr uint8_t kDotted = 3;
  static constexpr uint8_t kWord = 4;
  static constexpr uint8_t kQuoted = 5;

  // Indexed by code - 0x80. Reading folds Cyrillic to capitals, and so does writing.
  static const std::array<unsigned char, 128> OemToAnsiTable;
  static const std::array<unsigned char, 128> AnsiToOemTable;

  // Reads the next line of `data` starting at `pos` (advanced past the line and its end)
  // into LineBuffer. At the end of the data (or at a Ctrl-Z) the line is empty and `pos`
  // stays.
  void ReadRecordLine(std::string_view data, size_t& pos);
  // Appends LineBuffer up to its first zero byte, translated, and CR LF.
  void WriteRecordLine(std::string& out) const;
  void ClearLine() { LineBuffer[0] = 0; }
  void AppendField(std::string_view text);
  // Appends `text` (cut to its first 253 characters) between double quotes.
  void AppendQuotedField(std::string_view text);
  void StartScan();
  void NextChar();
  void NextToken();

  std::string_view Line() const;  // LineBuffer up to its first zero byte
  std::string_view Token() const {
    return {TokenText + 1, static_cast<size_t>(static_cast<unsigned char>(TokenText[0]))};
  }
  // True when no line is left (data used up, or the next character is Ctrl-Z).
  static bool AtEnd(std::string_view data, size_t pos);

  char LineBuffer[kLineMax + 1] = {};
  int32_t ScanPos = 0;
  unsigned char ScanChar = 0;
  bool ScanEnd = false;
  uint8_t TokenKind = 0;
  // Length byte, then up to 255 characters.
  char TokenText[kTokenMax + 1] = {};
};

}  // namespace zentrova
