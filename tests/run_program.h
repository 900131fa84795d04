// Runs a program, the built one unless told otherwise, as a separate
// process and collects what it did.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

enum class Stdout {
  Captured, // a file that the result then holds
  Full,     // a device on which every write fails for want of space
  Closed,   // no standard output at all
  Limited,  // a captured file that may grow only to RunOptions::outLimit
};

struct RunOptions {
  std::vector<std::string> args;
  std::string program; // empty: the program under test
  Stdout out = Stdout::Captured;
  long outLimit = 0; // bytes, with Stdout::Limited
  // Standard input is an open pipe that never delivers a byte, rather
  // than an empty file.
  bool silentStdinPipe = false;
};

struct RunResult {
  std::string notStarted; // why the program could not be started at all
  bool finished = false;  // false: never started, or still running at the
                          // deadline
  int exitCode = -1;      // meaningful only when finished
  double seconds = 0;     // from the start to the exit or the deadline
  std::string out;        // bytes as written, line ends untranslated
  std::string err;
};

RunResult RunProgram(const RunOptions &options);

// The built program, or the copy that FELADAT36_UNDER_TEST names, such as
// one installed from the package.
inline std::string ProgramUnderTest() {
  const char *path = std::getenv("FELADAT36_UNDER_TEST");
  return path != nullptr && *path != '\0' ? path : FELADAT36_EXE;
}

// How a run ended, in words, for a failure message.
inline std::string Describe(const RunResult &run) {
  if (!run.notStarted.empty()) {
    return "could not be started: " + run.notStarted;
  }
  const std::string after = " after " + std::to_string(run.seconds) + " s";
  if (!run.finished) {
    return "still running at the deadline," + after;
  }
  return "exited with status " + std::to_string(run.exitCode) + after +
         ", stderr \"" + run.err + "\"";
}
