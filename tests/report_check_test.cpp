/*
 * Feeds GoodRun with results made up by hand, without starting the program. One good report is
 * built as text, and most of the bad cases are copies of it with a single spot damaged, so that
 * each points at one check in the parser or in GoodRun.
 */
#include "report_check.h"
#include "run_program.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The checks that every whole-program test relies on must fail, not crash
// or pass, on output that is not a good report.
std::string GoodReportText() {
  // Row 2 holds only twos and sums to 12, the other rows to 6, so competitor 2 wins without a tie.
  std::string text;
  for (int i = 0; i < kCompetitors; i++) {
    for (int j = 0; j < kCompetitors; j++) {
      text += i == j ? "\t" : (i == 2 ? "2\t" : "1\t");
    }
    text += kLineEnd;
  }
  return text + kWinnerText + "2" + kLineEnd;
}

struct BadOutputCase {
  const char *name;
  std::string out;
  std::string err = "";
};

void PrintTo(const BadOutputCase &c, std::ostream *os) { *os << c.name; }

// Changes only the first occurrence, which must exist: replace throws std::out_of_range when find
// returns npos. Replacing "1" in the good report changes cell 0,1.
std::string Replaced(std::string text, const std::string &what,
                     const std::string &with) {
  return text.replace(text.find(what), what.size(), with);
}

const std::string kGood = GoodReportText();
const std::string kOtherLineEnd = kLineEnd == "\n" ? "\r\n" : "\n";

class BadOutputTest : public testing::TestWithParam<BadOutputCase> {};

TEST_P(BadOutputTest, FailsTheCheck) {
  RunResult run;
  // The process itself is made to look fine, so that only the text of the case can make the check
  // fail.
  run.finished = true;
  run.exitCode = 0;
  run.out = GetParam().out;
  run.err = GetParam().err;
  Report report;
  EXPECT_FALSE(GoodRun(run, report));
}

// WrongWinner keeps the layout intact, and only the comparison with the row sums can catch it.
// WinnerSeven is one past the last competitor, and in TwoDigits the second digit stands where a
// tab must be.
INSTANTIATE_TEST_SUITE_P(
    Reports, BadOutputTest,
    testing::Values(
        BadOutputCase{"Empty", ""},
        BadOutputCase{"Garbage", "Segmentation fault" + kLineEnd},
        BadOutputCase{"NoLastLineEnd", kGood.substr(0, kGood.size() - 1)},
        BadOutputCase{"NoWinnerLine", kGood.substr(0, kGood.find("A"))},
        BadOutputCase{"ExtraLine", kGood + kLineEnd},
        BadOutputCase{"OtherLineEnds",
                      Replaced(kGood, kLineEnd, kOtherLineEnd)},
        BadOutputCase{"CellThree", Replaced(kGood, "1", "3")},
        BadOutputCase{"CellMissing", Replaced(kGood, "1\t", "\t")},
        BadOutputCase{"TwoDigits", Replaced(kGood, "1", "12")},
        BadOutputCase{"NoTab", Replaced(kGood, "1\t", "1 ")},
        BadOutputCase{"ExtraText",
                      Replaced(kGood, "\t" + kLineEnd, "\tx" + kLineEnd)},
        BadOutputCase{"WinnerSeven", Replaced(kGood, ": 2", ": 7")},
        BadOutputCase{"WinnerNotANumber", Replaced(kGood, ": 2", ": x")},
        BadOutputCase{"WrongWinner", Replaced(kGood, ": 2", ": 0")},
        BadOutputCase{"GoodReportWithStderr", kGood,
                      "feladat36: something went wrong" + kLineEnd}),
    CaseName());

// If the undamaged report were rejected as well, the cases above would pass whatever their damage.
TEST(BadOutputTest, GoodReportPassesTheCheck) {
  RunResult run;
  run.finished = true;
  run.exitCode = 0;
  run.out = kGood;
  Report report;
  EXPECT_TRUE(GoodRun(run, report));
}

} // namespace
