#include "app/recent_archives_menu.h"

#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <filesystem>

#include "app/recent_archives_texts.h"
#include "platform/cp1251.h"
#include "platform/message_box.h"
#include "platform/qt/qt_text.h"
#include "table/table_texts.h"

namespace rz47 {
namespace {

// Paths are cut in the middle past this many average characters: the file's name
// and the start of its folder stay readable.
constexpr int kCaptionChars = 64;

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

RecentArchivesMenu::RecentArchivesMenu(QMenu* menu, Opener open) : QObject(menu), menu_(menu), open_(std::move(open)) {
  // One item per place of the list, made once: an item is never deleted while its
  // own click runs (opening an archive reorders the list).
  for (std::size_t place = 0; place < kRecentArchivesCapacity; ++place) {
    QAction* item = menu_->addAction(QString());
    item->setObjectName(QStringLiteral("recentArchive%1").arg(place + 1));
    connect(item, &QAction::triggered, this, [this, place] { Choose(place); });
  }
  Rebuild();
}

void RecentArchivesMenu::KeepIn(std::string file) {
  file_ = std::move(file);
  recent_ = LoadRecentArchives(file_);
  Rebuild();
}

void RecentArchivesMenu::Remember(const std::string& path) {
  const RecentArchives before = recent_;
  recent_.Push(path);
  if (recent_ == before) return;
  Store();
  Rebuild();
}

void RecentArchivesMenu::SetLang(int lang) {
  lang_ = lang;
  menu_->setTitle(QText(recent_texts::kOpenRecent, lang));
}

void RecentArchivesMenu::Rebuild() {
  const QFontMetrics metrics(menu_->font());
  const std::vector<std::string>& paths = recent_.Paths();
  const QList<QAction*> items = menu_->actions();
  for (qsizetype place = 0; place < items.size(); ++place) {
    const auto index = static_cast<std::size_t>(place);
    items[place]->setVisible(index < paths.size());
    if (index >= paths.size()) continue;
    QString shown = metrics.elidedText(QFile::decodeName(QByteArray::fromStdString(paths[index])), Qt::ElideMiddle,
                                       metrics.averageCharWidth() * kCaptionChars);
    // A "&" of the path is shown, not taken for the item's key.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    items[place]->setText(QStringLiteral("&%1 %2").arg(place + 1).arg(shown));
  }
  menu_->menuAction()->setEnabled(!paths.empty());
}

void RecentArchivesMenu::Choose(std::size_t place) {
  const RecentArchives::Pick pick = recent_.PickToOpen(place, FileExists);
  if (pick.path.empty()) return;
  if (!pick.gone) {
    // The opener may ask the save question, and its answer may keep the table.
    open_(pick.path);
    return;
  }
  Store();
  Rebuild();
  const std::string note = Text(recent_texts::kGoneFromRecent, lang_) + Utf8ToCp1251(pick.path);
  ShowMessageBox(note, Text(table_texts::kWarning, lang_), kMbStopOk, lang_);
}

void RecentArchivesMenu::Store() {
  if (!file_.empty()) SaveRecentArchives(file_, recent_, lang_);
}

}  // namespace rz47
