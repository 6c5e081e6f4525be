#pragma once

// Windows only: names are UTF-8 inside the program and UTF-16 at the system's calls, so a
// Cyrillic name works whatever the user's code page is.

#include <string>
#include <string_view>

namespace zentrova {

// A UTF-8 text as the wide characters the W calls take. Bytes that are not UTF-8 become
// U+FFFD (such a name cannot be given to Windows anyway).
std::wstring WideFromUtf8(std::string_view utf8);
// A path as the W calls take it. One near or over the old limit of 260 characters goes in
// the "\\?\" form, which they take up to 32,767 characters, made absolute and plain first,
// as that form is taken as it stands ("/", "." and ".." mean nothing in it): a deep tree is
// listed to its bottom.
std::wstring SystemPath(std::string_view utf8);
// A wide text from the system as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace zentrova
