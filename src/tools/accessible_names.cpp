#include "tools/accessible_names.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableView>

#include "platform/access_texts.h"
#include "platform/qt/qt_text.h"

namespace rz47 {

void NameTableView(QTableView& view, const QString& name, int lang) {
  view.setAccessibleName(name);
  view.horizontalHeader()->setAccessibleName(QText(access_texts::kColumnHeadings, lang));
  view.verticalHeader()->setAccessibleName(QText(access_texts::kRowNumbers, lang));
  // The corner button selects the whole table; it shows no words.
  if (auto* corner = view.findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    corner->setAccessibleName(name);
  }
}

}  // namespace rz47
