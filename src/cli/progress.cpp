#include "progress.h"

#include <algorithm>

namespace zentrova::cli {

void Progress::Scanned(int files) {
  if (!on_ || files / 1000 == lastScanned_ / 1000) return;
  lastScanned_ = files;
  Show("scanning: " + std::to_string(files) + " files");
}

void Progress::Writing(int page, size_t total) {
  // Page 0: asked whether to go on while checksums or thumbnails are made, before any page.
  if (!on_ || page == 0 || (page != 1 && page % 1000 != 0)) return;
  Show("writing: page " + std::to_string(page) + " of " + std::to_string(total));
}

void Progress::Clear() {
  if (shownWidth_ == 0) return;
  err_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
  shownWidth_ = 0;
}

void Progress::Show(const std::string& text) {
  err_ << '\r' << text;
  if (text.size() < shownWidth_) err_ << std::string(shownWidth_ - text.size(), ' ');
  err_ << std::flush;
  shownWidth_ = std::max(shownWidth_, text.size());
}

}  // namespace zentrova::cli
