// Tests that replay a fill must see it seeded within one second of the
// clock. A retry starts right after the second changes, which leaves it the
// whole of the next second even on a slow machine. Every case that uses
// these is in a clock-bound test executable, whose lock keeps the others of
// its kind from running beside it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <ostream>
#include <thread>

constexpr int kSecondAttempts = 5;

inline void WaitForNextSecond() {
  const std::time_t now = std::time(nullptr);
  while (std::time(nullptr) == now) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A seed taken by rounding the time instead of truncating it agrees with
// the whole second only in its first half: a replay in each half tells the
// two apart every time, not by chance.
enum class Half { Any, First, Second };

inline long MillisecondOfTheSecond() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
      1000);
}

// Waits until the clock is early in the given half of a second, well clear
// of its edges, where a coarser clock could still show the second before.
// Fails unless the clock then reads within that half: a wait that ended
// anywhere else would leave the replays in each half testing one of them.
inline testing::AssertionResult WaitForHalf(Half half) {
  if (half == Half::Any) {
    return testing::AssertionSuccess();
  }
  const long from = half == Half::First ? 50 : 550;
  while (true) {
    const long ms = MillisecondOfTheSecond();
    if (ms >= from && ms < from + 250) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const long reached = MillisecondOfTheSecond();
  const long start = half == Half::First ? 0 : 500;
  if (reached < start || reached >= start + 500) {
    return testing::AssertionFailure()
           << "waited for the " << (half == Half::First ? "first" : "second")
           << " half of a second, but the clock reads millisecond " << reached;
  }
  return testing::AssertionSuccess();
}

inline const char *HalfName(Half half) {
  return half == Half::First ? "FirstHalf"
                             : (half == Half::Second ? "SecondHalf" : "Any");
}

// For GoogleTest's messages about a case that takes a half.
inline void PrintTo(Half half, std::ostream *os) { *os << HalfName(half); }
