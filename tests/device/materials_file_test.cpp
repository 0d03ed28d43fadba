// The materials file: what it takes, what it refuses (naming the line and why, a
// control character escaped), the names it cuts to the gauge's 20 characters, its
// round trip, and the difference a write would make, never with raw control bytes.
#include <gtest/gtest.h>

#include <string>

#include "device/materials_file.h"
#include "platform/cp1251.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

using namespace std::string_literals;

// 13 material lines ("N<TAB>Материал N<TAB>100N"), with line `replaced` (1-based,
// 0 for none) given as `replacement`.
std::string Lines(int replaced = 0, const std::string& replacement = "", const std::string& end = "\n") {
  // Builds 13 lines: j, a TAB, "Материал j", a TAB and 1000 + j, so the speeds run from "1001" to
  // "1013".
  std::string file;
  for (int j = 1; j <= 13; ++j) {
    // For the replaced line, the whole line, number included, is `replacement`. An empty
    // replacement gives an empty line. `end` follows every line, the last one too.
    file += (j == replaced ? replacement : std::to_string(j) + "\tМатериал " + std::to_string(j) + "\t" +
                                               std::to_string(1000 + j)) +
            end;
  }
  return file;
}

// If the parse failed, the expectation reports the error message converted from Windows-1251, and
// an empty MaterialsFile is returned so the test can go on.
MaterialsFile FileOf(const std::variant<MaterialsFile, MaterialsFileError>& parsed) {
  EXPECT_TRUE(std::holds_alternative<MaterialsFile>(parsed))
      << Cp1251ToUtf8(std::get<MaterialsFileError>(parsed).message);
  return std::holds_alternative<MaterialsFile>(parsed) ? std::get<MaterialsFile>(parsed) : MaterialsFile{};
}

MaterialTable TableOf(const std::variant<MaterialsFile, MaterialsFileError>& parsed) {
  return FileOf(parsed).materials;
}

// `name4` and `speed4` are the expected name and speed text of the fourth material, index 3.
struct AcceptedCase {
  const char* name;
  std::string file;
  std::string name4;   // UTF-8
  std::string speed4;
};

class AcceptedFile : public testing::TestWithParam<AcceptedCase> {};

// An accepted file reports no cut names. The speed is kept as the text in the file, so " 65535 "
// keeps its blanks.
TEST_P(AcceptedFile, GivesThirteenMaterials) {
  const MaterialsFile file = FileOf(ParseMaterialsFile(GetParam().file, 0));
  const MaterialTable& table = file.materials;
  EXPECT_TRUE(file.cutNames.empty()) << GetParam().name;
  EXPECT_EQ(Cp1251ToUtf8(table[3].name), GetParam().name4) << GetParam().name;
  EXPECT_EQ(table[3].speed, GetParam().speed4) << GetParam().name;
  EXPECT_EQ(Cp1251ToUtf8(table[12].name), "Материал 13") << GetParam().name;
  EXPECT_EQ(table[12].speed, "1013") << GetParam().name;
}

// CR LF line ends and trailing empty lines are accepted. A single leading "#" line is skipped. A
// byte order mark is skipped. The first field is not checked ("x" is accepted). An empty name is
// allowed. A name of exactly 20 characters is not cut.
INSTANTIATE_TEST_SUITE_P(
    Files, AcceptedFile,
    testing::Values(AcceptedCase{"plain", Lines(), "Материал 4", "1004"},
                    AcceptedCase{"CR LF and trailing empty lines", Lines(0, "", "\r\n") + "\r\n\n", "Материал 4", "1004"},
                    AcceptedCase{"comment line first", "# saved 12.12.2026\n" + Lines(), "Материал 4", "1004"},
                    AcceptedCase{"byte order mark", "\xEF\xBB\xBF" + Lines(), "Материал 4", "1004"},
                    AcceptedCase{"number ignored, empty name, blanks around speed",
                                 Lines(4, "x\t\t 65535 "), "", " 65535 "},
                    AcceptedCase{"name of 20 characters", Lines(4, "4\tЖелезобетон М400 ст.\t0"),
                                 "Железобетон М400 ст.", "0"}));

// `line` is the 1-based line of the file, counting any comment line.
struct RefusedCase {
  const char* name;
  std::string file;
  int line;
  std::string ru;  // the message in Russian
  std::string en;
};

class RefusedFile : public testing::TestWithParam<RefusedCase> {};

// Both languages must report the same line. Only the message text differs.
TEST_P(RefusedFile, NamesTheLineAndWhy) {
  for (int lang : {0, 1}) {
    const auto parsed = ParseMaterialsFile(GetParam().file, lang);
    ASSERT_TRUE(std::holds_alternative<MaterialsFileError>(parsed)) << GetParam().name;
    const MaterialsFileError& error = std::get<MaterialsFileError>(parsed);
    EXPECT_EQ(error.line, GetParam().line) << GetParam().name;
    EXPECT_EQ(Cp1251ToUtf8(error.message), lang == 0 ? GetParam().ru : GetParam().en) << GetParam().name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    testing::Values(
        RefusedCase{"empty file", "", 1, "Строка 1: строки нет, в файле должно быть 13 строк материалов",
                    "Line 1: the line is missing, the file must hold 13 lines of materials"},
        RefusedCase{"twelve lines after a comment", "# c\n" + Lines().substr(0, Lines().rfind("\n13\t") + 1), 14,
                    "Строка 14: строки нет, в файле должно быть 13 строк материалов",
                    "Line 14: the line is missing, the file must hold 13 lines of materials"},
        RefusedCase{"fourteen lines", Lines() + "14\tx\t1\n", 14,
                    "Строка 14: лишняя строка, в файле должно быть 13 строк материалов",
                    "Line 14: one line too many, the file must hold 13 lines of materials"},
        RefusedCase{"second comment line", "# a\n# b\n" + Lines(), 2,
                    "Строка 2: нужны три поля через TAB: номер, название, скорость",
                    "Line 2: three fields separated by TAB are needed: number, name, speed"},
        RefusedCase{"empty line inside", Lines(7, ""), 7, "Строка 7: нужны три поля через TAB: номер, название, скорость",
                    "Line 7: three fields separated by TAB are needed: number, name, speed"},
        RefusedCase{"four fields", Lines(2, "2\ta\t1\tx"), 2,
                    "Строка 2: нужны три поля через TAB: номер, название, скорость",
                    "Line 2: three fields separated by TAB are needed: number, name, speed"},
        RefusedCase{"blanks instead of TAB", Lines(3, "3 a 1"), 3,
                    "Строка 3: нужны три поля через TAB: номер, название, скорость",
                    "Line 3: three fields separated by TAB are needed: number, name, speed"},
        // A long name is cut, but what the gauge cannot show is refused wherever it stands.
        RefusedCase{"foreign character after the 20th", Lines(6, "6\tЖелезобетон М400 ст. 日\t1"), 6,
                    "Строка 6: в названии есть знаки, которых прибор не знает",
                    "Line 6: the name holds characters the gauge cannot show"},
        RefusedCase{"long name with a bad speed", Lines(5, "5\tЖелезобетон М400 ст. и т.д.\t-1"), 5,
                    "Строка 5: скорость звука должна быть целым числом от 0 до 65535",
                    "Line 5: the speed of sound must be a whole number from 0 to 65535"},
        RefusedCase{"name the gauge cannot show", Lines(6, "6\tStahl 日本\t1"), 6,
                    "Строка 6: в названии есть знаки, которых прибор не знает",
                    "Line 6: the name holds characters the gauge cannot show"},
        RefusedCase{"speed beyond 16 bits", Lines(1, "1\tx\t65536"), 1,
                    "Строка 1: скорость звука должна быть целым числом от 0 до 65535",
                    "Line 1: the speed of sound must be a whole number from 0 to 65535"},
        RefusedCase{"speed not a number", "# c\n" + Lines(13, "13\tx\t12a"), 14,
                    "Строка 14: скорость звука должна быть целым числом от 0 до 65535",
                    "Line 14: the speed of sound must be a whole number from 0 to 65535"},
        RefusedCase{"empty speed", Lines(9, "9\tx\t"), 9,
                    "Строка 9: скорость звука должна быть целым числом от 0 до 65535",
                    "Line 9: the speed of sound must be a whole number from 0 to 65535"},
        // A control character is named escaped; the gauge would end the name at a zero
        // byte and act on ESC. The first one in the name is named, even past the 20th
        // character, and before a bad speed.
        RefusedCase{"zero byte", Lines(2, "2\tCon\0crete\t1"s), 2,
                    "Строка 2: в названии управляющий знак \\x00", "Line 2: the name holds the control character \\x00"},
        RefusedCase{"ESC sequence", "# c\n" + Lines(3, "3\t\x1B[2JБетон\t1"), 4,
                    "Строка 4: в названии управляющий знак \\x1B", "Line 4: the name holds the control character \\x1B"},
        RefusedCase{"DEL", Lines(13, "13\tab\x7F\t1"), 13, "Строка 13: в названии управляющий знак \\x7F",
                    "Line 13: the name holds the control character \\x7F"},
        RefusedCase{"unit separator", Lines(1, "1\ta\x1F\t1"), 1, "Строка 1: в названии управляющий знак \\x1F",
                    "Line 1: the name holds the control character \\x1F"},
        RefusedCase{"C1 control the codec keeps", Lines(1, "1\ta\xC2\x98\t1"), 1,
                    "Строка 1: в названии управляющий знак \\x98", "Line 1: the name holds the control character \\x98"},
        RefusedCase{"control after the 20th character and a bad speed",
                    Lines(7, "7\tЖелезобетон М400 ст. \x07\tx"), 7, "Строка 7: в названии управляющий знак \\x07",
                    "Line 7: the name holds the control character \\x07"}));

// Both strings are UTF-8. `stored` equals `written` when no cut is expected.
struct CutCase {
  const char* name;
  std::string written;  // the name in the file, UTF-8
  std::string stored;   // what the gauge gets
};

class NameCut : public testing::TestWithParam<CutCase> {};

// Line 4 of a file after a comment line is the file's fifth; the table holds the name
// as the gauge will, and the cut is reported with the file's line in either language.
TEST_P(NameCut, KeepsTheFirstTwentyCharactersAndSaysWhere) {
  const CutCase& c = GetParam();
  const MaterialsFile file = FileOf(ParseMaterialsFile("# c\n" + Lines(4, "4\t" + c.written + "\t1004"), 0));
  EXPECT_EQ(Cp1251ToUtf8(file.materials[3].name), c.stored) << c.name;
  // The entry after the cut name is unaffected.
  EXPECT_EQ(Cp1251ToUtf8(file.materials[4].name), "Материал 5") << c.name;
  // A name of 20 characters or fewer produces no cut report.
  if (c.stored == c.written) {
    EXPECT_TRUE(file.cutNames.empty()) << c.name;
    return;
  }
  ASSERT_EQ(file.cutNames.size(), 1u) << c.name;
  // A cut name records the file line, the full name and the stored name, both names in
  // Windows-1251.
  EXPECT_EQ(file.cutNames[0], (CutMaterialName{5, Utf8ToCp1251(c.written), Utf8ToCp1251(c.stored)})) << c.name;
  // One description per cut name, in each language.
  const auto ru = DescribeCutNames(file.cutNames, 0);
  const auto en = DescribeCutNames(file.cutNames, 1);
  ASSERT_EQ(ru.size(), 1u);
  ASSERT_EQ(en.size(), 1u);
  // The Russian text quotes names with «», the English text with straight double quotes.
  EXPECT_EQ(Cp1251ToUtf8(ru[0]),
            "Строка 5: название «" + c.written + "» длиннее 20 знаков, прибор получит «" + c.stored + "»");
  EXPECT_EQ(Cp1251ToUtf8(en[0]), "Line 5: the name \"" + c.written + "\" is longer than 20 characters, the gauge gets \"" +
                                     c.stored + "\"");
}

// The limit counts characters in Windows-1251, one byte each, not UTF-8 bytes: every Cyrillic
// letter and «, №, — count as one. A blank in 21st place is still cut and reported, since `stored`
// then differs from `written`.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCut,
    testing::Values(CutCase{"exactly 20 Cyrillic", "Железобетон М400 ст.", "Железобетон М400 ст."},
                    CutCase{"exactly 20 Latin", "Reinforced concrete2", "Reinforced concrete2"},
                    CutCase{"21 Cyrillic", "Железобетон М400 ст..", "Железобетон М400 ст."},
                    // The 21st character is a blank: the gauge gets the 20 before it.
                    CutCase{"21 with a blank last", "Reinforced concrete2 ", "Reinforced concrete2"},
                    CutCase{"long Cyrillic", "Керамзитобетон на цементном вяжущем", "Керамзитобетон на це"},
                    CutCase{"long Latin", "Expanded clay aggregate concrete", "Expanded clay aggreg"},
                    CutCase{"long with Windows-1251 punctuation", "«Кирпич» № 5 — облицовочный",
                            "«Кирпич» № 5 — облиц"}));

TEST(MaterialsFile, EveryCutNameIsListedInFileOrder) {
  std::string file = Lines(2, "2\t" + std::string(25, 'a') + "\t1");
  const std::string last = "13\tМатериал 13";
  file.replace(file.find(last), last.size(), "13\t" + std::string(21, 'b'));
  const MaterialsFile parsed = FileOf(ParseMaterialsFile(file, 1));
  ASSERT_EQ(parsed.cutNames.size(), 2u);
  EXPECT_EQ(parsed.cutNames[0].line, 2);
  EXPECT_EQ(parsed.cutNames[1].line, 13);
  EXPECT_EQ(parsed.materials[12].name, std::string(20, 'b'));
  EXPECT_EQ(DescribeCutNames(parsed.cutNames, 1).size(), 2u);
}

// The names are stored in Windows-1251 and include «», and the numbers 0 to 12 go into the first
// field.
TEST(MaterialsFile, WhatIsSavedReadsBackTheSame) {
  MaterialTable table;
  std::array<std::string, kGaugeMaterialCount> numbers;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    table[j] = {Utf8ToCp1251("Сталь «" + std::to_string(j) + "»"), std::to_string(5900 + j)};
    numbers[j] = std::to_string(j);
  }
  // Written in either language, read in either.
  for (int lang : {0, 1}) {
    // The file begins with a "# " line, the single comment the parser allows. Each material is
    // then written as number, TAB, name, TAB, speed.
    const std::string file = FormatMaterialsFile(table, numbers, lang);
    EXPECT_TRUE(file.starts_with("# ")) << file;
    EXPECT_NE(file.find("\n12\tСталь «12»\t5912\n"), std::string::npos) << file;
    // Reading the file in the other language gives the same table, so the file contents do not
    // depend on the language.
    EXPECT_EQ(TableOf(ParseMaterialsFile(file, 1 - lang)), table);
  }
}

// `lines` are the expected change descriptions for the modified table.
struct ChangeCase {
  const char* name;
  int row;  // 0-based material changed, -1 for none
  MaterialEntry after;
  std::vector<std::string> lines;
};

class MaterialChanges : public testing::TestWithParam<ChangeCase> {};

// Material j starts as name "m" followed by j, with speed 100 + j.
TEST_P(MaterialChanges, ListsTheChangedRows) {
  MaterialTable before;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    before[j].name = std::to_string(j).insert(0, 1, 'm');
    before[j].speed = std::to_string(100 + j);
  }
  MaterialTable after = before;
  if (GetParam().row >= 0) after[GetParam().row] = GetParam().after;
  // Each changed row is described as its 1-based number, the old name and speed, "->", then the
  // new name and speed, all separated by TABs.
  EXPECT_EQ(DescribeMaterialChanges(before, after), GetParam().lines) << GetParam().name;
  // The Russian question must contain every change line, and must contain "->" exactly when
  // something changed.
  const std::string question = MaterialsWriteQuestion(before, after, 0);
  for (const std::string& line : GetParam().lines) EXPECT_NE(question.find(line), std::string::npos) << question;
  EXPECT_EQ(question.find("->") == std::string::npos, GetParam().lines.empty()) << question;
}

// " 0104" is treated as the same speed as 104, so it is no change. An emptied speed is a change.
// Control bytes, CR included, are shown as \xHH with uppercase hex, while printable bytes such as
// "[31m" stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Tables, MaterialChanges,
    testing::Values(ChangeCase{"nothing", -1, {}, {}},
                    ChangeCase{"same speed written differently", 4, {"m4", " 0104"}, {}},
                    ChangeCase{"name", 0, {"Steel", "100"}, {"1\tm0\t100\t->\tSteel\t100"}},
                    ChangeCase{"speed", 12, {"m12", "5920"}, {"13\tm12\t112\t->\tm12\t5920"}},
                    ChangeCase{"speed emptied", 6, {"m6", ""}, {"7\tm6\t106\t->\tm6\t"}},
                    // What a gauge (or an older write) holds is shown, never sent raw to a terminal.
                    ChangeCase{"control bytes escaped",
                               2,
                               {"a\x1B[31m\0\x7F"s, "1\r"},
                               {"3\tm2\t102\t->\ta\\x1B[31m\\x00\\x7F\t1\\x0D"}}));

// A name the gauge holds with control bytes is saved escaped, so the saved file reads
// back (as the escaped text) and shows nothing raw.
TEST(MaterialsFile, ControlBytesFromTheGaugeAreSavedEscaped) {
  MaterialTable table;
  std::array<std::string, kGaugeMaterialCount> numbers;
  // `numbers` is left as empty strings, so the number field is empty. The parser ignores that
  // field.
  for (int j = 0; j < kGaugeMaterialCount; ++j) table[j] = {"m", "1"};
  // The `s` literal keeps the trailing zero byte in the name.
  table[5].name = "Be\x1Bton\0"s;
  const std::string file = FormatMaterialsFile(table, numbers, 1);
  EXPECT_NE(file.find("\tBe\\x1Bton\\x00\t1\n"), std::string::npos) << file;
  const MaterialTable back = TableOf(ParseMaterialsFile(file, 1));
  // The escaped text is read back as it stands, backslashes and all, not turned back into the
  // original bytes.
  EXPECT_EQ(back[5].name, "Be\\x1Bton\\x00");
}

}  // namespace
}  // namespace rz47
