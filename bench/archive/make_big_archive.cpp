// Writes an archive file of realistic rows for the end-to-end benchmarks.
// Usage: make_big_archive OUT.rz4 [ROWS]   (1,000,000 rows unless ROWS is given)
#include <cstdio>
#include <string>

#include "archive/archive_file.h"
#include "realistic_table.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_big_archive OUT.rz4 [ROWS]\n");
    return 2;
  }
  const int rows = argc > 2 ? std::stoi(argv[2]) : 1000000;
  rz47::GridData grid;
  rz47::bench::FillRealisticTable(grid, rows);
  const rz47::FileResult saved = rz47::SaveGridToFile(grid, argv[1], 0);
  if (!saved) {
    std::fprintf(stderr, "%s\n", saved.message.c_str());
    return 1;
  }
  return 0;
}
