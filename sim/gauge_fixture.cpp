/*
 * Builds a GaugeModel from a tab-separated text fixture, where each line that is not blank or a #
 * comment starts with a keyword naming its handler. Each handler checks its field count and
 * values, then writes into the model. Parsing starts from the demo model with its archive emptied,
 * so entries change demo values, and records are added in file order. A bad line throws
 * FixtureError inside a handler; ParseGaugeFixture turns it into a "line N: ..." message and
 * returns no model. LoadGaugeFixture reads the file with a size cap and puts the path before any
 * parse error.
 */
#include "sim/gauge_fixture.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "platform/cp1251.h"
#include "platform/file_reading.h"
#include "sim/display_font.h"

namespace rz47::sim {
namespace {

using Fields = std::vector<std::string>;

struct FixtureError {
  std::string message;
};

// Keeps empty fields: "a\t\tb" gives "a", "", "b". A line without tabs gives one field, so
// fields[0] always exists.
Fields SplitTabs(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Parses the whole text in base 10 and checks it against [low, high]. A leading '+' or space,
// trailing characters, and overflow of T are all rejected.
template <typename T>
T Number(const std::string& text, T low, T high, const char* what) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
    throw FixtureError{std::string(what) + " \"" + text + "\" is not a whole number from " + std::to_string(low) +
                       " to " + std::to_string(high)};
  }
  return value;
}

std::uint8_t Byte(const std::string& text, const char* what) {
  return static_cast<std::uint8_t>(Number<unsigned>(text, 0, 255, what));
}

// Takes at most two hex digits in either case, so "0f" and "F" pass while "100" and "" fail, and
// the result always fits a byte.
std::uint8_t HexByte(const std::string& text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
  if (text.empty() || text.size() > 2 || ec != std::errc() || ptr != end) {
    throw FixtureError{"\"" + text + "\" is not a hexadecimal byte"};
  }
  return static_cast<std::uint8_t>(value);
}

// Splits on any whitespace; an empty string gives no bytes.
std::vector<std::uint8_t> HexBytes(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream words(text);
  std::string word;
  while (words >> word) bytes.push_back(HexByte(word));
  return bytes;
}

// Besides plain decimals, the words nan, inf and -inf give those values. The fixed format rejects
// exponents such as "1e3".
float Thickness(const std::string& text) {
  if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<float>::infinity();
  if (text == "-inf") return -std::numeric_limits<float>::infinity();
  float value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw FixtureError{"thickness \"" + text + "\" is not a decimal number"};
  }
  return value;
}

// "a.b.c" or "a:b:c" into three parts.
std::array<std::string, 3> ThreeParts(const std::string& text, char separator, const char* what) {
  std::array<std::string, 3> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = i < 2 ? text.find(separator, start) : text.size();
    if (at == std::string::npos) throw FixtureError{std::string(what) + " \"" + text + "\" is malformed"};
    parts[i] = text.substr(start, at - start);
    start = at + 1;
  }
  if (parts[2].find(separator) != std::string::npos) {
    throw FixtureError{std::string(what) + " \"" + text + "\" is malformed"};
  }
  return parts;
}

// The length limit counts CP1251 bytes (one per Cyrillic letter), not the longer UTF-8 form the
// fixture holds.
std::string Name(const std::string& utf8) {
  const std::string name = Utf8ToCp1251(utf8);
  if (name.size() > kMaxNameLength) throw FixtureError{"name \"" + utf8 + "\" is longer than 20 characters"};
  return name;
}

// Counts include the keyword and the message subtracts it: Expect(f, 5, 5) on a three-field line
// reports "takes 4 fields, not 2".
void Expect(const Fields& f, std::size_t low, std::size_t high) {
  if (f.size() < low || f.size() > high) {
    throw FixtureError{"\"" + f[0] + "\" takes " + std::to_string(low - 1) +
                       (low == high ? "" : " to " + std::to_string(high - 1)) + " fields, not " +
                       std::to_string(f.size() - 1)};
  }
}

std::size_t MaterialIndex(const std::string& text) {
  return Number<std::size_t>(text, 0, kMaterialCount - 1, "material number");
}

void Firmware(GaugeModel& m, const Fields& f) {
  Expect(f, 2, 2);
  m.firmwareDate = f[1];
}

void Material(GaugeModel& m, const Fields& f) {
  Expect(f, 5, 5);
  GaugeMaterial& material = m.materials[MaterialIndex(f[1])];
  material.russian = MakeNameField(Name(f[2]));
  material.english = MakeNameField(Name(f[3]));
  material.speed = static_cast<std::uint16_t>(Number<unsigned>(f[4], 0, 65535, "speed"));
}

// Sets one name as raw bytes after clearing the field, so "41 42" leaves bytes 0 and 1 set and
// every later byte 0.
void MaterialField(GaugeModel& m, const Fields& f) {
  Expect(f, 4, 4);
  GaugeMaterial& material = m.materials[MaterialIndex(f[1])];
  if (f[2] != "ru" && f[2] != "en") throw FixtureError{"language \"" + f[2] + "\" is neither ru nor en"};
  const std::vector<std::uint8_t> bytes = HexBytes(f[3]);
  if (bytes.size() > kNameFieldSize) throw FixtureError{"a name field holds 21 bytes"};
  NameField& field = f[2] == "ru" ? material.russian : material.english;
  field.fill(0);
  std::copy(bytes.begin(), bytes.end(), field.begin());
}

void Record(GaugeModel& m, const Fields& f) {
  Expect(f, 8, 8);
  if (m.archive.size() == kArchiveSlots) throw FixtureError{"the archive holds at most 1600 records"};
  const auto date = ThreeParts(f[1], '.', "date");
  const auto time = ThreeParts(f[2], ':', "time");
  ArchiveRecord r;
  r.day = Byte(date[0], "day");
  r.month = Byte(date[1], "month");
  // The year is stored in one byte as its offset from 2000, so 2024 becomes 24; 2000 to 2255 is
  // exactly what a byte holds.
  r.year = static_cast<std::uint8_t>(Number<unsigned>(date[2], 2000, 2255, "year") - 2000);
  r.hour = Byte(time[0], "hour");
  r.minute = Byte(time[1], "minute");
  r.second = Byte(time[2], "second");
  r.series = Byte(f[3], "series");
  r.number = Byte(f[4], "number");
  r.material = Byte(f[5], "material");
  r.thickness = Thickness(f[6]);
  r.speed = Number<std::uint32_t>(f[7], 0, std::numeric_limits<std::uint32_t>::max(), "speed");
  m.archive.push_back(r);
}

void Screen(GaugeModel& m, const Fields& f) {
  Expect(f, 2, 3);
  // The field count includes the keyword: "screen\tclear" has 2 fields and "screen\tfill\tFF" has
  // 3.
  if (f[1] == "clear" && f.size() == 2) {
    m.screen.fill(0);
  } else if (f[1] == "fill" && f.size() == 3) {
    m.screen.fill(HexByte(f[2]));
  } else {
    throw FixtureError{"screen takes \"clear\" or \"fill HEX\""};
  }
}

void ScreenText(GaugeModel& m, const Fields& f) {
  Expect(f, 4, 5);
  const int x = Number<int>(f[1], 0, kScreenWidth - 1, "x");
  const int y = Number<int>(f[2], 0, kScreenHeight - 1, "y");
  const int scale = f.size() == 5 ? Number<int>(f[4], 1, 8, "scale") : 1;
  DrawText(m.screen, x, y, f[3], scale);
}

void ScreenBytes(GaugeModel& m, const Fields& f) {
  Expect(f, 3, 3);
  const std::size_t offset = Number<std::size_t>(f[1], 0, kScreenBytes - 1, "offset");
  const std::vector<std::uint8_t> bytes = HexBytes(f[2]);
  // The end is checked against the image size: at offset kScreenBytes-2, two bytes fit but three
  // are rejected.
  if (offset + bytes.size() > kScreenBytes) throw FixtureError{"the bytes run past the end of the image"};
  std::copy(bytes.begin(), bytes.end(), m.screen.begin() + static_cast<std::ptrdiff_t>(offset));
}

const std::map<std::string, void (*)(GaugeModel&, const Fields&), std::less<>>& Keywords() {
  static const std::map<std::string, void (*)(GaugeModel&, const Fields&), std::less<>> keywords{
      {"firmware", Firmware},     {"material", Material},      {"material-field", MaterialField},
      {"record", Record},         {"screen", Screen},          {"screen-text", ScreenText},
      {"screen-bytes", ScreenBytes},
  };
  return keywords;
}

// "entries are firmware, material, ...", for a line that starts with none of them.
std::string KnownEntries() {
  std::string list;
  // The map keeps its keys sorted, so this gives "entries are firmware, material, material-field,
  // record, screen, screen-bytes, screen-text".
  for (const auto& [name, parse] : Keywords()) list += (list.empty() ? "entries are " : ", ") + name;
  return list;
}

}  // namespace

std::optional<GaugeModel> ParseGaugeFixture(std::string_view text, std::string* error) {
  // Values the fixture does not set keep their demo content, but the archive is cleared so that
  // records come only from the file.
  GaugeModel model = MakeDemoGaugeModel();
  model.archive.clear();
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    std::string_view line = text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    // The last line may lack a newline; start then jumps to the end so the loop stops after it.
    start = newline == std::string_view::npos ? text.size() : newline + 1;
    // Blank and comment lines are counted too, so reported line numbers match the file.
    ++lineNumber;
    // Strips a trailing CR so files with CRLF line ends parse the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const Fields fields = SplitTabs(line);
    try {
      auto it = Keywords().find(fields[0]);
      // The line is not repeated: a file named by mistake may hold what its owner
      // would not want in a log.
      if (it == Keywords().end()) throw FixtureError{"not a fixture entry (" + KnownEntries() + ")"};
      // The first failing line ends the parse; later lines are not checked.
      it->second(model, fields);
    } catch (const FixtureError& e) {
      if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + e.message;
      return std::nullopt;
    }
  }
  OccupyFirstSlots(model);
  return model;
}

std::optional<GaugeModel> LoadGaugeFixture(const std::string& path, std::string* error) {
  // Read like any other input: a device or FIFO named by mistake must not hold up
  // the program that wanted a gauge.
  std::string content;
  // The third argument 1 is the value the simulator's main passes as kEnglish for the same
  // parameter.
  if (FileResult read = ReadWholeFile(path, content, 1, kTextFileSizeCap); !read) {
    if (error != nullptr) *error = read.message;
    return std::nullopt;
  }
  std::string parseError;
  auto model = ParseGaugeFixture(content, &parseError);
  if (!model && error != nullptr) *error = path + ": " + parseError;
  return model;
}

}  // namespace rz47::sim
