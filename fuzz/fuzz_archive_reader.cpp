// Fuzz target: the ".rz4" reader. Whatever the bytes, decoding never crashes or
// allocates without bound; a rejected file leaves the grid exactly as it was; an
// accepted one encodes to a file that decodes to the same grid; and the same bytes
// loaded from a file (read in pieces) give the same grid or the same refusal.
//
// Every input is decoded in memory. A file load sets up a window of a whole piece
// (4 MB), which costs far more than the decode of a small input, so the file
// comparison runs for one input in kFromFileShare only, picked by the input's bytes
// so that a run repeats. Large inputs would slow every mutation down as much; instead
// one input in kStretchShare is also stretched past the first piece: a first row
// with one long cell is put before its rows, so that they start some bytes (a number
// taken from the input) before the piece's end and are read across it. That file is
// compared the same way, memory against file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "archive/archive_file.h"
#include "table/grid_data.h"

namespace {

constexpr std::uint32_t kFromFileShare = 256;
constexpr std::uint32_t kStretchShare = 512;
// The reader's window (src/archive/archive_file.cpp): files past it are read in pieces.
constexpr std::size_t kPiece = std::size_t{4} << 20;
constexpr std::size_t kMaxShift = 4096;
// Larger column counts would make the first row itself long; such headers are
// stretched no further.
constexpr std::int32_t kMaxStretchedColumns = 4096;

std::string Snapshot(const rz47::GridData& grid) {
  std::string all = std::to_string(grid.ColCount()) + "x" + std::to_string(grid.RowCount()) + ":";
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < grid.ColCount(); ++col) {
      all += std::to_string(grid.Cell(col, row).size()) + ":";
      all.append(grid.Cell(col, row));
    }
  }
  return all;
}

// A grid with cells of its own, so a refusal that touched it shows.
rz47::GridData StartingGrid() {
  rz47::GridData grid(8, 3);
  grid.SetCell(0, 1, "1");
  grid.SetCell(5, 2, "keep");
  return grid;
}

std::string Outcome(const rz47::FileResult& result, const rz47::GridData& grid) {
  return (result.ok ? "ok " : "refused ") + result.message + "|" + Snapshot(grid);
}

// A file in the fuzzer's temporary folder, removed at exit (the name is never
// destroyed, so the exit handler can still read it).
const std::string& FilePath() {
  static const std::string* const path = [] {
    auto* p = new std::string((std::filesystem::temp_directory_path() / "rz47-fuzz-archive-XXXXXX").string());
    const int fd = ::mkstemp(p->data());
    if (fd < 0) std::abort();
    ::close(fd);
    std::atexit([] { std::filesystem::remove(FilePath()); });
    return p;
  }();
  return *path;
}

void WriteFile(std::string_view bytes) {
  const int fd = ::open(FilePath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) std::abort();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written <= 0) std::abort();
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(fd);
}

std::uint32_t Hash(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::int32_t ReadInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(value);
}

void AppendInt32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// `bytes` with a first row whose first cell fills the file up to `shift` bytes
// before the end of the first piece, where `shift` (below kMaxShift) is less than what
// follows the header, so the file ends past the piece; empty when the header allows
// no such row.
std::string Stretched(std::string_view bytes, std::uint32_t choice) {
  if (bytes.size() <= 8) return {};
  const std::size_t shift = choice % std::min(kMaxShift, bytes.size() - 8);
  const std::int32_t cols = ReadInt32(bytes, 0);
  const std::int32_t rows = ReadInt32(bytes, 4);
  if (cols < 1 || cols > kMaxStretchedColumns || rows < 2 || rows == INT32_MAX) return {};
  const std::size_t otherCells = 4 * static_cast<std::size_t>(cols - 1);
  const std::size_t filler = kPiece - shift - 8 - 4 - otherCells;
  std::string out;
  out.reserve(kPiece + bytes.size());
  AppendInt32(out, static_cast<std::uint32_t>(cols));
  AppendInt32(out, static_cast<std::uint32_t>(rows + 1));
  AppendInt32(out, static_cast<std::uint32_t>(filler));
  // Zero bytes: the cell's text ends at the first, so the grid holds it empty and the
  // comparison of the outcomes stays small, while the file keeps its length.
  out.append(filler, '\0');
  out.append(otherCells, '\0');  // empty cells
  out.append(bytes.substr(8));
  return out;
}

// How far the stretched inputs went, said at the end of a run.
struct StretchCount {
  std::size_t files = 0;
  std::size_t largest = 0;
};
StretchCount& Stretches() {
  static StretchCount* const count = [] {
    auto* c = new StretchCount;
    std::atexit([] {
      std::fprintf(stderr, "fuzz_archive_reader: %zu inputs read as files past the 4 MB piece, the largest %zu bytes\n",
                   Stretches().files, Stretches().largest);
    });
    return c;
  }();
  return *count;
}

// The grid and message LoadGridFromFile gives for `bytes`, the path made neutral.
std::string LoadedFromFile(std::string_view bytes, const std::string& before) {
  WriteFile(bytes);
  rz47::GridData grid = StartingGrid();
  rz47::FileResult result = rz47::LoadGridFromFile(grid, FilePath(), 0);
  if (!result.ok && Snapshot(grid) != before) std::abort();
  if (const auto at = result.message.find(FilePath()); at != std::string::npos) {
    result.message.replace(at, FilePath().size(), "fuzz.rz4");
  }
  return Outcome(result, grid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rz47::GridData grid = StartingGrid();
  const std::string before = Snapshot(grid);
  rz47::FileResult result = rz47::DecodeGrid(bytes, grid, "fuzz.rz4", 0);
  const std::uint32_t hash = Hash(bytes);
  if (hash % kFromFileShare == 0 && LoadedFromFile(bytes, before) != Outcome(result, grid)) std::abort();
  if ((hash / kFromFileShare) % kStretchShare == 0) {
    const std::string stretched = Stretched(bytes, hash / kFromFileShare / kStretchShare);
    if (!stretched.empty()) {
      rz47::GridData stretchedGrid = StartingGrid();
      const rz47::FileResult stretchedResult = rz47::DecodeGrid(stretched, stretchedGrid, "fuzz.rz4", 0);
      // A first row of its own cannot make a sound file damaged.
      if (result.ok && !stretchedResult.ok) std::abort();
      if (LoadedFromFile(stretched, before) != Outcome(stretchedResult, stretchedGrid)) std::abort();
      ++Stretches().files;
      Stretches().largest = std::max(Stretches().largest, stretched.size());
    }
  }
  if (!result.ok) {
    if (Snapshot(grid) != before || result.message.empty()) std::abort();
    return 0;
  }
  const std::string encoded = rz47::EncodeGrid(grid);
  rz47::GridData again(1, 1);
  if (!rz47::DecodeGrid(encoded, again, "again.rz4", 0).ok) std::abort();
  if (rz47::EncodeGrid(again) != encoded) std::abort();
  return 0;
}
