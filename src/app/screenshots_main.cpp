// rz47-screenshots OUTDIR: renders the program's windows and saves PNG pictures of
// them (main window in Russian and English, About, the progress window, the
// screenshot and materials windows filled from the gauge, the series statistics with
// their chart, the review of a read) for the README. With RZ47_SCREENSHOT_PALETTE=dark
// it shows the main window and About on a dark palette instead, as a desktop's dark
// theme does ("-dark" in the names). Under a
// window manager the pictures take the window's frame and title bar from the
// screen, so a cut title shows too.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTableView>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "app/main_window.h"
#include "app/read_review_window.h"
#include "app/about_box.h"
#include "app/app_startup.h"
#include "app/dark_palette.h"
#include "app/error_boundary.h"
#include "device/forms/progress_window.h"
#include "device/forms/form_targets.h"
#include "device/session_texts.h"
#include "platform/text_pair.h"
#include "tools/screenshot_window.h"
#include "tools/materials_window.h"
#include "tools/statistics_window.h"

namespace {

bool UnderWindowSystem() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

// Lets the window manager map, frame and paint the window: at least 400 ms, and
// under a window system until the frame is there (5 s at most).
void Settle(const QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  const auto unframed = [&] { return UnderWindowSystem() && widget.frameGeometry() == widget.geometry(); };
  while (clock.elapsed() < 400 || (unframed() && clock.elapsed() < 5000)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

void Save(QWidget& widget, const QDir& dir, const QString& name) {
  Settle(widget);
  QPixmap picture;
  const QRect frame = widget.frameGeometry();
  QScreen* screen = widget.screen();
  if (screen != nullptr && frame != widget.geometry() && UnderWindowSystem()) {
    // The framed window as the screen shows it (device pixels of the screen).
    picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  } else {
    picture = widget.grab();
  }
  // A picture smaller than the window is a grab that went wrong, not a screenshot.
  if (picture.width() < widget.width() || picture.height() < widget.height() || !picture.save(dir.filePath(name))) {
    std::fprintf(stderr, "could not take %s (%dx%d for a %dx%d window)\n", qPrintable(name), picture.width(),
                 picture.height(), widget.width(), widget.height());
    std::exit(1);
  }
  std::printf("%s\n", qPrintable(dir.filePath(name)));
}

// The progress window as a read shows it while it waits for the gauge.
void SaveProgressWindow(rz47::MainWindow& form, const QDir& dir, const QString& lang) {
  const int language = form.Language().Index();
  rz47::ProgressWindow progress(form.Device(), language, &form);
  progress.SetCaption(rz47::Text(rz47::texts::kStepTexts[0].title.value(), language));
  progress.statusLabel->SetStatusText(rz47::Text(rz47::texts::kStatusTexts[3].label, language));
  progress.gauge->SetProgress(40);
  progress.show();
  Save(progress, dir, QStringLiteral("progress-%1.png").arg(lang));
}

// Processes events until `done` holds or `limitMs` have passed (by default time
// enough for the gauge to answer).
void WaitUntil(const std::function<bool()>& done, int limitMs = 20000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < limitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  QCoreApplication::processEvents();
}

// The screenshot window after a read and the materials window after its read.
void SaveToolWindows(rz47::MainWindow& form, const QDir& dir, const QString& lang) {
  {
    rz47::ScreenshotWindow screenshot(form.Device(), form.Language().Index(), &form);
    screenshot.show();
    screenshot.UpdateClick();
    WaitUntil([&] { return screenshot.updateButton->isEnabled(); });
    Save(screenshot, dir, QStringLiteral("screenshot-%1.png").arg(lang));
  }
  {
    rz47::MaterialsWindow materials(form.Device(), form.Language().Index(), &form);
    materials.show();
    materials.StartRead();
    WaitUntil([&] { return materials.writeToGaugeButton->isEnabled(); });
    Save(materials, dir, QStringLiteral("materials-%1.png").arg(lang));
  }
}

// The series statistics of the read table, with the chart of its first two series.
void SaveStatisticsWindow(rz47::MainWindow& form, const QDir& dir, const QString& lang) {
  form.StatisticsClick();
  auto* window = form.findChild<rz47::StatisticsWindow*>();
  if (window == nullptr) return;
  QTableView* table = window->Table();
  for (int row = 0; row < 2 && row < table->model()->rowCount(); ++row) {
    table->selectionModel()->select(table->model()->index(row, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  WaitUntil([] { return false; }, 500);
  Save(*window, dir, QStringLiteral("statistics-%1.png").arg(lang));
  window->hide();
}

// The review of a read into an empty table, one series unticked. A window of its own,
// so the options of the user's configuration are neither read nor changed.
void SaveReviewWindow(const QDir& dir, int lang) {
  rz47::MainWindow form;
  if (lang != 0) form.EnglishClick();
  {
    const QSignalBlocker quiet(form.reviewBeforeAddingAction);
    form.reviewBeforeAddingAction->setChecked(true);
  }
  QTimer watcher;
  watcher.setInterval(50);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* review = qobject_cast<rz47::ReadReviewWindow*>(QApplication::activeModalWidget());
    if (review == nullptr || !review->isVisible()) return;
    watcher.stop();
    if (review->groupList->rowCount() > 1) review->groupList->item(1, 0)->setCheckState(Qt::Unchecked);
    Save(*review, dir, QStringLiteral("review-%1.png").arg(lang == 0 ? QStringLiteral("ru") : QStringLiteral("en")));
    review->reject();
  });
  watcher.start();
  form.ReadFromDeviceClick();
}

// The main window after a read and the About window, in both languages.
void SaveDarkWindows(rz47::MainWindow& form, const QDir& dir) {
  form.ReadFromDeviceClick();
  for (int lang : {0, 1}) {
    const QString suffix = lang == 0 ? QStringLiteral("ru") : QStringLiteral("en");
    form.Language().Set(lang);
    QCoreApplication::processEvents();
    Save(form, dir, QStringLiteral("main-dark-%1.png").arg(suffix));
    rz47::TAboutBox about(lang, &form);
    about.show();
    QCoreApplication::processEvents();
    Save(about, dir, QStringLiteral("about-dark-%1.png").arg(suffix));
  }
}

}  // namespace

int main(int argc, char** argv) {
  rz47::Rz47Application app(argc, argv);
  const bool dark = qgetenv("RZ47_SCREENSHOT_PALETTE") == "dark";
  if (dark) QApplication::setPalette(rz47::DarkPalette());
  QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
  dir.mkpath(QStringLiteral("."));
  rz47::AppSession session(app.arguments().mid(2));
  rz47::MainWindow& form = session.MainForm();
  QTimer::singleShot(300, [&] {
    if (dark) {
      SaveDarkWindows(form, dir);
      app.quit();
      return;
    }
    // The table as a user sees it after "Read from device" (the progress window is
    // modal and closes itself when the read has ended).
    form.ReadFromDeviceClick();
    Save(form, dir, QStringLiteral("main-ru.png"));
    form.EnglishClick();
    app.processEvents();
    Save(form, dir, QStringLiteral("main-en.png"));
    {
      rz47::TAboutBox about(form.Language().Index(), &form);
      about.show();
      app.processEvents();
      Save(about, dir, QStringLiteral("about-en.png"));
    }
    form.RussianClick();
    {
      rz47::TAboutBox about(form.Language().Index(), &form);
      about.show();
      app.processEvents();
      Save(about, dir, QStringLiteral("about-ru.png"));
    }
    SaveToolWindows(form, dir, QStringLiteral("ru"));
    SaveProgressWindow(form, dir, QStringLiteral("ru"));
    SaveStatisticsWindow(form, dir, QStringLiteral("ru"));
    form.EnglishClick();
    SaveToolWindows(form, dir, QStringLiteral("en"));
    SaveProgressWindow(form, dir, QStringLiteral("en"));
    SaveStatisticsWindow(form, dir, QStringLiteral("en"));
    form.RussianClick();
    SaveReviewWindow(dir, 0);
    SaveReviewWindow(dir, 1);
    app.quit();
  });
  app.exec();
  return 0;
}
