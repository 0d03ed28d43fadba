/*
 * Builds the review of a read: one table row per record group, with a checkable series cell that
 * starts checked. A label below the table gives the count of skipped records, or says that every
 * record is added. All and None check or uncheck every row, Add accepts and Cancel rejects. After
 * acceptance the caller reads KeptGroups, whose i-th entry is the check state of group i in the
 * order of review.groups.
 */
#include "app/read_review_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/message_boxes.h"
#include "app/read_review_texts.h"
#include "platform/access_texts.h"
#include "platform/qt/qt_text.h"
#include "tools/accessible_names.h"

namespace rz47 {
namespace {

// Column order of the table; kColumnCount comes last and is the number of columns.
enum Column { kSeriesColumn, kMaterialColumn, kCountColumn, kFirstColumn, kLastColumn, kColumnCount };

// Cells are only shown, never edited; the series cell additionally gets a check box.
QTableWidgetItem* ReadOnlyItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

ReadReviewWindow::ReadReviewWindow(const ReadReview& review, bool everyRecord, int lang, QWidget* parent)
    : QDialog(parent) {
  using namespace review_texts;
  setObjectName(QStringLiteral("readReviewWindow"));
  setWindowTitle(QText(kReviewTitle, lang));
  auto* layout = new QVBoxLayout(this);

  groupList = new QTableWidget(static_cast<int>(review.groups.size()), kColumnCount, this);
  groupList->setObjectName(QStringLiteral("groupList"));
  groupList->setHorizontalHeaderLabels({QText(kSeries, lang), QText(kMaterialHeading, lang), QText(kRecords, lang),
                                        QText(kFirst, lang), QText(kLast, lang)});
  groupList->setSelectionBehavior(QAbstractItemView::SelectRows);
  groupList->setSelectionMode(QAbstractItemView::SingleSelection);
  groupList->verticalHeader()->hide();
  // Row g shows review.groups[g], so KeptGroups' indexes follow the order of the groups.
  for (int g = 0; g < groupList->rowCount(); ++g) {
    const ReadReviewGroup& group = review.groups[static_cast<std::size_t>(g)];
    auto* series = ReadOnlyItem(ToQString(group.series));
    series->setFlags(series->flags() | Qt::ItemIsUserCheckable);
    // Every group starts out kept.
    series->setCheckState(Qt::Checked);
    groupList->setItem(g, kSeriesColumn, series);
    groupList->setItem(g, kMaterialColumn, ReadOnlyItem(ToQString(group.material)));
    auto* count = ReadOnlyItem(QString::number(group.count));
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    groupList->setItem(g, kCountColumn, count);
    groupList->setItem(g, kFirstColumn, ReadOnlyItem(ToQString(group.first)));
    groupList->setItem(g, kLastColumn, ReadOnlyItem(ToQString(group.last)));
  }
  groupList->resizeColumnsToContents();
  groupList->horizontalHeader()->setStretchLastSection(true);
  if (groupList->rowCount() > 0) groupList->setCurrentCell(0, kSeriesColumn);
  layout->addWidget(groupList, 1);

  skippedLabel = new QLabel(this);
  skippedLabel->setObjectName(QStringLiteral("skippedLabel"));
  skippedLabel->setWordWrap(true);
  // With everyRecord there is no duplicate test, so the skipped count is replaced by the text
  // saying that every record is added.
  skippedLabel->setText(everyRecord ? QText(kEverything, lang)
                                    : QText(kSkipped, lang) + QString::number(review.skipped));
  layout->addWidget(skippedLabel);

  auto* buttons = new QHBoxLayout;
  allButton = new QPushButton(QText(kAll, lang), this);
  noneButton = new QPushButton(QText(kNone, lang), this);
  addButton = new QPushButton(QText(kAdd, lang), this);
  // The standard Cancel (its icon and role), labelled as the message boxes label theirs.
  auto* standard = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  standard->setAccessibleName(QText(access_texts::kButtons, lang));
  NameTableView(*groupList, QText(kReviewTitle, lang), lang);
  cancelButton = standard->button(QDialogButtonBox::Cancel);
  // Relabelled with the Cancel caption that the message boxes use in this language.
  cancelButton->setText(ToQString(ButtonCaptions(lang).Cancel));
  // Only Add is the default button, so Enter adds instead of pressing whichever auto-default
  // button last had focus.
  for (QPushButton* button : {allButton, noneButton, cancelButton}) button->setAutoDefault(false);
  addButton->setDefault(true);
  buttons->addWidget(allButton);
  buttons->addWidget(noneButton);
  buttons->addStretch(1);
  buttons->addWidget(addButton);
  buttons->addWidget(standard);
  layout->addLayout(buttons);

  connect(allButton, &QPushButton::clicked, this, [this] { SetAllKept(true); });
  connect(noneButton, &QPushButton::clicked, this, [this] { SetAllKept(false); });
  connect(addButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  // Wide enough for every column, at most the screen's usual share.
  int width = 0;
  for (int c = 0; c < kColumnCount; ++c) width += groupList->columnWidth(c);
  // Width is the sum of the column widths plus the frame on both sides and 40 pixels, but never
  // less than the size hint. For example, columns of 100, 150, 60, 90 and 90 with frame 1 give 532
  // unless the hint is wider. Height is the hint plus 120.
  resize(std::max(width + 2 * groupList->frameWidth() + 40, sizeHint().width()), sizeHint().height() + 120);
}

// One entry per row, true where the series cell is checked.
std::vector<bool> ReadReviewWindow::KeptGroups() const {
  std::vector<bool> kept;
  for (int g = 0; g < groupList->rowCount(); ++g)
    kept.push_back(groupList->item(g, kSeriesColumn)->checkState() == Qt::Checked);
  return kept;
}

// Checks or unchecks the series cell of every row.
void ReadReviewWindow::SetAllKept(bool kept) {
  for (int g = 0; g < groupList->rowCount(); ++g)
    groupList->item(g, kSeriesColumn)->setCheckState(kept ? Qt::Checked : Qt::Unchecked);
}

}  // namespace rz47
