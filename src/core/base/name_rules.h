#pragma once

#include <string>
#include <string_view>

#include "base/said.h"

namespace zentrova {

// How the program compares and judges file names, in one place: the scan's masks, the
// descript.ion lookup, the check of a site and the links between folders all fold letter
// case by the same rule.

// Letter case as the program folds it wherever it compares names (the scan's masks first):
// a to z, А to Я and Ё are taken as lower case; every other character is itself.
char32_t FoldLetterCase(char32_t c);
// The ASCII part of the same rule, for texts that are ASCII by nature (settings keys).
inline char FoldAsciiCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// UTF-8 text with FoldLetterCase applied to each character (bytes that are not UTF-8 are
// kept as they are), for comparing names.
std::string FoldNameCase(std::string_view utf8);
// The same, appended to out (a buffer reused for many names).
void AppendFoldedNameCase(std::string& out, std::string_view utf8);

// The folded case of a name as the file system gives it: a name that is not UTF-8 is read
// as Windows-1251 first.
std::string NameCaseKey(std::string_view name);
void AppendNameCaseKey(std::string& out, std::string_view name);

// Two names (as the file system gives them) that differ only in letter case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Why Windows or a FAT file system cannot hold name (one component of a path): reserved
// characters, control characters, a trailing dot or blank, a device name. Empty when it can.
std::string WindowsNameProblem(std::string_view name, Language language = Language::kEnglish);

}  // namespace zentrova
