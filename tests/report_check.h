// The checks that every whole-program test makes of a run of the program.
#pragma once

#include "run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Standard output is in text mode, so a newline reaches the reader as the
// platform's own line end.
#ifdef _WIN32
const std::string kLineEnd = "\r\n";
#else
const std::string kLineEnd = "\n";
#endif

constexpr int kCompetitors = 7;
const std::string kWinnerText = "A gyoztes: ";

struct Report {
  std::vector<std::vector<int>> table;
  int winner = -1;
};

// The table that the generator seeded with SEED draws, in the program's
// order, row by row and skipping the diagonal, which holds 0.
std::vector<std::vector<int>> DrawnTable(unsigned int seed);

// Checks every byte of a report against its layout and reads it back.
testing::AssertionResult ParseReport(const std::string &text, Report &report);

// A run that exited 0, said nothing on stderr and printed a well-formed
// report whose winner fits the table it printed.
testing::AssertionResult GoodRun(const RunResult &run, Report &report);
