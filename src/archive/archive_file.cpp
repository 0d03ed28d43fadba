#include "archive/archive_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/file_reading.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

constexpr std::size_t kHeaderSize = 8;  // NC, NR
constexpr std::size_t kLengthSize = 4;  // L before each cell's text
constexpr std::size_t kPieceSize = std::size_t{1} << 20;  // bytes handed to the writer at once

constexpr TextPair kDamaged{"Файл повреждён или не является архивом: ",
                            "The file is damaged or is not an archive: "};

// What is wrong with a file, one pair each.
enum class Defect { ShortHeader, FewColumns, FewRows, CountsTooLarge, NegativeLength, CellCut };

struct DefectText {
  Defect defect;
  TextPair text;
};

constexpr DefectText kDefectTexts[] = {
    {Defect::ShortHeader, {"файл короче заголовка", "the file is shorter than its header"}},
    {Defect::FewColumns, {"число столбцов меньше 1", "the column count is below 1"}},
    {Defect::FewRows, {"число строк меньше 2", "the row count is below 2"}},
    {Defect::CountsTooLarge, {"файл мал для своего числа строк и столбцов",
                              "the file is too small for its row and column counts"}},
    {Defect::NegativeLength, {"отрицательная длина ячейки", "a negative cell length"}},
    {Defect::CellCut, {"файл обрывается в ячейке", "the file ends inside a cell"}},
};

FileResult Damaged(int lang, const std::string& source, Defect defect, int col = -1, int row = -1) {
  std::string message = std::string(PickUtf8(kDamaged, lang)) + source + " (";
  for (const DefectText& entry : kDefectTexts) {
    if (entry.defect == defect) message += PickUtf8(entry.text, lang);
  }
  if (col >= 0) {
    message.append(" ").append(std::to_string(col)).append(", ").append(std::to_string(row));
  }
  message.append(")");
  return FileResult::Fail(std::move(message));
}

std::int32_t ReadInt32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 |
                                   static_cast<std::uint32_t>(b[3]) << 24);
}

void WriteInt32(char* at, std::uint32_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>((value >> 8) & 0xFF);
  at[2] = static_cast<char>((value >> 16) & 0xFF);
  at[3] = static_cast<char>((value >> 24) & 0xFF);
}

// Where a cell's text ends: at its first zero byte, else after all `length` bytes.
// Cells are short, so eight bytes are tested at a time without a call per cell.
std::size_t TextLength(const char* text, std::size_t length) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  std::size_t at = 0;
  for (; length - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + at, 8);
    if (((word - kOnes) & ~word & kHighs) != 0) break;  // some byte of the eight is zero
  }
  for (; at < length; ++at) {
    if (text[at] == '\0') return at;
  }
  return length;
}

// Hands the file's bytes to `write` in pieces of about kPieceSize.
bool WriteGrid(const GridData& grid, const PieceWriter& write) {
  std::string piece;
  piece.reserve(kPieceSize + kLengthSize);
  const auto appendInt32 = [&piece](std::uint32_t value) {
    char bytes[4];
    WriteInt32(bytes, value);
    piece.append(bytes, 4);
  };
  const auto flush = [&] {
    bool ok = piece.empty() || write(piece);
    piece.clear();
    return ok;
  };
  const int cols = grid.ColCount();
  const int rows = grid.RowCount();
  appendInt32(static_cast<std::uint32_t>(cols));
  appendInt32(static_cast<std::uint32_t>(rows));
  std::vector<std::string_view> cells;
  for (int row = 1; row < rows; ++row) {
    grid.ReadRow(row, cells);
    // The row's records go in at once, with one size check instead of two per cell.
    std::size_t size = kLengthSize * cells.size();
    for (std::string_view text : cells) size += text.size();
    const std::size_t at = piece.size();
    piece.resize(at + size);
    char* out = piece.data() + at;
    for (std::string_view text : cells) {
      WriteInt32(out, static_cast<std::uint32_t>(text.size()));
      if (!text.empty()) std::memcpy(out + kLengthSize, text.data(), text.size());
      out += kLengthSize + text.size();
    }
    if (piece.size() >= kPieceSize && !flush()) return false;
  }
  return flush();
}

}  // namespace

std::string EncodeGrid(const GridData& grid) {
  std::string out;
  WriteGrid(grid, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

namespace {

// The archive's bytes as the decoder takes them: all at hand, or a regular file
// read in pieces into a window that keeps the current row (no buffer of the
// file's size, and no memory touched for the first time beyond the window).
class ArchiveInput {
 public:
  static constexpr std::size_t kPiece = std::size_t{4} << 20;

  explicit ArchiveInput(std::string_view bytes) : size_(bytes.size()), data_(bytes.data()), end_(bytes.size()) {}
  ArchiveInput(FileReader& reader, std::uint64_t size) : reader_(&reader), size_(size), window_(kPiece) {
    data_ = window_.data();
  }

  // The size the input says it has (a file's when it was opened).
  std::uint64_t Size() const { return size_; }
  // Whether `count` more bytes follow the position. Never past the size: a damaged
  // length must not make the window grow beyond the file.
  bool Need(std::size_t count) {
    if (count > size_ - (windowStart_ + at_)) return false;
    while (end_ - at_ < count) {
      if (reader_ == nullptr || !Refill(count)) return false;
    }
    return true;
  }
  const char* Here() const { return data_ + at_; }
  void Skip(std::size_t count) { at_ += count; }
  // A row starts: its cells are placed relative to here, which stays put.
  void StartRow() { rowStart_ = at_; }
  std::size_t RowOffset() const { return at_ - rowStart_; }
  const char* RowBase() const { return data_ + rowStart_; }
  // Why the input ended early, when a read failed.
  const FileResult& ReadError() const { return error_; }

 private:
  // Drops what lies before the current row and reads on, growing the window when
  // the row and `count` more bytes would not fit.
  bool Refill(std::size_t count) {
    if (rowStart_ > 0) {
      std::memmove(window_.data(), window_.data() + rowStart_, end_ - rowStart_);
      windowStart_ += rowStart_;
      at_ -= rowStart_;
      end_ -= rowStart_;
      rowStart_ = 0;
    }
    if (window_.size() - at_ < count) window_.resize(at_ + std::max(count, kPiece));
    if (end_ == window_.size()) window_.resize(window_.size() + kPiece);
    data_ = window_.data();
    std::size_t got = 0;
    error_ = reader_->Read(window_.data() + end_, window_.size() - end_, got);
    end_ += got;
    return error_.ok && got > 0;
  }

  FileReader* reader_ = nullptr;
  std::uint64_t size_;
  std::vector<char> window_;
  const char* data_ = nullptr;
  std::uint64_t windowStart_ = 0;  // where in the input the window begins
  std::size_t at_ = 0;
  std::size_t end_ = 0;
  std::size_t rowStart_ = 0;
  FileResult error_;
};

FileResult Decode(ArchiveInput& in, GridData& grid, const std::string& source, int lang) {
  // Check everything before the grid is touched.
  if (!in.Need(kHeaderSize)) return in.ReadError() ? Damaged(lang, source, Defect::ShortHeader) : in.ReadError();
  const std::int32_t cols = ReadInt32(in.Here());
  const std::int32_t rows = ReadInt32(in.Here() + 4);
  in.Skip(kHeaderSize);
  if (cols < 1) return Damaged(lang, source, Defect::FewColumns);
  if (rows < 2) return Damaged(lang, source, Defect::FewRows);
  // Every cell takes at least its length field: huge counts fail here, before any loop.
  const std::uint64_t cellCount = static_cast<std::uint64_t>(cols) * static_cast<std::uint64_t>(rows - 1);
  if (in.Size() < kHeaderSize || cellCount > (in.Size() - kHeaderSize) / kLengthSize) {
    return Damaged(lang, source, Defect::CountsTooLarge);
  }

  // One pass over the file checks it and fills a grid of our own; only a sound
  // file's rows then go to `grid`, which a damaged one leaves as it was.
  GridData loaded(cols, rows);
  struct Span {
    std::size_t offset;
    std::size_t length;
  };
  std::vector<Span> spans(static_cast<std::size_t>(cols));
  std::vector<std::string_view> cells(static_cast<std::size_t>(cols));
  const auto cut = [&](int col, int row) {
    return in.ReadError() ? Damaged(lang, source, Defect::CellCut, col, row) : in.ReadError();
  };
  for (int row = 1; row < rows; ++row) {
    in.StartRow();
    for (int col = 0; col < cols; ++col) {
      if (!in.Need(kLengthSize)) return cut(col, row);
      const std::int32_t length = ReadInt32(in.Here());
      if (length < 0) return Damaged(lang, source, Defect::NegativeLength, col, row);
      in.Skip(kLengthSize);
      if (!in.Need(static_cast<std::size_t>(length))) return cut(col, row);
      // A zero byte ends the text early; the next cell still starts after all L bytes.
      spans[col] = {in.RowOffset(), TextLength(in.Here(), static_cast<std::size_t>(length))};
      in.Skip(static_cast<std::size_t>(length));
    }
    // The window may have moved while the row was read: views are taken at its end.
    for (int col = 0; col < cols; ++col) cells[col] = std::string_view(in.RowBase() + spans[col].offset, spans[col].length);
    loaded.SetRow(row, cells);
  }

  grid.BeginUpdate();
  grid.SetRowCount(1);
  grid.SetColCount(cols);
  grid.SwapDataRows(loaded);
  grid.EndUpdate();
  return FileResult::Ok();
}

// Counts within the file's size can still ask for more memory than there is (a
// sparse file of empty cells): that is the file's fault, not a reason to abort.
FileResult DecodeOrTooLarge(ArchiveInput& in, GridData& grid, const std::string& source, int lang) {
  try {
    return Decode(in, grid, source, lang);
  } catch (const std::bad_alloc&) {
    return FileTooLarge(source, lang);
  } catch (const std::length_error&) {
    return FileTooLarge(source, lang);
  }
}

}  // namespace

FileResult DecodeGrid(std::string_view bytes, GridData& grid, const std::string& source, int lang) {
  ArchiveInput in(bytes);
  return DecodeOrTooLarge(in, grid, source, lang);
}

FileResult SaveGridToFile(const GridData& grid, const std::string& path, int lang) {
  return WriteFileAtomically(path, [&grid](const PieceWriter& write) { return WriteGrid(grid, write); }, lang);
}

FileResult LoadGridFromFile(GridData& grid, const std::string& path, int lang) {
  FileReader reader;
  if (FileResult opened = reader.Open(path, lang, kArchiveSizeCap); !opened) return opened;
  ArchiveInput in(reader, static_cast<std::uint64_t>(reader.RegularSize()));
  return DecodeOrTooLarge(in, grid, path, lang);
}

}  // namespace rz47
