#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentrova {

// The name patterns of the file list.

// File-mask match of one name, letters compared without regard to case (FoldLetterCase), as
// a Windows file system compares names; a name that is not valid UTF-8 is read as
// Windows-1251: "*.*" and "*" match every name; "*" any run of characters, "?" one
// character; "name.*" also matches "name", and a mask ending in "." only names without an
// extension.
bool MatchFileMask(std::string_view name, std::string_view mask);

// The masks of an exclusion text: its ";"-separated parts, blanks around each dropped,
// empty parts ignored ("*.txt;*.htm*;*.gif" gives three).
std::vector<std::string> SplitMasks(std::string_view text);

// Several file masks, decoded once, so that a scan of many names pays for each name once.
class FileMaskSet {
 public:
  FileMaskSet() = default;
  explicit FileMaskSet(const std::vector<std::string>& masks);
  bool Empty() const { return masks_.empty(); }
  // True when name matches any of the masks, as MatchFileMask would match it.
  bool Matches(std::string_view name) const;

 private:
  std::vector<std::u32string> masks_;
};

// Turns every letter a to z into its other case (the probe of a folder that may ignore
// case: "Readme" is asked as "rEADME"); false when the name has no such letter.
bool SwapLetterCase(std::string& name);

}  // namespace zentrova
