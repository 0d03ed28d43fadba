// MainWindow: the screenshot and materials windows.
#include <QPointer>

#include "app/main_window.h"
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

}  // namespace

void MainWindow::MaterialsClick() {
  QPointer<MaterialsWindow> form = new MaterialsWindow(device_, language_.Index(), this);
  if (!form->StartRead()) {
    delete form;
    return;
  }
  form->exec();
  if (form != nullptr) ReleaseWhenIdle(form.data());
}

void MainWindow::ScreenShotClick() {
  QPointer<ScreenshotWindow> form = new ScreenshotWindow(device_, language_.Index(), this);
  form->exec();
  if (form != nullptr) ReleaseWhenIdle(form.data());
}

}  // namespace rz47
