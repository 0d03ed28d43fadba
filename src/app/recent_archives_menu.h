// The File menu's "Open recent" submenu over the recent archives
// (archive/recent_archives.h): numbered &1 to &8, newest first, disabled while the
// list is empty. Choosing an entry whose file is gone takes it off the list and names
// it in a box; any other entry goes to the opener, which opens it as Open does. The
// list is written to its file whenever it changes; a file that cannot be written
// leaves the list in memory for this run (remembering is a convenience, never a
// reason to stop the user). GUI thread.
#pragma once

#include <QObject>
#include <functional>
#include <string>

#include "archive/recent_archives.h"

class QMenu;

namespace rz47 {

class RecentArchivesMenu : public QObject {
  Q_OBJECT
 public:
  using Opener = std::function<void(const std::string& path)>;
  // Fills `menu` (its parent); `open` gets the path of a chosen entry that exists.
  RecentArchivesMenu(QMenu* menu, Opener open);

  // Takes the list kept in `file` and keeps it there from now on (empty: this run only).
  void KeepIn(std::string file);
  // An archive was just opened or saved.
  void Remember(const std::string& path);
  void SetLang(int lang);
  const RecentArchives& List() const { return recent_; }

 private:
  void Rebuild();
  void Choose(std::size_t place);
  void Store();

  QMenu* menu_;
  Opener open_;
  RecentArchives recent_;
  std::string file_;
  int lang_ = 0;
};

}  // namespace rz47
