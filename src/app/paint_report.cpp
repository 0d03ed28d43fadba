/*
 * Reports a widget's first paint on standard error when RZ47_REPORT_PAINT is set. ReportFirstPaint
 * attaches a reporter to the widget as its event filter. On the first Paint event the reporter
 * defers the report to the next pass of the event loop, then stops filtering.
 */
#include "app/paint_report.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <string>

namespace rz47 {
namespace {

// Parented to the watched widget, so Qt deletes it together with that widget.
class FirstPaintReporter : public QObject {
 public:
  FirstPaintReporter(QWidget* widget, const char* name, std::function<std::string()> detail)
      : QObject(widget), name_(name), detail_(std::move(detail)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      // After the paint event has been handled and the window flushed: the next pass
      // of the event loop.
      QTimer::singleShot(0, this, [this, watched] {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const std::string detail = detail_ ? detail_() : std::string();
        // The time is whole nanoseconds since the epoch, e.g. tv_sec 10 and tv_nsec 5 print
        // 10000000005.
        std::fprintf(stderr, "rz47: painted %s at %lld (%s)\n", name_.c_str(),
                     static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec, detail.c_str());
        std::fflush(stderr);
        watched->removeEventFilter(this);
      });
    }
    // False lets the widget paint as usual; the filter only watches.
    return false;
  }

 private:
  std::string name_;
  std::function<std::string()> detail_;
  bool reported_ = false;
};

}  // namespace

void ReportFirstPaint(QWidget* widget, const char* name, std::function<std::string()> detail) {
  if (widget == nullptr || !qEnvironmentVariableIsSet("RZ47_REPORT_PAINT")) return;
  new FirstPaintReporter(widget, name, std::move(detail));
}

}  // namespace rz47
