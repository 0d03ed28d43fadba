// The recovery copy: while the table holds changes no file holds, a copy of it is
// kept in the data folder (DataFolder()/recovery), so a crash, a kill or a power cut
// loses nothing. Each run owns "run-<id>.rz4" beside "run-<id>.lock", whose lock it
// holds while it lives; the system drops the lock however the run ends. A copy whose
// lock can be taken was therefore left by a run that did not end normally.
//
// The pieces, none of which knows Qt:
// - SlicedGridEncoder makes the copy's bytes (exactly EncodeGrid's) a slice at a
//   time on the UI thread, so a million-row table never blocks it for long.
// - RecoveryWriter writes them atomically on a thread of its own.
// - RecoveryFolder finds the copies of ended runs and claims this run's names.
// The folder (0700) and the copies (0600) are this account's alone: a copy holds the
// user's measurements.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/language.h"
#include "table/grid_data.h"

namespace rz47 {

// The archive file's bytes of a grid, made in slices. UI thread (the grid's owner).
class SlicedGridEncoder {
 public:
  // Starts over with the grid's current counts.
  void Start(const GridData& grid);
  bool Started() const { return started_; }
  // Encodes rows until all are done or `deadline` has passed; true once the bytes
  // are complete. The grid must be unchanged since Start: after a change, Start again.
  bool Continue(const GridData& grid, std::chrono::steady_clock::time_point deadline);
  // The complete bytes, in pieces of about a megabyte (one large buffer would be
  // copied as it grows, blocking for as long as that takes); the encoder is then idle.
  std::vector<std::string> TakePieces();

 private:
  std::string& Piece();

  std::vector<std::string> pieces_;
  int nextRow_ = 1;
  bool started_ = false;
};

// Writes the newest wanted state of one file (these bytes, or no file at all) on a
// thread of its own; a state asked for while a write runs replaces any older one
// that has not started. `report` runs on the writer's thread after each attempt, with
// a message in the language `language` holds at the time.
// Any thread may ask; the destructor finishes what was asked, then joins.
class RecoveryWriter {
 public:
  using Report = std::function<void(const FileResult&)>;
  RecoveryWriter(std::string path, Report report, const LanguageSetting& language);
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  const std::string& Path() const { return path_; }
  void Write(std::vector<std::string> pieces);
  void Remove();
  // Waits until everything asked so far is done.
  void Finish();

 private:
  void Run();

  const std::string path_;
  const Report report_;
  const LanguageSetting& language_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // The pieces to write, or nullopt: remove the file.
  std::optional<std::optional<std::vector<std::string>>> pending_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

// A copy left by a run that did not end normally. Its lock is held while this
// object lives, so two programs starting at once never offer the same copy.
struct DeadRun {
  std::unique_ptr<FileLock> lock;
  std::string copyPath;
  std::chrono::system_clock::time_point written;
};

class RecoveryFolder {
 public:
  explicit RecoveryFolder(std::string folder);
  const std::string& Folder() const { return folder_; }

  // The copies of runs that ended without removing theirs, newest first. Locks of
  // ended runs that left no copy are cleared away on the way.
  std::vector<DeadRun> FindDeadRuns() const;
  // Removes a dead run's copy, the leftovers of its unfinished writes and its lock.
  static void Discard(DeadRun& run);

  // Makes the folder and takes this run's lock; the copy's path is then OwnCopyPath.
  // A failure is worded in language `lang`.
  FileResult Claim(int lang);
  bool Claimed() const { return ownLock_ != nullptr; }
  std::string OwnCopyPath() const;
  // The normal end of the run: its copy and its lock go.
  void ReleaseOwn();

 private:
  std::string folder_;
  std::string runName_;
  std::unique_ptr<FileLock> ownLock_;
};

// DataFolder()/recovery.
std::string RecoveryFolderPath();

}  // namespace rz47
