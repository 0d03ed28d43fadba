#include "app/simulated_gauge_notice.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

#include "app/main_window.h"
#include "app/simulated_gauge_texts.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

using simulated_gauge_texts::kTitleMarker;

// Watches the window's title rather than the places that set it: whichever command
// sets a title next, the marker follows.
class SimulatedGaugeNotice : public QObject {
 public:
  explicit SimulatedGaugeNotice(MainWindow& form) : QObject(&form), form_(form) {
    setObjectName(QStringLiteral("simulatedGaugeNotice"));
    label_ = new QLabel(form.statusLine);
    label_->setObjectName(QStringLiteral("simulatedGaugeLabel"));
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    form.statusLine->addPermanentWidget(label_);
    // The window outlives its language setting's last use and this child is deleted
    // after the setting, so the observer is never forgotten explicitly.
    form.Language().Observe([this](int lang) { Relabel(lang); });
    form.installEventFilter(this);
    Relabel(form.Language().Index());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &form_ && event->type() == QEvent::WindowTitleChange) MarkTitle();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Relabel(int lang) {
    label_->setText(QText(simulated_gauge_texts::kStatus, lang));
    MarkTitle();
  }

  // The marker goes after the title and before the modified mark, which stays last;
  // a marker of either language is replaced. Setting the title again comes back
  // here, and then finds it in place.
  void MarkTitle() {
    const QString shown = form_.windowTitle();
    QString title = shown;
    const bool modified = title.endsWith(QLatin1Char('*'));
    if (modified) title.chop(1);
    for (int lang : {0, 1}) {
      const QString any = QText(kTitleMarker, lang);
      if (title.endsWith(any)) title.chop(any.size());
    }
    title += QText(kTitleMarker, form_.Language().Index());
    if (modified) title += QLatin1Char('*');
    if (title != shown) form_.setWindowTitle(title);
  }

  MainWindow& form_;
  QLabel* label_ = nullptr;
};

}  // namespace

void AnnounceSimulatedGauge(MainWindow& form) { new SimulatedGaugeNotice(form); }

}  // namespace rz47
