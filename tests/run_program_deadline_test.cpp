// Ending a program at its deadline, and all it started (POSIX only).
#ifndef _WIN32
#include "run_program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <signal.h>

namespace {

// True once the process is gone or only a zombie waiting for its parent.
bool Gone(long pid) {
  if (kill(static_cast<pid_t>(pid), 0) != 0) {
    return errno == ESRCH;
  }
  std::FILE *stat =
      std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat == nullptr) {
    return false;
  }
  char state = '?';
  const bool read = std::fscanf(stat, "%*d (%*[^)]) %c", &state) == 1;
  std::fclose(stat);
  return read && state == 'Z';
}

TEST(RunProgramTest, DeadlineEndsWhatTheProgramStarted) {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "sleep 30 & echo $!; exec sleep 30"};
  // Time enough for the shell to start and name its child, on a busy
  // machine too; the case holds the clock lock for as long.
  options.deadlineSeconds = 0.5;
  const RunResult run = RunProgram(options);
  EXPECT_FALSE(run.finished) << Describe(run);
  char *end = nullptr;
  const long left = std::strtol(run.out.c_str(), &end, 10);
  ASSERT_GT(left, 0) << "no PID in " << testing::PrintToString(run.out);
  for (int i = 0; i < 500 && !Gone(left); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!Gone(left)) {
    kill(static_cast<pid_t>(left), SIGKILL); // the test's own leftover
    FAIL() << "the program's child " << left << " outlived the deadline";
  }
}

} // namespace
#endif
