// The materials file: what it takes, what it refuses (naming the line and why), its
// round trip, and the difference a write would make.
#include <gtest/gtest.h>

#include <string>

#include "device/materials_file.h"
#include "platform/cp1251.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// 13 material lines ("N<TAB>Материал N<TAB>100N"), with line `replaced` (1-based,
// 0 for none) given as `replacement`.
std::string Lines(int replaced = 0, const std::string& replacement = "", const std::string& end = "\n") {
  std::string file;
  for (int j = 1; j <= 13; ++j) {
    file += (j == replaced ? replacement : std::to_string(j) + "\tМатериал " + std::to_string(j) + "\t" +
                                               std::to_string(1000 + j)) +
            end;
  }
  return file;
}

MaterialTable TableOf(const std::variant<MaterialTable, MaterialsFileError>& parsed) {
  EXPECT_TRUE(std::holds_alternative<MaterialTable>(parsed))
      << Cp1251ToUtf8(std::get<MaterialsFileError>(parsed).message);
  return std::holds_alternative<MaterialTable>(parsed) ? std::get<MaterialTable>(parsed) : MaterialTable{};
}

struct AcceptedCase {
  const char* name;
  std::string file;
  std::string name4;   // UTF-8
  std::string speed4;
};

class AcceptedFile : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedFile, GivesThirteenMaterials) {
  const MaterialTable table = TableOf(ParseMaterialsFile(GetParam().file, 0));
  EXPECT_EQ(Cp1251ToUtf8(table[3].name), GetParam().name4) << GetParam().name;
  EXPECT_EQ(table[3].speed, GetParam().speed4) << GetParam().name;
  EXPECT_EQ(Cp1251ToUtf8(table[12].name), "Материал 13") << GetParam().name;
  EXPECT_EQ(table[12].speed, "1013") << GetParam().name;
}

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

struct RefusedCase {
  const char* name;
  std::string file;
  int line;
  std::string ru;  // the message in Russian
  std::string en;
};

class RefusedFile : public testing::TestWithParam<RefusedCase> {};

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
        RefusedCase{"name of 21 characters", Lines(5, "5\tЖелезобетон М400 ст..\t1"), 5,
                    "Строка 5: название длиннее 20 знаков", "Line 5: the name is longer than 20 characters"},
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
                    "Line 9: the speed of sound must be a whole number from 0 to 65535"}));

TEST(MaterialsFile, WhatIsSavedReadsBackTheSame) {
  MaterialTable table;
  std::array<std::string, kGaugeMaterialCount> numbers;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    table[j] = {Utf8ToCp1251("Сталь «" + std::to_string(j) + "»"), std::to_string(5900 + j)};
    numbers[j] = std::to_string(j);
  }
  // Written in either language, read in either.
  for (int lang : {0, 1}) {
    const std::string file = FormatMaterialsFile(table, numbers, lang);
    EXPECT_TRUE(file.starts_with("# ")) << file;
    EXPECT_NE(file.find("\n12\tСталь «12»\t5912\n"), std::string::npos) << file;
    EXPECT_EQ(TableOf(ParseMaterialsFile(file, 1 - lang)), table);
  }
}

struct ChangeCase {
  const char* name;
  int row;  // 0-based material changed, -1 for none
  MaterialEntry after;
  std::vector<std::string> lines;
};

class MaterialChanges : public testing::TestWithParam<ChangeCase> {};

TEST_P(MaterialChanges, ListsTheChangedRows) {
  MaterialTable before;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    before[j].name = std::to_string(j).insert(0, 1, 'm');
    before[j].speed = std::to_string(100 + j);
  }
  MaterialTable after = before;
  if (GetParam().row >= 0) after[GetParam().row] = GetParam().after;
  EXPECT_EQ(DescribeMaterialChanges(before, after), GetParam().lines) << GetParam().name;
  const std::string question = MaterialsWriteQuestion(before, after, 0);
  for (const std::string& line : GetParam().lines) EXPECT_NE(question.find(line), std::string::npos) << question;
  EXPECT_EQ(question.find("->") == std::string::npos, GetParam().lines.empty()) << question;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MaterialChanges,
    testing::Values(ChangeCase{"nothing", -1, {}, {}},
                    ChangeCase{"same speed written differently", 4, {"m4", " 0104"}, {}},
                    ChangeCase{"name", 0, {"Steel", "100"}, {"1\tm0\t100\t->\tSteel\t100"}},
                    ChangeCase{"speed", 12, {"m12", "5920"}, {"13\tm12\t112\t->\tm12\t5920"}},
                    ChangeCase{"speed emptied", 6, {"m6", ""}, {"7\tm6\t106\t->\tm6\t"}}));

}  // namespace
}  // namespace rz47
