#include <stdlib.h>
#include <time.h>

#include "support/platform_files.h"

namespace zentrova::testing {

bool HasPosixFiles() { return false; }

bool MakeFifo(const std::filesystem::path&) { return false; }

bool RunningAsRoot() { return false; }

void SetEnvVar(const char* name, const char* value) {
  // An empty value removes the variable from the C library's environment.
  _putenv_s(name, value != nullptr ? value : "");
  _tzset();
}

bool FileSizeLimit::Available() { return false; }

FileSizeLimit::FileSizeLimit(uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace zentrova::testing
