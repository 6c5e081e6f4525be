#pragma once

// SHA-256 of a file's bytes, from OpenSSL's libcrypto where the build has it
// (sha256_openssl.cpp); a build without it (sha256_noopenssl.cpp) has no checksums.

#include <string>

namespace zentrova {

// Whether this build can make checksums at all.
bool Sha256Available();

// The lower-case hex SHA-256 of the file at path, read in large blocks; false with why when
// it could not be read whole.
bool Sha256OfFile(const std::string& path, std::string& hex, std::string& why);

}  // namespace zentrova
