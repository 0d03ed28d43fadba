#include "app/app_startup.h"

#include <QTimer>

#include "app/main_window.h"
#include "app/message_boxes.h"
#include "app/paint_report.h"
#include "app/string_grid_view.h"
#include "app/safety_net.h"
#include "app/simulated_gauge_notice.h"
#include "archive/archive_read_ahead.h"
#include "device/session_registry.h"
#include "platform/c_numeric_locale.h"
#include "platform/link/link_choice.h"
#include "platform/link/link_dump.h"
#include "platform/qt/qt_synchronizer.h"
#include "platform/qt/system_format_settings.h"
#include "sim/simulated_link.h"

namespace rz47 {

AppSession::AppSession(const QStringList& args, std::unique_ptr<ArchiveReadAhead> readAhead) {
  UseCNumericLocale();
  InstallSystemFormatSettings();
  InstallQtSynchronizer();
  InstallQtMessageBoxes();
  const LinkKind link = InstallLinkBackend({}, sim::MakeSimulatedGauge);
  // The link beneath every session is recorded, so a failed read can be saved as a
  // dump from the File menu and replayed elsewhere.
  auto recorder = std::make_shared<LinkRecorder>(CurrentLinkBackend(), RecordingScope::LastSession);
  SetLinkBackend(recorder);
  form_ = std::make_unique<MainWindow>();
  form_->Remember(ProgramRememberedFiles());
  form_->sessionRecorder = std::move(recorder);
  safetyNet_ = std::make_unique<SafetyNet>(*form_);
  form_->safetyNet = safetyNet_.get();
  if (link == LinkKind::Simulated) {
    AnnounceSimulatedGauge(*form_);
    safetyNet_->readSource = ReadSource::Simulator;
  }
  // The archive named on the command line is open before the window first shows.
  if (!args.isEmpty()) form_->OpenFromCommandLine(args, std::move(readAhead));
  ReportFirstPaint(form_->tableView->viewport(), "table",
                   [form = form_.get()] { return "rows " + std::to_string(form->Grid().RowCount() - 1); });
  form_->show();
  safetyNet_->OfferRecovery();
  // For tests of the whole program: a read from the gauge as soon as the loop runs.
  if (qEnvironmentVariableIsSet("RZ47_READ_ON_START")) {
    QTimer::singleShot(0, form_.get(), [form = form_.get()] { form->ReadFromDeviceClick(); });
  }
}

AppSession::~AppSession() {
  // Workers still running are cancelled and joined; a late hand-over returns at once.
  BeginSynchronizerShutdown();
  CancelAndJoinSessions();
  // The normal end: the recovery copy goes.
  form_->safetyNet = nullptr;
  safetyNet_.reset();
  form_.reset();
}

}  // namespace rz47
