#pragma once

// One picture made small, with libvips where the build has it (picture_thumbnail_vips.cpp);
// a build without it (picture_thumbnail_novips.cpp) makes no thumbnails.

#include <cstdint>
#include <string>

namespace zentrova {

// What one picture may ask for. A picture beyond any of them gets no thumbnail: a picture
// of the collection is data from anywhere, and one that claims 50,000 x 50,000 pixels in a
// few bytes must not take the run's memory or time.
struct ThumbnailBudget {
  // The box the page shows a thumbnail in is 160 x 120: a thumbnail no larger keeps a page of
  // hundreds of them (all loaded once scrolled through) within a couple of megabytes.
  int box = 160;                          // the thumbnail fits box x box pixels
  int64_t maxPixels = 64'000'000;         // width x height the picture may claim
  int maxSide = 30'000;                   // pixels of its longer side
  int64_t maxBytes = int64_t{256} << 20;  // the picture file's size
  int seconds = 20;                       // the time one picture may take
  // A picture file up to this size is read into memory before libvips sees it: given a file,
  // its loaders each open and sniff it, some by name (one tries it as a database), about a
  // millisecond a picture. A larger one is read from the file, not held whole on every core.
  int64_t readWholeBytes = int64_t{32} << 20;
};

struct ThumbnailPicture {
  std::string bytes;  // a JPEG file
  int width = 0;
  int height = 0;
};

// Whether this build can make thumbnails at all.
bool ThumbnailsAvailable();

// Readies the library for a run of thumbnails (on the thread that then starts the makers);
// the token goes back to EndThumbnails when the run is over.
unsigned StartThumbnails();
void EndThumbnails(unsigned token);
// Frees what the library kept for the calling thread; each maker thread calls it last.
void EndThumbnailThread();

// The library readied while it lives.
class ThumbnailRun {
 public:
  ThumbnailRun() : token_(StartThumbnails()) {}
  ~ThumbnailRun() { EndThumbnails(token_); }
  ThumbnailRun(const ThumbnailRun&) = delete;
  ThumbnailRun& operator=(const ThumbnailRun&) = delete;

 private:
  unsigned token_;
};

// Within a ThumbnailRun: a JPEG that fits the budget's box, made from the picture file at path
// without enlarging it; false with why when the picture cannot be read whole or is beyond the
// budget.
bool MakeThumbnail(const std::string& path, const ThumbnailBudget& budget, ThumbnailPicture& out,
                   std::string& why);

}  // namespace zentrova
