// TForm1: the series statistics window, opened from the Edit menu (Ctrl+T). One
// window at a time; it stays open beside the table and follows it.
#include <QAction>
#include <QMenu>

#include "app/Unit1.h"
#include "platform/qt/qt_text.h"
#include "table/series_stats_text.h"
#include "tools/statistics_window.h"

namespace rz47 {

void TForm1::AddStatisticsItem(QMenu* menu) {
  Statistics = menu->addAction(QString());
  Statistics->setObjectName(QStringLiteral("Statistics"));
  Statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(Statistics, &QAction::triggered, this, &TForm1::StatisticsClick);
}

void TForm1::SetStatisticsLang(int lang) {
  Statistics->setText(QText(stats_texts::kTitle, lang));
  if (auto* window = findChild<StatisticsWindow*>()) window->SetLang();
}

void TForm1::StatisticsClick() {
  auto* window = findChild<StatisticsWindow*>();
  if (window == nullptr) {
    window = new StatisticsWindow(*model_, this);
  } else {
    window->Refresh();
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace rz47
