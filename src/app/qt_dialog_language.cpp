#include "app/qt_dialog_language.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLocale>

#include "app/file_dialog_texts_model.h"

namespace rz47 {
namespace {

// The locale Qt's dialogs format with: the system's own where it speaks the
// program's language (its regional variant kept), else the language's main one.
QLocale DialogLocale(int lang) {
  const QLocale::Language wanted = lang == 0 ? QLocale::Russian : QLocale::English;
  const QLocale system = QLocale::system();
  if (system.language() == wanted) return system;
  return lang == 0 ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

// Sees every file dialog of the program as it shows, whoever made it.
class QtDialogLanguage::DialogWatch : public QObject {
 public:
  explicit DialogWatch(const QtDialogLanguage& owner) : owner_(owner) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) owner_.Follow(*dialog);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const QtDialogLanguage& owner_;
};

QtDialogLanguage::QtDialogLanguage() : watch_(std::make_unique<DialogWatch>(*this)) {}

QtDialogLanguage::~QtDialogLanguage() {
  if (installed_) QCoreApplication::removeTranslator(&russian_);
}

void QtDialogLanguage::Follow(QFileDialog& dialog) const {
  if (!dialog.testOption(QFileDialog::DontUseNativeDialog)) return;
  auto* texts = dynamic_cast<FileDialogTextsModel*>(dialog.proxyModel());
  if (texts == nullptr) {
    texts = new FileDialogTextsModel(lang_, &dialog);
    dialog.setProxyModel(texts);
  } else {
    texts->SetLanguage(lang_);
  }
  // The places list names its entries when they are set: name them again.
  dialog.setSidebarUrls(dialog.sidebarUrls());
}

bool QtDialogLanguage::Apply(int lang) {
  lang_ = lang == 0 ? 0 : 1;
  // Descriptions of file types, and what else Qt formats for its dialogs.
  QLocale::setDefault(DialogLocale(lang_));
  bool ok = true;
  if (lang_ != 0) {
    if (installed_) QCoreApplication::removeTranslator(&russian_);
    installed_ = false;
  } else if (!installed_) {
    if (russian_.isEmpty()) {
      ok = russian_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    if (ok) installed_ = QCoreApplication::installTranslator(&russian_);
    ok = installed_;
  }
  for (QWidget* widget : QApplication::allWidgets()) {
    if (auto* dialog = qobject_cast<QFileDialog*>(widget)) Follow(*dialog);
  }
  return ok;
}

}  // namespace rz47
