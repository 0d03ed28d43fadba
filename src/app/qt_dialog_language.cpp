#include "app/qt_dialog_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace rz47 {

QtDialogLanguage::~QtDialogLanguage() {
  if (installed_) QCoreApplication::removeTranslator(&russian_);
}

bool QtDialogLanguage::Apply(int lang) {
  if (lang != 0) {
    if (installed_) QCoreApplication::removeTranslator(&russian_);
    installed_ = false;
    return true;
  }
  if (installed_) return true;
  if (russian_.isEmpty() &&
      !russian_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  installed_ = QCoreApplication::installTranslator(&russian_);
  return installed_;
}

}  // namespace rz47
