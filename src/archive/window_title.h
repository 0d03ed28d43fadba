// The main window's document state (archive folder and name, named and modified
// flags) and the window title rule: product name, then " - " and the archive name if
// named, then "*" if modified; and the name a printout takes after it. UI thread only.
#pragma once

#include <string>

namespace rz47 {

struct DocumentState {
  std::string archiveFolder;  // Windows-1251, no trailing separator
  std::string archiveName;    // Windows-1251, extension included
  bool named = false;
  bool modified = false;
  friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

// Windows-1251 title in language `lang`.
std::string ComposeWindowTitle(const DocumentState& state, int lang);

// The name a printout of the table goes by (print job, PDF title), Windows-1251:
// the archive's name as the title shows it, or the product name while it has none.
std::string PrintedDocumentName(const DocumentState& state, int lang);

}  // namespace rz47
