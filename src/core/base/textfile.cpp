#include "base/textfile.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#include "base/errors.h"

namespace zentrova {
namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kFlushSize = 1 << 16;

std::string RandomSuffix() {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s = ".tmp-";
  for (int i = 0; i < 8; ++i) s += kChars[rng() % 36];
  return s;
}

}  // namespace

bool TryReadFile(const std::string& path, std::string& contents) {
  contents.clear();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  char buf[1 << 14];
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    contents.append(buf, n);
    if (n < sizeof buf) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw IoError(ErrnoMessage("Unable to read", path));
  return true;
}

LineCursor::LineCursor(std::string_view text) : text_(text) {}

bool LineCursor::AtEnd() const { return pos_ >= text_.size() || text_[pos_] == kCtrlZ; }

std::string_view LineCursor::ReadLine() {
  if (AtEnd()) return {};
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != kCtrlZ) ++pos_;
  const std::string_view line = text_.substr(start, pos_ - start);
  if (pos_ < text_.size() && text_[pos_] == '\r') {
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return line;
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
    temp_ = target_ + RandomSuffix();
    errno = 0;
    file_ = std::fopen(temp_.c_str(), "wbx");
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) throw IoError(ErrnoMessage("Unable to create", target_));
  buffer_.reserve(kFlushSize);
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

void AtomicFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize) Flush();
}

void AtomicFile::WriteLine(std::string_view bytes) {
  buffer_.append(bytes);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) Flush();
}

void AtomicFile::Flush() {
  if (buffer_.empty()) return;
  errno = 0;
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
    throw IoError(ErrnoMessage("Unable to write", target_));
  }
  buffer_.clear();
}

void AtomicFile::Commit() {
  Flush();
  errno = 0;
  const int rc = std::fclose(file_);
  file_ = nullptr;
  if (rc != 0) throw IoError(ErrnoMessage("Unable to write", target_));
  std::error_code ec;
  std::filesystem::rename(temp_, target_, ec);
  if (ec) {
    throw IoError("Unable to write " + target_ + ": " + ec.message());
  }
  committed_ = true;
}

void AtomicFile::Discard() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
}

bool CreateNewFile(const std::string& path, std::string_view contents) {
  std::FILE* f = std::fopen(path.c_str(), "wbx");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
  return std::fclose(f) == 0 && ok;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace zentrova
