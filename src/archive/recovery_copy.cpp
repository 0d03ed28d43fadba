/*
 * Keeps a crash copy of the table. SlicedGridEncoder builds the archive bytes in pieces under a
 * time limit: the column and row counts, then the cells of each row from row 1 on, each as a
 * four-byte little-endian length and its bytes. RecoveryWriter keeps at most one pending state,
 * either pieces to write or a removal, and a background thread writes it atomically, then removes
 * group and other permissions. RecoveryFolder claims this run's lock and copy names and finds the
 * copies whose lock it can take.
 */
#include "archive/recovery_copy.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "archive/read_store.h"

namespace rz47 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecoveryFolder = "recovery";
constexpr std::string_view kRunPrefix = "run-";
constexpr std::string_view kLockExtension = ".lock";
constexpr std::string_view kCopyExtension = ".rz4";
// Rows encoded between two looks at the clock.
constexpr int kRowsPerClockCheck = 256;
// The copy's pieces: about a megabyte, with room for the row that ends one.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
constexpr std::size_t kPieceSlack = std::size_t{64} << 10;

void AppendInt32(std::string& out, std::uint32_t value) {
  // The bytes are built by shifting, so the order is little-endian on any host: 0x01020304 appends
  // 04 03 02 01.
  const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
  out.append(bytes, 4);
}

// A name no other run picks: random, as process ids come round again.
std::string NewRunName() {
  std::random_device device;
  // Two draws are combined into 64 bits, printed as 16 lowercase hex digits, so a run's name is
  // "run-" plus 16 digits.
  const std::uint64_t value = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  char text[17];
  for (int i = 15; i >= 0; --i) text[15 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
  text[16] = '\0';
  return std::string(kRunPrefix) + text;
}

std::string WithoutExtension(const std::string& path, std::string_view extension) {
  // The extension's length is cut from the end without a check, so the caller must pass a path
  // that ends with it: "run-ab.lock" gives "run-ab".
  return path.substr(0, path.size() - extension.size());
}

}  // namespace

std::string& SlicedGridEncoder::Piece() {
  // A new piece starts only once the last has reached kPieceSize. The slack in the reserve lets
  // the row that crosses the mark fit without growing the buffer, as long as that row is under 64
  // KiB.
  if (pieces_.empty() || pieces_.back().size() >= kPieceSize) pieces_.emplace_back().reserve(kPieceSize + kPieceSlack);
  return pieces_.back();
}

void SlicedGridEncoder::Start(const GridData& grid) {
  pieces_.clear();
  std::string& piece = Piece();
  AppendInt32(piece, static_cast<std::uint32_t>(grid.ColCount()));
  AppendInt32(piece, static_cast<std::uint32_t>(grid.RowCount()));
  nextRow_ = 1;
  started_ = true;
}

bool SlicedGridEncoder::Continue(const GridData& grid, std::chrono::steady_clock::time_point deadline) {
  if (!started_) Start(grid);
  const int rows = grid.RowCount();
  const int cols = grid.ColCount();
  while (nextRow_ < rows) {
    // The clock is read only between slices of 256 rows. Even with the deadline already past, each
    // call encodes at least one slice, so repeated calls always finish.
    const int sliceEnd = std::min(rows, nextRow_ + kRowsPerClockCheck);
    for (; nextRow_ < sliceEnd; ++nextRow_) {
      std::string& piece = Piece();
      for (int col = 0; col < cols; ++col) {
        const std::string_view text = grid.Cell(col, nextRow_);
        AppendInt32(piece, static_cast<std::uint32_t>(text.size()));
        piece.append(text);
      }
    }
    // The check skips the deadline when no rows remain, so a grid finished in this slice returns
    // true even if the deadline has passed.
    if (nextRow_ < rows && std::chrono::steady_clock::now() >= deadline) return false;
  }
  return true;
}

std::vector<std::string> SlicedGridEncoder::TakePieces() {
  // Clearing started_ makes the next Continue call Start, so it encodes again from the grid's
  // counts at that time.
  started_ = false;
  nextRow_ = 1;
  return std::exchange(pieces_, {});
}

RecoveryWriter::RecoveryWriter(std::string path, Report report, const LanguageSetting& language)
    : path_(std::move(path)), report_(std::move(report)), language_(language), thread_([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void RecoveryWriter::Write(std::vector<std::string> pieces) {
  {
    std::lock_guard lock(mutex_);
    // emplace on an engaged optional overwrites it, and that is how an unstarted state gets
    // dropped.
    pending_.emplace(std::move(pieces));
  }
  wake_.notify_one();
}

void RecoveryWriter::Remove() {
  {
    std::lock_guard lock(mutex_);
    pending_.emplace(std::nullopt);
  }
  wake_.notify_one();
}

void RecoveryWriter::Finish() {
  std::unique_lock lock(mutex_);
  // Run notifies idle_ only after clearing busy_ with nothing pending, so this returns only
  // between writes.
  idle_.wait(lock, [this] { return !pending_ && !busy_; });
}

void RecoveryWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopping with nothing left to do
    std::optional<std::vector<std::string>> state = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    // The lock is dropped for the write, so Write, Remove and Finish never wait on the disk. busy_
    // keeps Finish waiting until the write is over.
    lock.unlock();
    FileResult result = FileResult::Ok();
    if (state) {
      result = WriteFileAtomically(path_, [&state](const PieceWriter& write) {
        for (const std::string& piece : *state) {
          if (!write(piece)) return false;
        }
        return true;
      }, language_.Index());
      // The copy is the user's unsaved table: this account's alone, whatever mode a
      // new file gets from the umask. The folder is private too, so no other account
      // could reach the file before this.
      std::error_code ignored;
      if (result) fs::permissions(path_, fs::perms::group_all | fs::perms::others_all,
                                  fs::perm_options::remove | fs::perm_options::nofollow, ignored);
    } else {
      std::error_code error;
      fs::remove(path_, error);
    }
    state.reset();  // the copy's bytes go before the next wait
    if (report_) report_(result);
    lock.lock();
    busy_ = false;
    // When a newer state came in during the write, no one is notified, and the next wait returns
    // at once because its predicate already holds.
    if (!pending_) idle_.notify_all();
  }
}

RecoveryFolder::RecoveryFolder(std::string folder) : folder_(std::move(folder)), runName_(NewRunName()) {}

std::vector<DeadRun> RecoveryFolder::FindDeadRuns() const {
  std::vector<DeadRun> dead;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(kRunPrefix) || !name.ends_with(kLockExtension)) continue;
    const std::string lockPath = it->path().string();
    if (ownLock_ != nullptr && ownLock_->Path() == lockPath) continue;
    // A lock that can be taken is held by no live run, so its copy belongs to a run that ended.
    auto lock = FileLock::TryTake(lockPath, FileLock::Create::Never);
    if (lock == nullptr) continue;  // its run is still going
    DeadRun run{std::move(lock), WithoutExtension(lockPath, kLockExtension) + std::string(kCopyExtension), {}};
    std::error_code timeError;
    const auto written = fs::last_write_time(run.copyPath, timeError);
    if (timeError) {
      Discard(run);
      continue;
    }
    run.written =
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written));
    dead.push_back(std::move(run));
  }
  std::sort(dead.begin(), dead.end(), [](const DeadRun& a, const DeadRun& b) { return a.written > b.written; });
  return dead;
}

void RecoveryFolder::Discard(DeadRun& run) {
  std::error_code error;
  const fs::path copy(run.copyPath);
  // Temporary files of writes the run never finished: "." + copy name + ".tmp-...".
  std::string leftover(1, '.');
  leftover.append(copy.filename().string()).append(".tmp-");
  for (fs::directory_iterator it(copy.parent_path(), error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(leftover)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
  fs::remove(copy, error);
  // The files go while the lock is still held, so no other run can take up this copy in the
  // meantime.
  if (run.lock != nullptr) run.lock->Remove();
  run.lock.reset();
}

FileResult RecoveryFolder::Claim(int lang) {
  if (ownLock_ != nullptr) return FileResult::Ok();
  if (FileResult made = MakeFolder(folder_, lang, ExistingFolder::MakePrivate); !made) return made;
  FileResult error;
  ownLock_ = FileLock::TryTake(folder_ + "/" + runName_ + std::string(kLockExtension), FileLock::Create::IfMissing,
                               error, lang);
  // A null lock with a successful result is turned into a failure, so Claim never reports success
  // without holding the lock.
  if (ownLock_ == nullptr && error) error = FileResult::Fail("lock held by another run: " + runName_);
  return error;
}

std::string RecoveryFolder::OwnCopyPath() const { return folder_ + "/" + runName_ + std::string(kCopyExtension); }

void RecoveryFolder::ReleaseOwn() {
  if (ownLock_ == nullptr) return;
  // Wrapping the run's own lock as a DeadRun lets Discard remove its copy, its temporaries and its
  // lock the same way as for ended runs. ownLock_ is left empty afterwards, so Claimed becomes
  // false.
  DeadRun own{std::move(ownLock_), OwnCopyPath(), {}};
  Discard(own);
}

std::string RecoveryFolderPath() {
  const std::string data = DataFolder();
  return data.empty() ? std::string() : data + "/" + std::string(kRecoveryFolder);
}

}  // namespace rz47
