/*
 * Maps a save-dialog type to its extension and keeps the dialog's remembered name and type,
 * appending the extension when a type change finds it absent.
 */
#include "output/export_dialog_state.h"

namespace rz47 {

const char* ExtensionForType(int type) {
  switch (type) {
    case 2: return ".xlsx";
    case 3: return ".csv";
    default: return ".xls";
  }
}

std::optional<std::string> NameAfterTypeChange(const std::string& shownPath, int type) {
  const std::string extension = ExtensionForType(type);
  // A substring test anywhere in the path: "Arhive.xlsx" under type 1 contains ".xls", so no new
  // name.
  if (shownPath.find(extension) != std::string::npos) return std::nullopt;
  return shownPath + extension;
}

void ExportDialogState::TypeChanged(const std::string& shownPath, int newType) {
  // With no new name, the stored name stays as it was rather than taking the shown path.
  if (auto name = NameAfterTypeChange(shownPath, newType)) fileName = *name;
}

void ExportDialogState::Confirmed(const std::string& path, int confirmedType) {
  fileName = path;
  type = confirmedType;
}

}  // namespace rz47
