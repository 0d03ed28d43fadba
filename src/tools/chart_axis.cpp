#include "tools/chart_axis.h"

#include <algorithm>

namespace rz47 {
namespace {

// The smallest multiple of `step` (> 0) not below `value`.
std::int64_t FirstMultipleFrom(std::int64_t value, std::int64_t step) {
  const std::int64_t quotient = value / step;  // rounds towards zero
  const std::int64_t multiple = quotient * step;
  return multiple < value ? multiple + step : multiple;
}

}  // namespace

std::vector<std::int64_t> NumberAxisMarks(std::int64_t first, std::int64_t last, int maxMarks) {
  if (last < first) return {};
  const std::int64_t room = std::max(1, maxMarks);
  // The ranges are those of 32-bit numbers: a step past ten times their width puts
  // at most one mark in them, so the loop ends long before the step overflows.
  for (std::int64_t magnitude = 1; magnitude <= 1'000'000'000'000'000LL; magnitude *= 10) {
    for (const std::int64_t step : {magnitude, 2 * magnitude, 5 * magnitude}) {
      const std::int64_t lead = FirstMultipleFrom(first, step);
      const std::int64_t multiples = lead > last ? 0 : (last - lead) / step + 1;
      const bool firstToo = lead != first && (lead > last || 2 * (lead - first) >= step);
      if (multiples + (firstToo ? 1 : 0) > room) continue;
      std::vector<std::int64_t> marks;
      marks.reserve(static_cast<std::size_t>(multiples) + 1);
      if (firstToo) marks.push_back(first);
      for (std::int64_t i = 0; i < multiples; ++i) marks.push_back(lead + i * step);
      return marks;
    }
  }
  return {first};
}

}  // namespace rz47
