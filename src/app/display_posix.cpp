/*
 * Looks for a non-empty value in three environment variables; one that is set but empty counts as
 * unset.
 */
#include <cstdlib>

#include "display.h"

namespace zentrova::app {
namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayReachable() {
  return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

}  // namespace zentrova::app
