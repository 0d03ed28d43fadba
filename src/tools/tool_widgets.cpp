#include "tools/tool_widgets.h"

#include <QEvent>
#include <QScreen>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

constexpr double kTitlePoints = 14.0;
constexpr int kTitleBarLines = 6;  // icon and three buttons, as wide as the title is high

// Applies the title rule again whenever what it depends on changes.
class TitleWidthKeeper : public QObject {
 public:
  explicit TitleWidthKeeper(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    Apply();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_) {
      switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::FontChange:
        case QEvent::ScreenChangeInternal:
        case QEvent::Show:
          Apply();
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Apply() {
    const int width = TitleFitWidth(window_);
    if (window_.minimumWidth() != width) window_.setMinimumWidth(width);
  }

  QWidget& window_;
};

}  // namespace

ToolGauge::ToolGauge(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

void StatusLabel::SetStatusText(const std::string& text) {
  setText(ToQString(text));
  adjustSize();
}

int TitleFitWidth(const QWidget& window) {
  const QScreen* screen = window.screen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  QFont title = window.font();
  title.setBold(true);
  title.setPixelSize(std::max(1, static_cast<int>(kTitlePoints * dpi / 72.0 + 0.5)));
  const QFontMetrics metrics(title);
  const int wanted = metrics.horizontalAdvance(window.windowTitle()) + kTitleBarLines * metrics.height();
  // Never wider than the screen, where the title is cut whatever the window does.
  return screen != nullptr ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

void KeepTitleWhole(QWidget& window) { new TitleWidthKeeper(window); }

}  // namespace rz47
