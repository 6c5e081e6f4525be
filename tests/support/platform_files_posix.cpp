/*
 * Answers the test helpers with POSIX calls; the size cap and signal handler are process-wide, so
 * overlapping FileSizeLimit objects must end in reverse order.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>

#include "support/platform_files.h"

namespace zentrova::testing {

bool HasPosixFiles() { return true; }

bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

bool RunningAsRoot() { return ::geteuid() == 0; }

void SetEnvVar(const char* name, const char* value) {
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
  ::tzset();
}

bool FileSizeLimit::Available() { return true; }

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  savedCur_ = saved.rlim_cur;
  savedMax_ = saved.rlim_max;
  oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved;
  // Only the soft limit drops; the hard limit stays, so the destructor can raise it again without
  // privileges.
  lowered.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &lowered);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit saved{};
  saved.rlim_cur = static_cast<rlim_t>(savedCur_);
  saved.rlim_max = static_cast<rlim_t>(savedMax_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // Last, since a write over the cap under the signal's default action would end the process.
  std::signal(SIGXFSZ, oldHandler_);
}

}  // namespace zentrova::testing
