/*
 * Lists the reads kept in a folder in a three-column table and lets the user edit the retention
 * rule or pick one read to open. The constructor builds the widgets, loads the saved rule into the
 * two spin boxes and calls Fill to list the reads. RuleChanged saves an edited rule, applies it to
 * the folder and refills the list. OpenSelected records the chosen read's path and accepts.
 * MainWindow::PreviousReadsClick runs the window modally and opens that path as an unnamed copy.
 */
#include "app/previous_reads_window.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/main_texts.h"
#include "app/main_window.h"
#include "app/safety_net_texts.h"
#include "archive/file_commands.h"
#include "platform/access_texts.h"
#include "platform/qt/qt_text.h"
#include "tools/accessible_names.h"

namespace rz47 {
namespace {

// Upper limits of the two spin boxes; their lower limit 0 shows as the special text (kept for
// ever, no limit).
constexpr int kMaxKeepDays = 36500;
constexpr int kMaxKeepCount = 1000000;

// A sequence above 1 is added after the time in brackets, e.g. 2 gives " (2)"; sequence 1 or less
// adds nothing.
QString ReadOnText(const ReadName& name) {
  const LocalStamp& s = name.stamp;
  QString text = ToQString(FormatDate(s.date) + " " + FormatTimeHms(s.time));
  if (name.sequence > 1) text += QStringLiteral(" (%1)").arg(name.sequence);
  return text;
}

// A negative record count marks the read as damaged, and no first date gives an empty cell. Equal
// first and last dates show one date, else the range "first – last".
QString MeasuredText(const KeptRead& read, int lang) {
  if (read.records < 0) return QText(safety_texts::kDamaged, lang);
  if (read.firstDate.empty()) return QString();
  if (read.firstDate == read.lastDate) return ToQString(read.firstDate);
  return ToQString(read.firstDate) + QStringLiteral(" – ") + ToQString(read.lastDate);
}

}  // namespace

PreviousReadsWindow::PreviousReadsWindow(std::string folder, std::string ruleFile, int lang, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), ruleFile_(std::move(ruleFile)), lang_(lang) {
  setObjectName(QStringLiteral("PreviousReads"));
  setWindowTitle(QText(safety_texts::kPreviousReads, lang_));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QText(safety_texts::kFolder, lang_) + QFile::decodeName(QByteArray::fromStdString(folder_)), this));

  List = new QTableWidget(0, 3, this);
  List->setObjectName(QStringLiteral("List"));
  List->setHorizontalHeaderLabels(
      {QText(safety_texts::kReadOn, lang_), QText(safety_texts::kRecords, lang_), QText(safety_texts::kMeasured, lang_)});
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->verticalHeader()->hide();
  List->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(List, 1);

  // The saved rule fills the fields; RuleChanged later compares the fields against the file again.
  const RetentionRule rule = LoadRetentionRule(ruleFile_);
  auto* form = new QFormLayout;
  KeepDays = new QSpinBox(this);
  KeepDays->setObjectName(QStringLiteral("KeepDays"));
  KeepDays->setRange(0, kMaxKeepDays);
  KeepDays->setSpecialValueText(QText(safety_texts::kKeepForEver, lang_));
  KeepDays->setValue(rule.keepDays);
  KeepCount = new QSpinBox(this);
  KeepCount->setObjectName(QStringLiteral("KeepCount"));
  KeepCount->setRange(0, kMaxKeepCount);
  KeepCount->setSpecialValueText(QText(safety_texts::kNoLimit, lang_));
  KeepCount->setValue(rule.keepCount);
  form->addRow(QText(safety_texts::kKeepDays, lang_), KeepDays);
  form->addRow(QText(safety_texts::kKeepCount, lang_), KeepCount);
  layout->addLayout(form);
  ruleMessage_ = new QLabel(this);
  ruleMessage_->setWordWrap(true);
  ruleMessage_->hide();
  layout->addWidget(ruleMessage_);

  auto* buttons = new QDialogButtonBox(this);
  buttons->setAccessibleName(QText(access_texts::kButtons, lang_));
  NameTableView(*List, QText(safety_texts::kPreviousReads, lang_), lang_);
  OpenButton = buttons->addButton(QText(texts::kOpen, lang_), QDialogButtonBox::AcceptRole);
  OpenButton->setObjectName(QStringLiteral("OpenButton"));
  buttons->addButton(QText(safety_texts::kClose, lang_), QDialogButtonBox::RejectRole);
  layout->addWidget(buttons);

  // The rule applies when the user leaves a field, not at every digit typed.
  connect(KeepDays, &QSpinBox::editingFinished, this, &PreviousReadsWindow::RuleChanged);
  connect(KeepCount, &QSpinBox::editingFinished, this, &PreviousReadsWindow::RuleChanged);
  connect(buttons, &QDialogButtonBox::accepted, this, &PreviousReadsWindow::OpenSelected);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(List, &QTableWidget::cellDoubleClicked, this, &PreviousReadsWindow::OpenSelected);
  // Open is enabled only while a row is selected.
  connect(List, &QTableWidget::itemSelectionChanged, this,
          [this] { OpenButton->setEnabled(!List->selectedItems().isEmpty()); });
  Fill();
  resize(640, 420);
}

// Reloads the folder on every call, so row i of the table always matches reads_[i], which
// OpenSelected relies on.
void PreviousReadsWindow::Fill() {
  reads_ = ListKeptReads(folder_);
  List->setRowCount(static_cast<int>(reads_.size()));
  for (int row = 0; row < List->rowCount(); ++row) {
    const KeptRead& read = reads_[row];
    List->setItem(row, 0, new QTableWidgetItem(ReadOnText(read.name)));
    // A damaged read (negative count) gets an empty count cell.
    auto* count = new QTableWidgetItem(read.records >= 0 ? QString::number(read.records) : QString());
    count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    List->setItem(row, 1, count);
    List->setItem(row, 2, new QTableWidgetItem(MeasuredText(read, lang_)));
  }
  List->resizeColumnsToContents();
  // The first listed read is preselected, so Open can be used at once.
  if (!reads_.empty()) List->selectRow(0);
  OpenButton->setEnabled(!reads_.empty());
}

// Runs when either field finishes editing. A rule equal to the one in the file does nothing, so
// leaving a field unchanged neither rewrites the file nor applies retention.
void PreviousReadsWindow::RuleChanged() {
  const RetentionRule rule{KeepDays->value(), KeepCount->value()};
  if (rule == LoadRetentionRule(ruleFile_)) return;
  // A failed save shows its message below the fields and leaves the folder's reads as they are.
  if (FileResult saved = SaveRetentionRule(ruleFile_, rule, lang_); !saved) {
    ruleMessage_->setText(QString::fromStdString(saved.message));
    ruleMessage_->show();
    return;
  }
  ruleMessage_->hide();
  // Retention runs only after the rule is saved; the list is then reloaded to show what remains.
  ApplyRetention(folder_, rule, LocalStampNow());
  Fill();
}

void PreviousReadsWindow::OpenSelected() {
  // currentRow is -1 when there is no current row, e.g. in an empty list, and a double click also
  // arrives here, so the row is checked against reads_.
  const int row = List->currentRow();
  if (row < 0 || row >= static_cast<int>(reads_.size())) return;
  chosen_ = reads_[row].path;
  accept();
}

void MainWindow::PreviousReadsClick() {
  PreviousReadsWindow window(ReadsFolder(), RetentionRuleFile(), language_.Index(), this);
  // Cancelled, or accepted with nothing chosen: nothing opens.
  if (window.exec() != QDialog::Accepted || window.ChosenPath().empty()) return;
  // As File > Open (the save question first), but as a copy with no name: a later
  // Save must not change the read as the gauge returned it.
  FileCmds().OpenCopy(window.ChosenPath());
}

}  // namespace rz47
