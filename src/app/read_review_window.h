// The review of a read before it is added: one row per series and material of the
// rows the read would add (series, material, count, first and last date and time),
// each with a check box, "All" / "None", and how many records the table already
// holds. "Add" keeps the checked groups, Cancel (or closing) keeps none. Modal; GUI
// thread. The review it shows must outlive it.
#pragma once

#include <QDialog>
#include <vector>

#include "device/read_review.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace rz47 {

class ReadReviewWindow : public QDialog {
  Q_OBJECT
 public:
  ReadReviewWindow(const ReadReview& review, bool everyRecord, int lang, QWidget* parent = nullptr);

  // One entry per group: whether its box is ticked.
  std::vector<bool> KeptGroups() const;
  void SetAllKept(bool kept);

  QTableWidget* groupList = nullptr;
  QPushButton* allButton = nullptr;
  QPushButton* noneButton = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QLabel* skippedLabel = nullptr;
};

}  // namespace rz47
