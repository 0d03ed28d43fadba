// The "Previous reads" window: the reads kept in the store (archive/read_store.h),
// newest first, with the date of the read, the record count and the dates the
// records span, and the retention rule. Opening one goes through the window's Open
// command (save question included). Modal; GUI thread.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "archive/read_store.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace rz47 {

class PreviousReadsWindow : public QDialog {
  Q_OBJECT
 public:
  // Texts in language `lang` (the window is modal).
  PreviousReadsWindow(std::string folder, std::string ruleFile, int lang, QWidget* parent = nullptr);

  // The read the user chose to open (empty until one is chosen).
  const std::string& ChosenPath() const { return chosen_; }

  QTableWidget* List = nullptr;
  QPushButton* OpenButton = nullptr;
  QSpinBox* KeepDays = nullptr;
  QSpinBox* KeepCount = nullptr;

 private:
  void Fill();
  void RuleChanged();
  void OpenSelected();

  std::string folder_;
  std::string ruleFile_;
  const int lang_;
  std::vector<KeptRead> reads_;
  std::string chosen_;
  QLabel* ruleMessage_ = nullptr;
};

}  // namespace rz47
