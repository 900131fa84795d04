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
