/*
 * Reads an open file into a string, whole or up to a limit, by growing the string, reading into
 * the new tail and cutting it back to the bytes that came.
 */
#include "base/unique_file.h"

namespace zentrova {
namespace {

constexpr size_t kReadChunk = 1 << 16;

}  // namespace

void ReadAll(const UniqueFile& file, const std::string& path, std::string& text) {
  text.clear();
  // A regular file usually holds what its size says; one read more finds the end.
  const int64_t size = SizeOfOpenFile(file, path);
  // A 10-byte file asks for 11, so one read can bring it all and the next returns 0.
  size_t want = size > 0 ? static_cast<size_t>(size) + 1 : kReadChunk;
  for (;;) {
    const size_t used = text.size();
    text.resize(used + want);
    const size_t n = ReadSome(file, path, text.data() + used, want);
    text.resize(used + n);
    if (n == 0) return;
    want = kReadChunk;
  }
}

bool ReadUpTo(const UniqueFile& file, const std::string& path, size_t maxBytes, std::string& text) {
  text.clear();
  while (text.size() < maxBytes) {
    const size_t used = text.size();
    const size_t want = maxBytes - used < kReadChunk ? maxBytes - used : kReadChunk;
    text.resize(used + want);
    const size_t n = ReadSome(file, path, text.data() + used, want);
    text.resize(used + n);
    if (n == 0) return true;
  }
  // Also reached by a file of exactly maxBytes, as its end was not seen.
  return false;
}

}  // namespace zentrova
