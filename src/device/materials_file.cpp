/*
 * Converts between the UTF-8 materials file and the Windows-1251 table that the grid and the gauge
 * use, and words the changes a write would make. ParseMaterialsFile removes a byte order mark,
 * splits the lines, skips one leading '#' line and runs ParseLine on each of the 13 lines in turn.
 * It returns the first refusal with its 1-based file line. FormatMaterialsFile writes the other
 * way, and ChangedMaterials feeds the change lines and the write question.
 */
#include "device/materials_file.h"

#include <algorithm>

#include "device/session_texts.h"
#include "platform/cp1251.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// The module's texts: why a line is refused, and the write question.
namespace text {
// Begins each refusal and each cut-name line, followed by the 1-based line number.
constexpr TextPair kLine{"Строка ", "Line "};
constexpr TextPair kFields{": нужны три поля через TAB: номер, название, скорость",
                           ": three fields separated by TAB are needed: number, name, speed"};
// A cut name: kLine, the number, then kCutName with the file's name, kCutNameStored
// with what the gauge gets, kCutNameEnd.
constexpr TextPair kCutName{": название «", ": the name \""};
constexpr TextPair kCutNameStored{"» длиннее 20 знаков, прибор получит «",
                                  "\" is longer than 20 characters, the gauge gets \""};
constexpr TextPair kCutNameEnd{"»", "\""};
// The control character follows, escaped ("\x1B").
constexpr TextPair kControlInName{": в названии управляющий знак ", ": the name holds the control character "};
constexpr TextPair kForeignName{": в названии есть знаки, которых прибор не знает",
                                ": the name holds characters the gauge cannot show"};
constexpr TextPair kMissing{": строки нет, в файле должно быть 13 строк материалов",
                            ": the line is missing, the file must hold 13 lines of materials"};
constexpr TextPair kExtra{": лишняя строка, в файле должно быть 13 строк материалов",
                          ": one line too many, the file must hold 13 lines of materials"};
constexpr TextPair kQuestion{"Записать в прибор эти изменения?", "Write these changes into the gauge?"};
constexpr TextPair kNoChanges{"Таблица не отличается от считанной из прибора. Записать её в прибор?",
                              "The table is the same as read from the gauge. Write it into the gauge?"};
constexpr TextPair kHeader{"# RZ-4.7: номер\tматериал\tскорость звука, м/с",
                           "# RZ-4.7: number\tmaterial\tspeed of sound, m/s"};
}  // namespace text

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Why a line is refused, and what the reason names (a character, already escaped).
struct LineFault {
  TextPair why;
  std::string detail;
};

MaterialsFileError Refusal(int line, const LineFault& fault, int lang) {
  return {line, Text(text::kLine, lang) + std::to_string(line) + Text(fault.why, lang) + fault.detail};
}

// Windows-1251 bytes a terminal or the gauge would act on instead of showing: C0,
// DEL, and 0x98, which the codec keeps as the C1 control U+0098.
bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

std::string EscapedByte(char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  // Byte 0x1B gives a backslash, 'x', '1', 'B': the high nibble, then the low one.
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    // A CR before the LF is dropped, so CR LF files read the same as LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The entry of one line, or why it is refused.
std::optional<LineFault> ParseLine(const std::string& line, MaterialEntry& entry) {
  const std::size_t tab1 = line.find('\t');
  const std::size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
  // Exactly two tabs are needed: none, one, or a third tab all give the three-fields refusal, and
  // when tab1 is npos, tab2 stays npos.
  if (tab2 == std::string::npos || line.find('\t', tab2 + 1) != std::string::npos) return LineFault{text::kFields, {}};
  const std::string name = line.substr(tab1 + 1, tab2 - tab1 - 1);
  entry.name = Utf8ToCp1251(name);
  entry.speed = line.substr(tab2 + 1);
  // The gauge would take a zero byte as the name's end and act on ESC and the like.
  const auto control = std::find_if(entry.name.begin(), entry.name.end(), IsControlByte);
  // Control bytes are checked before the round trip, so such a name is refused with the byte named
  // rather than as foreign.
  if (control != entry.name.end()) return LineFault{text::kControlInName, EscapedByte(*control)};
  // A name that does not come back unchanged from Windows-1251 to UTF-8 holds characters outside
  // that code page.
  if (Cp1251ToUtf8(entry.name) != name) return LineFault{text::kForeignName, {}};
  // The speed must parse, but the entry keeps the text as typed, blanks included.
  if (!ParseMaterialSpeed(entry.speed)) return LineFault{texts::kBadSpeedRest, {}};
  return std::nullopt;
}

bool SameSpeed(const std::string& a, const std::string& b) {
  const auto x = ParseMaterialSpeed(a);
  const auto y = ParseMaterialSpeed(b);
  // Speeds compare as numbers when both parse, so "0100" equals "100"; otherwise they compare as
  // raw text.
  return x && y ? *x == *y : a == b;
}

}  // namespace

std::variant<MaterialsFile, MaterialsFileError> ParseMaterialsFile(std::string_view utf8, int lang) {
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string> lines = SplitLines(utf8);
  const int first = !lines.empty() && lines.front().starts_with('#') ? 1 : 0;
  MaterialsFile file;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    const int index = first + j;
    if (index >= static_cast<int>(lines.size())) return Refusal(index + 1, {text::kMissing, {}}, lang);
    MaterialEntry& entry = file.materials[j];
    if (const auto why = ParseLine(lines[index], entry)) return Refusal(index + 1, *why, lang);
    // The table holds what the gauge will hold, so a dry run and the write question
    // compare the names the gauge gets.
    if (const std::string_view stored = StoredName(entry.name); stored.size() < entry.name.size()) {
      // The full name is kept for the warning before the entry is cut to what the gauge stores.
      file.cutNames.push_back({index + 1, entry.name, std::string(stored)});
      entry.name = std::string(stored);
    }
  }
  if (static_cast<int>(lines.size()) > first + kGaugeMaterialCount) {
    return Refusal(first + kGaugeMaterialCount + 1, {text::kExtra, {}}, lang);
  }
  return file;
}

std::string EscapeControlBytes(std::string_view cp1251) {
  std::string shown;
  shown.reserve(cp1251.size());
  for (const char c : cp1251) {
    // A control byte becomes four visible characters, for example byte 0x07 becomes \x07; other
    // bytes pass unchanged.
    if (IsControlByte(c))
      shown += EscapedByte(c);
    else
      shown += c;
  }
  return shown;
}

std::vector<std::string> DescribeCutNames(const std::vector<CutMaterialName>& cutNames, int lang) {
  std::vector<std::string> lines;
  for (const CutMaterialName& cut : cutNames) {
    lines.push_back(Text(text::kLine, lang) + std::to_string(cut.line) + Text(text::kCutName, lang) +
                    EscapeControlBytes(cut.name) + Text(text::kCutNameStored, lang) + EscapeControlBytes(cut.stored) +
                    Text(text::kCutNameEnd, lang));
  }
  return lines;
}

std::string FormatMaterialsFile(const MaterialTable& table, const std::array<std::string, kGaugeMaterialCount>& numbers,
                                int lang) {
  std::string file = std::string(PickUtf8(text::kHeader, lang)) + "\n";
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    // Bytes are escaped before the conversion to UTF-8, so a control byte received from the gauge
    // is written as visible text.
    file += Cp1251ToUtf8(EscapeControlBytes(numbers[j])) + "\t" + Cp1251ToUtf8(EscapeControlBytes(table[j].name)) +
            "\t" + Cp1251ToUtf8(EscapeControlBytes(table[j].speed)) + "\n";
  }
  return file;
}

std::vector<int> ChangedMaterials(const MaterialTable& before, const MaterialTable& after) {
  std::vector<int> changed;
  for (int j = 0; j < kGaugeMaterialCount; ++j) {
    if (before[j].name != after[j].name || !SameSpeed(before[j].speed, after[j].speed)) changed.push_back(j);
  }
  return changed;
}

std::vector<std::string> DescribeMaterialChanges(const MaterialTable& before, const MaterialTable& after) {
  std::vector<std::string> lines;
  for (int j : ChangedMaterials(before, after)) {
    lines.push_back(std::to_string(j + 1) + "\t" + EscapeControlBytes(before[j].name) + "\t" +
                    EscapeControlBytes(before[j].speed) + "\t->\t" + EscapeControlBytes(after[j].name) + "\t" +
                    EscapeControlBytes(after[j].speed));
  }
  return lines;
}

std::string MaterialsWriteQuestion(const MaterialTable& before, const MaterialTable& after, int lang) {
  const std::vector<std::string> lines = DescribeMaterialChanges(before, after);
  if (lines.empty()) return Text(text::kNoChanges, lang);
  std::string question = Text(text::kQuestion, lang) + "\n";
  // Each change line is preceded by a newline, so one blank line separates the question from the
  // first change.
  for (const std::string& line : lines) question += "\n" + line;
  return question;
}

}  // namespace rz47
