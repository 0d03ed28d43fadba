#include "device/forms/Unit2.h"

#include <QPushButton>

#include "device/forms/form_targets.h"
#include "device/link_state.h"
#include "device/session_texts.h"
#include "platform/qt/form_metrics.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// Layout at 120 ppi: the bar across the top, label left and button right below it.
constexpr int kClientWidth = 416;
constexpr int kClientHeight = 49;
constexpr int kMargin = 4;

}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
  // A dialog border with the close box only; no title until the worker gives one.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QString());
  setFont(FormFont());

  CGauge1 = new TCGauge(this);
  CGauge1->setObjectName(QStringLiteral("CGauge1"));

  Label1 = new TargetLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));

  Button1 = new QPushButton(QText(texts::kCancelButton), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setAutoDefault(false);

  // The button keeps a margin to the bar and the window's edges, and is as large as
  // its caption needs; the label takes the room left of it.
  const int margin = Scaled(kMargin);
  const QSize button(std::max(Scaled(85), Button1->sizeHint().width()),
                     std::max(Scaled(26), Button1->sizeHint().height()));
  const int barHeight = Scaled(21);
  const int width = Scaled(kClientWidth);
  const int height = std::max(Scaled(kClientHeight), barHeight + button.height() + 2 * margin);
  setFixedSize(width, height);
  CGauge1->setGeometry(0, 0, width, barHeight);
  const QRect buttonRect(width - margin - button.width(), barHeight + margin, button.width(), button.height());
  Button1->setGeometry(buttonRect);
  Label1->setGeometry(Scaled(8), buttonRect.top(), buttonRect.left() - Scaled(8) - margin, buttonRect.height());
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TForm2::Button1Click() { LinkCancel = 1; }

void TForm2::SetCaption(const std::string& caption) { setWindowTitle(ToQString(caption)); }

void TForm2::CloseForm() {
  if (!isVisible()) return;
  closingForWorker_ = true;
  reject();
  closingForWorker_ = false;
}

void TForm2::reject() {
  if (!closingForWorker_ && isVisible() && step_ == StepConnect) LinkCancel = 1;
  QDialog::reject();
}

}  // namespace rz47
