// MainWindow: accessible names of the parts that show no words of their own. The
// buttons and menus are named by their captions; the window by its title.
#include <QMenuBar>
#include <QStatusBar>

#include "app/main_texts.h"
#include "app/main_window.h"
#include "app/string_grid_view.h"
#include "platform/qt/qt_text.h"
#include "tools/accessible_names.h"

namespace rz47 {

void MainWindow::SetAccessibleNames(int lang) {
  client_->setAccessibleName(QText(texts::kAccessWorkArea, lang));
  menuBar()->setAccessibleName(QText(texts::kAccessMenuBar, lang));
  NameTableView(*tableView, QText(texts::kAccessTable, lang), lang);
  statusLine->setAccessibleName(QText(texts::kAccessStatusLine, lang));
}

}  // namespace rz47
