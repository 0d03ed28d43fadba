// The marks of the series chart's measurement-number axis: whole numbers only, each
// once, at a step of 1, 2 or 5 times a power of ten, the smallest that keeps the
// marks within the number the axis has room for. The marks are the step's multiples
// in the axis' range, led by the range's first number when the first multiple is at
// least half a step away (so a series from 1 reads "1 5 10 15 20").
// Pure function; any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace rz47 {

// Ascending marks for the numbers `first` to `last` (none when last < first), at
// most `maxMarks` of them (at least one).
std::vector<std::int64_t> NumberAxisMarks(std::int64_t first, std::int64_t last, int maxMarks);

}  // namespace rz47
