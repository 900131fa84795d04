// Tests that replay a fill must see it seeded within one second of the
// clock. A retry starts right after the second changes, which leaves it the
// whole of the next second even on a slow machine.
#pragma once

#include <chrono>
#include <ctime>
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

// Waits until the clock is early in the given half of a second, well clear
// of its edges, where a coarser clock could still show the second before.
inline void WaitForHalf(Half half) {
  if (half == Half::Any) {
    return;
  }
  const long from = half == Half::First ? 50 : 550;
  while (true) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() %
        1000);
    if (ms >= from && ms < from + 250) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline const char *HalfName(Half half) {
  return half == Half::First ? "FirstHalf"
                             : (half == Half::Second ? "SecondHalf" : "Any");
}
