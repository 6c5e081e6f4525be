/*
 * Wraps errno as a generic-category code that compares with std::errc values.
 */
#include <cerrno>

#include "base/errors.h"

namespace zentrova {

std::error_code LastSystemError() { return {errno, std::generic_category()}; }

}  // namespace zentrova
