#include "modern/thumbnails.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <thread>

#include "base/said.h"
#include "base/text_lines.h"

namespace zentrova {
namespace {

constexpr std::string_view kKeptTag = "#thumbnail\t";
// Pictures made between two writes: the thumbnails in hand stay few however many there are.
constexpr size_t kBatchPerThread = 16;

struct Outcome {
  ThumbnailPicture picture;
  FileStamp stamp;
  std::string why;
  bool good = false;
};

Outcome MakeOne(const std::string& path, const ThumbnailBudget& budget) {
  Outcome out;
  FileStamp before;
  if (!StampOfPath(path, before)) {
    out.why = said::kNotReadableFile.english;
    return out;
  }
  if (!MakeThumbnail(path, budget, out.picture, out.why)) return out;
  // A picture that changed while it was read is made again by the next run.
  FileStamp after;
  out.good = StampOfPath(path, after) && after == before;
  if (!out.good) out.why = said::kChangedWhileRead.english;
  out.stamp = after;
  return out;
}

}  // namespace

std::string ThumbnailName(std::string_view picture) {
  // FNV-1a: short, stable between runs and builds.
  uint64_t hash = 14695981039346656037ull;
  for (const char c : picture) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name(kThumbnailFolder);
  name += '/';
  for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
  name += ".jpg";
  return name;
}

Thumbnails MakeThumbnails(const std::vector<std::string>& pictures, const std::string& imagesDir,
                          const PathStyle& style, const KeptThumbnails& earlier,
                          const std::function<bool(const std::string& name)>& present,
                          const PutThumbnail& put, const ThumbnailBudget& budget, unsigned threads,
                          const KeepMaking& going) {
  Thumbnails result;
  std::vector<const std::string*> toMake;
  for (const std::string& picture : pictures) {
    const std::string name = ThumbnailName(picture);
    const auto it = earlier.find(picture);
    FileStamp stamp;
    // One larger than the box was made with a larger box (an older run): made again.
    if (it != earlier.end() && StampOfPath(JoinPath(imagesDir, picture, style), stamp) &&
        it->second.Fits(stamp) && std::max(it->second.width, it->second.height) <= budget.box &&
        present && present(name)) {
      result.byPicture[picture] = {name, it->second.width, it->second.height};
      result.kept[picture] = it->second;
      continue;
    }
    toMake.push_back(&picture);
  }
  if (toMake.empty()) return result;

  const ThumbnailRun run;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min<unsigned>(threads, static_cast<unsigned>(toMake.size()));
  const size_t batch = kBatchPerThread * threads;
  std::vector<Outcome> outcomes;
  for (size_t start = 0; start < toMake.size(); start += batch) {
    const size_t count = std::min(batch, toMake.size() - start);
    outcomes.assign(count, Outcome());
    std::atomic<size_t> next{0};
    const auto work = [&] {
      for (size_t i = next++; i < count; i = next++) {
        outcomes[i] = MakeOne(JoinPath(imagesDir, *toMake[start + i], style), budget);
      }
      // What libvips keeps for a thread is freed on it.
      EndThumbnailThread();
    };
    {
      std::vector<std::jthread> pool;
      for (unsigned t = 1; t < threads && t < count; ++t) pool.emplace_back(work);
      work();
    }
    for (size_t i = 0; i < count; ++i) {
      const std::string& picture = *toMake[start + i];
      Outcome& o = outcomes[i];
      ++result.made;
      if (!o.good) {
        result.problems.push_back({picture, std::move(o.why)});
        continue;
      }
      const std::string name = ThumbnailName(picture);
      if (put) {
        put(name, o.picture.bytes);
        result.kept[picture] = {o.stamp.size, o.stamp.mtimeSec, o.stamp.mtimeNsec, o.picture.width,
                                o.picture.height};
      }
      result.byPicture[picture] = {name, o.picture.width, o.picture.height};
    }
    if (going && !going(start + count, toMake.size())) break;
  }
  return result;
}

KeptThumbnails ParseKeptThumbnails(std::string_view manifest) {
  KeptThumbnails kept;
  LineCursor lines(manifest);
  while (!lines.AtEnd()) {
    std::string_view line = lines.ReadLine();
    if (!line.starts_with(kKeptTag)) continue;
    line.remove_prefix(kKeptTag.size());
    // width, height, size, time (seconds and nanoseconds), then the picture's name (which
    // may hold a tab itself).
    std::string_view fields[5];
    const bool good = TakeTabFields(line, fields);
    KeptThumbnail k;
    if (!good || !ParseNumber(fields[0], k.width) || !ParseNumber(fields[1], k.height) ||
        !ParseNumber(fields[2], k.size) || !ParseNumber(fields[3], k.mtimeSec) ||
        !ParseNumber(fields[4], k.mtimeNsec) || k.width <= 0 || k.height <= 0 || line.empty()) {
      continue;
    }
    kept[std::string(line)] = k;
  }
  return kept;
}

void AppendKeptThumbnails(std::string& manifest, const KeptThumbnails& thumbnails) {
  // In name order, so that an unchanged collection gives the same manifest.
  std::vector<const KeptThumbnails::value_type*> sorted;
  sorted.reserve(thumbnails.size());
  for (const auto& entry : thumbnails) {
    // A line end inside a name would end the line: such a picture is made again next time.
    if (entry.first.find_first_of("\r\n") == std::string::npos) sorted.push_back(&entry);
  }
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (const auto* entry : sorted) {
    const KeptThumbnail& k = entry->second;
    manifest += kKeptTag;
    manifest += std::to_string(k.width) + '\t' + std::to_string(k.height) + '\t' +
                std::to_string(k.size) + '\t' + std::to_string(k.mtimeSec) + '\t' +
                std::to_string(k.mtimeNsec) + '\t';
    manifest += entry->first;
    manifest += '\n';
  }
}

}  // namespace zentrova
