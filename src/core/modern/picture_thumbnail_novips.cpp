#include "modern/picture_thumbnail.h"

namespace zentrova {

bool ThumbnailsAvailable() { return false; }

unsigned StartThumbnails() { return 0; }

void EndThumbnails(unsigned) {}

void EndThumbnailThread() {}

bool MakeThumbnail(const std::string&, const ThumbnailBudget&, ThumbnailPicture&,
                   std::string& why) {
  why = "this build makes no thumbnails";
  return false;
}

}  // namespace zentrova
