// The check of the line that a run whose report could not be written
// leaves on standard error.
#pragma once

#include <gtest/gtest.h>

#include <string>

// A write error for which the C runtime gives no reason.
constexpr int kNoReason = -1;

// ERR is the program's one line for a write error, ending in the platform's
// line end: for REASON, an errno value, with the C runtime's words for it;
// with 0, with words of the C runtime's for whichever reason it gave; with
// kNoReason, with no reason at all, and no colon.
testing::AssertionResult IsWriteError(const std::string &err, int reason);
