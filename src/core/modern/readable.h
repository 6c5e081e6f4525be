#pragma once

// Sizes and dates as a reader of the page's language writes them, with the exact value
// beside for machines and tooltips.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrova::modern {

// "512 bytes", "1.5 KB", "12 MB", "3.2 GB" (Russian "512 байт", "1,5 КБ" ...): one decimal
// below 100 units, where it still says something; nothing for a negative (unknown) size.
std::string ReadableSize(int64_t bytes, bool russian);
// The exact count with its digits grouped: "1,234,567 bytes", "1 234 567 байт".
std::string ExactBytes(int64_t bytes, bool russian);

// "2020-11-29" of a yyyymmdd key; empty for 0 (no date).
std::string IsoDate(int32_t key);
// The date as the language writes it: "29.11.2020" in Russian, "2020-11-29" in English.
std::string ShownDate(int32_t key, bool russian);

// <data class="zt-size" value="N" title="exact">readable</data>, or nothing for an
// unknown size.
void AppendSizeElement(std::string& out, int64_t bytes, bool russian);
// <time class="zt-date" datetime="ISO">shown</time>; a date that could not be read is shown
// as its text (escaped) without a machine value.
void AppendDateElement(std::string& out, int32_t key, std::string_view text, bool russian);

}  // namespace zentrova::modern
