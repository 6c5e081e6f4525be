#include "modern/checksums.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <thread>

#include "base/said.h"
#include "base/text_lines.h"
#include "modern/sha256.h"

namespace zentrova {
namespace {

constexpr std::string_view kKeptTag = "#sha256\t";
constexpr int kTries = 3;

// The row's path with "/" between its parts.
std::string SlashPath(std::string_view relPath, char separator) {
  std::string out(relPath);
  if (separator != '/') std::replace(out.begin(), out.end(), separator, '/');
  return out;
}

bool IsHexDigest(std::string_view hex) {
  return hex.size() == 64 && std::all_of(hex.begin(), hex.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// One file: its checksum and stamp, or why it has none.
struct Outcome {
  std::string hex;
  FileStamp stamp;
  std::string why;
  bool read = false;
  bool tried = false;  // false: left when the run was stopped
};

Outcome SumOne(const std::string& path, const KeptSum* kept, const FileDigest& digest) {
  Outcome out;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    FileStamp before;
    if (!StampOfPath(path, before)) {
      out.why = said::kNotReadableFile.english;
      return out;
    }
    if (kept != nullptr && kept->Fits(before)) {
      out.hex = kept->hex;
      out.stamp = before;
      return out;
    }
    std::string hex;
    out.read = true;
    if (!digest(path, hex, out.why)) return out;
    FileStamp after;
    // The bytes read belong to one state of the file only when nothing changed meanwhile.
    if (StampOfPath(path, after) && after == before) {
      out.hex = std::move(hex);
      out.stamp = after;
      out.why.clear();
      return out;
    }
    kept = nullptr;
  }
  out.why = said::kChangedWhileRead.english;
  return out;
}

}  // namespace

RowSums ComputeChecksums(const FileGrid& grid, const std::string& filesDir, const PathStyle& style,
                         const KeptSums& earlier, unsigned threads, const KeepSumming& going,
                         const FileDigest& digest) {
  const int rows = std::max(0, grid.RowCount() - 1);
  std::vector<Outcome> outcomes(static_cast<size_t>(rows));
  std::atomic<int> next{1};
  std::atomic<size_t> done{0};
  std::atomic<bool> stop{false};
  // Only the calling thread asks whether to go on: the one asked may be a window's.
  const auto work = [&](bool asks) {
    for (int r = next++; r <= rows && !stop; r = next++) {
      const std::string relPath(grid.Cell(kColPath, r));
      const auto it = earlier.find(relPath);
      Outcome& o = outcomes[static_cast<size_t>(r - 1)];
      o = SumOne(JoinPath(filesDir, relPath, style), it != earlier.end() ? &it->second : nullptr,
                 digest);
      o.tried = true;
      const size_t finished = ++done;
      if (asks && going && !going(finished, static_cast<size_t>(rows))) stop = true;
    }
  };
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max(rows, 1)));
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work, false);
    work(true);
  }
  RowSums sums;
  sums.hex.resize(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    Outcome& o = outcomes[static_cast<size_t>(r - 1)];
    const std::string relPath(grid.Cell(kColPath, r));
    if (!o.tried) {
      // Not looked at: still as good as it was for the next run to judge by its stamp.
      if (const auto it = earlier.find(relPath); it != earlier.end())
        sums.kept[relPath] = it->second;
      continue;
    }
    if (o.read) ++sums.filesRead;
    if (o.hex.empty()) {
      sums.problems.push_back(relPath + ": " + o.why);
      continue;
    }
    sums.kept[relPath] = {o.stamp.size, o.stamp.mtimeSec, o.stamp.mtimeNsec, o.stamp.ino, o.hex};
    sums.hex[static_cast<size_t>(r - 1)] = std::move(o.hex);
  }
  return sums;
}

KeptSums ParseKeptSums(std::string_view manifest) {
  KeptSums sums;
  LineCursor lines(manifest);
  while (!lines.AtEnd()) {
    std::string_view line = lines.ReadLine();
    if (!line.starts_with(kKeptTag)) continue;
    line.remove_prefix(kKeptTag.size());
    // hex, size, time (seconds and nanoseconds), number, then the path (which may hold a
    // tab itself).
    std::string_view fields[5];
    const bool good = TakeTabFields(line, fields);
    KeptSum kept;
    if (!good || !IsHexDigest(fields[0]) || !ParseNumber(fields[1], kept.size) ||
        !ParseNumber(fields[2], kept.mtimeSec) || !ParseNumber(fields[3], kept.mtimeNsec) ||
        !ParseNumber(fields[4], kept.ino) || line.empty()) {
      continue;
    }
    kept.hex = std::string(fields[0]);
    sums[std::string(line)] = std::move(kept);
  }
  return sums;
}

void AppendKeptSums(std::string& manifest, const KeptSums& sums) {
  // In path order, so that an unchanged collection gives the same manifest.
  std::vector<const KeptSums::value_type*> sorted;
  sorted.reserve(sums.size());
  for (const auto& entry : sums) {
    // A line end inside a name would end the line: such a file is read again next time.
    if (entry.first.find_first_of("\r\n") == std::string::npos) sorted.push_back(&entry);
  }
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* entry : sorted) {
    const KeptSum& k = entry->second;
    manifest += kKeptTag;
    manifest += k.hex + '\t' + std::to_string(k.size) + '\t' + std::to_string(k.mtimeSec) + '\t' +
                std::to_string(k.mtimeNsec) + '\t' + std::to_string(k.ino) + '\t';
    manifest += entry->first;
    manifest += '\n';
  }
}

std::string ChecksumsText(const FileGrid& grid, const std::vector<std::string>& hex,
                          char separator) {
  std::string text;
  for (size_t i = 0; i < hex.size(); ++i) {
    if (hex[i].empty()) continue;
    const std::string path = SlashPath(grid.Cell(kColPath, static_cast<int>(i) + 1), separator);
    // sha256sum marks a line whose name holds a backslash or a line end with a leading
    // backslash and writes those as escapes.
    const bool escaped = path.find_first_of("\\\n") != std::string::npos;
    if (escaped) text += '\\';
    text += hex[i];
    text += "  ";
    for (const char c : path) {
      if (c == '\\') {
        text += "\\\\";
      } else if (c == '\n') {
        text += "\\n";
      } else {
        text += c;
      }
    }
    text += '\n';
  }
  return text;
}

}  // namespace zentrova
