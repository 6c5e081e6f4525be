#include "base/said.h"
#include "modern/picture_thumbnail.h"

namespace zentrova {

bool ThumbnailsAvailable() { return false; }

unsigned StartThumbnails() { return 0; }

void EndThumbnails(unsigned) {}

void EndThumbnailThread() {}

bool MakeThumbnail(const std::string&, const ThumbnailBudget&, ThumbnailPicture&,
                   std::string& why) {
  why = said::kNoThumbnailsInBuild.english;
  return false;
}

}  // namespace zentrova
