// Runs the built program as a separate process and collects what it did.
#pragma once

#include <string>
#include <vector>

enum class Stdout {
  Captured, // a file that the result then holds
  Full,     // a device on which every write fails for want of space
  Closed,   // no standard output at all
};

struct RunOptions {
  std::vector<std::string> args;
  Stdout out = Stdout::Captured;
  // Standard input is an open pipe that never delivers a byte, rather
  // than an empty file.
  bool silentStdinPipe = false;
};

struct RunResult {
  bool finished = false; // false: it was still running at the deadline
  int exitCode = -1;     // meaningful only when finished
  std::string out;       // bytes as written, line ends untranslated
  std::string err;
};

RunResult RunProgram(const RunOptions &options);
