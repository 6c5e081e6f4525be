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

// True when name ends with mask, the letters a to z compared without case (the fixed
// exclusion list is ASCII).
bool MatchMask(std::string_view name, std::string_view mask);

// Turns every letter a to z into its other case (the probe of a folder that may ignore
// case: "Readme" is asked as "rEADME"); false when the name has no such letter.
bool SwapLetterCase(std::string& name);

// True when exceptMask is set and name ends with one of exts.
bool IsExcluded(std::string_view name, bool exceptMask, const std::vector<std::string>& exts);

}  // namespace zentrova
