// MainWindow: what it remembers between runs (the language, its place, the sized
// columns) and the File menu's "Open recent". The rules live in
// app/window_settings.h and archive/recent_archives.h; this unit only connects them
// to the window.
#include <QMenu>

#include "app/main_window.h"
#include "app/recent_archives_menu.h"
#include "app/window_settings_keeper.h"

namespace rz47 {

void MainWindow::AddRecentMenu(QMenu* menu) {
  openRecentMenu = menu->addMenu(QString());
  openRecentMenu->setObjectName(QStringLiteral("openRecentMenu"));
  recentArchives = new RecentArchivesMenu(openRecentMenu, [this](const std::string& path) { OpenRecentArchive(path); });
}

void MainWindow::SetRecentLang(int lang) { recentArchives->SetLang(lang); }

void MainWindow::Remember(const RememberedFiles& files) {
  recentArchives->KeepIn(files.recentArchives);
  if (!files.window.empty()) (new WindowSettingsKeeper(*this, files.window))->Restore();
}

}  // namespace rz47
