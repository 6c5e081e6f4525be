#pragma once

// An environment variable set for one test (the time zone, most often) and put back after.

#include <cstdlib>
#include <optional>
#include <string>

#include "support/platform_files.h"

namespace zentrova::testing {

// A null value unsets the variable. The C library reads TZ again both times.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    SetEnvVar(name, value);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() { SetEnvVar(name_, old_ ? old_->c_str() : nullptr); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace zentrova::testing
