// MaterialsWindow: the materials window. It shows the gauge's 13 materials (number, name in
// the current language, speed of sound) in an editable grid, reads them from the
// gauge when it opens and writes the grid back with "Load into the device", after
// a question that lists what the write changes against the table last read from (or
// written to) the gauge. The table can be saved to and loaded from a materials file
// (device/materials_file.h); a file that is refused leaves the grid as it was, and
// names past the gauge's 20 characters come in cut, with one box naming their lines.
//
// One job at a time: the write button is disabled while a job of this window runs,
// and the grid is read-only while the read runs (its rows are overwritten at the
// end). Closing the window cancels a read, and a write the gauge has not answered
// yet; a write the gauge takes goes on to its end. The window must outlive its
// worker (JobEnded tells when it may go). GUI thread only.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "device/link_state.h"
#include "device/materials_file.h"
#include "table/grid_data.h"
#include "tools/materials_input.h"

class QFileDialog;
class QPushButton;
class QTimer;

namespace rz47 {

class DeviceSession;
struct DeviceState;
class GridModel;
class MaterialsGridView;
class StatusLabel;
class ToolGauge;

class MaterialsWindow : public QDialog {
  Q_OBJECT
 public:
  // Texts, boxes, files and jobs in language `lang` (the window is modal: the
  // language cannot change while it is open); the jobs run on `device`, the
  // program's device state, which must outlive the window.
  MaterialsWindow(DeviceState& device, int lang, QWidget* parent = nullptr);
  ~MaterialsWindow() override;

  GridData& Grid() { return grid_; }

  // Starts the materials read into the grid (the main window's launcher calls it
  // before showing the window). False when the device is busy.
  bool StartRead();
  // A job of this window still runs.
  bool JobRunning() const;
  // A job of this window still runs and was not abandoned with the window: a write
  // the gauge has taken, which goes on hidden.
  bool JobGoesOn() const { return JobRunning() && !jobAbandoned_; }

  void FormCreate();
  void MaterialsGridKeyPress(char& key, GridCursor& cursor);
  void MaterialsGridSetEditText(int col, int row, const std::string& value);
  // The write itself, as the button started it before it asked first.
  void WriteToGaugeClick();
  // The button's handler: asks whether to write the changes, then writes.
  void ConfirmAndWrite();

  // The grid's 13 materials to `path` / from `path` (UTF-8 file names); false after
  // telling the user why not. A load that cut names says which, in one box.
  bool SaveToFile(const std::string& path);
  bool LoadFromFile(const std::string& path);
  // The buttons' handlers: ask for the file, then save or load.
  void SaveToFileClick();
  void LoadFromFileClick();

  // Controls, by their designer names.
  MaterialsGridView* materialsGrid = nullptr;
  ToolGauge* gauge = nullptr;
  StatusLabel* statusLabel = nullptr;
  QPushButton* writeToGaugeButton = nullptr;
  QPushButton* saveToFileButton = nullptr;
  QPushButton* loadFromFileButton = nullptr;
  QFileDialog* materialsFileDialog = nullptr;

 signals:
  // The window's job has ended (after its last hand-over).
  void JobEnded();

 public slots:
  void done(int result) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool StartJob(LinkJobCode job);
  int StripHeight() const;
  QSize ContentSize() const;
  void WatchJob();
  MaterialTable GridMaterials() const;
  void SetButtonsEnabled(bool enabled);

  GridData grid_{kMaterialsColCount, kMaterialsRowCount};
  GridModel* model_ = nullptr;
  std::shared_ptr<DeviceSession> worker_;
  std::uint8_t job_ = 0;
  // Known here, not from the session's cancel flag, which the worker consumes
  // while it closes the device.
  bool jobAbandoned_ = false;
  // The table as last read from the gauge or written to it; empty names and speeds
  // before the first read.
  MaterialTable gaugeMaterials_;
  QTimer* jobWatch_ = nullptr;
  DeviceState& device_;
  const int lang_;
};

}  // namespace rz47
