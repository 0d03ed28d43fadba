// Qt's own dialog texts (file dialogs' questions, the print preview's toolbar, the
// standard buttons) in the program's language. Debian ships them as qtbase_<lang>.qm
// in Qt's translations folder; English needs none. What the toolkit takes from the
// system's locale instead (file sizes, file types' descriptions) or caches when a
// dialog is made (the places list's "Computer") follows the language too: every
// non-native file dialog of the program gets it when it first shows and again at
// each switch. Owned by the main window, which applies the language whenever the
// "Language(Язык)" menu switches it. GUI thread.
#pragma once

#include <QTranslator>
#include <memory>

class QFileDialog;

namespace rz47 {

class QtDialogLanguage {
 public:
  QtDialogLanguage();
  ~QtDialogLanguage();
  QtDialogLanguage(const QtDialogLanguage&) = delete;
  QtDialogLanguage& operator=(const QtDialogLanguage&) = delete;

  // Installs the translation for language index `lang` (0 Russian, 1 English) and
  // removes the previous one. False when the Russian file is not installed: Qt's
  // dialogs then stay in English, the rest of the program is unaffected.
  bool Apply(int lang);

  // Brings one file dialog to the current language (done for every dialog as it
  // shows; exposed for a dialog made and used without showing).
  void Follow(QFileDialog& dialog) const;

 private:
  class DialogWatch;

  QTranslator russian_;
  bool installed_ = false;
  int lang_ = 0;
  std::unique_ptr<DialogWatch> watch_;
};

}  // namespace rz47
