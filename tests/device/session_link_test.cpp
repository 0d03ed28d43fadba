// The session's link handling: finding the gauge, the attempt loop, the firmware
// gate, cancel at every step, closing (also after an unplug), priorities, and one
// session at a time. The screen job is the shortest job that exercises a transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/allocation_failure.h"
#include "device/session_launch.h"
#include "device/session_registry.h"
#include "session_harness.h"

namespace rz47::test {
namespace {

// Command codes of the screen and version requests as the fake gauge logs them.
constexpr int kScreen = 0x06;
constexpr int kVersion = 0x01;

// Number of times a command occurs in the sent list.
int Count(const std::vector<int>& v, int value) { return static_cast<int>(std::count(v.begin(), v.end(), value)); }

struct ChoiceCase {
  const char* name;
  // The device descriptions the fake reports, in list order. opened is the index expected to be
  // opened.
  std::vector<std::string> descriptions;
  int opened;
};

class ConnectChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ConnectChoiceTest, OpensTheLastMatchingDevice) {
  SessionRun run;
  run.gauge->descriptions = GetParam().descriptions;
  // After the screen job the chosen device must have been opened and then closed again.
  run.Run(JobReadScreen);
  EXPECT_EQ(run.gauge->OpenedIndex(), GetParam().opened) << GetParam().name;
  EXPECT_TRUE(run.worker->JobCompleted());
  EXPECT_FALSE(run.gauge->DeviceOpen());
}

// The last gauge in the list is opened: index 1 both after a stranger and with two gauges, where
// the "other" device that follows them is not taken.
INSTANTIATE_TEST_SUITE_P(Devices, ConnectChoiceTest,
                         testing::Values(ChoiceCase{"only the gauge", {"RZ-4.7"}, 0},
                                         ChoiceCase{"gauge after a stranger", {"FT232R USB UART", "RZ-4.7 USB"}, 1},
                                         ChoiceCase{"two gauges", {"RZ-4.7 first", "RZ-4.7 second", "other"}, 1}));

struct ConnectFaultCase {
  const char* name;
  std::string failingCall;
  const char* label;
};

class ConnectFaultTest : public testing::TestWithParam<ConnectFaultCase> {};

TEST_P(ConnectFaultTest, StatusShownConnectRepeatsAndTheGaugeIsFoundOnceTheFaultEnds) {
  SessionRun run;
  int failures = 0;
  // The named call fails three times and then succeeds.
  run.gauge->fail = [&](const std::string& call) -> FT_STATUS {
    // The comma operator counts the failure and still returns FT_IO_ERROR.
    if (call == GetParam().failingCall && failures < 3) return ++failures, FT_IO_ERROR;
    return FT_OK;
  };
  run.Run(JobReadScreen);
  EXPECT_TRUE(run.log.Saw(std::string("label ") + GetParam().label)) << GetParam().name;
  EXPECT_TRUE(run.log.Saw("title Подключение"));
  EXPECT_TRUE(run.worker->JobCompleted()) << GetParam().name;
  // Four Creates, one per attempt, show that any failing call sends the connect back to Create.
  EXPECT_EQ(run.gauge->CountCalls("Create"), 4) << GetParam().name;
  // No link call, failed or not, is made with an invalid handle.
  for (const LinkCall& call : run.gauge->Calls()) EXPECT_TRUE(call.validHandle) << call.name;
}

// Only a failing Create shows the driver label; every other failing call shows the
// check-connection label.
INSTANTIATE_TEST_SUITE_P(Calls, ConnectFaultTest,
                         testing::Values(ConnectFaultCase{"no driver", "Create", "Драйвер не установлен"},
                                         ConnectFaultCase{"list fails", "GetList", "Проверьте подключение"},
                                         ConnectFaultCase{"open fails", "Open", "Проверьте подключение"},
                                         ConnectFaultCase{"divisor fails", "SetDivisor", "Проверьте подключение"},
                                         ConnectFaultCase{"format fails", "SetData", "Проверьте подключение"},
                                         ConnectFaultCase{"time-outs fail", "SetTimeouts", "Проверьте подключение"}));

TEST(Connect, DeviceThatFailedConfigurationIsClosedBeforeTheNextOpen) {
  SessionRun run;
  bool failed = false;
  run.gauge->fail = [&](const std::string& call) -> FT_STATUS {
    // Only the first SetTimeouts fails.
    if (call == "SetTimeouts" && !failed) return failed = true, FT_IO_ERROR;
    return FT_OK;
  };
  run.Run(JobReadScreen);
  std::vector<std::string> opensAndCloses;
  for (const LinkCall& c : run.gauge->Calls()) {
    if (c.name == "Open" || c.name == "Close") opensAndCloses.push_back(c.name);
  }
  // The device opened before the failed configuration is closed before the second Open, and the
  // final Close ends the session.
  EXPECT_EQ(opensAndCloses, (std::vector<std::string>{"Open", "Close", "Open", "Close"}));
  EXPECT_TRUE(run.worker->JobCompleted());
}

// A reply failure repeated until attempt answeredAttempt.
struct AttemptCase {
  const char* name;
  Reply failure;
  int answeredAttempt;  // 0: never
};

class AttemptLoopTest : public testing::TestWithParam<AttemptCase> {};

TEST_P(AttemptLoopTest, TwentyAttemptsPerTransfer) {
  const AttemptCase& c = GetParam();
  SessionRun run;
  // Filling the screen with 0x5A tells a delivered image apart from the all-zero default.
  run.gauge->screen.fill(0x5A);
  run.gauge->reply = [&](int, int, int attempt) {
    // Attempts below answeredAttempt get the failure, and from answeredAttempt on the answer is
    // normal.
    return c.answeredAttempt != 0 && attempt >= c.answeredAttempt ? Reply::Normal : c.failure;
  };
  std::atomic<int> frames{0};
  if (c.answeredAttempt == 0) {
    // Two whole passes of the step, then the user gives up.
    run.gauge->onCall = [&](const LinkCall& call) {
      // With no answer ever, the cancel comes after exactly two passes of kAttemptsPerTransfer
      // frames each.
      if (call.command == kScreen && ++frames == 2 * kAttemptsPerTransfer) run.state.cancel = 1;
    };
  }
  run.Run(JobReadScreen);
  const std::vector<int> sent = run.gauge->CommandsSent();
  if (c.answeredAttempt != 0) {
    // An answer on attempt n means exactly n screen frames and a delivered image.
    EXPECT_EQ(Count(sent, kScreen), c.answeredAttempt) << c.name;
    EXPECT_FALSE(run.log.Saw("label Проверьте подключение")) << c.name;
    EXPECT_TRUE(run.worker->JobCompleted()) << c.name;
    EXPECT_EQ(run.state.screenImage[17], 0x5A) << c.name;
  } else {
    EXPECT_EQ(Count(sent, kScreen), 2 * kAttemptsPerTransfer) << c.name;
    EXPECT_EQ(run.gauge->CountCalls("Purge"), 3) << c.name;  // two passes, then Close
    EXPECT_TRUE(run.log.Saw("label Проверьте подключение")) << c.name;
    EXPECT_FALSE(run.worker->JobCompleted()) << c.name;
    // Only a complete picture is handed over: the bytes of cut-short answers are not.
    EXPECT_EQ(run.state.screenImage, ScreenImageBytes{}) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AttemptLoopTest,
    testing::Values(AttemptCase{"first attempt", Reply::Silent, 1},
                    AttemptCase{"silent until the 20th", Reply::Silent, 20},
                    AttemptCase{"broken headers until the 20th", Reply::BadHeader, 20},
                    AttemptCase{"short payloads until the 20th", Reply::Short, 20},
                    AttemptCase{"never answered", Reply::Silent, 0},
                    AttemptCase{"always short", Reply::Short, 0}));

TEST(AttemptLoop, AnswerCodeByteIsNotComparedButAWriteEchoIs) {
  // A wrong echo matters only where it is checked; for the screen it is accepted.
  SessionRun run;
  run.gauge->reply = [](int, int, int) { return Reply::WrongEcho; };
  run.Run(JobReadScreen);
  EXPECT_TRUE(run.worker->JobCompleted());
  // Only one frame is sent, so the screen answer's echo is not checked.
  EXPECT_EQ(Count(run.gauge->CommandsSent(), kScreen), 1);
}

struct IoFaultCase {
  const char* name;
  const char* call;
  int failingCall;  // the n-th call of that name fails, once
};

class TransferIoFaultTest : public testing::TestWithParam<IoFaultCase> {};

// A link call that fails is not an answer worth waiting for: the transfer ends at
// once (no second attempt), "no link" shows, and the step runs again from its purge.
TEST_P(TransferIoFaultTest, FailedCallEndsTheTransferAndTheStepRunsAgain) {
  const IoFaultCase& c = GetParam();
  SessionRun run;
  run.gauge->screen.fill(0x3C);
  std::atomic<int> calls{0};
  run.gauge->fail = [&](const std::string& call) -> FT_STATUS {
    // Only the failingCall-th call of the chosen name fails. For Read, the first call is the
    // header and the second the payload.
    return call == c.call && ++calls == c.failingCall ? FT_IO_ERROR : FT_OK;
  };
  run.Run(JobReadScreen);
  // The failed frame plus the repeat make two screen frames.
  EXPECT_EQ(Count(run.gauge->CommandsSent(), kScreen), 2) << c.name;
  EXPECT_EQ(run.gauge->CountCalls("Purge"), 3) << c.name;  // the step twice, then Close
  EXPECT_TRUE(run.log.Saw("label Проверьте подключение")) << c.name;
  EXPECT_TRUE(run.worker->JobCompleted()) << c.name;
  // The repeat's image is delivered in full, up to its last byte.
  EXPECT_EQ(run.state.screenImage[1023], 0x3C) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Calls, TransferIoFaultTest,
                         testing::Values(IoFaultCase{"frame not written", "Write", 1},
                                         IoFaultCase{"answer header not read", "Read", 1},
                                         IoFaultCase{"payload not read", "Read", 2}));

struct FirmwareCase {
  const char* date;
  bool passes;
};

class FirmwareSessionTest : public testing::TestWithParam<FirmwareCase> {};

// Each version request is counted, and the session is cancelled at the third, which ends the
// repeats a failing date causes.
TEST_P(FirmwareSessionTest, OutdatedFirmwareIsAskedAgainUntilCancelled) {
  SessionRun run;
  run.gauge->firmwareDate = GetParam().date;
  std::atomic<int> versions{0};
  run.gauge->onCall = [&](const LinkCall& call) {
    if (call.command == kVersion && ++versions == 3) run.state.cancel = 1;
  };
  run.Run(JobReadArchive);
  const std::vector<int> sent = run.gauge->CommandsSent();
  if (GetParam().passes) {
    // A passing date needs one version request, and the job completes.
    EXPECT_EQ(Count(sent, kVersion), 1) << GetParam().date;
    EXPECT_TRUE(run.worker->JobCompleted()) << GetParam().date;
  } else {
    // A failing date repeats the version request, shows the outdated-firmware label and never
    // reaches the parameters (0x02).
    EXPECT_EQ(Count(sent, kVersion), 3) << GetParam().date;
    EXPECT_TRUE(run.log.Saw("label Версия прошивки устарела")) << GetParam().date;
    EXPECT_EQ(Count(sent, 0x02), 0) << GetParam().date;
    EXPECT_FALSE(run.worker->JobCompleted()) << GetParam().date;
  }
}

// 10.06.2014 and later pass, and earlier dates fail. "1.1.2020" fails despite its later year, as
// does an empty date.
INSTANTIATE_TEST_SUITE_P(Dates, FirmwareSessionTest,
                         testing::Values(FirmwareCase{"10.06.2014", true}, FirmwareCase{"09.06.2014", false},
                                         FirmwareCase{"01.01.2015", true}, FirmwareCase{"31.05.2014", false},
                                         FirmwareCase{"1.1.2020", false}, FirmwareCase{"", false}));

struct CancelCase {
  const char* name;
  LinkJobCode job;
  bool needMaterials;
  int command;  // cancel when this command's frame is written; 0: during Connect
};

class CancelTest : public testing::TestWithParam<CancelCase> {};

TEST_P(CancelTest, NothingDeliveredDeviceClosedFlagCleared) {
  const CancelCase& c = GetParam();
  SessionRun run;
  run.gauge->archive = {MakeArchiveRecord({}), MakeArchiveRecord({.sec = 8})};
  // With no devices listed the session keeps searching, and the cancel comes at Create.
  if (c.command == 0) run.gauge->descriptions.clear();
  run.gauge->onCall = [&](const LinkCall& call) {
    // The cancel is set when the chosen command's frame is written, or at Create for the connect
    // case.
    if ((c.command == 0 && call.name == "Create") || call.command == c.command) run.state.cancel = 1;
  };
  // The materials jobs get a 3-by-14 grid with "1000" in column 2 of rows 1 to 13.
  if (c.job == JobWriteMaterials || c.job == JobReadMaterials) {
    run.grid = GridData(3, 14);
    for (int row = 1; row <= 13; ++row) run.grid.SetCell(2, row, "1000");
  }
  // A marker cell whose value must survive the cancelled job.
  run.grid.SetCell(1, 1, "materials or table before");
  const GridData before = run.grid;
  run.Run(c.job, c.needMaterials);

  EXPECT_FALSE(run.worker->JobCompleted()) << c.name;
  // Once the session ends, the cancel request is cleared and the status is left at StatusOk.
  EXPECT_EQ(run.state.cancel.load(), 0) << c.name;
  EXPECT_EQ(run.state.status, StatusOk) << c.name;  // the next session starts without an old failure
  EXPECT_FALSE(run.gauge->DeviceOpen()) << c.name;
  // A cancel during connect opens nothing, so Close is never called; every other case closes once.
  EXPECT_EQ(run.gauge->CountCalls("Close"), c.command == 0 ? 0 : 1) << c.name;
  for (const LinkCall& call : run.gauge->Calls()) EXPECT_TRUE(call.validHandle) << c.name << " " << call.name;
  EXPECT_EQ(run.log.closes, 1) << c.name;  // the progress window closes
  EXPECT_EQ(run.grid.RowCount(), before.RowCount()) << c.name;
  EXPECT_EQ(run.grid.CellString(1, 1), before.CellString(1, 1)) << c.name;
  EXPECT_FALSE(run.gauge->writtenFlags[1]) << c.name;  // the write stopped at once
  if (c.job == JobReadArchive) {
    // A cancelled archive job leaves needMaterials as it was set.
    EXPECT_EQ(run.state.needMaterials.load(), c.needMaterials ? 1 : 0) << c.name;
  }
  // Material names stay the defaults, so no partial read is delivered.
  EXPECT_EQ(run.state.materialNames, DefaultMaterialNames()) << c.name;
  // The transfer under way finished; no further attempt was made.
  if (c.command != 0) {
    EXPECT_EQ(Count(run.gauge->CommandsSent(), c.command), 1) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CancelTest,
    testing::Values(CancelCase{"Connect without a gauge", JobReadArchive, false, 0},
                    CancelCase{"MaterialsRead in the archive job", JobReadArchive, true, 0x04},
                    CancelCase{"Version", JobReadArchive, false, 0x01},
                    CancelCase{"Params", JobReadArchive, false, 0x02},
                    CancelCase{"Archive", JobReadArchive, false, 0x03},
                    CancelCase{"MaterialsRead", JobReadMaterials, false, 0x04},
                    CancelCase{"MaterialsWrite", JobWriteMaterials, false, 0x05},
                    CancelCase{"Screen", JobReadScreen, false, 0x06}));

// A gauge that never answers, behind a link whose reads wait as a real port's do:
// until the link is told to stop waiting, or a guard far past any session's time-out.
class WaitingGauge : public FakeGauge {
 public:
  // The base Read runs first, and its failure is returned at once. Otherwise the read is marked
  // started and waits until StopWaiting is called, counting a wait that reaches the 60 s guard.
  FT_STATUS Read(FT_HANDLE handle, void* buffer, DWORD length, DWORD* read) override {
    if (FT_STATUS s = FakeGauge::Read(handle, buffer, length, read)) return s;
    std::unique_lock lock(mutex_);
    ++readsStarted_;
    changed_.notify_all();
    if (!changed_.wait_for(lock, std::chrono::seconds(60), [this] { return stopped_ != nullptr; })) ++readsRunOut_;
    return FT_OK;
  }
  // Stores the handle and wakes every waiting read.
  FT_STATUS StopWaiting(FT_HANDLE handle) override {
    std::lock_guard lock(mutex_);
    stopped_ = handle;
    changed_.notify_all();
    return FT_OK;
  }
  // Blocks the caller until at least one read has started.
  void WaitForARead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return readsStarted_ > 0; });
  }
  FT_HANDLE Stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
  }
  int ReadsRunOut() const {
    std::lock_guard lock(mutex_);
    return readsRunOut_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int readsStarted_ = 0;
  int readsRunOut_ = 0;
  // Null until StopWaiting is called, then the handle it was given.
  FT_HANDLE stopped_ = nullptr;
};

// A cancel does not leave the session sitting out the link's time-out: the read it
// waits in is woken, or, asked for before the read, no read is made.
TEST(Cancel, WakesTheReadTheSessionWaitsIn) {
  // true cancels from another thread while a read waits; false cancels when the request frame is
  // written, before any read.
  for (const bool whileWaiting : {true, false}) {
    SCOPED_TRACE(whileWaiting ? "while the read waits" : "before the read");
    SessionRun run;
    auto gauge = std::make_shared<WaitingGauge>();
    gauge->reply = [](int, int, int) { return Reply::Silent; };
    run.gauge = gauge;
    // The run's constructor installed its own fake, and the waiting one replaces it. The
    // destructor still restores the backend saved before.
    SetLinkBackend(gauge);
    FT_HANDLE opened = nullptr;
    gauge->onCall = [&](const LinkCall& call) {
      if (call.name == "Write" && !whileWaiting) RequestCancel(run.state);
    };
    run.Start(JobReadScreen);
    std::thread canceller;
    if (whileWaiting) {
      canceller = std::thread([&] {
        gauge->WaitForARead();
        // The link handle open during the wait, later compared with the handle passed to
        // StopWaiting.
        opened = run.state.openLink.load();
        RequestCancel(run.state);
      });
    }
    run.RunUntilEnd();
    if (canceller.joinable()) canceller.join();

    EXPECT_FALSE(run.worker->JobCompleted());
    // No read sat out its 60 s guard, so the cancel woke it.
    EXPECT_EQ(gauge->ReadsRunOut(), 0);
    // Cancelled before the read, the session makes no Read at all.
    EXPECT_EQ(gauge->CountCalls("Read"), whileWaiting ? 1 : 0);
    if (whileWaiting) {
      EXPECT_NE(opened, nullptr);
      EXPECT_EQ(gauge->Stopped(), opened);
    }
    EXPECT_FALSE(gauge->DeviceOpen());
    // After the close the state holds no open link.
    EXPECT_EQ(run.state.openLink.load(), nullptr);
  }
}

TEST(Unplug, StepRepeatsWithCheckConnectionAndCloseGivesUpAfterThreeTries) {
  SessionRun run;
  for (int s = 0; s < 10; ++s) run.gauge->archive.push_back(MakeArchiveRecord({.sec = s}));
  std::atomic<bool> unplugged{false};
  std::atomic<int> deadCalls{0};
  run.gauge->onCall = [&](const LinkCall& call) {
    // From the request for record 5 on, the gauge counts as unplugged.
    if (call.command == 0x03 && call.index == 5) unplugged = true;
    // Thirty calls after the unplug, the user cancels.
    if (unplugged && ++deadCalls == 30) run.state.cancel = 1;
  };
  // Every call made while unplugged fails.
  run.gauge->fail = [&](const std::string&) -> FT_STATUS { return unplugged ? FT_IO_ERROR : FT_OK; };
  run.Run(JobReadArchive);

  EXPECT_TRUE(run.log.Saw("label Проверьте подключение"));
  EXPECT_FALSE(run.worker->JobCompleted());
  // Nothing is delivered, so the grid keeps its nine empty rows.
  EXPECT_EQ(run.grid.RowCount(), 9);  // nothing delivered
  EXPECT_TRUE(run.grid.IsEmpty());
  // After the cancel: three purges of Close fail, then the handle is let go.
  const auto calls = run.gauge->Calls();
  // The last call that carries a frame; calls with a negative command carry none.
  const auto lastFrame = std::find_if(calls.rbegin(), calls.rend(), [](const LinkCall& c) { return c.command >= 0; });
  // Purges made after that last frame.
  const auto tail = std::count_if(calls.rbegin(), lastFrame, [](const LinkCall& c) { return c.name == "Purge"; });
  // At least kCloseAttempts purges follow the last frame.
  EXPECT_GE(tail, kCloseAttempts);
  EXPECT_EQ(run.gauge->CountCalls("Close"), 1);  // once, to let the backend free the port
  EXPECT_EQ(run.log.label, "Проверьте подключение");
}

TEST(Close, PurgeThatKeepsFailingEndsTheSessionWithCheckConnectionShown) {
  SessionRun run;
  std::atomic<bool> imageRead{false};
  // Set by the screen frame, so only purges after the image fail.
  run.gauge->onCall = [&](const LinkCall& call) {
    if (call.command == kScreen) imageRead = true;
  };
  run.gauge->fail = [&](const std::string& call) -> FT_STATUS {
    return imageRead && call == "Purge" ? FT_IO_ERROR : FT_OK;
  };
  run.Run(JobReadScreen);
  // One purge for the screen step, then kCloseAttempts failing ones while closing.
  EXPECT_EQ(run.gauge->CountCalls("Purge"), 1 + kCloseAttempts);
  EXPECT_TRUE(run.worker->JobCompleted());  // the image had arrived complete
  EXPECT_EQ(run.log.label, "Проверьте подключение");
}

// An ordinary user's thread cannot leave the idle class once in it, so no step may
// enter it: searching, the materials, the transfers and the close all run as normal.
TEST(Priority, EveryCallOfASessionRunsAtNormalPriority) {
  SessionRun run;
  run.gauge->archive = {MakeArchiveRecord({})};
  run.Run(JobReadArchive, true);
  const auto calls = run.gauge->Calls();
  ASSERT_FALSE(calls.empty());
  // Each call logs the priority its thread ran at.
  for (const LinkCall& call : calls) EXPECT_EQ(call.priority, ThreadPriority::Normal) << call.name;
}

TEST(AllocationFailure, NodeListThatCannotBeAllocatedIsReported) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator ends the program instead of failing the allocation";
#endif
  SessionRun run;
  std::vector<AllocationFailure> reported;
  // The handler records each failure and cancels the session so that it ends.
  const auto previous = InstallAllocationFailureHandler([&](AllocationFailure what) {
    reported.push_back(what);
    run.state.cancel = 1;
  });
  // The largest 32-bit device count makes the node list impossible to allocate.
  run.gauge->reportedDeviceCount = 0xFFFFFFFFu;
  run.Run(JobReadScreen);
  InstallAllocationFailureHandler(previous);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.front(), AllocationFailure::NodeList);
  // The list is never asked for once its storage could not be allocated.
  EXPECT_EQ(run.gauge->CountCalls("GetList"), 0);
}

TEST(OneSessionAtATime, SecondStartIsRefusedWhileTheFirstRuns) {
  SessionRun run;
  run.gauge->descriptions.clear();  // the first session keeps searching
  run.Start(JobReadScreen);
  DeviceState other;
  // A second session on its own state.
  auto second = std::make_shared<DeviceSession>(other);
  EXPECT_TRUE(SessionRunning());
  // StartSession refuses while the first session runs, and the second is never started.
  EXPECT_FALSE(StartSession(second));
  EXPECT_FALSE(second->Started());
  // The launcher refuses too, and says why; the other program state is left as it was.
  other.job = JobReadMaterials;
  // StartDeviceJob also returns null and shows exactly one busy box.
  EXPECT_EQ(StartDeviceJob(other, JobReadScreen, {}), nullptr);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "Прибор занят другой операцией");
  EXPECT_EQ(other.job, JobReadMaterials);
  // CancelSession ends the first session, which RunUntilEnd then waits out.
  CancelSession();
  run.RunUntilEnd();
  EXPECT_FALSE(SessionRunning());
  // A cancel request left behind does not end the next session at once.
  SessionRun next;
  // A cancel set before the start is cleared, so the next job still completes.
  next.state.cancel = 1;
  next.Run(JobReadScreen);
  EXPECT_TRUE(next.worker->JobCompleted());
}

}  // namespace
}  // namespace rz47::test
