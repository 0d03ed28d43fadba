// MainWindow: the file commands (New, Open, Save, Save As), the save question and
// closing the window. The decisions live in archive/file_commands.h; this unit
// only lends it the window's dialogs and title.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "app/main_window.h"
#include "archive/archive_read_ahead.h"
#include "app/archive_change_texts.h"
#include "app/main_texts.h"
#include "app/message_boxes.h"
#include "app/recent_archives_menu.h"
#include "app/safety_net.h"
#include "app/string_grid_view.h"
#include "app/table_history.h"
#include "app/watched_archive_files.h"
#include "archive/file_commands.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// OK and Cancel, warning icon, Cancel the default; blocks the windows (task-modal).
constexpr std::uint32_t kMbOkCancelWarningCancelFirst = 0x2131;

}  // namespace

// The window's side of the file commands: its two archive dialogs and its title.
class MainWindow::FormFileUi final : public FileCommandUi {
 public:
  explicit FormFileUi(MainWindow& form) : form_(form) {}

  std::optional<std::string> ChooseFileToOpen() override {
    // The dialog starts in the current archive's folder; without one, where it last was.
    const QString folder = form_.ArchiveFolder();
    if (!folder.isEmpty()) form_.openDialog->setDirectory(folder);
    if (form_.openDialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = form_.openDialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return NativePath(chosen.first());
  }

  std::optional<std::string> ChooseFileToSaveAs() override {
    // The dialog itself asks before it lets an existing file be chosen.
    if (form_.saveDialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = form_.saveDialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    form_.saveDialog->selectFile(chosen.first());  // proposed again next time
    return NativePath(chosen.first());
  }

  std::string ProposedSaveAsName() override {
    const QString proposed = QFileInfo(form_.saveDialog->selectedFiles().value(0)).fileName();
    return proposed.isEmpty() ? FileCommandUi::ProposedSaveAsName() : FromQString(proposed);
  }

  void SetTitle(const std::string& title) override { form_.setWindowTitle(ToQString(title)); }

  void ArchiveOpened(const std::string& path) override {
    form_.tableView->ApplyGridMetrics();
    form_.openDialog->selectFile(QFile::decodeName(QByteArray::fromStdString(path)));
    // A kept read opened as a copy has no name: it is no archive of the user's.
    if (form_.document_.named) form_.recentArchives->Remember(path);
  }

  void TableReplaced() override { form_.history_->Clear(); }
  void TableSaved() override { form_.history_->Saved(); }

 private:
  MainWindow& form_;
};

namespace {

// Every archive the commands write (Save, Save As, Yes to the save question) joins
// the recent archives.
class RecentSavesFileSystem final : public ArchiveFileSystem {
 public:
  RecentSavesFileSystem(ArchiveFileSystem& inner, RecentArchivesMenu& recent) : inner_(inner), recent_(recent) {}
  bool Exists(const std::string& path) const override { return inner_.Exists(path); }
  FileResult Save(const GridData& grid, const std::string& path, int lang) override {
    FileResult result = inner_.Save(grid, path, lang);
    if (result) recent_.Remember(path);
    return result;
  }
  FileResult Load(GridData& grid, const std::string& path, int lang) override { return inner_.Load(grid, path, lang); }

 private:
  ArchiveFileSystem& inner_;
  RecentArchivesMenu& recent_;
};

}  // namespace

struct MainWindow::FilesArea {
  explicit FilesArea(MainWindow& form)
      : disk(form),
        watched(disk),
        recentSaves(watched, *form.recentArchives),
        ui(form),
        commands(form.grid_, form.document_, recentSaves, ui, NativePath(QCoreApplication::applicationDirPath()),
                 form.language_) {}
  SafetyNetFileSystem disk;  // tells the safety net when the table is in a file
  WatchedArchiveFiles watched;  // remembers the archive as last read or written
  RecentSavesFileSystem recentSaves;
  FormFileUi ui;
  FileCommands commands;
};

void MainWindow::FilesAreaDeleter::operator()(FilesArea* area) const { delete area; }

FileCommands& MainWindow::FileCmds() {
  if (!filesArea_) filesArea_.reset(new FilesArea(*this));
  return filesArea_->commands;
}

QString MainWindow::ArchiveFolder() const {
  if (document_.archiveFolder.empty()) return {};
  const QString folder = ToQString(document_.archiveFolder);
  return QFileInfo(folder).isDir() ? folder : QString();
}

std::string MainWindow::OpenArchivePath() {
  return document_.archiveName.empty() ? std::string() : FileCmds().CurrentPath();
}

void MainWindow::NewClick() { FileCmds().New(); }

void MainWindow::OpenClick() { FileCmds().Open(); }

void MainWindow::OpenFromCommandLine(const QStringList& args, std::unique_ptr<ArchiveReadAhead> readAhead) {
  FileCmds();
  if (readAhead) filesArea_->disk.Disk().UseReadAhead(std::move(readAhead));
  // A path with blanks may arrive split into several arguments: join them again.
  FileCmds().OpenPath(NativePath(args.join(QLatin1Char(' '))));
}

void MainWindow::OpenRecentArchive(const std::string& path) { FileCmds().OpenPath(path); }

void MainWindow::SaveClick() {
  FileCommands& commands = FileCmds();
  // Save replaces the archive without a question; one another program has changed
  // meanwhile holds work that is not in the table, so then it asks (Cancel first).
  const std::string path = OpenArchivePath();
  if (document_.modified && !grid_.IsEmpty() && !path.empty() && filesArea_->watched.ChangedSinceSeen(path)) {
    const int lang = language_.Index();
    MessageButtons buttons = ButtonCaptions(lang);
    buttons.Ok = Text(archive_change_texts::kOverwrite, lang);
    const std::string question = Text(archive_change_texts::kChangedFirst, lang) + document_.archiveName +
                                 Text(archive_change_texts::kChangedLast, lang);
    if (ShowQtMessageBox(question, Text(texts::kWarning, lang), kMbOkCancelWarningCancelFirst, buttons) != kIdOk) return;
  }
  commands.Save();
}

void MainWindow::SaveAsClick() { FileCmds().SaveAs(); }

void MainWindow::closeEvent(QCloseEvent* event) {
  // FormClose: the save question first; Cancel keeps the window open.
  if (FileCmds().SaveQuestion()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace rz47
