#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrova {

// Text inside the program is UTF-8. Bytes that come from outside and are not valid UTF-8
// (file names from old disks, old description files) are taken as Windows-1251.

bool IsValidUtf8(std::string_view s);
bool IsAscii(std::string_view s);

// Bytes from..from+7 of s as one number, the first byte highest, zeros past the end: two of
// them order texts by their first 16 bytes as unsigned byte strings do.
uint64_t BytePrefix(std::string_view s, size_t from);

// Windows-1251 bytes to UTF-8 (every byte has a character; 0x98 maps to U+0098).
std::string Cp1251ToUtf8(std::string_view s);
// The same, appended to out (whose buffer a caller converting many texts keeps).
void AppendCp1251AsUtf8(std::string& out, std::string_view s);

// Program text (UTF-8, or raw Windows-1251 bytes when not valid UTF-8) to Windows-1251.
// A character Windows-1251 lacks becomes `missing`.
std::string ToCp1251(std::string_view s, char missing = '?');

// As ToCp1251, but a missing character becomes a numeric character reference "&#N;",
// for text written into pages.
std::string ToCp1251Html(std::string_view s);

// Appends ToCp1251Html(s) to out without a temporary.
void AppendCp1251Html(std::string& out, std::string_view s);

// Text as a person should see it: valid UTF-8 as is, anything else read as Windows-1251.
std::string ToDisplayUtf8(std::string_view s);

// Windows-1251 code of one Unicode code point, or -1.
int UnicodeToCp1251(char32_t cp);
char32_t Cp1251ToUnicode(unsigned char b);

// DOS Cyrillic code page 866 (old DOS texts: FILE_ID.DIZ, descript.ion): every byte has a
// character; 0xB0..0xDF are the box-drawing and block characters.
char32_t Cp866ToUnicode(unsigned char b);
std::string Cp866ToUtf8(std::string_view s);

// One code point of UTF-8 text at s[i]: its length, or 0 where the bytes are not UTF-8.
size_t DecodeUtf8At(std::string_view s, size_t i, char32_t& cp);
// The characters of text: UTF-8 when valid, otherwise Windows-1251 bytes.
std::u32string ToCodePoints(std::string_view text);
// Appends the UTF-8 form of one code point.
void AppendUtf8Char(std::string& out, char32_t cp);

}  // namespace zentrova
