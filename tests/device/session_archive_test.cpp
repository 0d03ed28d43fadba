// The archive job end to end against the scripted gauge: materials first while
// needed, the records asked for, checks and restarts, progress, and the delivery.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/materials.h"
#include "device/progress.h"
#include "session_harness.h"
#include "platform/format_settings.h"

namespace rz47::test {
namespace {

// Collects the index of each 0x03 record request in call order, so a restart shows as indices
// starting again from 0.
std::vector<int> ArchiveIndicesAsked(const FakeGauge& gauge) {
  std::vector<int> out;
  for (const LinkCall& c : gauge.Calls()) {
    if (c.command == 0x03) out.push_back(c.index);
  }
  return out;
}

TEST(ArchiveJob, ReadsMaterialsThenTheRecordsIntoAnEmptyTable) {
  SessionRun run;
  // Record s has seconds s and material s-1. The three rows therefore end in :01, :02 and :03 and
  // use materials 0, 1 and 2.
  for (int s = 1; s <= 3; ++s) run.gauge->archive.push_back(MakeArchiveRecord({.sec = s, .material = s - 1}));
  // Passing true sets needMaterials, which puts the materials read ahead of the version request.
  run.Run(JobReadArchive, true);

  ASSERT_TRUE(run.worker->JobCompleted());
  // Materials first (13 reads), then version, parameters, the three records.
  std::vector<int> expected(13, 0x04);
  expected.insert(expected.end(), {0x01, 0x02, 0x03, 0x03, 0x03});
  EXPECT_EQ(run.gauge->CommandsSent(), expected);
  EXPECT_EQ(ArchiveIndicesAsked(*run.gauge), (std::vector<int>{0, 1, 2}));
  // A completed materials read clears the flag.
  EXPECT_EQ(run.state.needMaterials.load(), 0);
  EXPECT_EQ(run.grid.ArchiveRecordCount(), 3u);

  // The harness grid starts with nine empty rows, and the delivery leaves the heading plus exactly
  // the three records.
  ASSERT_EQ(run.grid.RowCount(), 4);
  EXPECT_EQ(run.grid.CellString(0, 3), "3");
  EXPECT_EQ(run.grid.CellString(1, 3), "09:05:03");
  // Column 5 shows the name read from the gauge for the record's material, kept as the gauge's
  // cp1251 bytes.
  EXPECT_EQ(run.grid.CellString(5, 1), "\xCC\xE0\xF2" "0");  // the gauge's name "Мат0"
  EXPECT_EQ(run.grid.CellString(5, 3), "\xCC\xE0\xF2" "2");

  // Progress: materials 1..4, version 10, parameters 20, records 46, 73, 100.
  const std::vector<int>& p = run.log.progress;
  // Each listed value must appear somewhere, and the whole sequence never goes down.
  for (int value : {1, 4, 10, 20, 46, 73, 100}) EXPECT_NE(std::find(p.begin(), p.end(), value), p.end()) << value;
  EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
  // "Ready" and the bar hidden, then the window closes.
  const auto& e = run.log.events;
  const auto ready = std::find(e.begin(), e.end(), "label Готово");
  const auto hidden = std::find(e.begin(), e.end(), "visible 0");
  const auto closed = std::find(e.begin(), e.end(), "close");
  // The order is checked by iterator position, and comparing closed with end also requires that
  // the window really closed.
  EXPECT_TRUE(ready < hidden && hidden < closed && closed != e.end());
  EXPECT_TRUE(run.log.Saw("label Чтение архива"));
  EXPECT_TRUE(run.log.Saw("title Чтение данных"));
}

TEST(ArchiveJob, AManyRecordReadShowsEachProgressValueOnce) {
  // The worker waits for the window at every hand-over; one per record would make
  // a long read wait 1,600 times for 80 different bar positions.
  SessionRun run;
  constexpr int kRecords = 1600;
  // Seconds cycle through 0..59, keeping every record's time valid.
  for (int i = 0; i < kRecords; ++i) run.gauge->archive.push_back(MakeArchiveRecord({.sec = i % 60}));
  run.Run(JobReadArchive, false);
  ASSERT_TRUE(run.worker->JobCompleted());
  EXPECT_EQ(run.grid.RowCount(), kRecords + 1);

  // The expected hand-overs are ArchiveProgress for each record index. Only values above
  // kProgressParamsDone are kept, and a value equal to the one before it is dropped.
  std::vector<int> expected;
  for (int j = 0; j < kRecords; ++j) {
    const int value = ArchiveProgress(j, kRecords);
    if (value > kProgressParamsDone && (expected.empty() || expected.back() != value)) expected.push_back(value);
  }
  std::vector<int> shown;
  for (int value : run.log.progress) {
    if (value > kProgressParamsDone) shown.push_back(value);
  }
  // The records' values in order, each once, then the 100 of the end.
  ASSERT_GE(shown.size(), expected.size());
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_TRUE(std::all_of(shown.begin() + static_cast<long>(expected.size()), shown.end(),
                          [](int value) { return value == 100; }));
}

TEST(ArchiveJob, WithoutNeedMaterialsVersionComesFirst) {
  SessionRun run;
  run.gauge->archive = {MakeArchiveRecord({})};
  run.Run(JobReadArchive, false);
  // Without needMaterials no 0x04 is sent: version, parameters, then the one record.
  EXPECT_EQ(run.gauge->CommandsSent(), (std::vector<int>{0x01, 0x02, 0x03}));
}

TEST(ArchiveJob, EmptyArchiveShowsNoDataPausesAndAddsOneRow) {
  SessionRun run;
  // A stale record count of 7, which the empty read must reset.
  run.grid.SetArchiveRecordCount(7);
  run.Run(JobReadArchive);
  EXPECT_TRUE(run.worker->JobCompleted());
  EXPECT_EQ(run.grid.ArchiveRecordCount(), 0u);
  // The job asks the UI thread for exactly one pause, of 300 ms.
  EXPECT_EQ(run.uiPauses, (std::vector<long>{300}));
  const auto& e = run.log.events;
  const auto noData = std::find(e.begin(), e.end(), "label Данных нет");
  EXPECT_LT(noData, std::find(e.begin(), e.end(), "close"));
  EXPECT_FALSE(run.log.Saw("label Готово"));  // the no-data text stays
  // The nine-row harness grid grows by one row.
  EXPECT_EQ(run.grid.RowCount(), 10);
  const std::vector<int> sent = run.gauge->CommandsSent();
  // No record request is made when the archive holds none.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x03), 0);
}

// A table with two filled rows keeps its three rows on an empty archive, whereas the empty harness
// grid grows to ten.
TEST(ArchiveJob, TableWithRowsKeepsThemOnAnEmptyArchive) {
  SessionRun run;
  run.grid.SetRowCount(3);
  run.grid.SetRow(1, {"1", "10:00:00", "01.01.2015", "1", "1", "x", "1,00", "1"});
  run.grid.SetRow(2, {"2", "10:00:01", "01.01.2015", "1", "1", "x", "1,00", "1"});
  run.Run(JobReadArchive);
  EXPECT_EQ(run.grid.RowCount(), 3);
  EXPECT_EQ(run.grid.ArchiveRecordCount(), 0u);
}

TEST(ArchiveJob, ReadingTheSameArchiveTwiceAppendsNothing) {
  SessionRun first;
  for (int s = 0; s < 4; ++s) first.gauge->archive.push_back(MakeArchiveRecord({.sec = s}));
  first.Run(JobReadArchive);
  ASSERT_EQ(first.grid.RowCount(), 5);
  SessionRun second;
  // The second run starts from the first run's filled table and the same four records. Every
  // record is therefore already there, and the row count stays at heading plus four.
  second.grid = first.grid;
  second.gauge->archive = first.gauge->archive;
  second.Run(JobReadArchive);
  EXPECT_EQ(second.grid.RowCount(), 5);
}

TEST(ArchiveJob, DamagedParameterBlockIsAskedAgainWithoutAnErrorStatus) {
  SessionRun run;
  run.gauge->archive = {MakeArchiveRecord({})};
  // Only the first parameter request gets a bad CRC, and every other request is answered normally.
  run.gauge->reply = [](int command, int, int attempt) {
    return command == 0x02 && attempt == 1 ? Reply::BadCrc : Reply::Normal;
  };
  run.Run(JobReadArchive);
  // The CRC error shows a box, yet the link-error label never appears. The parameters are simply
  // asked again, twice in all, and the job completes.
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, "Ошибка контрольной суммы");
  EXPECT_EQ(run.boxes[0].caption, "Внимание");
  EXPECT_EQ(run.boxes[0].flags, 0x10u);
  EXPECT_FALSE(run.log.Saw("label Ошибка связи"));
  const std::vector<int> sent = run.gauge->CommandsSent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 0x02), 2);
  EXPECT_TRUE(run.worker->JobCompleted());
}

// One way record 5's first answer can fail, and whether that failure is of the boxed kind.
struct RecordFaultCase {
  const char* name;
  Reply fault;
  bool box;  // a checked-block failure (message, status 4, restart from 0)
};

class RecordFaultTest : public testing::TestWithParam<RecordFaultCase> {};

TEST_P(RecordFaultTest, FaultAtRecordFive) {
  const RecordFaultCase& c = GetParam();
  SessionRun run;
  for (int s = 0; s < 8; ++s) run.gauge->archive.push_back(MakeArchiveRecord({.sec = s}));
  // Only attempt 1 of a request for record 5 fails.
  run.gauge->reply = [&](int command, int index, int attempt) {
    return command == 0x03 && index == 5 && attempt == 1 ? c.fault : Reply::Normal;
  };
  // lang 1 selects the English texts checked below.
  run.lang = 1;
  run.Run(JobReadArchive);
  ASSERT_TRUE(run.worker->JobCompleted()) << c.name;
  // Every record still arrives once: heading plus eight rows.
  EXPECT_EQ(run.grid.RowCount(), 9) << c.name;
  const std::vector<int> asked = ArchiveIndicesAsked(*run.gauge);
  if (c.box) {
    // A bad CRC or a wrong echo restarts the records from index 0, so 0..5 is asked twice before 6
    // and 7.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7})) << c.name;
    ASSERT_EQ(run.boxes.size(), 1u) << c.name;
    EXPECT_EQ(run.boxes[0].text, "CRC16 Error") << c.name;
    EXPECT_EQ(run.boxes[0].caption, "Warning") << c.name;
    EXPECT_TRUE(run.log.Saw("label Link Error")) << c.name;
    // The bar falls back to the start of the records.
    const auto& p = run.log.progress;
    // After the restart the bar drops back to the records' start, so the progress sequence goes
    // down.
    EXPECT_FALSE(std::is_sorted(p.begin(), p.end())) << c.name;
  } else {
    // A short or missing answer only repeats the request for index 5.
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 6, 7})) << c.name;
    EXPECT_TRUE(run.boxes.empty()) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, RecordFaultTest,
                         testing::Values(RecordFaultCase{"bad CRC", Reply::BadCrc, true},
                                         RecordFaultCase{"echo of another index", Reply::WrongEcho, true},
                                         RecordFaultCase{"short record: another attempt", Reply::Short, false},
                                         RecordFaultCase{"no answer: another attempt", Reply::Silent, false}));

TEST(ArchiveJob, TimesAreWrittenHhMmSsFromTheFirstSessionOn) {
  // A 12-hour pattern is installed before the session so that its replacement can be seen.
  FormatSettings fs = CurrentFormatSettings();
  fs.longTimeFormat = "h:mm:ss AP";
  SetFormatSettings(fs);
  SessionRun run;
  run.Run(JobReadScreen);
  // Even a screen job leaves the global long time format as "hh:mm:ss".
  EXPECT_EQ(CurrentFormatSettings().longTimeFormat, "hh:mm:ss");
}

TEST(ArchiveJob, ParameterBitsInAnyPositionAskForRecordsFromZero) {
  SessionRun run;
  for (int s = 0; s < 3; ++s) run.gauge->archive.push_back(MakeArchiveRecord({.sec = s}));
  run.Run(JobReadArchive);
  // Records are asked for from index 0 up, one request each.
  EXPECT_EQ(ArchiveIndicesAsked(*run.gauge), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace rz47::test
