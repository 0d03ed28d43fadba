// The safety net of the main window: every completed read is kept in the store of
// previous reads (archive/read_store.h), and while the table holds changes that no
// file holds, a recovery copy of it is written in the background
// (archive/recovery_copy.h); at start the copies of runs that did not end normally
// are offered (Restore / Discard, confirmed / Later, also by Escape, which keeps the
// copy for the next start), and a normal end removes this run's copy.
//
// The window blocks only for slices of the copy's encoding (`sliceBudget` each, one
// per turn of the event loop); the file is written on the writer's thread. When the
// data folder cannot be written, one message says so and the program goes on.
// The program's start-up makes one for its window; a window alone keeps nothing.
// GUI thread.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <span>

#include "archive/file_system.h"
#include "archive/read_store.h"
#include "archive/recovery_copy.h"
#include "device/archive_decode.h"

namespace rz47 {

class MainWindow;

class SafetyNet : public QObject {
  Q_OBJECT
 public:
  struct Options {
    std::chrono::milliseconds writeInterval{3000};  // at most one copy this often
    std::chrono::milliseconds sliceBudget{5};       // the window's wait per slice, well inside a frame
  };
  explicit SafetyNet(MainWindow& form, Options options);
  explicit SafetyNet(MainWindow& form) : SafetyNet(form, Options{}) {}
  // The normal end: this run's copy (with what is still being written) goes.
  ~SafetyNet() override;

  // Offers the copies of runs that did not end normally, newest first, until one is
  // restored; a copy put off stays for the next start.
  void OfferRecovery();
  // A completed read: keeps every record it returned, whatever the table merged.
  void ReadDelivered(std::span<const ArchiveRecordBytes> records);
  // The table was just written to or read from a file: it holds nothing to lose.
  void TableStored();

  // One slice of the pending copy; true when nothing is left to do. The timer calls
  // it; tests and the benchmark may too.
  bool WriteStep();
  // Waits until the copies handed to the writer are on disk (tests).
  void FinishWrites();
  std::string OwnCopyPath() const { return folder_.OwnCopyPath(); }
  // Where the window's reads come from: a simulated gauge's kept reads say so in
  // their names.
  ReadSource readSource = ReadSource::Gauge;

 private:
  void TableChanged();
  void Schedule();
  void MakeWriter();
  void ReportOnce(const std::string& utf8Message);
  bool Restore(DeadRun& run, const std::string& bytes);

  MainWindow& form_;
  Options options_;
  RecoveryFolder folder_;
  std::unique_ptr<RecoveryWriter> writer_;
  SlicedGridEncoder encoder_;
  QTimer timer_;
  bool dirty_ = false;       // the table changed since the last copy began
  bool copyOnDisk_ = false;  // this run's copy exists (or is being written)
  bool failureShown_ = false;
  std::chrono::steady_clock::time_point lastCopy_{};
};

// The disk for the window's file commands: a table just saved or opened is in a
// file, so the window's safety net (when it has one) drops its recovery copy.
class SafetyNetFileSystem final : public ArchiveFileSystem {
 public:
  explicit SafetyNetFileSystem(MainWindow& form) : form_(form) {}
  bool Exists(const std::string& path) const override { return disk_.Exists(path); }
  FileResult Save(const GridData& grid, const std::string& path, int lang) override;
  FileResult Load(GridData& grid, const std::string& path, int lang) override;
  DiskFileSystem& Disk() { return disk_; }

 private:
  MainWindow& form_;
  DiskFileSystem disk_;
};

}  // namespace rz47
