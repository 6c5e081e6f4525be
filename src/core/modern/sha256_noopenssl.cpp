/*
 * Turns every checksum request down with a fixed reason, touching no file.
 */
#include "modern/sha256.h"

namespace zentrova {

bool Sha256Available() { return false; }

bool Sha256OfFile(const std::string&, std::string&, std::string& why) {
  why = "this build makes no checksums";
  return false;
}

}  // namespace zentrova
