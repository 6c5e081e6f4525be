#include "base/atomic_file.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "base/errors.h"
#include "base/paths.h"
#include "base/write_target.h"

namespace zentrova {
namespace {

constexpr size_t kFlushSize = 1 << 16;

}  // namespace

namespace atomic_os {

// A path in the folder of real for the next temporary: folder + prefix + random letters.
UniqueFile CreateTemporary(const std::string& real, bool realMayExist,
                           const std::string& shownTarget, std::string& tempPath,
                           std::mt19937_64* letters, uint64_t pid) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // In the target's folder, so that the move is a rename on one volume.
  std::string folder = FolderOfPath(real);
  if (folder.back() != '/' && folder.back() != PathStyle::Native().separator &&
      folder.back() != ':') {
    folder += PathStyle::Native().separator;
  }
  std::mt19937_64 own;
  if (letters == nullptr) {
    std::random_device device;
    own.seed((static_cast<uint64_t>(device()) << 32) ^ device());
    letters = &own;
  }
  if (pid == 0) pid = ProcessId();
  std::mt19937_64& rng = *letters;
  const std::string carried = realMayExist ? real : std::string();
  std::error_code ec;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Short, so that the name fits whatever the target's name is; the writer's process
    // number tells a later run whether its writer is still alive.
    std::string random;
    for (int i = 0; i + 1 < kTemporaryRandomChars; ++i) random += kChars[rng() % 36];
    tempPath = folder + TemporaryName(pid, random);
    UniqueFile file = CreateExclusive(tempPath, carried, ec);
    if (file.Valid()) return file;
    if (ec != std::errc::file_exists) break;
  }
  tempPath.clear();
  throw IoError("Unable to create", shownTarget, ec);
}

}  // namespace atomic_os

std::string TemporaryPrefix(uint64_t pid) { return ".zt-" + std::to_string(pid) + "-"; }

namespace {

// The last letter of a temporary's name: made from the process number and the letters
// before it, so that a name someone chose only by its look is not taken for one.
char CheckLetter(uint64_t pid, std::string_view random) {
  uint64_t h = 1469598103934665603ull ^ pid;
  for (const char c : random) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return "abcdefghijklmnopqrstuvwxyz0123456789"[(h >> 29) % 36];
}

}  // namespace

std::string TemporaryName(uint64_t pid, std::string_view random) {
  return TemporaryPrefix(pid) + std::string(random) + CheckLetter(pid, random);
}

bool ParseTemporaryName(std::string_view name, uint64_t& pid) {
  constexpr std::string_view kStart = ".zt-";
  if (name.substr(0, kStart.size()) != kStart) return false;
  size_t i = kStart.size();
  pid = 0;
  const size_t digitsStart = i;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && i - digitsStart < 19) {
    pid = pid * 10 + static_cast<uint64_t>(name[i] - '0');
    ++i;
  }
  if (i == digitsStart || i >= name.size() || name[i] != '-') return false;
  const std::string_view tail = name.substr(i + 1);
  if (tail.size() != static_cast<size_t>(kTemporaryRandomChars)) return false;
  for (const char c : tail) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return tail.back() == CheckLetter(pid, tail.substr(0, tail.size() - 1));
}

AtomicFile::AtomicFile(std::string target, Disk* disk, AtomicBatch* batch)
    : target_(std::move(target)), disk_(disk), batch_(batch) {
  // In a folder the run made, a name it has not written holds nothing: no link to follow,
  // no file to compare with, no dead run's temporaries. A site of thousands of small files
  // asks the system nothing of each before making it.
  fresh_ = disk_ != nullptr && disk_->NotThereYet(target_);
  if (fresh_) {
    real_ = target_;
    if (NameTooLong(ExtractFileName(real_), PathStyle::Native())) {
      throw IoError("Unable to create", target_,
                    std::make_error_code(std::errc::filename_too_long));
    }
    disk_->FirstWriteInto(real_);
  } else {
    real_ = atomic_os::ResolveLinks(target_);
    // Only a regular file is ever replaced: a folder, a FIFO or a device (also behind a
    // link) stays as it is, and one that is a device is not even opened.
    if (const std::error_code problem = WriteTargetProblem(real_)) {
      throw IoError("Unable to create", target_, problem);
    }
    // Each folder is rid of the temporaries of dead runs once per run (without a run's
    // cache: at each file, as for the settings file).
    if (disk_ == nullptr || disk_->FirstWriteInto(real_)) {
      atomic_os::RemoveDeadTemporaries(real_);
    }
    std::error_code ec;
    old_ = OpenRegularFile(real_, ec);
    same_ = old_.Valid();
  }
  // In a batch, a file that may prove unchanged gets its temporary only when a byte differs
  // or the buffer fills, so running again over an unchanged site creates and removes no
  // file per page. Alone, a folder that cannot take the file shows at once.
  if (batch_ == nullptr || !same_) MakeTemporary();
  buffer_.reserve(kFlushSize);
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

void AtomicFile::MakeTemporary() {
  file_ = batch_ != nullptr ? atomic_os::CreateTemporary(real_, !fresh_, target_, temp_,
                                                         &batch_->NameLetters(), batch_->Pid())
                            : atomic_os::CreateTemporary(real_, !fresh_, target_, temp_);
}

void AtomicFile::WriteOut(std::string_view bytes) {
  if (!file_.Valid()) MakeTemporary();
  WriteAll(file_, target_, bytes);
}

void AtomicFile::Write(std::string_view bytes) {
  // A large piece goes out as it is rather than through the buffer.
  if (buffer_.empty() && bytes.size() >= kFlushSize) {
    Compare(bytes);
    WriteOut(bytes);
    return;
  }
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
  Compare(buffer_);
  WriteOut(buffer_);
  buffer_.clear();
}

// Reads as many bytes of the old file as were written; the first difference ends it.
void AtomicFile::Compare(std::string_view bytes) {
  if (!same_) return;
  oldBytes_.resize(bytes.size());
  size_t got = 0;
  try {
    while (got < bytes.size()) {
      const size_t n = ReadSome(old_, real_, oldBytes_.data() + got, bytes.size() - got);
      if (n == 0) break;
      got += n;
    }
  } catch (const IoError&) {
    got = 0;  // unreadable: simply written anew
  }
  if (got != bytes.size() || std::memcmp(oldBytes_.data(), bytes.data(), got) != 0) {
    same_ = false;
    old_.Reset();
  }
}

void AtomicFile::Commit() {
  if (!buffer_.empty()) Compare(buffer_);
  if (same_) {
    char probe;
    bool atEnd = false;
    try {
      atEnd = ReadSome(old_, real_, &probe, 1) == 0;
    } catch (const IoError&) {
    }
    if (atEnd) {
      // The file holds these bytes already: left as it is, time stamp and all.
      Discard();
      committed_ = true;
      replaced_ = false;
      if (disk_ != nullptr) disk_->Written(target_);
      return;
    }
  }
  WriteOut(buffer_);
  buffer_.clear();
  old_.Reset();
  if (batch_ != nullptr) {
    atomic_os::CloseWritten(std::move(file_), target_);
    batch_->Add({target_, real_, temp_, disk_});
    temp_.clear();  // the batch's now
    committed_ = true;
    replaced_ = true;
    // Found from now on: the batch is finished before anyone opens the same path again.
    if (disk_ != nullptr) disk_->Written(target_);
    return;
  }
  atomic_os::SyncFile(file_, target_);
  try {
    atomic_os::Replace(std::move(file_), temp_, real_, target_);
  } catch (...) {
    if (disk_ != nullptr) disk_->Replaced(real_);
    throw;
  }
  if (disk_ != nullptr) {
    disk_->Replaced(real_);
    disk_->Written(target_);
  }
  committed_ = true;
  replaced_ = true;
}

void AtomicFile::Discard() noexcept {
  file_.Reset();
  old_.Reset();
  if (!temp_.empty()) atomic_os::RemoveQuietly(temp_);
}

}  // namespace zentrova

namespace zentrova {

AtomicBatch::~AtomicBatch() {
  for (const Waiting& file : waiting_) atomic_os::RemoveQuietly(file.temp);
}

bool AtomicBatch::Holds(const std::string& target) const { return targets_.count(target) != 0; }

std::mt19937_64& AtomicBatch::NameLetters() {
  if (!seeded_) {
    std::random_device device;
    letters_.seed((static_cast<uint64_t>(device()) << 32) ^ device());
    seeded_ = true;
  }
  return letters_;
}

uint64_t AtomicBatch::Pid() {
  if (pid_ == 0) pid_ = atomic_os::ProcessId();
  return pid_;
}

void AtomicBatch::Add(Waiting file) {
  targets_.insert(file.target);
  waiting_.push_back(std::move(file));
  if (waiting_.size() >= limit_) Finish();
}

void AtomicBatch::Finish() {
  if (waiting_.empty()) return;
  std::vector<Waiting> files;
  files.swap(waiting_);
  targets_.clear();
  std::vector<std::string> temps, reals, shown;
  for (const Waiting& file : files) {
    temps.push_back(file.temp);
    reals.push_back(file.real);
    shown.push_back(file.target);
  }
  size_t moved = 0;
  try {
    atomic_os::SyncClosedFiles(temps, shown);
    for (; moved < files.size(); ++moved) {
      const Waiting& file = files[moved];
      atomic_os::MoveOver(file.temp, file.real, file.target);
      if (file.disk != nullptr) file.disk->Replaced(file.real);
    }
    atomic_os::SyncFoldersOf(reals, shown);
  } catch (...) {
    for (size_t i = moved; i < files.size(); ++i) atomic_os::RemoveQuietly(files[i].temp);
    throw;
  }
}

}  // namespace zentrova
