/*
 * Shows a status-bar note while a device job goes on after its window was closed, checking the job
 * every 50 ms on a timer. Follow takes the job, the label's text pair and two callbacks, labels
 * the note and starts the timer; Check ends the note once JobRunning reports the job stopped. The
 * button and the job's end both move their callback out before Stop clears the stored ones, so
 * each callback runs with the note already hidden. Language changes reach the texts through an
 * observer registered here and forgotten in the destructor.
 */
#include "app/running_job_note.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "app/job_note_texts.h"
#include "device/session_launch.h"
#include "platform/language.h"
#include "platform/qt/qt_text.h"

namespace rz47 {
namespace {

// Often enough that the note goes with the job, seldom enough to cost nothing.
constexpr int kWatchMs = 50;

}  // namespace

RunningJobNote::RunningJobNote(LanguageSetting& language, QWidget* parent) : QWidget(parent), language_(language) {
  setObjectName(QStringLiteral("runningJobNote"));
  label = new QLabel(this);
  label->setObjectName(QStringLiteral("runningJobLabel"));
  // A flat button as high as the text: the status line keeps its height.
  showButton = new QToolButton(this);
  showButton->setObjectName(QStringLiteral("showJobWindowButton"));
  showButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  showButton->setAutoRaise(true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label);
  layout->addWidget(showButton);
  watch_.setInterval(kWatchMs);
  connect(&watch_, &QTimer::timeout, this, [this] { Check(); });
  connect(showButton, &QToolButton::clicked, this, [this] { ShowClick(); });
  // The id is kept so the destructor can unregister this observer.
  observerId_ = language_.Observe([this](int lang) { Relabel(lang); });
  // Hidden until Follow gives it a job.
  hide();
}

RunningJobNote::~RunningJobNote() { language_.Forget(observerId_); }

void RunningJobNote::Follow(std::shared_ptr<DeviceSession> job, const TextPair& text, std::function<void()> showWindow,
                            std::function<void()> ended) {
  job_ = std::move(job);
  text_ = text;
  showWindow_ = std::move(showWindow);
  ended_ = std::move(ended);
  // text_ has just changed, so both texts are set again in the current language.
  Relabel(language_.Index());
  show();
  watch_.start();
}

void RunningJobNote::Stop() {
  watch_.stop();
  hide();
  // Dropping the job makes Following false and lets JobRunning see no job.
  job_.reset();
  showWindow_ = nullptr;
  ended_ = nullptr;
}

void RunningJobNote::Relabel(int lang) {
  label->setText(QText(text_, lang));
  showButton->setText(QText(job_note_texts::kShowWindow, lang));
}

void RunningJobNote::Check() {
  if (!JobRunning(job_)) End();
}

void RunningJobNote::ShowClick() {
  // A job that ended before the click counts as ended: `ended` runs, the window is not shown.
  if (!JobRunning(job_)) return End();
  // Taken out before Stop, which clears showWindow_; a Follow made inside the callback is then not
  // undone by this Stop.
  const std::function<void()> showWindow = std::move(showWindow_);
  Stop();
  if (showWindow) showWindow();
}

void RunningJobNote::End() {
  const std::function<void()> ended = std::move(ended_);
  Stop();
  if (ended) ended();
}

}  // namespace rz47
