#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentrova {

// What reading one archive may cost.
struct ArchiveReadLimits {
  // Output of the description member that is kept; the rest is never decompressed.
  size_t memberBytes = 64 << 10;
  // Bytes read from a format that can only be read from its start (tar and its compressed
  // forms, RAR, CAB, LHA ...); then the archive is given up.
  uint64_t streamBytes = 1 << 20;
  // Bytes read from a ZIP or 7z archive, whose directory is found by seeking: a safety net
  // against a damaged directory, far above what a real one needs.
  uint64_t seekableBytes = 16 << 20;
  // Bytes a compressed stream (tar.gz, tar.bz2, tar.xz ...) may unpack to, the members
  // skipped before the description included: a small stream can unpack to terabytes.
  uint64_t unpackedBytes = 16 << 20;
  // Memory a stream's decompressor may take for its dictionary or window; a stream whose
  // header asks for more is not unpacked at all. Room for a 64 MiB dictionary (xz -9) and
  // the decoder's own state.
  uint64_t decoderMemory = 66 << 20;
  // Time one archive may take, whatever its format does inside.
  std::chrono::milliseconds time{2000};
};

// What one archive cost, for the tests and the benchmark.
struct ArchiveReadCost {
  uint64_t bytesRead = 0;
  uint64_t bytesUnpacked = 0;  // output of a compressed stream's decompressor
  int reads = 0;
  int seeks = 0;
  bool overBudget = false;  // given up at a limit of bytes, memory or time
};

enum class ArchiveLookup {
  kFound,       // text holds the member's bytes
  kAbsent,      // the archive was read and has no such member at its top level
  kUnreadable,  // not an archive, encrypted, damaged, truncated or beyond the limits
};

// Whether a file name is one of an archive that the importer looks into (by its extension,
// letter case ignored): .zip .7z .rar .tar with its compressed forms, .cab, .lha, .lzh.
bool IsArchiveName(std::string_view name);

// Whether a member's path in an archive is that of a description: FILE_ID.DIZ or DESC.SDI
// (letter case ignored) at the top level, a leading "./" allowed.
bool IsDescriptionMemberName(std::string_view path);

// Looks at the top level of the archive at path for a FILE_ID.DIZ or DESC.SDI (letter case
// ignored; the first of them in the archive counts) and reads at most limits.memberBytes of
// it, cut after its last whole line when it is longer. Only the archive's directory and
// that one member are read; nothing is written anywhere.
ArchiveLookup ReadArchiveDescription(const std::string& path, std::string& text,
                                     const ArchiveReadLimits& limits = {},
                                     ArchiveReadCost* cost = nullptr);

// The same for an archive held in memory.
ArchiveLookup ReadArchiveDescriptionBytes(std::string_view bytes, std::string& text,
                                          const ArchiveReadLimits& limits = {},
                                          ArchiveReadCost* cost = nullptr);

}  // namespace zentrova
