// The checks that every whole-program test makes of a run of the program,
// in GoogleTest's terms; the rules themselves are in report_rules.h.
#pragma once

#include "report_rules.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <string>

// Standard output is in text mode, so a newline reaches the reader as the
// platform's own line end.
#ifdef _WIN32
const std::string kLineEnd = "\r\n";
#else
const std::string kLineEnd = "\n";
#endif

// Checks every byte of a report against its layout and reads it back.
testing::AssertionResult ParseReport(const std::string &text, Report &report);

// A run that exited 0, said nothing on stderr and printed a well-formed
// report whose winner fits the table it printed.
testing::AssertionResult GoodRun(const RunResult &run, Report &report);
