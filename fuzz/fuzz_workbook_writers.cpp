// Fuzz target: the workbook writers (.xlsx and .xls) fed tables of arbitrary cell
// texts, every byte value included. Whatever the texts: the export succeeds, the
// file is a complete workbook of its kind (zip container, or compound document),
// and nothing else is left in the folder (no temporary file). Of the .xlsx, every
// XML part must parse (Qt's XML reader) and each sheet cell read back, its
// "_xHHHH_" forms decoded as a spreadsheet does, must be the table's text, or, for a
// data cell the export types as a value, hold exactly that value.
//
// Input: byte 0 the column count (1..9), byte 1 the row count (1..64), then the
// cells row by row from row 0, each a length byte and that many text bytes; cells
// the input does not reach stay empty.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <zlib.h>

#include <map>

#include "output/cell_types.h"
#include "output/workbook_export.h"
#include "platform/cp1251.h"
#include "table/grid_data.h"

namespace {

using namespace rz47;
namespace fs = std::filesystem;

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  fs::remove_all(Folder(), ec);
}

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Head(const fs::path& file, std::size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

GridData TableFrom(const std::uint8_t* data, std::size_t size) {
  const int cols = data[0] % 9 + 1;
  const int rows = data[1] % 64 + 1;
  GridData grid(cols, rows);
  std::size_t pos = 2;
  for (int row = 0; row < rows && pos < size; ++row) {
    for (int col = 0; col < cols && pos < size; ++col) {
      const std::size_t wanted = data[pos++];
      const std::size_t length = std::min<std::size_t>(wanted, size - pos);
      grid.SetCell(col, row, std::string_view(reinterpret_cast<const char*>(data + pos), length));
      pos += length;
    }
  }
  return grid;
}

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
  Require(at + static_cast<std::size_t>(size) <= bytes.size());
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The entries of a zip archive without a comment, inflated.
std::map<std::string, std::string> ZipEntries(const std::string& zip) {
  Require(zip.size() >= 22);
  const std::size_t end = zip.size() - 22;
  Require(Le(zip, end, 4) == 0x06054b50);
  const std::uint32_t count = Le(zip, end + 10, 2);
  std::size_t at = Le(zip, end + 16, 4);
  std::map<std::string, std::string> entries;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::size_t header = at;
    Require(Le(zip, header, 4) == 0x02014b50);
    const std::uint32_t crc = Le(zip, header + 16, 4);
    const std::uint32_t packed = Le(zip, header + 20, 4);
    const std::uint32_t size = Le(zip, header + 24, 4);
    const std::uint32_t nameLength = Le(zip, header + 28, 2);
    const std::uint32_t local = Le(zip, header + 42, 4);
    const std::string name = zip.substr(header + 46, nameLength);
    at = header + 46 + nameLength + Le(zip, header + 30, 2) + Le(zip, header + 32, 2);
    // The local header must say what the central directory says.
    Require(Le(zip, local, 4) == 0x04034b50 && Le(zip, local + 14, 4) == crc && Le(zip, local + 18, 4) == packed &&
            Le(zip, local + 22, 4) == size);
    const std::size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
    Require(data + packed <= zip.size());
    std::string out(size, '\0');
    z_stream z{};
    Require(inflateInit2(&z, -MAX_WBITS) == Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    const int status = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    Require(status == Z_STREAM_END && z.avail_out == 0);
    Require(crc32(0, reinterpret_cast<const Bytef*>(out.data()), size) == crc);
    entries[name] = std::move(out);
  }
  return entries;
}

// A cell text as a spreadsheet reads it: each "_xHHHH_" is the character HHHH.
QString DecodeEscapes(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
      uint code = 0;
      bool hex = true;
      for (qsizetype d = i + 2; d < i + 6; ++d) {
        const int digit = QStringView(text).mid(d, 1).toString().toInt(nullptr, 16);
        const char16_t c = text[d].unicode();
        hex = hex && ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'));
        code = code * 16 + static_cast<uint>(digit);
      }
      if (hex) {
        out += QChar(static_cast<char16_t>(code));
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

void CheckXlsxCells(const GridData& grid, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string zip{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::map<std::string, std::string> entries = ZipEntries(zip);
  for (const auto& [name, xml] : entries) {
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    std::map<std::string, QString> cells;   // reference -> text
    std::map<std::string, QString> values;  // reference -> number
    QString reference;
    while (!reader.atEnd()) {
      reader.readNext();
      if (!reader.isStartElement()) continue;
      if (reader.name() == u"c") reference = reader.attributes().value("r").toString();
      if (reader.name() == u"t") cells[reference.toStdString()] = DecodeEscapes(reader.readElementText());
      if (reader.name() == u"v") values[reference.toStdString()] = reader.readElementText();
    }
    Require(!reader.hasError());
    if (name != "xl/worksheets/sheet1.xml") continue;
    const CellTyper typer(CurrentFormatSettings());
    for (int row = 0; row < grid.RowCount(); ++row) {
      for (int col = 0; col < grid.ColCount(); ++col) {
        const std::string text = Cp1251ToUtf8(grid.Cell(col, row));
        const std::string ref = std::string(1, static_cast<char>('A' + col)) + std::to_string(row + 1);
        const auto found = cells.find(ref);
        const TypedCell typed = row == 0 ? TypedCell{} : typer.TableCell(col, grid.Cell(col, row));
        if (!typed.isText) {
          const auto value = values.find(ref);
          Require(found == cells.end() && value != values.end() && value->second.toDouble() == typed.value);
        } else if (text.empty()) {
          Require(found == cells.end());
        } else {
          Require(found != cells.end() && found->second == QString::fromStdString(text));
        }
      }
    }
  }
}

void ExportAndCheck(const GridData& grid, const std::string& name, std::string_view magic) {
  const fs::path file = Folder() / name;
  const ExportResult result = ExportWorkbook(grid, Utf8ToCp1251("Архив измерений "), file);
  Require(result.status == ExportStatus::Ok);
  Require(Head(file, magic.size()) == magic);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder())) ++entries;
  Require(entries == 1);
  if (name.ends_with(".xlsx")) CheckXlsxCells(grid, file);
  fs::remove(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "rz47-fuzz-workbook-XXXXXX").string();
  Require(::mkdtemp(pattern.data()) != nullptr);
  Folder() = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const GridData grid = TableFrom(data, size);
  ExportAndCheck(grid, "fuzz.xlsx", std::string_view("PK\x03\x04", 4));
  ExportAndCheck(grid, "fuzz.xls", std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  return 0;
}
