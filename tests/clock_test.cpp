#include "clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WaitForHalfTest : public testing::TestWithParam<Half> {};

// The wait ends in the half it was asked for, every time: the replays in
// each half rely on it to test both halves rather than one of them twice.
// Two waits, since the second must find the half again; each more would
// cost the clock-bound cases, which run one at a time, a second.
TEST_P(WaitForHalfTest, EndsInTheHalfAskedFor) {
  const long start = GetParam() == Half::First ? 0 : 500;
  for (int wait = 0; wait < 2; wait++) {
    SCOPED_TRACE("wait " + std::to_string(wait));
    if (wait > 0) {
      // This wait must find the half again, not stay where the last ended.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(WaitForHalf(GetParam()));
    const long ms = MillisecondOfTheSecond();
    EXPECT_GE(ms, start);
    EXPECT_LT(ms, start + 500);
  }
}

INSTANTIATE_TEST_SUITE_P(Halves, WaitForHalfTest,
                         testing::Values(Half::First, Half::Second),
                         [](const testing::TestParamInfo<Half> &p) {
                           return std::string(HalfName(p.param));
                         });

} // namespace
