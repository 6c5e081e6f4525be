#include "base/atomic_file.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

#include "base/errors.h"
#include "base/paths.h"
#include "base/write_target.h"

namespace zentrova {
namespace {

constexpr size_t kFlushSize = 1 << 16;
// A file handed to a batch's thread is held whole up to this; a larger one is written by
// its writer as it comes.
constexpr size_t kDeferredBytes = 1 << 20;
// The bytes waiting for a batch's thread at most: the caller waits when it is ahead by more.
constexpr size_t kQueuedBytes = 4 << 20;
// The thread is woken once this many files, or bytes, wait (less than kQueuedBytes).
constexpr size_t kWakeFiles = 16;
constexpr size_t kWakeBytes = 1 << 20;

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
  deferred_ = fresh_ && batch_ != nullptr && batch_->InBackground();
  if (!deferred_ && (batch_ == nullptr || !same_)) MakeTemporary();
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
  if (buffer_.empty() && bytes.size() >= kFlushSize && !deferred_) {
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
  if (deferred_) {
    if (buffer_.size() <= kDeferredBytes) return;
    deferred_ = false;  // too large to hold: written here after all
  }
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
  if (deferred_) {
    // Handed over at its size: the buffer has room for far more than most files hold.
    batch_->AddBytes({target_, real_, {}, disk_}, buffer_.capacity() > 2 * buffer_.size()
                                                      ? std::string(buffer_)
                                                      : std::move(buffer_));
    buffer_.clear();
    committed_ = true;
    replaced_ = true;
    if (disk_ != nullptr) disk_->Written(target_);
    return;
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

// Syncs the data of files, renames each over its target, then syncs their folders. On a
// failure the files not yet moved lose their temporaries, and it is thrown. moved counts
// the files renamed.
void AtomicBatch::PutInPlace(const std::vector<Waiting>& files, size_t& moved) {
  std::vector<std::string> temps, reals, shown;
  for (const Waiting& file : files) {
    temps.push_back(file.temp);
    reals.push_back(file.real);
    shown.push_back(file.target);
  }
  moved = 0;
  try {
    atomic_os::SyncClosedFiles(temps, shown);
    for (; moved < files.size(); ++moved) {
      atomic_os::MoveOver(files[moved].temp, files[moved].real, files[moved].target);
    }
    atomic_os::SyncFoldersOf(reals, shown);
  } catch (...) {
    for (size_t i = moved; i < files.size(); ++i) atomic_os::RemoveQuietly(files[i].temp);
    throw;
  }
}

struct AtomicBatch::Worker {
  struct Item {
    Waiting file;  // its temporary empty: still to be made from bytes
    std::string bytes;
    bool finish = false;  // everything before it is put in place
  };

  std::mutex mutex;
  std::condition_variable wake;  // for the thread: work, or stop
  std::condition_variable room;  // for the caller: room in the queue, or all done
  std::deque<Item> queue;
  size_t queuedBytes = 0;
  bool busy = false;
  bool stop = false;
  std::exception_ptr error;  // the first failure, until the caller throws it
  std::vector<std::pair<Disk*, std::string>> renamed;  // for the caller to tell its disks
  std::vector<Waiting> made;  // the thread's own: waiting for the next finish
  std::mt19937_64 letters;
  uint64_t pid = 0;
  std::thread thread;

  void Run() {
    for (;;) {
      Item item;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stop || !queue.empty(); });
        if (stop) return;
        item = std::move(queue.front());
        queue.pop_front();
        busy = true;
      }
      const size_t bytes = item.bytes.size();
      Do(item);
      {
        std::lock_guard lock(mutex);
        queuedBytes -= bytes;
        busy = false;
      }
      room.notify_all();
    }
  }

  bool Failed() {
    std::lock_guard lock(mutex);
    return error != nullptr;
  }

  void Do(Item& item) {
    if (Failed()) {
      // After a failure nothing more is put in place until the caller has heard of it.
      if (!item.file.temp.empty()) atomic_os::RemoveQuietly(item.file.temp);
      return;
    }
    try {
      if (item.finish) {
        Finish();
        return;
      }
      if (item.file.temp.empty()) {
        UniqueFile file = atomic_os::CreateTemporary(item.file.real, false, item.file.target,
                                                     item.file.temp, &letters, pid);
        try {
          WriteAll(file, item.file.target, item.bytes);
          atomic_os::CloseWritten(std::move(file), item.file.target);
        } catch (...) {
          atomic_os::RemoveQuietly(item.file.temp);
          item.file.temp.clear();
          throw;
        }
      }
      made.push_back(std::move(item.file));
    } catch (...) {
      if (!item.finish && !item.file.temp.empty()) atomic_os::RemoveQuietly(item.file.temp);
      std::exception_ptr failure = std::current_exception();
      // As if the caller had failed at this file: the files before it are put in place.
      try {
        Finish();
      } catch (...) {
      }
      std::lock_guard lock(mutex);
      if (error == nullptr) error = failure;
    }
  }

  void Finish() {
    if (made.empty()) return;
    std::vector<Waiting> files;
    files.swap(made);
    size_t moved = 0;
    try {
      PutInPlace(files, moved);
    } catch (...) {
      Tell(files, moved);
      throw;
    }
    Tell(files, moved);
  }

  void Tell(const std::vector<Waiting>& files, size_t moved) {
    std::lock_guard lock(mutex);
    for (size_t i = 0; i < moved; ++i) {
      if (files[i].disk != nullptr) renamed.emplace_back(files[i].disk, files[i].real);
    }
  }
};

AtomicBatch::AtomicBatch(size_t limit, Writing writing)
    : limit_(limit), background_(writing == Writing::kInBackground) {}

AtomicBatch::~AtomicBatch() {
  for (const Waiting& file : waiting_) atomic_os::RemoveQuietly(file.temp);
  if (worker_ != nullptr) {
    {
      std::lock_guard lock(worker_->mutex);
      worker_->stop = true;
    }
    worker_->wake.notify_all();
    worker_->thread.join();
    for (const Waiting& file : worker_->made) atomic_os::RemoveQuietly(file.temp);
    DropQueued();
  }
}

bool AtomicBatch::Holds(const std::string& target) const {
  return targets_.count(std::hash<std::string>{}(target)) != 0;
}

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
  if (background_) {
    AddBytes(std::move(file), {});
    return;
  }
  targets_.insert(std::hash<std::string>{}(file.target));
  waiting_.push_back(std::move(file));
  if (waiting_.size() >= limit_) Finish();
}

void AtomicBatch::AddBytes(Waiting file, std::string bytes) {
  if (worker_ == nullptr) {
    worker_ = std::make_unique<Worker>();
    worker_->letters.seed(NameLetters()());
    worker_->pid = Pid();
    worker_->thread = std::thread([worker = worker_.get()] { worker->Run(); });
  }
  TellDisks();
  targets_.insert(std::hash<std::string>{}(file.target));
  const bool full = ++sinceFinish_ >= limit_;
  if (full) sinceFinish_ = 0;
  {
    std::unique_lock lock(worker_->mutex);
    worker_->room.wait(
        lock, [this] { return worker_->error != nullptr || worker_->queuedBytes < kQueuedBytes; });
    if (worker_->error != nullptr) {
      // This file and those still queued came after the failure: none is put in place.
      if (!file.temp.empty()) atomic_os::RemoveQuietly(file.temp);
      worker_->room.wait(lock, [this] { return !worker_->busy; });
      DropQueued();
      std::exception_ptr failure = nullptr;
      std::swap(failure, worker_->error);
      lock.unlock();
      std::rethrow_exception(failure);
    }
    worker_->queuedBytes += bytes.size();
    worker_->queue.push_back({std::move(file), std::move(bytes), false});
    if (full) worker_->queue.push_back({{}, {}, true});
    // Woken for a handful of files at a time: a wake-up is a call to the system, and small
    // files come faster than one each. Finish() wakes it for the rest.
    if (!full && worker_->queue.size() < kWakeFiles && worker_->queuedBytes < kWakeBytes) return;
  }
  worker_->wake.notify_one();
}

// With the worker's lock held.
void AtomicBatch::DropQueued() {
  for (const Worker::Item& item : worker_->queue) {
    if (!item.file.temp.empty()) atomic_os::RemoveQuietly(item.file.temp);
  }
  worker_->queue.clear();
  worker_->queuedBytes = 0;
}

void AtomicBatch::TellDisks() {
  std::vector<std::pair<Disk*, std::string>> renamed;
  {
    std::lock_guard lock(worker_->mutex);
    renamed.swap(worker_->renamed);
  }
  for (const auto& [disk, real] : renamed) disk->Replaced(real);
}

void AtomicBatch::Finish() {
  if (worker_ != nullptr) {
    std::exception_ptr failure = nullptr;
    {
      std::unique_lock lock(worker_->mutex);
      worker_->queue.push_back({{}, {}, true});
      worker_->wake.notify_one();
      worker_->room.wait(lock, [this] { return worker_->queue.empty() && !worker_->busy; });
      std::swap(failure, worker_->error);
    }
    sinceFinish_ = 0;
    targets_.clear();
    TellDisks();
    if (failure != nullptr) std::rethrow_exception(failure);
    return;
  }
  if (waiting_.empty()) return;
  std::vector<Waiting> files;
  files.swap(waiting_);
  targets_.clear();
  size_t moved = 0;
  const auto tell = [&files, &moved] {
    for (size_t i = 0; i < moved; ++i) {
      if (files[i].disk != nullptr) files[i].disk->Replaced(files[i].real);
    }
  };
  try {
    PutInPlace(files, moved);
  } catch (...) {
    tell();
    throw;
  }
  tell();
}

}  // namespace zentrova
