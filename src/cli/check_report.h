#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "html/site_check.h"

namespace zentrova::cli {

// The report of --check: one line per finding on out (KIND, PATH and DETAIL parted by
// tabs), then a summary line on err.
class CheckReport {
 public:
  explicit CheckReport(std::ostream& out) : out_(out) {}
  void Add(const Finding& finding);
  // Writes what is held and the summary; returns the exit status.
  int Finish(std::ostream& err);

 private:
  std::ostream& out_;
  std::array<size_t, kFindingKindCount> counts_{};
  size_t total_ = 0;
  std::string lines_;
};

}  // namespace zentrova::cli
