// Runs a program, the one under test unless told otherwise, as a separate
// process and collects what it did.
#pragma once

#include <csignal>
#include <string>
#include <vector>

enum class Stdout {
  Captured,   // a file that the result then holds
  Full,       // a device on which every write fails for want of space
  Closed,     // no standard output at all
  Limited,    // a captured file that may grow only to RunOptions::outLimit
  ReaderGone, // a pipe whose reader has gone before the program starts
  // A pipe that holds one byte, whose reader takes RunOptions::outLimit
  // bytes and then goes away (Windows only: a POSIX pipe holds pages).
  ReaderTakesSome,
};

struct RunOptions {
  std::vector<std::string> args;
  std::string program; // empty: the program under test
  Stdout out = Stdout::Captured;
  long outLimit = 0; // bytes, with Stdout::Limited and ReaderTakesSome
  // Standard input is an open pipe that never delivers a byte, rather
  // than an empty file.
  bool silentStdinPipe = false;
  // The program starts with SIGPIPE ignored, as a parent that ignores it
  // would start it, rather than at its default (POSIX only).
  bool sigpipeIgnored = false;
  // Past it the program, and whatever it started, is ended.
  double deadlineSeconds = 20;
  // Above 0: the program, and whatever it started, is ended as soon as it
  // has written more than this many bytes to stdout (Stdout::Captured) or
  // to stderr, and the result holds this many of each (POSIX only).
  long outputCap = 0;
  // Once it points to a value other than 0, the run is ended as at the
  // deadline: a signal handler of the caller's may stop it so (POSIX only).
  const volatile std::sig_atomic_t *stop = nullptr;
  // Where the program starts, which a relative path to the program is
  // then taken from too; empty: where the caller is (POSIX only).
  std::string workingDirectory;
};

struct RunResult {
  std::string notStarted; // why the program could not be started at all
  std::string waitFailed; // why its end could not be learnt
  bool finished = false;  // false: never started, lost, or still running at
                          // the deadline
  int exitCode = -1;      // when finished by exiting
  int signal = 0;         // when finished by a signal (POSIX only)
  long pid = 0;           // the process started, once it was (POSIX only)
  double seconds = 0;     // from the start to the exit or the deadline
  bool capped = false;    // ended for writing past RunOptions::outputCap
  std::string out;        // bytes as written, line ends untranslated
  std::string err;
};

// Throws std::runtime_error when the means to run it (pipes, files) cannot
// be had; reports in the result whatever concerns the program itself.
RunResult RunProgram(const RunOptions &options);

// The built program, or the one the build was configured to test, such as
// a copy installed from the package. It is fixed when the tests are built,
// so that a run can never fall back to another program.
inline std::string ProgramUnderTest() { return FELADAT36_PROGRAM_UNDER_TEST; }

// How a run ended, in words, for a failure message.
inline std::string Describe(const RunResult &run) {
  if (!run.notStarted.empty()) {
    return "could not be started: " + run.notStarted;
  }
  const std::string after = " after " + std::to_string(run.seconds) + " s";
  if (!run.waitFailed.empty()) {
    return "could not be waited for: " + run.waitFailed + "," + after;
  }
  if (run.capped) {
    return "ended for writing past its cap," + after;
  }
  if (!run.finished) {
    return "still running at the deadline," + after;
  }
  const std::string how =
      run.signal != 0 ? "ended by signal " + std::to_string(run.signal)
                      : "exited with status " + std::to_string(run.exitCode);
  return how + after + ", stderr \"" + run.err + "\"";
}
