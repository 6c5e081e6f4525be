#pragma once

#include <cstddef>
#include <ostream>
#include <string>

namespace zentrova::cli {

// Counters on stderr, only on a terminal; a line is redrawn at most every thousand items.
class Progress {
 public:
  Progress(std::ostream& err, bool on) : err_(err), on_(on) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { Clear(); }

  void Scanned(int files);
  void Writing(int page, size_t total);
  void Clear();

 private:
  void Show(const std::string& text);

  std::ostream& err_;
  bool on_;
  int lastScanned_ = 0;
  size_t shownWidth_ = 0;
};

}  // namespace zentrova::cli
