// The materials file: the gauge's 13 materials as text, one line each,
// "number<TAB>name<TAB>speed", UTF-8, optionally after one comment line starting with
// '#'. `rz47cli materials` prints it, `rz47cli write-materials` and the materials
// window read it, the window saves it. The number is written for the reader and
// ignored on reading: a material's place is its line.
//
// Also the difference between two material tables (what a write would change against
// what was last read), in the same words for the CLI and the window.
//
// Pure functions; any thread. Names are Windows-1251 here, UTF-8 only in the file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/materials.h"

namespace rz47 {

// One material as the grid holds it: the name in the current language and the speed
// as typed (both Windows-1251).
struct MaterialEntry {
  std::string name;
  std::string speed;
  friend bool operator==(const MaterialEntry&, const MaterialEntry&) = default;
};
using MaterialTable = std::array<MaterialEntry, kGaugeMaterialCount>;

// Why a file was refused: the line of the file (1-based) and the reason, Windows-1251
// in the language the file was read in ("Строка 4: ...").
struct MaterialsFileError {
  int line = 0;
  std::string message;
};

// A name longer than the gauge's name field holds: the file's line (1-based), the name
// as the file gives it and the first 20 characters the gauge gets (Windows-1251).
struct CutMaterialName {
  int line = 0;
  std::string name;
  std::string stored;
  friend bool operator==(const CutMaterialName&, const CutMaterialName&) = default;
};

// An accepted file: the materials as the gauge will hold them (longer names cut to
// their first 20 characters) and the names that were cut, in file order.
struct MaterialsFile {
  MaterialTable materials;
  std::vector<CutMaterialName> cutNames;
};

// Reads the file's text. A file that is not exactly 13 valid lines (after the optional
// comment line; CR LF and a UTF-8 byte order mark allowed, trailing empty lines
// ignored) is refused with the first bad line: a line without exactly three
// TAB-separated fields, a name outside Windows-1251, a speed that is not a whole
// number from 0 to 65535, a missing or a fourteenth line, a name holding a control
// character (a zero byte, ESC, any below 0x20, DEL; named escaped, "\x1B"). The
// refusal is worded in language `lang`. A name of any length is taken: older files and
// scripts rely on the gauge keeping its first 20 characters.
std::variant<MaterialsFile, MaterialsFileError> ParseMaterialsFile(std::string_view utf8, int lang);

// The texts below show a control byte escaped ("\x1B"), never raw: names come from
// files and from the gauge, and are printed to terminals.
// `cp1251` with each control byte as "\xHH" (the rest unchanged).
std::string EscapeControlBytes(std::string_view cp1251);

// One line per cut name, Windows-1251 in language `lang`:
// "Строка 5: название «...» длиннее 20 знаков, прибор получит «...»".
std::vector<std::string> DescribeCutNames(const std::vector<CutMaterialName>& cutNames, int lang);

// The file's text for `table`: the comment line, then 13 lines numbered from `numbers`
// (the gauge's material numbers as the grid shows them), LF line ends; the comment
// line in language `lang`.
std::string FormatMaterialsFile(const MaterialTable& table, const std::array<std::string, kGaugeMaterialCount>& numbers,
                                int lang);

// The materials whose name or speed differ (speeds compared as numbers where both are
// numbers), as 0-based indexes in order.
std::vector<int> ChangedMaterials(const MaterialTable& before, const MaterialTable& after);

// One line per changed material, Windows-1251:
// "3<TAB>old name<TAB>old speed<TAB>-><TAB>new name<TAB>new speed".
std::vector<std::string> DescribeMaterialChanges(const MaterialTable& before, const MaterialTable& after);

// The text of the question asked before a write, in language `lang`: what changes,
// or that nothing does.
std::string MaterialsWriteQuestion(const MaterialTable& before, const MaterialTable& after, int lang);

}  // namespace rz47
