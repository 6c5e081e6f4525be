#pragma once

// What the tests ask of the system that POSIX and Windows answer differently: FIFOs,
// links people make, permission bits, the root user, environment variables. The tests of
// those behaviours skip themselves where the system has none of it.

#include <cstdint>
#include <filesystem>

namespace zentrova::testing {

// FIFOs, symbolic links made by anyone and permission bits that bind the owner: POSIX.
bool HasPosixFiles();

// Makes a FIFO at path; false where it could not be made (always so on Windows).
bool MakeFifo(const std::filesystem::path& path);

// Whether permissions bind nothing for this process (root on POSIX).
bool RunningAsRoot();

// Sets name to value, or unsets it when value is null; the time zone is read anew.
void SetEnvVar(const char* name, const char* value);

// A cap on the size of the files this process writes, so that a write fails part way even
// when the tests run as root (where folder permissions stop nothing). POSIX only: elsewhere
// Available() is false and the cap does nothing.
class FileSizeLimit {
 public:
  static bool Available();
  // A write beyond the cap fails with EFBIG instead of raising a signal.
  explicit FileSizeLimit(uint64_t bytes);
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit();

 private:
  uint64_t savedCur_ = 0;
  uint64_t savedMax_ = 0;
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace zentrova::testing
