// MainWindow: the screenshot and materials windows.
#include <QPointer>

#include "app/job_note_texts.h"
#include "app/main_window.h"
#include "app/running_job_note.h"
#include "device/session_registry.h"
#include "tools/screenshot_window.h"
#include "tools/materials_window.h"

namespace rz47 {
namespace {

// A closed tool window goes once its worker has ended: the worker drives the
// window's controls until then.
template <typename Form>
void ReleaseWhenIdle(Form* form) {
  if (form->JobRunning()) {
    QObject::connect(form, &Form::JobEnded, form, &QObject::deleteLater);
  } else {
    form->deleteLater();
  }
}

// A materials window closed while its write goes on (and not asked to end).
MaterialsWindow* HiddenRunningMaterials(const QWidget& owner) {
  for (MaterialsWindow* form : owner.findChildren<MaterialsWindow*>(Qt::FindDirectChildrenOnly)) {
    if (form->JobGoesOn() && !form->isVisible()) return form;
  }
  return nullptr;
}

}  // namespace

void MainWindow::MaterialsClick() {
  // A write that goes on with its window closed is shown again, not refused as busy.
  if (MaterialsWindow* running = HiddenRunningMaterials(*this)) {
    ShowMaterials(running);
    return;
  }
  QPointer<MaterialsWindow> form = new MaterialsWindow(device_, language_.Index(), this);
  if (!form->StartRead()) {
    delete form;
    return;
  }
  ShowMaterials(form);
}

void MainWindow::ShowMaterials(MaterialsWindow* shown) {
  QPointer<MaterialsWindow> form = shown;
  JobNote().Stop();
  // Shown again, it stays until closed, whenever its write ends.
  QObject::disconnect(form, &MaterialsWindow::JobEnded, form, &QObject::deleteLater);
  form->exec();
  if (form == nullptr) return;
  ReleaseWhenIdle(form.data());
  if (form->JobGoesOn()) {
    JobNote().Follow(
        CurrentSession(), job_note_texts::kWritingContinues,
        [this, form] {
          if (form != nullptr) ShowMaterials(form);
        },
        [] {});
  }
}

void MainWindow::ScreenShotClick() {
  QPointer<ScreenshotWindow> form = new ScreenshotWindow(device_, language_.Index(), this);
  form->exec();
  if (form != nullptr) ReleaseWhenIdle(form.data());
}

}  // namespace rz47
