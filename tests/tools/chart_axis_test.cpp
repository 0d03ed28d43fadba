// The number axis' marks: whole numbers, each once, inside the range, on a round step,
// never more than there is room for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/chart_axis.h"

namespace rz47 {
namespace {

struct MarkCase {
  std::int64_t first, last;
  int room;
  std::vector<std::int64_t> marks;
};

TEST(NumberAxisMarks, RoundStepsLedByTheFirstNumber) {
  const MarkCase cases[] = {
      {1, 2, 8, {1, 2}},
      {1, 1, 8, {1}},
      {1, 20, 18, {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
      {1, 20, 5, {1, 5, 10, 15, 20}},
      {1, 100000, 8, {1, 20000, 40000, 60000, 80000, 100000}},
      {0, 10, 3, {0, 5, 10}},
      {-7, 7, 4, {-5, 0, 5}},
      {3, 4, 1, {3}},
      {12, 13, 1, {12}},
      {5, 1, 8, {}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " room " << c.room);
    EXPECT_EQ(NumberAxisMarks(c.first, c.last, c.room), c.marks);
  }
}

bool RoundStep(std::int64_t step) {
  if (step <= 0) return false;
  while (step % 10 == 0) step /= 10;
  return step == 1 || step == 2 || step == 5;
}

// Multiples of one round step, evenly spaced (one mark or none always is).
bool OnRoundStep(const std::vector<std::int64_t>& marks, std::size_t from) {
  if (marks.size() < from + 2) return true;
  const std::int64_t step = marks[from + 1] - marks[from];
  if (!RoundStep(step) || marks[from] % step != 0) return false;
  for (std::size_t i = from + 1; i < marks.size(); ++i) {
    if (marks[i] - marks[i - 1] != step) return false;
  }
  return true;
}

TEST(NumberAxisMarks, NeverRepeatNorCrowd) {
  for (const std::int64_t first : {-1000LL, -1LL, 0LL, 1LL, 7LL, 2147483000LL}) {
    for (const std::int64_t span : {0LL, 1LL, 2LL, 9LL, 99LL, 1234LL, 100000LL, 4294967295LL}) {
      for (const int room : {1, 2, 3, 7, 12, 40}) {
        const std::int64_t last = first + span;
        SCOPED_TRACE(testing::Message() << first << ".." << last << " room " << room);
        const std::vector<std::int64_t> marks = NumberAxisMarks(first, last, room);
        ASSERT_FALSE(marks.empty());
        EXPECT_LE(marks.size(), static_cast<std::size_t>(room));
        EXPECT_GE(marks.front(), first);
        EXPECT_LE(marks.back(), last);
        for (std::size_t i = 1; i < marks.size(); ++i) ASSERT_LT(marks[i - 1], marks[i]);
        // The marks are a round step's multiples, perhaps led by the first number.
        EXPECT_TRUE(OnRoundStep(marks, 0) || (marks.front() == first && OnRoundStep(marks, 1)));
        // Room for every number: every one is marked.
        if (span + 1 <= room) {
          EXPECT_EQ(marks.size(), static_cast<std::size_t>(span + 1));
        }
      }
    }
  }
}

}  // namespace
}  // namespace rz47
