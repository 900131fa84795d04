#include "clock.h"

#include <gtest/gtest.h>

namespace {

// The wait ends in the half it was asked for, every time: the replays in
// each half rely on it to test both halves rather than one of them twice.
// The second half is asked for where the first left the clock, so that
// wait must find its half rather than end at once. Two waits, about a
// second, which the clock-bound cases, run one at a time, all wait for.
TEST(WaitForHalfTest, EndsInTheHalfAskedFor) {
  for (const Half half : {Half::First, Half::Second}) {
    SCOPED_TRACE(HalfName(half));
    ASSERT_TRUE(WaitForHalf(half));
    const long start = half == Half::First ? 0 : 500;
    const long ms = MillisecondOfTheSecond();
    EXPECT_GE(ms, start);
    EXPECT_LT(ms, start + 500);
  }
}

} // namespace
