#include "modern/thumbnails.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "base/said.h"
#include "base/text_lines.h"

namespace zentrova {
namespace {

constexpr std::string_view kKeptTag = "#thumbnail\t";
// Thumbnails made and not yet written, at most, per maker: few however many pictures there are.
constexpr size_t kInHandPerThread = 4;
// Pictures written between two questions whether to go on.
constexpr size_t kAskEveryPerThread = 16;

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

// From the makers to the one thread that writes: a maker hands over each thumbnail as it is
// made and takes the next picture at once, waiting only while the writer is behind.
class Handover {
 public:
  Handover(size_t capacity, size_t makers) : capacity_(capacity), makers_(makers) {}

  // False once the writer takes no more: the maker stops.
  bool Give(size_t index, Outcome&& outcome) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || ready_.size() < capacity_; });
    if (closed_) return false;
    ready_.emplace_back(index, std::move(outcome));
    filled_.notify_one();
    return true;
  }
  // False once every maker has finished and all they gave is taken.
  bool Take(std::pair<size_t, Outcome>& out) {
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [&] { return !ready_.empty() || makers_ == 0; });
    if (ready_.empty()) return false;
    out = std::move(ready_.front());
    ready_.pop_front();
    room_.notify_one();
    return true;
  }
  void MakerDone() {
    const std::lock_guard lock(mutex_);
    --makers_;
    filled_.notify_all();
  }
  // The writer takes nothing more than what is already handed over.
  void Close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    room_.notify_all();
  }
  bool Closed() {
    const std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_, filled_;
  std::deque<std::pair<size_t, Outcome>> ready_;
  const size_t capacity_;
  size_t makers_;
  bool closed_ = false;
};

// Closes the handover when the writer leaves, by an exception too, so that no maker waits for
// room forever and the makers can be joined.
struct CloseOnLeave {
  Handover& handover;
  ~CloseOnLeave() { handover.Close(); }
};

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
  const size_t total = toMake.size();
  Handover handover(kInHandPerThread * threads, threads);
  std::atomic<size_t> next{0};
  const auto make = [&] {
    for (size_t i = next++; i < total && !handover.Closed(); i = next++) {
      if (!handover.Give(i, MakeOne(JoinPath(imagesDir, *toMake[i], style), budget))) break;
    }
    // What libvips keeps for a thread is freed on it.
    EndThumbnailThread();
    handover.MakerDone();
  };
  std::vector<std::jthread> makers;
  const CloseOnLeave closer{handover};
  for (unsigned t = 0; t < threads; ++t) makers.emplace_back(make);

  // The calling thread writes the thumbnails as they come; problems are put in the pictures'
  // order afterwards, whichever maker finished first.
  std::vector<std::pair<size_t, ThumbnailProblem>> problems;
  const size_t askEvery = kAskEveryPerThread * threads;
  bool stopped = false;
  std::pair<size_t, Outcome> item;
  while (handover.Take(item)) {
    const std::string& picture = *toMake[item.first];
    Outcome& o = item.second;
    ++result.made;
    if (!o.good) {
      problems.emplace_back(item.first, ThumbnailProblem{picture, std::move(o.why)});
    } else {
      const std::string name = ThumbnailName(picture);
      if (put) {
        put(name, o.picture.bytes);
        result.kept[picture] = {o.stamp.size, o.stamp.mtimeSec, o.stamp.mtimeNsec, o.picture.width,
                                o.picture.height};
      }
      result.byPicture[picture] = {name, o.picture.width, o.picture.height};
    }
    // Those already handed over are still written; the rest are left.
    if (!stopped && going && (result.made % askEvery == 0 || result.made == total) &&
        !going(result.made, total)) {
      stopped = true;
      handover.Close();
    }
  }
  std::sort(problems.begin(), problems.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& p : problems) result.problems.push_back(std::move(p.second));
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
