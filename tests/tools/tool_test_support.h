// Shared pieces of the tool-window tests: the simulated gauge in process, a watcher
// that answers message boxes as a user would, and the program's GUI mechanisms.
#pragma once

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

#include "app/message_boxes.h"
#include "device/session_registry.h"
#include "platform/link/ft_api.h"
#include "platform/qt/qt_synchronizer.h"
#include "platform/text_pair.h"
#include "sim/gauge_model.h"
#include "sim/simulated_backend.h"

namespace rz47::test {

// How long a test waits for a device job to get somewhere. Generous: the worker
// looks for the gauge at idle priority, which a loaded machine serves last.
inline constexpr int kJobWaitMs = 60000;

// Installs a simulated gauge as the link backend for the lifetime of the object.
class SimulatedGauge {
 public:
  explicit SimulatedGauge(sim::GaugeModel model = sim::MakeDemoGaugeModel(), sim::GaugeFaults faults = {})
      : backend_(std::make_shared<sim::SimulatedBackend>(std::move(model), faults)),
        previous_(SetLinkBackend(backend_)) {}
  ~SimulatedGauge() {
    EndSessions();
    SetLinkBackend(previous_);
  }
  sim::SimulatedBackend& Backend() { return *backend_; }

  // Ends whatever session still runs, letting its hand-overs finish.
  static void EndSessions() {
    CancelAndJoinSessions([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
  }

 private:
  std::shared_ptr<sim::SimulatedBackend> backend_;
  std::shared_ptr<LinkBackend> previous_;
};

// Clicks `button` with the mouse through the window system: the event goes to the
// button's native window, so a window that a modal one blocks never gets it, just as
// a person's click would be lost.
inline void ClickThroughWindow(QAbstractButton* button) {
  QWidget* top = button->window();
  QWindow* window = top->windowHandle();
  if (window == nullptr) return;
  const QPoint at = button->mapTo(top, button->rect().center());
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// Presses OK (or Escape, or the chosen answer) on every message box that shows up, with input through the
// window system, recording its text and caption. A box that cannot be reached stays
// up, and the test waiting for the job fails instead of passing on a synthetic click.
class BoxWatcher {
 public:
  struct Box {
    QString text;
    QString caption;
  };

  BoxWatcher() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerVisibleBoxes(); });
    timer_.start();
  }
  QVector<Box> boxes;
  // Runs while a box is up, before it is answered.
  std::function<void()> onBox;
  // The button pressed where the box has it (a question); else OK, else Escape.
  QMessageBox::StandardButton answer = QMessageBox::Ok;

 private:
  void AnswerVisibleBoxes() {
    QSet<QMessageBox*> up;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box != nullptr && box->isVisible() && box->windowHandle() != nullptr) up.insert(box);
    }
    answered_.intersect(up);  // a box that went may come back at the same address
    for (QMessageBox* box : up) {
      if (!answered_.contains(box)) {
        answered_.insert(box);
        boxes.push_back({box->text(), box->windowTitle()});
        if (onBox) onBox();
      }
      if (QAbstractButton* chosen = box->button(answer)) ClickThroughWindow(chosen);
      else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ClickThroughWindow(ok);
      else QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    }
  }
  QTimer timer_;
  QSet<QMessageBox*> answered_;  // recorded once, however many clicks it takes
};

// Runs `step` once on the first modal window of type Form that `ready` accepts.
template <class Form>
std::unique_ptr<QTimer> WhenModal(std::function<bool(Form&)> ready, std::function<void(Form&)> step) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(10);
  QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), ready, step] {
    auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
    if (form == nullptr || !ready(*form)) return;
    t->stop();
    step(*form);
  });
  timer->start();
  return timer;
}

// The GUI mechanisms rz47 installs at start. Each window is given its language.
inline void InstallGuiMechanisms() {
  InstallQtSynchronizer();
  InstallQtMessageBoxes();
}

}  // namespace rz47::test
