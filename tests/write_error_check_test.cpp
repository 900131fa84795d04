#include "write_error_check.h"

#include "report_check.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// The check of a write error's line must tell a wrong line from a right
// one: a program that gives a reason where it has none, such as perror's
// "Success" for an errno of 0, one that gives none where it has one, and
// lines that are not one line of the program's.
struct WriteErrorText {
  const char *name;
  std::string err;
  int reason; // as IsWriteError takes it
  bool right;
};

void PrintTo(const WriteErrorText &c, std::ostream *os) { *os << c.name; }

const std::string kStart = "feladat36: write error";
const std::string kOtherLineEnd = kLineEnd == "\n" ? "\r\n" : "\n";

std::string Line(const std::string &text) { return text + kLineEnd; }

std::string Reason(int reason) {
  return Line(kStart + ": " + std::strerror(reason));
}

class WriteErrorCheckTest : public testing::TestWithParam<WriteErrorText> {};

TEST_P(WriteErrorCheckTest, TellsARightLineFromAWrongOne) {
  const WriteErrorText &c = GetParam();
  const testing::AssertionResult verdict = IsWriteError(c.err, c.reason);
  EXPECT_EQ(static_cast<bool>(verdict), c.right)
      << testing::PrintToString(c.err) << ": " << verdict.message();
  if (!c.right) {
    EXPECT_NE(std::string(verdict.message()).find("standard error holds"),
              std::string::npos)
        << "a wrong line is rejected without saying what it was";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WriteErrorCheckTest,
    testing::Values(
        // No reason: the line alone.
        WriteErrorText{"NoReason", Line(kStart), kNoReason, true},
        WriteErrorText{"NoReasonSaysSuccess", Reason(0), kNoReason, false},
        WriteErrorText{"NoReasonGivesOne", Reason(ENOSPC), kNoReason, false},
        WriteErrorText{"NoReasonAnyWords", Line(kStart + ": it went wrong"),
                       kNoReason, false},
        WriteErrorText{"NoReasonBlankWords", Line(kStart + ": "), kNoReason,
                       false},
        WriteErrorText{"NoReasonColon", Line(kStart + ":"), kNoReason, false},
        WriteErrorText{"NoReasonTwice", Line(kStart) + Line(kStart), kNoReason,
                       false},
        WriteErrorText{"NoReasonNoLineEnd", kStart, kNoReason, false},
        WriteErrorText{"NoReasonOtherLineEnd", kStart + kOtherLineEnd,
                       kNoReason, false},
        WriteErrorText{"NoReasonNothing", "", kNoReason, false},
        WriteErrorText{"NoReasonOtherProgram", Line("other: write error"),
                       kNoReason, false},
        // A reason: the C runtime's words for it.
        WriteErrorText{"Reason", Reason(ENOSPC), ENOSPC, true},
        WriteErrorText{"ReasonSaysSuccess", Reason(0), ENOSPC, false},
        WriteErrorText{"ReasonAnother", Reason(EPIPE), ENOSPC, false},
        WriteErrorText{"ReasonLeftOut", Line(kStart), ENOSPC, false},
        WriteErrorText{"ReasonThenMore", Reason(ENOSPC) + Line("more"), ENOSPC,
                       false},
        // Any reason: some words on the one line.
        WriteErrorText{"AnyReason", Reason(EPIPE), 0, true},
        WriteErrorText{"AnyReasonLeftOut", Line(kStart), 0, false},
        WriteErrorText{"AnyReasonBlank", Line(kStart + ": "), 0, false},
        WriteErrorText{"AnyReasonTwoLines", Reason(EPIPE) + Line("more"), 0,
                       false},
        WriteErrorText{"AnyReasonNoLineEnd", kStart + ": Broken pipe", 0,
                       false},
        WriteErrorText{"AnyReasonOtherProgram", Line("other: write error: x"),
                       0, false}),
    CaseName());

} // namespace
