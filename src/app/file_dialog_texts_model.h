// A view of a file dialog's file list whose size and type columns speak the
// program's language: the toolkit writes sizes in the system's locale ("6 байты"
// in an English window) and names folders in English only. Everything else passes
// through unchanged. GUI thread.
#pragma once

#include <QIdentityProxyModel>

namespace rz47 {

class FileDialogTextsModel : public QIdentityProxyModel {
 public:
  explicit FileDialogTextsModel(int lang, QObject* parent = nullptr);

  // Switches the texts to language `lang` (0 Russian, 1 English) and repaints them.
  void SetLanguage(int lang);
  int Language() const { return lang_; }

  QVariant data(const QModelIndex& index, int role) const override;

 private:
  int lang_;
};

}  // namespace rz47
