// Sets a signal's handling for the life of the object, as whoever started
// the test binary might have (POSIX only).
#pragma once

#include <csignal>

class SignalHandling {
public:
  SignalHandling(int signal, void (*handler)(int))
      : signal_(signal), saved_(std::signal(signal, handler)) {}
  ~SignalHandling() { std::signal(signal_, saved_); }
  SignalHandling(const SignalHandling &) = delete;
  SignalHandling &operator=(const SignalHandling &) = delete;

private:
  int signal_;
  void (*saved_)(int);
};
