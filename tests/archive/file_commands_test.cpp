// The file commands as a state machine: document state, title, files written, boxes
// shown, for each command and answer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "archive/file_commands.h"
#include "archive_bytes.h"
#include "case_name.h"
#include "file_commands_fakes.h"
#include "grid_snapshot.h"
#include "platform/convert_error.h"
#include "table/columns.h"

namespace rz47 {
namespace {

using test::FakeFiles;
using test::FakeUi;
using test::ScriptedBoxes;
using test::Snapshot;

// New uses this folder when the document names no file; kAfterFirstNew places "Arhive 0.rz4" here.
constexpr const char* kProgramFolder = "/opt/rz47";

// Cell (col, row) holds row * 10 + col. Row 4, column 8 is "48" and row 3, column 2 is "32",
// values the Open tests check.
std::string ArchiveOf(int dataRows, int cols = 8) {
  GridData grid(cols, dataRows + 1);
  for (int row = 1; row <= dataRows; ++row) {
    for (int col = 0; col < cols; ++col) grid.SetCell(col, row, std::to_string(row * 10 + col));
  }
  return EncodeGrid(grid);
}

// The members are declared in the order the constructor needs them. commands is built last, from
// references to the objects above it. boxes installs its handler before any command runs and
// restores the previous handler when the fixture is destroyed.
class FileCommandsTest : public ::testing::Test {
 protected:
  // Row 0 holds the language-0 headings from the start, which is why NewLeavesOneEmptyDataRow can
  // find "Время" in cell (1, 0).
  void SetUp() override { WriteHeadings(grid, 0); }

  // A table read from the gauge: `rows` data rows, numbered from 1.
  void FillTable(int rows) {
    // With zero rows, the initial 8 by 9 grid is kept: a heading row and 8 empty rows, the 9 rows
    // the empty-table cases expect.
    if (rows == 0) return;
    // Otherwise the row count becomes rows + 1. FillTable(3) therefore gives the 4 rows seen in
    // the Save and SaveAs cases.
    grid.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row) {
      grid.SetRow(row, {std::to_string(row), "12:00:00", "01.02.2024", "1", std::to_string(row), "B", "10.00", "1500"});
    }
  }

  GridData grid{8, 9};
  DocumentState document;
  FakeFiles files;
  FakeUi ui;
  ScriptedBoxes boxes;
  LanguageSetting language;
  FileCommands commands{grid, document, files, ui, kProgramFolder, language};
};

// --- Every row of the commands' state table, and the save question in front of them. ---

enum class Command { New, Open, Save, SaveAs };

struct TransitionCase {
  const char* name;
  DocumentState start;
  int dataRows;                         // 0: an empty table (heading row and 8 empty rows)
  std::vector<std::string> existing;    // files present before the command
  Command command;
  // The same list fills both the open and the save dialog queues. A command draws only from the
  // queue of the dialog it shows, and leftover dialog answers are not checked.
  std::vector<std::optional<std::string>> choices;  // dialog answers
  std::vector<int> answers;             // question answers
  DocumentState expected;
  int expectedRowCount;
  std::vector<std::string> titles;      // titles set, in order
  std::vector<std::string> saves;       // files written, in order
  std::vector<std::string> boxTexts;    // boxes shown, in order
};

const DocumentState kFresh{};
// kWallSaved and kWallChanged differ only in the last flag. Only kWallChanged draws the save
// question in the transitions.
const DocumentState kWallSaved{"/data", "Wall.rz4", true, false};
const DocumentState kWallChanged{"/data", "Wall.rz4", true, true};
// After New on a fresh table, the document is named "Arhive 0.rz4" in the program folder and
// marked changed, although no file is written.
const DocumentState kAfterFirstNew{kProgramFolder, "Arhive 0.rz4", true, true};

// Each row gives the start state, the table size, the files present, the command and the answers,
// and then the state, row count, titles, writes and boxes expected. For example, New picks "Arhive
// 2.rz4" when the names 0 and 1 are taken, and a title ends in "*" while the document is unsaved.
std::vector<TransitionCase> TransitionCases() {
  return {
      {"NewAtStart", kFresh, 0, {}, Command::New, {}, {}, kAfterFirstNew, 9, {"РЗ-4.7 - Arhive 0.rz4*"}, {}, {}},
      {"NewStepsPastTakenNames", kFresh, 0, {"/opt/rz47/Arhive 0.rz4", "/opt/rz47/Arhive 1.rz4"}, Command::New, {}, {},
       {kProgramFolder, "Arhive 2.rz4", true, true}, 9, {"РЗ-4.7 - Arhive 2.rz4*"}, {}, {}},
      {"NewClearsATableWithData", kFresh, 5, {}, Command::New, {}, {}, kAfterFirstNew, 2,
       {"РЗ-4.7 - Arhive 0.rz4*"}, {}, {}},
      {"NewStaysInTheOpenedFolder", kWallSaved, 3, {"/data/Wall.rz4"}, Command::New, {}, {},
       {"/data", "Wall 0.rz4", true, true}, 2, {"РЗ-4.7 - Wall 0.rz4*"}, {}, {}},
      {"NewStepsTheOpenedName", kWallSaved, 3, {"/data/Wall.rz4", "/data/Wall 0.rz4"}, Command::New, {}, {},
       {"/data", "Wall 1.rz4", true, true}, 2, {"РЗ-4.7 - Wall 1.rz4*"}, {}, {}},
      {"NewAsksAndCancelKeepsEverything", kWallChanged, 3, {"/data/Wall.rz4"}, Command::New, {}, {kIdCancel},
       kWallChanged, 4, {}, {}, {"Сохранить Wall.rz4 ?"}},
      {"NewAsksAndNoGoesOnWithoutSaving", kWallChanged, 3, {"/data/Wall.rz4"}, Command::New, {}, {kIdNo},
       {"/data", "Wall 0.rz4", true, true}, 2, {"РЗ-4.7 - Wall 0.rz4*"}, {}, {"Сохранить Wall.rz4 ?"}},
      {"NewAsksAndYesSavesThenSteps", kWallChanged, 3, {}, Command::New, {}, {kIdYes},
       {"/data", "Wall 0.rz4", true, true}, 2, {"РЗ-4.7 - Wall 0.rz4*"}, {"/data/Wall.rz4"},
       {"Сохранить Wall.rz4 ?"}},
      {"NewOverwriteNoAbortsTheCommand", kWallChanged, 3, {"/data/Wall.rz4"}, Command::New, {}, {kIdYes, kIdNo},
       kWallChanged, 4, {}, {}, {"Сохранить Wall.rz4 ?", "Файл с таким именем Wall.rz4cуществует, Заменить его?"}},
      {"NewOverwriteYesSavesAndGoesOn", kWallChanged, 3, {"/data/Wall.rz4"}, Command::New, {}, {kIdYes, kIdYes},
       {"/data", "Wall 0.rz4", true, true}, 2, {"РЗ-4.7 - Wall 0.rz4*"}, {"/data/Wall.rz4"},
       {"Сохранить Wall.rz4 ?", "Файл с таким именем Wall.rz4cуществует, Заменить его?"}},
      {"OpenReadsTheChosenFile", kFresh, 3, {"/data/Wall.rz4"}, Command::Open, {"/data/Wall.rz4"}, {}, kWallSaved, 6,
       {"РЗ-4.7 - Wall.rz4"}, {}, {}},
      {"OpenDialogCancelledChangesNothing", kWallChanged, 0, {}, Command::Open, {std::nullopt}, {}, kWallChanged, 9,
       {}, {}, {}},
      {"OpenAsksAndCancelNeitherAsksForAFileNorReplaces", kWallChanged, 3, {"/data/Other.rz4"}, Command::Open, {},
       {kIdCancel}, kWallChanged, 4, {}, {}, {"Сохранить Wall.rz4 ?"}},
      {"OpenAsksAndNoReplaces", kWallChanged, 3, {"/data/Other.rz4"}, Command::Open, {"/data/Other.rz4"}, {kIdNo},
       {"/data", "Other.rz4", true, false}, 6, {"РЗ-4.7 - Other.rz4"}, {}, {"Сохранить Wall.rz4 ?"}},
      {"SaveUnmodifiedWritesNothing", kWallSaved, 3, {"/data/Wall.rz4"}, Command::Save, {}, {}, kWallSaved, 4, {}, {},
       {}},
      {"SaveAfterADeletionRewritesTheFile", kWallChanged, 3, {"/data/Wall.rz4"}, Command::Save, {}, {}, kWallSaved, 4,
       {"РЗ-4.7 - Wall.rz4"}, {"/data/Wall.rz4"}, {}},
      {"SaveAfterNewOnTheEmptyTable", kAfterFirstNew, 0, {}, Command::Save, {}, {}, kAfterFirstNew, 9, {}, {},
       {"Архив не считан!"}},
      {"SaveOfANamedTableWithoutANameAsksForOne", {"", "", true, true}, 3, {}, Command::Save, {"/data/Picked.rz4"},
       {}, {"/data", "Picked.rz4", true, false}, 4, {"РЗ-4.7 - Picked.rz4"}, {"/data/Picked.rz4"}, {}},
      {"SaveWithoutANameCancelledChangesNothing", {"", "", true, true}, 3, {}, Command::Save, {std::nullopt}, {},
       {"", "", true, true}, 4, {}, {}, {}},
      {"SaveAsUnnamedAdoptsTheChosenFile", kFresh, 3, {}, Command::SaveAs, {"/data/New.rz4"}, {},
       {"/data", "New.rz4", true, false}, 4, {"РЗ-4.7 - New.rz4"}, {"/data/New.rz4"}, {}},
      {"SaveAsNamedOnlyWritesACopy", kWallChanged, 3, {}, Command::SaveAs, {"/data/Copy.rz4"}, {}, kWallChanged, 4,
       {}, {"/data/Copy.rz4"}, {}},
      {"SaveAsCancelledChangesNothing", kFresh, 3, {}, Command::SaveAs, {std::nullopt}, {}, kFresh, 4, {}, {}, {}},
      {"SaveAsOfTheEmptyTable", kFresh, 0, {}, Command::SaveAs, {"/data/x.rz4"}, {}, kFresh, 9, {}, {},
       {"Архив не считан!"}},
  };
}

class Transition : public FileCommandsTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transition, SetsTheDocumentTitleAndFilesAsTheTableSays) {
  const TransitionCase& c = GetParam();
  document = c.start;
  FillTable(c.dataRows);
  // Each existing file is a real 5-row archive, so opening one gives the 6 rows expected by
  // OpenReadsTheChosenFile and OpenAsksAndNoReplaces.
  for (const std::string& path : c.existing) files.files[path] = ArchiveOf(5);
  ui.openChoices.assign(c.choices.begin(), c.choices.end());
  ui.saveChoices.assign(c.choices.begin(), c.choices.end());
  boxes.answers.assign(c.answers.begin(), c.answers.end());

  switch (c.command) {
    case Command::New: commands.New(); break;
    case Command::Open: commands.Open(); break;
    case Command::Save: commands.Save(); break;
    case Command::SaveAs: commands.SaveAs(); break;
  }

  EXPECT_EQ(document, c.expected);
  EXPECT_EQ(grid.RowCount(), c.expectedRowCount);
  EXPECT_EQ(ui.titles, c.titles);
  EXPECT_EQ(files.saves, c.saves);
  EXPECT_EQ(boxes.Texts(), c.boxTexts);
  // A leftover answer means a question the case scripted was never asked.
  EXPECT_TRUE(boxes.answers.empty()) << "questions left unasked";
}

INSTANTIATE_TEST_SUITE_P(Table, Transition, ::testing::ValuesIn(TransitionCases()),
                         test::CaseName());

TEST_F(FileCommandsTest, NewLeavesOneEmptyDataRowAndWritesNoFile) {
  FillTable(4);
  commands.New();
  // IsEmpty holds even though two rows remain: the heading row and one empty data row.
  EXPECT_TRUE(grid.IsEmpty());
  for (int col = 0; col < 8; ++col) EXPECT_EQ(grid.Cell(col, 1), "") << col;
  EXPECT_EQ(Cp1251ToUtf8(grid.Cell(1, 0)), "Время");  // the heading row stays
  EXPECT_TRUE(files.files.empty());
}

TEST_F(FileCommandsTest, TheSavedFileHoldsTheTable) {
  FillTable(3);
  document = kWallChanged;
  commands.Save();
  GridData reread;
  // The path argument "x" only feeds error messages, so any name works for a decode that is
  // expected to succeed.
  ASSERT_TRUE(DecodeGrid(files.files.at("/data/Wall.rz4"), reread, "x", 0).ok);
  EXPECT_EQ(Snapshot(reread).DataRows(), Snapshot(grid).DataRows());
}

// --- The save question alone: whether the calling command goes on. ---

struct QuestionCase {
  const char* name;
  bool modified;
  int dataRows;
  bool fileExists;
  bool saveFails;
  std::vector<int> answers;
  bool goesOn;
  bool saved;
  int boxes;
};

class SaveQuestion : public FileCommandsTest, public ::testing::WithParamInterface<QuestionCase> {};

// Even when the answer saves the file, SaveQuestion must leave the document state and the title
// untouched.
TEST_P(SaveQuestion, GoesOnOrAbortsAndNeverChangesTheDocument) {
  const QuestionCase& c = GetParam();
  document = {"/data", "Wall.rz4", true, c.modified};
  const DocumentState before = document;
  FillTable(c.dataRows);
  if (c.fileExists) files.files["/data/Wall.rz4"] = ArchiveOf(1);
  if (c.saveFails) files.failingSaves.insert("/data/Wall.rz4");
  boxes.answers.assign(c.answers.begin(), c.answers.end());

  EXPECT_EQ(commands.SaveQuestion(), c.goesOn);
  EXPECT_EQ(files.saves.size(), c.saved ? 1u : 0u);
  EXPECT_EQ(static_cast<int>(boxes.shown.size()), c.boxes);
  EXPECT_EQ(document, before);
  EXPECT_TRUE(ui.titles.empty());
}

// A second box follows only when the file exists, for the overwrite question, or when the save
// fails, for the error. kIdNone, the answer when no box could be shown, stops the command the same
// way Cancel does.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaveQuestion,
    ::testing::Values(QuestionCase{"UnmodifiedIsNotAsked", false, 3, false, false, {}, true, false, 0},
                      QuestionCase{"EmptyTableIsNotAsked", true, 0, false, false, {}, true, false, 0},
                      QuestionCase{"YesWritesANewFile", true, 3, false, false, {kIdYes}, true, true, 1},
                      QuestionCase{"YesThenReplace", true, 3, true, false, {kIdYes, kIdYes}, true, true, 2},
                      QuestionCase{"YesThenDoNotReplace", true, 3, true, false, {kIdYes, kIdNo}, false, false, 2},
                      QuestionCase{"YesThenCancelReplace", true, 3, true, false, {kIdYes, kIdCancel}, false, false, 2},
                      QuestionCase{"No", true, 3, true, false, {kIdNo}, true, false, 1},
                      QuestionCase{"CancelOrEscape", true, 3, true, false, {kIdCancel}, false, false, 1},
                      QuestionCase{"NoBoxCouldBeShown", true, 3, false, false, {kIdNone}, false, false, 1},
                      QuestionCase{"YesButTheSaveFails", true, 3, false, true, {kIdYes}, false, false, 2}),
    test::CaseName());

// Yes on a nameless table opens the Save As dialog and writes the picked file, yet the document
// stays nameless. If the dialog is cancelled, SaveQuestion returns false.
TEST_F(FileCommandsTest, SaveQuestionOfANamelessTableSavesThroughTheDialogWithoutAdoptingIt) {
  FillTable(2);
  document = {"", "", true, true};
  boxes.answers = {kIdYes};
  ui.saveChoices = {"/data/Picked.rz4"};
  EXPECT_TRUE(commands.SaveQuestion());
  EXPECT_EQ(files.saves, std::vector<std::string>{"/data/Picked.rz4"});
  EXPECT_EQ(document, (DocumentState{"", "", true, true}));
  ui.saveChoices = {std::nullopt};
  boxes.answers = {kIdYes};
  EXPECT_FALSE(commands.SaveQuestion());
}

// Rows deleted from a fresh read: the question names the file Save As would offer.
TEST_F(FileCommandsTest, SaveQuestionOfANamelessTableNamesTheFileSaveAsProposes) {
  struct Case {
    std::optional<std::string> proposed;  // Windows-1251
    const char* question;                 // UTF-8
  };
  const Case cases[] = {
      {std::nullopt, "Сохранить Arhive.rz4 ?"},
      {Utf8ToCp1251("Стена.rz4"), "Сохранить Стена.rz4 ?"},
  };
  FillTable(2);
  for (const Case& c : cases) {
    document = {"", "", true, true};
    // Clearing the shown boxes makes index 0 the question of this case alone.
    boxes.shown.clear();
    boxes.answers = {kIdNo};
    // nullopt falls back to the base ProposedSaveAsName; the first case shows that its name is
    // "Arhive.rz4".
    ui.proposedName = c.proposed;
    EXPECT_TRUE(commands.SaveQuestion());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.question);
  }
}

// --- Texts of the questions and messages in both languages. ---

struct LanguageCase {
  int lang;
  std::string question, overwrite, notRead, warning, error;
};

class QuestionTexts : public FileCommandsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(QuestionTexts, AreThePairsOfTheCurrentLanguage) {
  const LanguageCase& c = GetParam();
  language.Set(c.lang);
  FillTable(2);
  document = {"/data", "Arhive 0.rz4", true, true};
  files.files["/data/Arhive 0.rz4"] = ArchiveOf(1);
  files.failingSaves.insert("/data/Arhive 0.rz4");
  // The boxes come in a fixed order: the save question, the overwrite question (because the file
  // exists), and then the error from the failing save.
  boxes.answers = {kIdYes, kIdYes};
  EXPECT_FALSE(commands.SaveQuestion());
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].text, c.question);
  EXPECT_EQ(boxes.shown[0].caption, c.warning);
  // The low four bits of 0x2023 are nonzero, so the scripted handler treats the box as a question
  // and takes an answer. The low bits of 0x10 are zero, so that box is a message answered with OK.
  EXPECT_EQ(boxes.shown[0].flags, 0x2023u);
  EXPECT_EQ(boxes.shown[1].text, c.overwrite);
  EXPECT_EQ(boxes.shown[1].caption, c.warning);
  EXPECT_EQ(boxes.shown[1].flags, 0x2023u);
  EXPECT_EQ(boxes.shown[2].caption, c.error);  // the failed save
  EXPECT_EQ(boxes.shown[2].flags, 0x10u);
  EXPECT_NE(boxes.shown[2].text.find("/data/Arhive 0.rz4"), std::string::npos);

  // Eight by two is a heading row and one empty data row. SaveAs refuses such a table with the
  // "not read" message before writing anything.
  GridData empty(8, 2);
  FileCommands onEmpty(empty, document, files, ui, kProgramFolder, language);
  ui.saveChoices = {"/data/x.rz4"};
  onEmpty.SaveAs();
  EXPECT_EQ(boxes.shown.back().text, c.notRead);
  EXPECT_EQ(boxes.shown.back().caption, c.error);
  EXPECT_EQ(boxes.shown.back().flags, 0x10u);
  for (const test::ShownBox& box : boxes.shown) EXPECT_EQ(box.lang, c.lang) << box.text;  // and so are the buttons
}

INSTANTIATE_TEST_SUITE_P(
    Languages, QuestionTexts,
    ::testing::Values(LanguageCase{0, "Сохранить Arhive 0.rz4 ?", "Файл с таким именем Arhive 0.rz4cуществует, Заменить его?",
                                   "Архив не считан!", "Внимание", "Ошибка"},
                      LanguageCase{1, "Save Arhive 0.rz4 ?", "File with this nameArhive 0.rz4exists, Replace it?",
                                   "Archive not read!", "Warning", "Error"}));

TEST_F(FileCommandsTest, TheRussianOverwriteQuestionStartsItsLastPieceWithALatinC) {
  FillTable(1);
  document = kWallChanged;
  files.files["/data/Wall.rz4"] = ArchiveOf(1);
  boxes.answers = {kIdYes, kIdNo};
  commands.SaveQuestion();
  ASSERT_EQ(boxes.shown.size(), 2u);
  const std::string& text = boxes.shown[1].text;
  // "Wall.rz4" is eight bytes long, so the byte at find + 8 is the first letter after the name.
  EXPECT_EQ(text.substr(text.find("Wall.rz4") + 8, 1), "c");  // 0x63, not Cyrillic
}

// --- Open: record count, headings, the command line. ---

TEST_F(FileCommandsTest, OpenSetsTheRecordCountAndWritesTheHeadingsOfTheCurrentLanguage) {
  language.Set(1);
  // Nine columns: the ninth heading stays empty, and cell (8, 4) is 4 * 10 + 8.
  files.files["/data/Wide.rz4"] = ArchiveOf(4, 9);
  ui.openChoices = {"/data/Wide.rz4"};
  commands.Open();
  // The record count is the number of data rows, 4, one less than the 5 grid rows.
  EXPECT_EQ(grid.ArchiveRecordCount(), 4u);
  EXPECT_EQ(grid.ColCount(), 9);
  std::vector<std::string> headings;
  const Snapshot loaded(grid);
  for (const std::string& cell : loaded.cells[0]) headings.push_back(Cp1251ToUtf8(cell));
  EXPECT_EQ(headings, (std::vector<std::string>{"№", "Time", "Date", "Series", "Number", "Material",
                                                               "Thickness, mm", "Speed Sound, m/s", ""}));
  EXPECT_EQ(grid.Cell(8, 4), "48");
  EXPECT_EQ(ui.titles, std::vector<std::string>{"RZ-4.7 - Wide.rz4"});
  EXPECT_EQ(ui.opened, std::vector<std::string>{"/data/Wide.rz4"});
}

// A kept read opens as a copy: its rows, but no name, so Save goes through the
// dialog and never writes over the kept file.
TEST_F(FileCommandsTest, OpenCopyTakesTheRowsButNotTheName) {
  files.files["/home/u/reads/2026-12-12 14-03-07.rz4"] = ArchiveOf(3);
  commands.OpenCopy("/home/u/reads/2026-12-12 14-03-07.rz4");
  EXPECT_EQ(grid.ArchiveRecordCount(), 3u);
  EXPECT_EQ(grid.Cell(2, 3), "32");
  // The name fields are empty and the third flag is false, so the next Save has to ask for a file.
  EXPECT_EQ(document, (DocumentState{"", "", false, true}));
  EXPECT_EQ(ui.opened, std::vector<std::string>{"/home/u/reads/2026-12-12 14-03-07.rz4"});
  const std::string kept = files.files["/home/u/reads/2026-12-12 14-03-07.rz4"];
  ui.saveChoices = {"/home/u/Wall.rz4"};
  commands.Save();
  EXPECT_EQ(ui.saveDialogs, 1);
  EXPECT_EQ(files.files["/home/u/reads/2026-12-12 14-03-07.rz4"], kept);
  EXPECT_TRUE(files.files.contains("/home/u/Wall.rz4"));
  EXPECT_EQ(document, (DocumentState{"/home/u", "Wall.rz4", true, false}));
}

// The fake holds only the absolute key, so the load succeeds only if OpenPath joins the working
// folder to the relative name.
TEST_F(FileCommandsTest, ARelativeCommandLinePathIsTakenFromTheWorkingFolder) {
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string folder = cwd;
  files.files[folder + "/My Wall.rz4"] = ArchiveOf(2);
  commands.OpenPath("My Wall.rz4");
  EXPECT_EQ(document, (DocumentState{folder, "My Wall.rz4", true, false}));
  EXPECT_EQ(grid.ArchiveRecordCount(), 2u);
}

TEST_F(FileCommandsTest, AFileNameTheCodePageCannotSpellIsStillSavedToItself) {
  const std::string path = "/data/M\xC3\xBCller \xE2\x84\x96 1.rz4";  // "Müller № 1.rz4" in UTF-8
  files.files[path] = ArchiveOf(3);
  commands.OpenPath(path);
  // Windows-1251 has no "ü", so the shown name gets "?" in its place. The save path and the
  // stepped name below keep the exact UTF-8 bytes.
  EXPECT_EQ(Cp1251ToUtf8(document.archiveName), "M?ller № 1.rz4");  // the title shows what it can
  document.modified = true;  // a row was deleted
  commands.Save();
  EXPECT_EQ(files.saves, std::vector<std::string>{path});
  commands.New();  // steps the exact name
  EXPECT_EQ(commands.CurrentPath(), "/data/M\xC3\xBCller \xE2\x84\x96 2.rz4");
}

// --- Failures change nothing and are reported once. ---

TEST_F(FileCommandsTest, AFailedSaveKeepsTheFlagsAndTheTitle) {
  FillTable(3);
  files.failingSaves = {"/data/Wall.rz4", "/data/New.rz4"};
  // kWallChanged is named, so it goes through Save. kFresh is not, so it goes through SaveAs with
  // New.rz4, which also fails.
  for (DocumentState start : {kWallChanged, kFresh}) {
    document = start;
    boxes.shown.clear();
    ui.saveChoices = {"/data/New.rz4"};
    if (start.named) commands.Save();
    else commands.SaveAs();
    EXPECT_EQ(document, start);
    EXPECT_TRUE(ui.titles.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
    EXPECT_EQ(boxes.shown[0].flags, 0x10u);
    EXPECT_NE(boxes.shown[0].text.find("disk full"), std::string::npos);
  }
}

TEST_F(FileCommandsTest, AFailedOpenKeepsTableNamesFlagsTitleAndRecordCount) {
  FillTable(3);
  document = kWallSaved;
  grid.SetArchiveRecordCount(3);
  const Snapshot before(grid);
  // The archive claims 100 rows but holds a single cell, so decoding refuses it. Missing.rz4 is
  // not in the fake at all. Both must give exactly one error box naming the path.
  files.files["/data/Bad.rz4"] = test::ArchiveBytes().Int(8).Int(100).Cell("1").str();
  for (const char* path : {"/data/Bad.rz4", "/data/Missing.rz4"}) {
    boxes.shown.clear();
    ui.openChoices = {path};
    commands.Open();
    EXPECT_EQ(Snapshot(grid), before) << path;
    EXPECT_EQ(document, kWallSaved) << path;
    EXPECT_EQ(grid.ArchiveRecordCount(), 3u) << path;
    EXPECT_TRUE(ui.titles.empty()) << path;
    EXPECT_TRUE(ui.opened.empty()) << path;
    ASSERT_EQ(boxes.shown.size(), 1u) << path;
    EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
    EXPECT_NE(boxes.shown[0].text.find(path), std::string::npos) << boxes.shown[0].text;
  }
}

TEST_F(FileCommandsTest, NewStopsAtANameItCannotStepWithTheTableClearedAndTheNameKept) {
  FillTable(3);
  // 2147483648 is one more than INT_MAX, so stepping the number throws EConvertError. The throw
  // comes after the table is cleared to 2 rows and marked changed, but before the name or title is
  // set.
  const DocumentState start{"/data", "Big 2147483648.rz4", true, false};
  document = start;
  // The document is unmodified, so New asks no question before it clears the table.
  files.files["/data/Big 2147483648.rz4"] = ArchiveOf(1);
  EXPECT_THROW(commands.New(), EConvertError);
  EXPECT_EQ(grid.RowCount(), 2);
  EXPECT_TRUE(document.named);
  EXPECT_TRUE(document.modified);
  EXPECT_EQ(document.archiveName, start.archiveName);
  EXPECT_TRUE(ui.titles.empty());
}

}  // namespace
}  // namespace rz47
