#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "base/disk.h"
#include "base/unique_file.h"

namespace zentrova {

class AtomicBatch;

// Writes a file whole or not at all. The bytes go to a temporary file with a short name in
// the target's folder (so any legal target name works), synced, then renamed over the
// target, and the folder synced, only by Commit(); without Commit() the temporary goes and
// the target stays as it was. The target keeps its permission bits; a target that is a
// symbolic link keeps the link, and the file it leads to is replaced. When the new bytes
// equal the file already there, that file is left alone, its time stamp too.
class AtomicFile {
 public:
  // Throws IoError("Unable to create", target, code) when something that is not a regular
  // file stands at the target (links followed) or its name is too long
  // (WriteTargetProblem), or when the temporary cannot be made (in
  // a batch, over an existing file: when the first byte differs, up to Commit()).
  // With a batch, Commit() hands the sync and the rename to it; it must outlive this file.
  // disk: the run's, which hears of the file once it is committed (may be null).
  explicit AtomicFile(std::string target, Disk* disk = nullptr, AtomicBatch* batch = nullptr);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  void Write(std::string_view bytes);
  void WriteLine(std::string_view bytes);  // bytes + CR LF
  // Throws IoError("Unable to write", target, code); the target then holds the bytes (in a
  // batch: once the batch is finished).
  void Commit();
  const std::string& Target() const { return target_; }
  // After Commit: false when the file held these bytes already and was left alone.
  bool Replaced() const { return replaced_; }

 private:
  void MakeTemporary();
  bool fresh_ = false;     // nothing stood at the target when this began
  bool deferred_ = false;  // its bytes go to the batch's thread whole, at Commit
  void WriteOut(std::string_view bytes);
  void Flush();
  void Compare(std::string_view bytes);
  void Discard() noexcept;

  std::string target_;  // as given, for messages
  std::string real_;    // the file replaced: the target, or where its links lead
  std::string temp_;
  UniqueFile file_;
  UniqueFile old_;     // the file there now, read alongside while it still matches
  bool same_ = false;  // every byte so far equals the old file's
  std::string oldBytes_;
  std::string buffer_;
  Disk* disk_;
  AtomicBatch* batch_ = nullptr;
  bool committed_ = false;
  bool replaced_ = false;
};

// Many files made durable together, for a writer of hundreds of pages: syncing each file
// and its folder costs a journal commit apiece. A file committed into the batch is closed
// and waits as its temporary; Finish() (also called when the batch is full) syncs all their
// data at once, then renames each over its target, then syncs each folder once. The
// promises of AtomicFile hold for every file; only the moment they are kept moves.
// Destroyed unfinished (an error on the way), the waiting temporaries are removed and their
// targets stay as they were.
//
// In the background, a thread of the batch's own does the system's part: a file new to a
// folder the run made (most of a site written afresh) is handed over as its bytes, and the
// thread makes its temporary, fills it, and renames it with the rest, while the caller puts
// the next file together. A failure there is thrown by the next commit into the batch or by
// Finish(), naming its file; the files committed before it are still put in place, those
// after it are not. The disk hears of the renames on the caller's thread.
class AtomicBatch {
 public:
  enum class Writing { kInPlace, kInBackground };
  explicit AtomicBatch(size_t limit = 1024, Writing writing = Writing::kInPlace);
  AtomicBatch(const AtomicBatch&) = delete;
  AtomicBatch& operator=(const AtomicBatch&) = delete;
  ~AtomicBatch();

  // Throws IoError("Unable to write", target, code) naming the first target that failed;
  // the files after it stay as they were. In the background, waits until every file
  // committed so far is in place.
  void Finish();
  // Whether a file for target is waiting (it is not there yet for anyone who looks); now and
  // then true for another, which only costs an early Finish().
  bool Holds(const std::string& target) const;

 private:
  friend class AtomicFile;
  struct Waiting {
    std::string target;
    std::string real;
    std::string temp;
    Disk* disk;
  };
  struct Worker;
  static void PutInPlace(const std::vector<Waiting>& files, size_t& moved);
  void Add(Waiting file);
  // A file new to a folder the run made, as its bytes (background only).
  void AddBytes(Waiting file, std::string bytes);
  bool InBackground() const { return background_; }
  // Tells the disks of the files the thread has renamed.
  void TellDisks();
  void DropQueued();
  // Letters for temporaries' names: drawn from one generator seeded once, as seeding one
  // for each of thousands of files costs more than writing some of them.
  std::mt19937_64& NameLetters();
  uint64_t Pid();

  size_t limit_;
  bool background_;
  std::unique_ptr<Worker> worker_;  // started with the first file in the background
  size_t sinceFinish_ = 0;          // files handed to it since its last finish
  std::mt19937_64 letters_;
  bool seeded_ = false;
  uint64_t pid_ = 0;
  std::vector<Waiting> waiting_;
  // Hashes of the waiting targets: one that collides only finishes a batch early.
  std::unordered_set<size_t> targets_;
};

// Temporaries are named ".zt-<process number>-" and six letters or digits, the last one a
// check of the rest: short, and they tell which process writes them.
inline constexpr int kTemporaryRandomChars = 6;
std::string TemporaryPrefix(uint64_t pid);
// The temporary's name of process pid with random (five letters or digits) and its check.
std::string TemporaryName(uint64_t pid, std::string_view random);
// Whether name is such a temporary; pid gets its writer's process number.
bool ParseTemporaryName(std::string_view name, uint64_t& pid);

namespace atomic_os {

// The system's part of AtomicFile, one sibling file per platform.
// The file that writing path replaces: path itself, or where its chain of links leads.
std::string ResolveLinks(const std::string& path);
// A new empty file with a short unique name in the folder of real, carrying real's
// permission bits when real exists (realMayExist false: the caller knows it does not); its
// path goes to tempPath. The letters of its name come from letters, or a generator of its
// own when that is null; pid names this process (0: asked of the system). Shared by the
// platforms.
UniqueFile CreateTemporary(const std::string& real, bool realMayExist,
                           const std::string& shownTarget, std::string& tempPath,
                           std::mt19937_64* letters = nullptr, uint64_t pid = 0);
// Creates path only when nothing of that name exists, for writing, with the permission
// bits of real when real is a regular file (real empty: none to carry). Invalid with ec set
// when it cannot.
UniqueFile CreateExclusive(const std::string& path, const std::string& real, std::error_code& ec);
// Makes the data of file durable; throws IoError naming shownTarget.
void SyncFile(const UniqueFile& file, const std::string& shownTarget);
// Closes file and moves temp over real for good (the folder synced too).
void Replace(UniqueFile file, const std::string& temp, const std::string& real,
             const std::string& shownTarget);

// The steps of Replace for a batch, each throwing IoError naming the shown target:
// Closes file, reporting a write the system lost.
void CloseWritten(UniqueFile file, const std::string& shownTarget);
// Makes the data of the closed files at paths durable, in as few system calls as the
// system allows.
void SyncClosedFiles(const std::vector<std::string>& paths,
                     const std::vector<std::string>& shownTargets);
// Moves the closed temp over real; durable once its folder is synced.
void MoveOver(const std::string& temp, const std::string& real, const std::string& shownTarget);
// Syncs the folder of each path, each folder once.
void SyncFoldersOf(const std::vector<std::string>& paths,
                   const std::vector<std::string>& shownTargets);
void RemoveQuietly(const std::string& path) noexcept;
// This process's number, as temporaries' names carry it.
uint64_t ProcessId();
// Removes from the folder of path the temporaries whose writers are no longer alive (a run
// killed outright leaves its own behind); those of live writers, this one's too, stay.
void RemoveDeadTemporaries(const std::string& path) noexcept;

}  // namespace atomic_os

}  // namespace zentrova
