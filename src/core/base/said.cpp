/*
 * Puts data into numbered patterns and finds the translation of a known English phrase; the
 * overload for a Said only picks the language and leaves the filling to the other.
 */
#include "base/said.h"

#include <array>

namespace zentrova {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
      // A number with no argument leaves nothing behind: "%1 of %2" with only "3" gives "3 of ". A
      // "%" not followed by 1 to 9 is copied as it stands.
      if (n < args.size()) out += *(args.begin() + n);
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

std::string Fill(const Said& said, Language language,
                 std::initializer_list<std::string_view> args) {
  return Fill(said.In(language), args);
}

std::string_view Translated(std::string_view text, Language language) {
  static constexpr std::array kKnown = {
      &said::kNotReadableFile,   &said::kChangedWhileRead,  &said::kPictureTooLarge,
      &said::kNotAThumbnailKind, &said::kUnreadablePicture, &said::kTooManyPixels,
      &said::kPictureNotWhole,   &said::kTookTooLong,       &said::kNoThumbnailsInBuild};
  for (const Said* known : kKnown) {
    if (known->english == text) return known->In(language);
  }
  // This view is the caller's own text, so it lives no longer than that does.
  return text;
}

}  // namespace zentrova
