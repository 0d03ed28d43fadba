/*
 * Implements the File commands over the grid, the document state and a file-system interface. Each
 * command that could discard unsaved data runs SaveQuestion first. Reads go through ReadTable and
 * writes through WriteTo; both show an error box on failure and return before any name, flag or
 * title changes. The archive's folder and name are held twice: as operating-system bytes in
 * folder_ and name_, and as Windows-1251 in the document. TakeNamesFromDocument reconciles the two
 * before a command uses the names, and SetArchive always sets both together.
 */
#include "archive/file_commands.h"

#include <unistd.h>

#include <climits>

#include "archive/archive_texts.h"
#include "archive/change_name.h"
#include "platform/cp1251.h"
#include "platform/message_box.h"
#include "platform/text_pair.h"
#include "table/columns.h"
#include "table/table_texts.h"

namespace rz47 {
namespace {

using archive_texts::kFileExistsFirst;
using archive_texts::kFileExistsLast;
using table_texts::kArchiveNotRead;
using table_texts::kError;
using table_texts::kWarning;

struct SplitResult {
  std::string folder;  // no trailing separator
  std::string name;
};

// Splits at the last separator, and a path with none gives an empty folder. Example:
// "/home/u/a.rz4" gives "/home/u" and "a.rz4", while "/a.rz4" gives an empty folder and "a.rz4".
SplitResult SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos) return {std::string(), path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// The message is converted from UTF-8 to Windows-1251 for the box, which has a stop icon and an OK
// button.
void ShowError(const std::string& utf8Message, int lang) {
  ShowMessageBox(Utf8ToCp1251(utf8Message), Text(kError, lang), kMbStopOk, lang);
}

void ShowArchiveNotRead(int lang) { ShowMessageBox(Text(kArchiveNotRead, lang), Text(kError, lang), kMbStopOk, lang); }

}  // namespace

FileCommands::FileCommands(GridData& grid, DocumentState& document, ArchiveFileSystem& files,
                           FileCommandUi& ui, std::string programFolder, const LanguageSetting& language)
    : grid_(grid),
      document_(document),
      files_(files),
      ui_(ui),
      programFolder_(std::move(programFolder)),
      language_(language) {}

std::string FileCommands::CurrentPath() const { return folder_ + kPathSeparator + name_; }

void FileCommands::TakeNamesFromDocument() {
  // Whoever set the document's names without us (a test, a future command) wins; the
  // exact bytes are kept only while they still spell the document's names.
  if (Utf8ToCp1251(folder_) != document_.archiveFolder) folder_ = Cp1251ToUtf8(document_.archiveFolder);
  if (Utf8ToCp1251(name_) != document_.archiveName) name_ = Cp1251ToUtf8(document_.archiveName);
}

void FileCommands::SetArchive(const std::string& folder, const std::string& name) {
  folder_ = folder;
  name_ = name;
  document_.archiveFolder = Utf8ToCp1251(folder);
  document_.archiveName = Utf8ToCp1251(name);
}

void FileCommands::AdoptArchive(const std::string& path) {
  SplitResult parts = SplitPath(path);
  SetArchive(parts.folder, parts.name);
  document_.named = true;
  document_.modified = false;
  ShowTitle();
}

void FileCommands::ShowTitle() { ui_.SetTitle(ComposeWindowTitle(document_, language_.Index())); }

// Returns false after the error box. Callers then return at once, so a failed write leaves the
// document as it was.
bool FileCommands::WriteTo(const std::string& path) {
  FileResult result = files_.Save(grid_, path, language_.Index());
  if (!result) ShowError(result.message, language_.Index());
  return result.ok;
}

// Only Yes confirms the replacement. No, Cancel and a closed box all return false, and the calling
// save is aborted.
bool FileCommands::AskOverwrite() {
  const int lang = language_.Index();
  const std::string text = Text(kFileExistsFirst, lang) + document_.archiveName + Text(kFileExistsLast, lang);
  return ShowMessageBox(text, Text(kWarning, lang), kMbYesNoCancelQuestion, lang) == kIdYes;
}

bool FileCommands::SaveThroughDialog(bool adoptName) {
  std::optional<std::string> chosen = ui_.ChooseFileToSaveAs();
  if (!chosen) return false;
  const std::string path = AbsoluteArchivePath(*chosen);
  if (!WriteTo(path)) return false;
  if (adoptName) {
    AdoptArchive(path);
    ui_.TableSaved();
  }
  return true;
}

bool FileCommands::SaveQuestion() {
  // An empty table or an unmodified document has nothing to lose, so the command goes on without
  // asking.
  if (grid_.IsEmpty() || !document_.modified) return true;
  TakeNamesFromDocument();
  // Without an archive name a Yes goes through the Save As dialog: name what it offers.
  const std::string name = name_.empty() ? ui_.ProposedSaveAsName() : document_.archiveName;
  const int lang = language_.Index();
  const std::string question = Text(archive_texts::kSave, lang) + " " + name + " ?";
  const int answer = ShowMessageBox(question, Text(kWarning, lang), kMbYesNoCancelQuestion, lang);
  if (answer == kIdNo) return true;
  if (answer != kIdYes) return false;  // Cancel, Escape, or no box at all
  // The question never changes the document, even after it has written the file.
  if (name_.empty()) return SaveThroughDialog(false);
  const std::string path = CurrentPath();
  // The document's own file normally exists here, but the user is still asked before it is
  // replaced. Declining aborts the calling command.
  if (files_.Exists(path) && !AskOverwrite()) return false;
  return WriteTo(path);
}

void FileCommands::New() {
  if (!SaveQuestion()) return;
  if (!grid_.IsEmpty()) {
    grid_.BeginUpdate();
    // Cutting to the heading row and growing back to two leaves exactly one empty data row. Both
    // steps sit inside one update pair.
    grid_.SetRowCount(1);
    grid_.SetRowCount(2);
    grid_.EndUpdate();
  }
  ui_.TableReplaced();
  document_.modified = true;
  document_.named = true;
  TakeNamesFromDocument();
  std::string folder = folder_;
  std::string name = name_;
  // When there are no names at all, the first proposal is kDefaultArchiveName in the program's
  // folder.
  if (folder.empty() && name.empty()) {
    folder = programFolder_;
    name = kDefaultArchiveName;
  }
  // May throw; the names and the title then stay as they were.
  while (files_.Exists(folder + kPathSeparator + name)) name = ChangeName(name);
  SetArchive(folder, name);
  ShowTitle();
}

void FileCommands::Open() {
  if (!SaveQuestion()) return;
  std::optional<std::string> chosen = ui_.ChooseFileToOpen();
  if (chosen) LoadFrom(AbsoluteArchivePath(*chosen));
}

void FileCommands::OpenPath(const std::string& path) {
  if (!SaveQuestion()) return;
  LoadFrom(AbsoluteArchivePath(path));
}

void FileCommands::OpenCopy(const std::string& path) {
  if (!SaveQuestion()) return;
  if (!ReadTable(AbsoluteArchivePath(path))) return;
  // With both names cleared, the next Save goes through the Save As dialog rather than writing
  // over the kept file.
  SetArchive({}, {});
  document_.named = false;
  document_.modified = true;
  ShowTitle();
  ui_.ArchiveOpened(path);
}

bool FileCommands::ReadTable(const std::string& path) {
  FileResult result = files_.Load(grid_, path, language_.Index());
  if (!result) {
    ShowError(result.message, language_.Index());
    return false;
  }
  WriteHeadings(grid_, language_.Index());
  // The record count is the number of data rows just read, not counting row 0. A file of 40 data
  // rows gives 41 rows and a count of 40.
  grid_.SetArchiveRecordCount(static_cast<std::uint32_t>(grid_.RowCount() - 1));
  ui_.TableReplaced();
  return true;
}

void FileCommands::LoadFrom(const std::string& path) {
  if (!ReadTable(path)) return;
  AdoptArchive(path);
  ui_.ArchiveOpened(path);
}

void FileCommands::Save() {
  // Nothing is written while the document is unmodified.
  if (!document_.modified) return;
  if (grid_.IsEmpty()) {
    ShowArchiveNotRead(language_.Index());
    return;
  }
  TakeNamesFromDocument();
  // A named table without an archive name is saved through the dialog, and the chosen path is
  // adopted.
  if (name_.empty()) {
    SaveThroughDialog(true);
    return;
  }
  if (!WriteTo(CurrentPath())) return;
  document_.named = true;
  document_.modified = false;
  ShowTitle();
  ui_.TableSaved();
}

void FileCommands::SaveAs() {
  std::optional<std::string> chosen = ui_.ChooseFileToSaveAs();
  if (!chosen) return;
  if (grid_.IsEmpty()) {
    ShowArchiveNotRead(language_.Index());
    return;
  }
  const std::string path = AbsoluteArchivePath(*chosen);
  if (!WriteTo(path)) return;
  // A table that already has a name only gets a copy written; it stays what it was.
  if (!document_.named) {
    AdoptArchive(path);
    ui_.TableSaved();
  }
}

}  // namespace rz47
