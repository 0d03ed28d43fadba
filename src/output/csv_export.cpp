/*
 * Writes a grid as UTF-8 CSV with a byte order mark, converting each Windows-1251 cell as it goes
 * and quoting any field that holds the separator, a quote or a line break. WriteCsv collects rows
 * into pieces of about kPieceBytes for the sink and steps the progress ticker once per row, plus
 * once for the final flush. ExportCsv runs it into a FileReplacement, calls Commit only after a
 * complete, uncancelled write, and adds the file name and reason to any failure.
 */
#include "output/csv_export.h"

#include <vector>

#include "output/export_steps.h"
#include "platform/cp1251.h"

namespace rz47 {
namespace {

// Pieces of about this size go to the sink: large enough that the system calls do
// not count, small enough to stay in the cache.
constexpr std::size_t kPieceBytes = 64 * 1024;

constexpr std::string_view kLineEnd = "\r\n";

bool NeedsQuotes(std::string_view cp1251, char separator) {
  for (char c : cp1251) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

// Every code point of Windows-1251 lies in the Basic Multilingual Plane.
void AppendUtf8(std::string& out, char16_t unit) {
  // Example: 'Я' (U+042F) becomes 0xD0 0xAF.
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | (unit >> 6));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

void AppendConverted(std::string& out, std::string_view cp1251) {
  for (char c : cp1251) {
    const auto byte = static_cast<unsigned char>(c);
    // ASCII bytes are the same in both encodings and pass through unchanged.
    if (byte < 0x80) {
      out += c;
    } else {
      AppendUtf8(out, Cp1251ToUnicode(byte));
    }
  }
}

}  // namespace

// Where the decimal separator is a comma, a comma would split numbers, so semicolons separate the
// fields.
char CsvSeparatorFor(const FormatSettings& formats) { return formats.decimalSeparator == ',' ? ';' : ','; }

void AppendCsvField(std::string& utf8, std::string_view cp1251, char separator) {
  if (!NeedsQuotes(cp1251, separator)) {
    AppendConverted(utf8, cp1251);
    return;
  }
  utf8 += '"';
  std::size_t start = 0;
  // Each quote is written, then written once more, so a"b becomes "a""b".
  for (std::size_t quote = cp1251.find('"'); quote != std::string_view::npos; quote = cp1251.find('"', start)) {
    AppendConverted(utf8, cp1251.substr(start, quote + 1 - start));
    utf8 += '"';
    start = quote + 1;
  }
  AppendConverted(utf8, cp1251.substr(start));
  utf8 += '"';
}

ExportResult WriteCsv(const GridData& grid, char separator, const PieceWriter& sink, const ExportProgress& progress) {
  const int rows = grid.RowCount();
  // One tick per row plus one for the final flush.
  ProgressTicker ticker(progress, static_cast<std::int64_t>(rows) + 1);
  std::string piece;
  // A row can carry the piece past kPieceBytes before it is flushed, hence the extra quarter.
  piece.reserve(kPieceBytes + kPieceBytes / 4);
  piece += kUtf8ByteOrderMark;
  std::vector<std::string_view> cells;
  for (int row = 0; row < rows; ++row) {
    grid.ReadRow(row, cells);
    for (std::size_t col = 0; col < cells.size(); ++col) {
      if (col > 0) piece += separator;
      AppendCsvField(piece, cells[col], separator);
    }
    piece += kLineEnd;
    if (piece.size() >= kPieceBytes) {
      // Failed comes back without detail; ExportCsv fills it in from the file's reason.
      if (!sink(piece)) return {ExportStatus::Failed, {}};
      piece.clear();
    }
    if (!ticker.Step()) return {ExportStatus::Cancelled, {}};
  }
  if (!sink(piece)) return {ExportStatus::Failed, {}};
  // The tick's result is ignored here because all the data has already reached the sink.
  ticker.Step();
  return {};
}

ExportResult ExportCsv(const GridData& grid, const std::filesystem::path& file, char separator,
                       const ExportProgress& progress, int lang) {
  FileReplacement out(file.string());
  if (!out.Ok()) return {ExportStatus::Failed, file.string() + ": " + out.Reason(lang)};
  ExportResult result = WriteCsv(grid, separator, [&](std::string_view piece) { return out.Write(piece); }, progress);
  if (result.status == ExportStatus::Failed) result.detail = file.string() + ": " + out.Reason(lang);
  // A cancelled or failed write returns without calling Commit.
  if (result.status != ExportStatus::Ok) return result;
  if (!out.Commit()) return {ExportStatus::Failed, file.string() + ": " + out.Reason(lang)};
  return result;
}

}  // namespace rz47
