// MainWindow: how a read is added (review before adding, read all again, both
// remembered between runs) and the dump of the last session with the gauge.
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "app/main_window.h"
#include "app/read_options.h"
#include "app/read_review_texts.h"
#include "app/read_review_window.h"
#include "app/table_history.h"
#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/link/link_dump.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "table/table_texts.h"

namespace rz47 {
namespace {

QAction* AddOption(QMenu* menu, const char* name, bool on) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QString::fromLatin1(name));
  action->setCheckable(true);
  action->setChecked(on);
  return action;
}

}  // namespace

// Each option is read once from the options file when the menu is built; after that the check
// marks are the live state, and CurrentReadOptions reads them back.
void MainWindow::AddReadItems(QMenu* menu) {
  const ReadOptions options = LoadReadOptions(ReadOptionsFile());
  reviewBeforeAddingAction = AddOption(menu, "reviewBeforeAddingAction", options.reviewBeforeAdding);
  readAllAgainAction = AddOption(menu, "readAllAgainAction", options.readAllAgain);
  saveSessionDumpAction = menu->addAction(QString());
  saveSessionDumpAction->setObjectName(QStringLiteral("saveSessionDumpAction"));
  // A toggle of either option saves both check marks together. If saving fails, only a warning is
  // shown and the check mark stays as the user set it.
  for (QAction* option : {reviewBeforeAddingAction, readAllAgainAction}) {
    connect(option, &QAction::toggled, this, [this] {
      const int lang = language_.Index();
      if (FileResult saved = SaveReadOptions(ReadOptionsFile(), CurrentReadOptions(), lang); !saved) {
        ShowMessageBox(Utf8ToCp1251(saved.message), Text(table_texts::kWarning, lang), kMbStopOk, lang);
      }
    });
  }
  connect(saveSessionDumpAction, &QAction::triggered, this, &MainWindow::SaveSessionDumpClick);
}

void MainWindow::SetReadItemsLang(int lang) {
  reviewBeforeAddingAction->setText(QText(review_texts::kReviewBeforeAdding, lang));
  readAllAgainAction->setText(QText(review_texts::kReadAllAgain, lang));
  saveSessionDumpAction->setText(QText(review_texts::kSaveSessionDump, lang));
}

ReadOptions MainWindow::CurrentReadOptions() const {
  return {.reviewBeforeAdding = reviewBeforeAddingAction->isChecked(), .readAllAgain = readAllAgainAction->isChecked()};
}

// The function returns false only when the user cancels, and then the caller must not use
// `addition`. With "read all again" off, the result is NewRecordsOnly. With it on and an empty
// table, the result is AllRecords. With it on and rows present, Yes gives AllRecords, No gives
// NewRecordsOnly, and Cancel or closing the box returns false.
bool MainWindow::ChooseReadAddition(ReadAddition& addition) {
  addition = ReadAddition::NewRecordsOnly;
  if (!readAllAgainAction->isChecked()) return true;
  addition = ReadAddition::AllRecords;
  // Into an empty table every record goes anyway; over rows the user decides.
  if (grid_.IsEmpty()) return true;
  const int lang = language_.Index();
  switch (ShowMessageBox(Text(review_texts::kReadAllQuestion, lang), Text(table_texts::kWarning, lang),
                         kMbYesNoCancelQuestion, lang)) {
    case kIdYes:
      return true;
    case kIdNo:
      addition = ReadAddition::NewRecordsOnly;
      return true;
    default:
      return false;
  }
}

// The review is built in every case. `keep` starts as all true, so without the review window every
// group is added. If the review window is dismissed, the function returns before the grid is
// touched.
void MainWindow::AddHeldBackRead(std::span<const ArchiveRecordBytes> records, ReadAddition addition) {
  const int lang = language_.Index();
  const ReadReview review =
      ReviewRead(grid_, records, addition, device_.materialNames, lang, CurrentFormatSettings());
  std::vector<bool> keep(review.groups.size(), true);
  if (reviewBeforeAddingAction->isChecked() && !review.groups.empty()) {
    ReadReviewWindow window(review, addition == ReadAddition::AllRecords, lang, this);
    if (window.exec() != QDialog::Accepted) return;
    keep = window.KeptGroups();
  }
  // The window state is captured before any change so that undo can restore it. The step is
  // recorded only when `Finish` reports true.
  const TableWindowState before = CaptureTableWindow();
  auto added = std::make_unique<AddedRowsEdit>(grid_);
  grid_.SetArchiveRecordCount(static_cast<std::uint32_t>(records.size()));
  AddReviewedRows(grid_, review, keep);
  if (added->Finish(grid_)) history_->Record(TableChange::AddRead, std::move(added), before);
}

void MainWindow::SaveSessionDumpClick() {
  const int lang = language_.Index();
  // With no recorder yet, the event list is treated as empty, so the same warning covers both
  // cases.
  const std::vector<LinkEvent> events = sessionRecorder ? sessionRecorder->Events() : std::vector<LinkEvent>{};
  if (events.empty()) {
    ShowMessageBox(Text(review_texts::kNoSessionYet, lang), Text(table_texts::kWarning, lang), kMbStopOk, lang);
    return;
  }
  // The dialog title is the menu caption with its trailing "..." removed.
  QFileDialog dialog(this, QText(review_texts::kSaveSessionDump, lang).remove(QStringLiteral("...")));
  dialog.setObjectName(QStringLiteral("sessionDumpDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QText(review_texts::kDumpFiles, lang));
  dialog.setDefaultSuffix(QStringLiteral("rzdump"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // The chosen name is turned into the platform's 8-bit file name before writing.
  const std::string path = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
  // The link events are formatted as one dump and written atomically. A failure only warns, and
  // its UTF-8 message is converted for the message box.
  if (FileResult saved = WriteFileAtomically(path, FormatLinkDump(events), lang); !saved) {
    ShowMessageBox(Utf8ToCp1251(saved.message), Text(table_texts::kWarning, lang), kMbStopOk, lang);
  }
}

}  // namespace rz47
