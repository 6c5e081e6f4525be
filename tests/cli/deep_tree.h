#pragma once

// A tree deeper than a path of one call may be: made and removed step by step, relative to
// each folder on POSIX and in the long form of a path on Windows.

#include <filesystem>
#include <string>

namespace zentrova::cli::testing {

// How deep the tree goes with folders of 200 characters: beyond the system's limit of one
// path (4,096 bytes on Linux; 260 characters on Windows, and within the 4,096 bytes of
// the host's paths when it runs under Wine).
int DeepTreeLevels();

// root/files/<name>/<name>/... `levels` deep, with one file fN.zip (the byte "z") per level.
void MakeDeepTree(const std::filesystem::path& root, int levels, const std::string& name);
void RemoveDeepTree(const std::filesystem::path& root);

}  // namespace zentrova::cli::testing
