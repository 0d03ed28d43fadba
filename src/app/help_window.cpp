/*
 * Defines a non-modal help dialog holding one text browser, and the function that shows it.
 * ShowGuideWindow looks among the parent's direct children for a dialog named helpWindow and
 * reuses it or makes a new one. It then loads the guide in the asked language and brings the
 * window forward.
 */
#include "app/help_window.h"

#include <QDialog>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/desktop_open.h"
#include "app/help_texts.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"

namespace rz47 {

// A dialog, so Escape closes it like the program's other windows; not modal, so
// the user can read it beside the table.
class HelpWindow : public QDialog {
 public:
  explicit HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links in the guide go to the desktop's browser instead of replacing the page.
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    QSize size(Scaled(760), Scaled(600));
    // The default size is cut down to the available area of the parent's screen, or of this
    // window's own screen when there is no parent.
    if (const QScreen* screen = parent != nullptr ? parent->screen() : this->screen()) {
      size = size.boundedTo(screen->availableGeometry().size());
    }
    resize(size);
  }

  void ShowGuide(int lang) {
    setWindowTitle(QText(help_texts::kGuideTitle, lang));
    browser_->setAccessibleName(windowTitle());
    const QString guide = UserGuidePath(lang);
    if (guide.isEmpty()) {
      browser_->setPlainText(QText(help_texts::kGuideMissing, lang));
    } else {
      browser_->setSource(QUrl::fromLocalFile(guide), QTextDocument::HtmlResource);
    }
  }

 private:
  QTextBrowser* browser_ = nullptr;
};

HelpWindow* ShowGuideWindow(int lang, QWidget* parent) {
  QDialog* shown = parent != nullptr ? parent->findChild<QDialog*>(QStringLiteral("helpWindow"), Qt::FindDirectChildrenOnly)
                                     : nullptr;
  // Any direct child dialog with this object name is taken for a HelpWindow; without a parent
  // nothing is looked up, so each call makes a new window.
  HelpWindow* window = shown != nullptr ? static_cast<HelpWindow*>(shown) : new HelpWindow(parent);
  window->ShowGuide(lang);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace rz47
