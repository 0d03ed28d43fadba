#include "app/window_settings_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "app/main_window.h"
#include "app/string_grid_view.h"

namespace rz47 {
namespace {

// Long enough for a drag of the window's border to end, short enough to be written
// before the user reaches for the close box.
constexpr int kSettleMs = 700;

ScreenRect ToScreenRect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

std::vector<ScreenRect> AvailableScreens() {
  std::vector<ScreenRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(ToScreenRect(screen->availableGeometry()));
  return screens;
}

}  // namespace

WindowSettingsKeeper::WindowSettingsKeeper(MainWindow& form, std::string file)
    : QObject(&form), form_(form), file_(std::move(file)) {
  settled_.setSingleShot(true);
  settled_.setInterval(kSettleMs);
  connect(&settled_, &QTimer::timeout, this, &WindowSettingsKeeper::Store);
}

WindowSettingsKeeper::~WindowSettingsKeeper() {
  if (languageObserver_ != 0) form_.Language().Forget(languageObserver_);
  Store();
}

void WindowSettingsKeeper::Restore() {
  stored_ = LoadWindowSettings(file_);
  if (stored_.language != form_.Language().Index()) form_.Language().Set(stored_.language);
  form_.tableView->SetUserWidths(stored_.columnWidths);
  if (stored_.placement && FitsOnAScreen(*stored_.placement, AvailableScreens())) {
    const ScreenRect& place = *stored_.placement;
    form_.setGeometry(place.x, place.y, place.width, place.height);
  }
  if (stored_.maximized) form_.setWindowState(form_.windowState() | Qt::WindowMaximized);
  // From here on every change is the user's.
  languageObserver_ = form_.Language().Observe([this](int) { Store(); });
  connect(form_.tableView, &StringGridView::ColumnSizedByUser, this, &WindowSettingsKeeper::Store);
  form_.installEventFilter(this);
}

WindowSettings WindowSettingsKeeper::Current() const {
  WindowSettings settings;
  settings.language = form_.Language().Index();
  // The place to come back to is the one the window had before it was maximised.
  const QRect normal = form_.normalGeometry();
  settings.placement = normal.isValid() ? std::optional(ToScreenRect(normal)) : stored_.placement;
  settings.maximized = form_.isMaximized();
  settings.columnWidths = form_.tableView->UserWidths();
  // Columns nobody sized are left out, so the file stays short.
  while (!settings.columnWidths.empty() && settings.columnWidths.back() == 0) settings.columnWidths.pop_back();
  return settings;
}

void WindowSettingsKeeper::Store() {
  settled_.stop();
  const WindowSettings now = Current();
  if (now == stored_) return;
  if (SaveWindowSettings(file_, now, now.language)) stored_ = now;
}

bool WindowSettingsKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        settled_.start();
        break;
      case QEvent::Hide:
        Store();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace rz47
