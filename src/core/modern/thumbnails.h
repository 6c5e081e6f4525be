#pragma once

// The thumbnails of the rows' pictures: made on all cores, kept under the site's folder and
// in its manifest with each picture's size and time, so that a later run makes only those
// of pictures that changed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/folder.h"
#include "base/paths.h"
#include "modern/picture_thumbnail.h"

namespace zentrova {

// The folder of the site that holds them.
inline constexpr std::string_view kThumbnailFolder = "thumbs";

// A thumbnail an earlier run made, with what tells its picture unchanged.
struct KeptThumbnail {
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0;
  int width = 0, height = 0;

  bool Fits(const FileStamp& s) const {
    return s.size == size && s.mtimeSec == mtimeSec && s.mtimeNsec == mtimeNsec;
  }
};
// By the picture's name as the list holds it.
using KeptThumbnails = std::unordered_map<std::string, KeptThumbnail>;

struct SiteThumbnail {
  std::string name;  // below the site's folder, "thumbs/....jpg"
  int width = 0, height = 0;
};

// A picture left without a thumbnail, and why.
struct ThumbnailProblem {
  std::string picture;
  std::string why;
};

struct Thumbnails {
  std::unordered_map<std::string, SiteThumbnail> byPicture;  // those that have one
  std::vector<ThumbnailProblem> problems;
  KeptThumbnails kept;  // what the manifest keeps for the next run
  size_t made = 0;      // pictures read (not taken from the manifest)
};

// "thumbs/<16 hex digits>.jpg", from the picture's name: a name every file system takes
// whatever the picture is called, the same in every run.
std::string ThumbnailName(std::string_view picture);

// A thumbnail made anew, handed over on the calling thread to be written into the site.
using PutThumbnail = std::function<void(const std::string& name, const std::string& bytes)>;

// Asked on the calling thread after each few pictures, with the pictures made and the number
// to make: false stops the run (those in hand are finished; the rest are left).
using KeepMaking = std::function<bool(size_t done, size_t total)>;

// The thumbnails of pictures (names below imagesDir, each once). A picture whose size and
// time equal those kept, and whose thumbnail present() says the site's folder still holds,
// is not read again. Without put nothing is kept (the check: which pictures would get
// none). threads 0: one per core. A picture left by a stop has no thumbnail and no problem.
Thumbnails MakeThumbnails(const std::vector<std::string>& pictures, const std::string& imagesDir,
                          const PathStyle& style, const KeptThumbnails& earlier,
                          const std::function<bool(const std::string& name)>& present,
                          const PutThumbnail& put, const ThumbnailBudget& budget = {},
                          unsigned threads = 0, const KeepMaking& going = {});

// The kept thumbnails among a manifest's lines; the lines of the manifest for them.
KeptThumbnails ParseKeptThumbnails(std::string_view manifest);
void AppendKeptThumbnails(std::string& manifest, const KeptThumbnails& thumbnails);

}  // namespace zentrova
