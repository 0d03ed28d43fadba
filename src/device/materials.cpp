/*
 * Builds the default material names, reads and writes the counted name fields and the
 * little-endian speed of a 52-byte material record, and parses a speed typed in the grid.
 * RebuildMaterialRecord combines WriteNameField for both languages with the two speed bytes, then
 * seals the record. The other functions only read their arguments and keep no state.
 */
#include "device/materials.h"

#include <algorithm>

#include "platform/convert_error.h"
#include "platform/format_settings.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// Names the program knows before the gauge has told it its own. Material 0's English
// name starts with the Cyrillic capital Es, as the gauge's own table spells it.
constexpr std::array<TextPair, 6> kNamedDefaults{{
    {"Бетон ", "\u0421oncrete"},
    {"Пенобетон", "Concr.Foam"},
    {"Газобетон", "Concr.Air"},
    {"Кирпич сил.", "Brick sil."},
    {"Кирпич обл.", "Brick tile"},
    {"Дерево", "Wood"},
}};
// Materials 6..19 are "Материал 1".."Материал 14" / "Material 1".."Material 14".
constexpr TextPair kNumberedDefault{"Материал ", "Material "};
// Names from this index on are numbered from 1 rather than taken from kNamedDefaults.
constexpr int kFirstNumbered = static_cast<int>(kNamedDefaults.size());

}  // namespace

MaterialNameTable DefaultMaterialNames() {
  MaterialNameTable names;
  for (int n = 0; n < kNameTableSize; ++n) {
    for (int lang = 0; lang < kLanguageCount; ++lang) {
      // For n = 7 the English name is "Material " followed by 7 - 6 + 1, that is "Material 2".
      names[n][lang] = n < kFirstNumbered
                           ? Text(kNamedDefaults[n], lang)
                           : Text(kNumberedDefault, lang) + std::to_string(n - kFirstNumbered + 1);
    }
  }
  return names;
}

std::optional<std::string> MaterialName(const MaterialNameTable& names, int n, int lang) {
  if (n < 0 || n >= kNameTableSize) return std::nullopt;
  // Any language other than 0 picks column 1, so a bad language index cannot run past the row.
  return names[n][lang == 0 ? 0 : 1];
}

std::string ReadNameField(std::span<const std::uint8_t, kNameFieldSize> field) {
  const std::size_t length = field[0];
  if (length == 0 || length > kNameMaxLength) return {};
  auto begin = field.begin() + 1;
  // A zero byte inside the counted length ends the name early: length 5 with a zero in byte 3
  // gives the two bytes 1 and 2.
  auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(length), 0);
  return std::string(begin, end);
}

std::string_view StoredName(std::string_view name) { return name.substr(0, kNameMaxLength); }

void WriteNameField(std::span<std::uint8_t, kNameFieldSize> field, std::string_view name) {
  const std::string_view stored = StoredName(name);
  const std::size_t length = stored.size();
  field[0] = static_cast<std::uint8_t>(length);
  std::copy_n(stored.begin(), length, field.begin() + 1);
  // A 20-byte name fills bytes 1..20 exactly, leaving no room for a zero.
  if (length < kNameMaxLength) field[length + 1] = 0;
}

std::uint16_t MaterialSpeed(const MaterialRecord& record) {
  // Low byte first: bytes 0x10 then 0x27 give 0x2710, that is 10000.
  return static_cast<std::uint16_t>(record[kSpeedOffset] | (record[kSpeedOffset + 1] << 8));
}

std::uint8_t MaterialNumber(const MaterialRecord& record) { return record[kNumberOffset]; }

void RebuildMaterialRecord(MaterialRecord& record, std::string_view russianName,
                           std::string_view englishName, std::uint16_t speed) {
  std::span<std::uint8_t, kMaterialRecordSize> bytes(record);
  WriteNameField(bytes.subspan<kRussianNameOffset, kNameFieldSize>(), russianName);
  WriteNameField(bytes.subspan<kEnglishNameOffset, kNameFieldSize>(), englishName);
  record[kSpeedOffset] = static_cast<std::uint8_t>(speed & 0xFF);
  record[kSpeedOffset + 1] = static_cast<std::uint8_t>(speed >> 8);
  // Sealed last, so the seal is computed over the new names and speed.
  SealBlock(bytes);
}

std::optional<std::uint16_t> ParseMaterialSpeed(std::string_view cell) {
  try {
    // A number outside 0..65535, such as -1 or 70000, gives nullopt, as does any text ParseInt32
    // rejects with EConvertError.
    const std::int32_t value = ParseInt32(cell);
    if (value < 0 || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace rz47
