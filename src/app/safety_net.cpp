#include "app/safety_net.h"

#include <QAbstractItemModel>
#include <filesystem>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/safety_net_texts.h"
#include "app/string_grid_view.h"
#include "app/table_history.h"
#include "archive/archive_file.h"
#include "archive/read_store.h"
#include "platform/cp1251.h"
#include "platform/file_reading.h"
#include "platform/message_box.h"
#include "table/columns.h"
#include "table/table_texts.h"

namespace rz47 {
namespace {

constexpr std::uint32_t kMbYesNoQuestion = 0x2024;  // Yes/No, question, task-modal

void ShowWarningLater(QObject* context, const std::string& utf8Message, int lang) {
  // Never inside the caller's own work (a hand-over, a slice): the box runs a loop.
  QTimer::singleShot(0, context, [text = Utf8ToCp1251(utf8Message), lang] {
    ShowMessageBox(text, Text(table_texts::kWarning, lang), kMbStopOk, lang);
  });
}

// "dd.MM.yyyy hh:mm:ss" in the regional date format, local time.
std::string LocalTimeText(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const std::tm local = *std::localtime(&seconds);
  return FormatDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}) + " " +
         FormatTimeHms({local.tm_hour, local.tm_min, local.tm_sec});
}

enum class RecoveryChoice { Restore, Discard, Later };

// Restore / Discard / Later on the Yes / No / Cancel buttons of a question box.
// Escape and the close box put the decision off, as Later does: a slip of the key
// must not cost the table. Discard is asked once more; only Yes there deletes.
RecoveryChoice AskRestoreOrDiscard(const std::string& question, int lang) {
  MessageButtons buttons = ButtonCaptions(lang);
  buttons.Yes = Text(safety_texts::kRestore, lang);
  buttons.No = Text(safety_texts::kDiscard, lang);
  buttons.Cancel = Text(safety_texts::kLater, lang);
  const std::string caption = Text(table_texts::kWarning, lang);
  switch (ShowQtMessageBox(question, caption, kMbYesNoCancelQuestion, buttons)) {
    case kIdYes:
      return RecoveryChoice::Restore;
    case kIdNo:
      return ShowQtMessageBox(Text(safety_texts::kDiscardConfirm, lang), caption, kMbYesNoQuestion,
                              ButtonCaptions(lang)) == kIdYes
                 ? RecoveryChoice::Discard
                 : RecoveryChoice::Later;
    default:
      // No answer at all (no box could be shown) leaves the copy as well.
      return RecoveryChoice::Later;
  }
}

}  // namespace

SafetyNet::SafetyNet(MainWindow& form, Options options) : form_(form), options_(options), folder_(RecoveryFolderPath()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (!WriteStep()) Schedule();
  });
  // Data cells and row numbers; the heading row (the horizontal header) is no data.
  QAbstractItemModel* model = form_.tableView->model();
  connect(model, &QAbstractItemModel::modelReset, this, &SafetyNet::TableChanged);
  connect(model, &QAbstractItemModel::dataChanged, this, &SafetyNet::TableChanged);
  connect(model, &QAbstractItemModel::layoutChanged, this, &SafetyNet::TableChanged);
  connect(model, &QAbstractItemModel::rowsInserted, this, &SafetyNet::TableChanged);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &SafetyNet::TableChanged);
  connect(model, &QAbstractItemModel::rowsMoved, this, &SafetyNet::TableChanged);
  connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation, int, int) {
    if (orientation == Qt::Vertical) TableChanged();
  });
}

SafetyNet::~SafetyNet() {
  timer_.stop();
  if (writer_) writer_.reset();  // finishes the writes asked for
  folder_.ReleaseOwn();
}

void SafetyNet::TableChanged() {
  dirty_ = true;
  Schedule();
}

void SafetyNet::Schedule() {
  if (timer_.isActive()) return;
  using namespace std::chrono;
  // A copy under way goes on at the next turn of the loop; a new one waits its turn.
  const auto wait = encoder_.Started()
                        ? milliseconds(0)
                        : duration_cast<milliseconds>(lastCopy_ + options_.writeInterval - steady_clock::now());
  timer_.start(std::max(milliseconds(0), wait));
}

bool SafetyNet::WriteStep() {
  GridData& grid = form_.Grid();
  if (!dirty_ && !encoder_.Started()) return true;
  if (grid.IsEmpty()) {
    // Nothing to lose: no copy.
    encoder_.TakePieces();
    dirty_ = false;
    if (copyOnDisk_ && writer_) writer_->Remove();
    copyOnDisk_ = false;
    return true;
  }
  if (!folder_.Claimed()) {
    if (FileResult claimed = folder_.Claim(form_.Language().Index()); !claimed) {
      dirty_ = false;  // tried again at the next change
      ReportOnce(claimed.message);
      return true;
    }
    MakeWriter();
  }
  const auto now = std::chrono::steady_clock::now();
  if (dirty_ || !encoder_.Started()) {
    encoder_.Start(grid);
    dirty_ = false;
  }
  if (!encoder_.Continue(grid, now + options_.sliceBudget)) return false;
  writer_->Write(encoder_.TakePieces());
  copyOnDisk_ = true;
  lastCopy_ = now;
  return !dirty_;
}

void SafetyNet::MakeWriter() {
  // The writer's reports come from its own thread.
  writer_ = std::make_unique<RecoveryWriter>(
      folder_.OwnCopyPath(),
      [this](const FileResult& result) {
        if (result) return;
        QMetaObject::invokeMethod(
            this, [this, message = result.message] { ReportOnce(message); }, Qt::QueuedConnection);
      },
      form_.Language());
}

void SafetyNet::FinishWrites() {
  if (writer_) writer_->Finish();
}

void SafetyNet::TableStored() {
  timer_.stop();
  encoder_.TakePieces();
  dirty_ = false;
  if (copyOnDisk_ && writer_) writer_->Remove();
  copyOnDisk_ = false;
}

void SafetyNet::ReportOnce(const std::string& utf8Message) {
  if (failureShown_) return;
  failureShown_ = true;
  const int lang = form_.Language().Index();
  ShowWarningLater(this, std::string(PickUtf8(safety_texts::kRecoveryFailed, lang)) + utf8Message, lang);
}

void SafetyNet::ReadDelivered(std::span<const ArchiveRecordBytes> records) {
  if (records.empty()) return;
  GridData read(kStandardColCount, kStartRowCount);
  const int lang = form_.Language().Index();
  DecodeArchiveIntoGrid(read, records, form_.Device().materialNames, lang);
  if (FileResult kept = KeepReadInStore(read, lang, readSource); !kept) {
    ShowWarningLater(this, KeepReadFailedMessage(kept, lang), lang);
  }
}

void SafetyNet::OfferRecovery() {
  const int lang = form_.Language().Index();
  std::vector<DeadRun> dead = folder_.FindDeadRuns();
  for (DeadRun& run : dead) {
    std::string bytes;
    GridData check;
    if (!ReadWholeFile(run.copyPath, bytes, lang) || !DecodeGrid(bytes, check, run.copyPath, lang)) {
      RecoveryFolder::Discard(run);  // written atomically, so this is not a copy of ours
      continue;
    }
    const std::string question = Text(safety_texts::kRecoveryQuestionFirst, lang) + LocalTimeText(run.written) +
                                 Text(safety_texts::kRecoveryQuestionRows, lang) +
                                 std::to_string(check.RowCount() - 1) + Text(safety_texts::kRecoveryQuestionLast, lang);
    switch (AskRestoreOrDiscard(question, lang)) {
      case RecoveryChoice::Restore:
        if (Restore(run, bytes)) return;
        break;
      case RecoveryChoice::Discard:
        RecoveryFolder::Discard(run);
        break;
      case RecoveryChoice::Later:
        // The copy stays, and the question comes again at the next start.
        break;
    }
  }
}

bool SafetyNet::Restore(DeadRun& run, const std::string& bytes) {
  GridData& grid = form_.Grid();
  const int lang = form_.Language().Index();
  if (FileResult loaded = DecodeGrid(bytes, grid, run.copyPath, lang); !loaded) return false;
  WriteHeadings(grid, lang);
  grid.SetArchiveRecordCount(static_cast<std::uint32_t>(grid.RowCount() - 1));
  form_.History().Clear();
  form_.tableView->ApplyGridMetrics();
  // A table no file holds: no name, so Save asks where; modified, so closing asks.
  DocumentState& document = form_.Document();
  document = DocumentState{};
  document.modified = true;
  form_.UpdateTitle();
  // The old run's copy becomes this run's, so the table is never without one.
  if (folder_.Claim(lang)) {
    std::error_code error;
    std::filesystem::rename(run.copyPath, folder_.OwnCopyPath(), error);
    if (!error) {
      timer_.stop();
      dirty_ = false;
      copyOnDisk_ = true;
      lastCopy_ = std::chrono::steady_clock::now();
      if (!writer_) MakeWriter();
      RecoveryFolder::Discard(run);
    }
  }
  return true;
}

FileResult SafetyNetFileSystem::Save(const GridData& grid, const std::string& path, int lang) {
  FileResult result = disk_.Save(grid, path, lang);
  if (result && form_.safetyNet != nullptr) form_.safetyNet->TableStored();
  return result;
}

FileResult SafetyNetFileSystem::Load(GridData& grid, const std::string& path, int lang) {
  FileResult result = disk_.Load(grid, path, lang);
  if (result && form_.safetyNet != nullptr) form_.safetyNet->TableStored();
  return result;
}

}  // namespace rz47
