/*
 * Hashes a file in blocks through OpenSSL's EVP interface and gives the digest as hex text. The
 * file and the digest context are owned by unique_ptr, so each early return releases them. The hex
 * string is written only once the digest is complete, so a failure leaves it as it was and sets
 * the reason instead.
 */
#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "modern/sha256.h"

namespace zentrova {
namespace {

// Large reads keep the disk streaming and the calls few.
constexpr size_t kBlock = size_t{1} << 20;

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
struct FreeDigest {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

bool Sha256Available() { return true; }

bool Sha256OfFile(const std::string& path, std::string& hex, std::string& why) {
  const std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  const std::unique_ptr<EVP_MD_CTX, FreeDigest> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
    why = "the digest could not be started";
    return false;
  }
  std::vector<unsigned char> block(kBlock);
  for (;;) {
    const size_t n = std::fread(block.data(), 1, block.size(), file.get());
    if (n > 0 && EVP_DigestUpdate(ctx.get(), block.data(), n) != 1) {
      why = "the digest failed";
      return false;
    }
    // A short count means end of file or an error, told apart below; a file of exactly one block
    // takes a second, empty read.
    if (n < block.size()) break;
  }
  if (std::ferror(file.get()) != 0) {
    why = "read error";
    return false;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) {
    why = "the digest failed";
    return false;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  hex.clear();
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0xA7 becomes "a7".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return true;
}

}  // namespace zentrova
