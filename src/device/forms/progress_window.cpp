#include "device/forms/progress_window.h"

#include <QPushButton>

#include "device/device_state.h"
#include "device/forms/form_targets.h"
#include "device/session_texts.h"
#include "platform/access_texts.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// Layout at 120 ppi: the bar across the top, label left and button right below it.
constexpr int kClientWidth = 416;
constexpr int kClientHeight = 49;
constexpr int kMargin = 4;

}  // namespace

ProgressWindow::ProgressWindow(DeviceState& device, int lang, QWidget* parent) : QDialog(parent), device_(device) {
  // A dialog border with the close box only; no title until the worker gives one.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString());
  setFont(FormFont());

  gauge = new PercentGauge(this);
  gauge->setObjectName(QStringLiteral("gauge"));
  gauge->setAccessibleName(QText(access_texts::kProgress, lang));
  // Named until the worker gives the window its title.
  setAccessibleName(gauge->accessibleName());

  statusLabel = new TargetLabel(this);
  statusLabel->setObjectName(QStringLiteral("statusLabel"));

  cancelButton = new QPushButton(QText(texts::kCancelButton, lang), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  cancelButton->setAutoDefault(false);

  // The button keeps a margin to the bar and the window's edges, and is as large as
  // its caption needs; the label takes the room left of it.
  const int margin = Scaled(kMargin);
  const QSize button(std::max(Scaled(85), cancelButton->sizeHint().width()),
                     std::max(Scaled(26), cancelButton->sizeHint().height()));
  const int barHeight = Scaled(21);
  const int width = Scaled(kClientWidth);
  const int height = std::max(Scaled(kClientHeight), barHeight + button.height() + 2 * margin);
  setFixedSize(width, height);
  gauge->setGeometry(0, 0, width, barHeight);
  const QRect buttonRect(width - margin - button.width(), barHeight + margin, button.width(), button.height());
  cancelButton->setGeometry(buttonRect);
  statusLabel->setGeometry(Scaled(8), buttonRect.top(), buttonRect.left() - Scaled(8) - margin, buttonRect.height());
  connect(cancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
}

void ProgressWindow::CancelClick() {
  cancelAsked_ = true;
  RequestCancel(device_);
}

void ProgressWindow::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
  if (!caption.empty()) setAccessibleName(windowTitle());
}

void ProgressWindow::CloseForm() {
  closedByWorker_ = true;
  if (!isVisible()) return;
  closingForWorker_ = true;
  reject();
  closingForWorker_ = false;
}

void ProgressWindow::reject() {
  if (!closingForWorker_ && isVisible() && device_.answered.load() == 0) CancelClick();
  QDialog::reject();
}

}  // namespace rz47
