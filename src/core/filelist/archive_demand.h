#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "filelist/archive_description.h"

namespace zentrova {

// What reading an archive's description member would ask of the decoder, read from the
// archive's own tables before libarchive is let at it. libarchive decodes a folder of a 7z or
// cabinet archive from its start up to the member, and allocates a 7z folder's dictionary
// or model as large as the header says.
struct ArchiveDemand {
  enum class Verdict {
    kFits,       // within the limits: the archive may be handed to libarchive
    kTooMuch,    // a dictionary, a model, the header or the bytes before the member too large
    kMalformed,  // a header that cannot be read, or a form of it that cannot be checked
  };
  Verdict verdict = Verdict::kMalformed;
  // 7z: the largest dictionary or model of a folder that would be decoded, and the tables
  // that libarchive makes of the header, which it holds at the same time.
  uint64_t memory = 0;
  uint64_t unpacked = 0;  // bytes decoded before the member (or the last link read before it)
  // 7z: the entries, by their place in the archive, that come before the member in its solid
  // folder: libarchive decodes them anyway to reach it, and when they are skipped instead of
  // read it loses its place if one ends on a 64 KiB boundary ("Truncated 7-Zip file body").
  size_t readFrom = 0;
  size_t readTo = 0;
};

// Reads up to n bytes at offset into out: fewer only at the end; throws IoError on a failure.
using ReadAtFunction = std::function<size_t(uint64_t offset, char* out, size_t n)>;

bool IsSevenZipSignature(std::string_view head);

// Reads the header of the 7z archive of `size` bytes (decoding it when it is packed, itself
// within the limits), finds the description member as the reader would, and tells what
// reaching it takes: limits.decoderMemory bounds the memory, limits.unpackedBytes the bytes
// decoded, limits.seekableBytes the header as stored and unpacked. The header's counts are
// weighed before anything is made of them, so this takes no more memory than is allowed,
// with the header's bytes. A failure of read counts as a malformed header.
ArchiveDemand SevenZipDemandOf(const ReadAtFunction& read, uint64_t size,
                               const ArchiveReadLimits& limits);

bool IsCabinetSignature(std::string_view head);

// Reads the folder and file tables of the cabinet of `size` bytes and tells how much of the
// description member's folder is decoded before it (nothing when the folder is stored),
// bounded by limits.unpackedBytes. Its compression needs at most a 2 MiB window.
ArchiveDemand CabinetDemandOf(const ReadAtFunction& read, uint64_t size,
                              const ArchiveReadLimits& limits);

}  // namespace zentrova
