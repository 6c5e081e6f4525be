#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrova {

// Leading spaces, an optional sign, then decimal digits, or "$" and hex digits (up to eight
// significant ones; leading zeros are free) taken as the 32-bit pattern. Anything else (empty
// text included) throws ConvertError with "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Same rules at 64 bits ("$" takes up to sixteen significant hex digits); used for file sizes only.
int64_t StrToInt64(std::string_view text);

// Non-throwing forms.
bool TryStrToInt(std::string_view text, int32_t& value);
bool TryStrToInt64(std::string_view text, int64_t& value);

// Upper-case hexadecimal with at least minDigits digits (leading zeros).
std::string IntToHex(uint64_t value, int minDigits);

std::string ConvertErrorMessage(std::string_view text);

}  // namespace zentrova
