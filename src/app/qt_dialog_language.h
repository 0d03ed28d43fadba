// Qt's own dialog texts (file dialogs' questions, the print preview's toolbar, the
// standard buttons) in the program's language. Debian ships them as qtbase_<lang>.qm
// in Qt's translations folder; English needs none. Owned by the main window, which
// applies the language whenever the "Language(Язык)" menu switches it. GUI thread.
#pragma once

#include <QTranslator>

namespace rz47 {

class QtDialogLanguage {
 public:
  QtDialogLanguage() = default;
  ~QtDialogLanguage();
  QtDialogLanguage(const QtDialogLanguage&) = delete;
  QtDialogLanguage& operator=(const QtDialogLanguage&) = delete;

  // Installs the translation for language index `lang` (0 Russian, 1 English) and
  // removes the previous one. False when the Russian file is not installed: Qt's
  // dialogs then stay in English, the rest of the program is unaffected.
  bool Apply(int lang);

 private:
  QTranslator russian_;
  bool installed_ = false;
};

}  // namespace rz47
