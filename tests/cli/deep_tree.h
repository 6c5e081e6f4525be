#pragma once

// A tree deeper than a path of one call may be: made and removed step by step, relative to
// each folder on POSIX and in the long form of a path on Windows.

#include <filesystem>
#include <string>

namespace zentrova::cli::testing {

// root/files/<name>/<name>/... `levels` deep, with one file fN.zip (the byte "z") per level.
void MakeDeepTree(const std::filesystem::path& root, int levels, const std::string& name);
void RemoveDeepTree(const std::filesystem::path& root);

}  // namespace zentrova::cli::testing
