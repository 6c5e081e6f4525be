#pragma once

// SHA-256 checksums of the listed files: made on all cores, kept in the site's manifest with
// each file's stamp so that a later run reads only what changed, and written as SHA256SUMS.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/folder.h"
#include "base/paths.h"
#include "filelist/file_grid.h"
#include "modern/sha256.h"

namespace zentrova {

inline constexpr const char* kChecksumsName = "SHA256SUMS";

// A checksum with what tells its file unchanged: size, time of the last change and the
// file's number.
struct KeptSum {
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0;
  uint64_t ino = 0;
  std::string hex;

  bool Fits(const FileStamp& s) const {
    return s.size == size && s.mtimeSec == mtimeSec && s.mtimeNsec == mtimeNsec && s.ino == ino;
  }
};
// By the row's path as the list writes it.
using KeptSums = std::unordered_map<std::string, KeptSum>;

struct RowSums {
  std::vector<std::string> hex;       // of row r at [r - 1]; empty when it has none
  std::vector<std::string> problems;  // "path: why" of each file left without one
  KeptSums kept;                      // what the manifest keeps for the next run
  size_t filesRead = 0;               // files read (not taken from the manifest)
};

// Reads a file's bytes into their checksum, as Sha256OfFile does; a test hands in its own to
// change a file while it is read.
using FileDigest = std::function<bool(const std::string& path, std::string& hex, std::string& why)>;

// Asked on the calling thread after each file it summed, with the files done and the
// total: false stops the run (the files in hand are finished; the rest are left).
using KeepSumming = std::function<bool(size_t done, size_t total)>;

// The checksum of every row's file below filesDir. A file whose stamp equals the one kept
// is not read; one that changes while it is read is read again, and after three tries left
// without a checksum (a problem), never given a wrong one. threads 0: one per core. A file
// left by a stop has no checksum and no problem; what was kept for it stays kept.
RowSums ComputeChecksums(const FileGrid& grid, const std::string& filesDir, const PathStyle& style,
                         const KeptSums& earlier, unsigned threads = 0,
                         const KeepSumming& going = {}, const FileDigest& digest = Sha256OfFile);

// The kept checksums among a manifest's lines; the lines of the manifest for them.
KeptSums ParseKeptSums(std::string_view manifest);
void AppendKeptSums(std::string& manifest, const KeptSums& sums);

// SHA256SUMS as sha256sum -c reads it, paths relative to the collection folder with "/".
std::string ChecksumsText(const FileGrid& grid, const std::vector<std::string>& hex,
                          char separator);

}  // namespace zentrova
