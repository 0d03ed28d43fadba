// Fuzz target: the ".rz4" reader. Whatever the bytes, decoding never crashes or
// allocates without bound; a rejected file leaves the grid exactly as it was; an
// accepted one encodes to a file that decodes to the same grid; and the same bytes
// loaded from a file (read in pieces) give the same grid or the same refusal.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "archive/archive_file.h"
#include "table/grid_data.h"

namespace {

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

// The grid and message LoadGridFromFile gives for `bytes`, the path made neutral.
std::string LoadedFromFile(std::string_view bytes, const std::string& before) {
  std::ofstream(FilePath(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  rz47::GridData grid(8, 3);
  grid.SetCell(0, 1, "1");
  grid.SetCell(5, 2, "keep");
  rz47::FileResult result = rz47::LoadGridFromFile(grid, FilePath(), 0);
  if (!result.ok && Snapshot(grid) != before) std::abort();
  std::string message = result.message;
  if (const auto at = message.find(FilePath()); at != std::string::npos) message.replace(at, FilePath().size(), "fuzz.rz4");
  return (result.ok ? "ok " : "refused ") + message + "|" + Snapshot(grid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rz47::GridData grid(8, 3);
  grid.SetCell(0, 1, "1");
  grid.SetCell(5, 2, "keep");
  const std::string before = Snapshot(grid);
  rz47::FileResult result = rz47::DecodeGrid(bytes, grid, "fuzz.rz4", 0);
  if (LoadedFromFile(bytes, before) != (result.ok ? "ok " : "refused ") + result.message + "|" + Snapshot(grid)) {
    std::abort();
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
