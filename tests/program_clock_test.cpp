/*
 * Runs the program against the real clock and checks what its report owes to the second it started
 * in. RunWithinOneSecond gathers the runs and the second they share; the tests then compare the
 * first report with the table that DrawnTable draws from that second, or two reports with each
 * other. GoodRun comes before the comparison in each test, so that two equal but malformed outputs
 * cannot pass.
 */
#include "report_check.h"
#include "run_program.h"

#include "case_name.h"
#include "clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A run with the clock's reading from just before its batch started; the reading holds for the run
// only once RunWithinOneSecond has succeeded.
struct TimedRun {
  RunResult run;
  std::time_t second;
};

// Runs the program, once or several times, until all runs fall within one
// second of the clock, and gives that second. A run that does not finish
// fails at once.
testing::AssertionResult RunWithinOneSecond(const std::vector<RunOptions> &all,
                                            std::vector<TimedRun> &runs,
                                            Half half = Half::Any) {
  for (int attempt = 0; attempt < kSecondAttempts; attempt++) {
    if (attempt > 0) {
      WaitForNextSecond();
    }
    const testing::AssertionResult reached = WaitForHalf(half);
    if (!reached) {
      return reached;
    }
    // Runs of an earlier attempt belong to another second and must not mix with these.
    runs.clear();
    const std::time_t before = std::time(nullptr);
    for (const RunOptions &options : all) {
      const RunResult run = RunProgram(options);
      if (!run.finished) {
        return testing::AssertionFailure()
               << "run " << runs.size() + 1 << " " << Describe(run);
      }
      runs.push_back({run, before});
    }
    // An unchanged reading puts every run inside that second: 100 before and 100 after passes, 100
    // and 101 means another attempt.
    if (std::time(nullptr) == before) {
      return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure()
         << "the clock moved on during every attempt";
}

// Started in each half of a second in turn: a seed that is not the whole
// second fails one of them every time.
class ProgramSeedTest : public testing::TestWithParam<Half> {};

TEST_P(ProgramSeedTest, ListsTheTableDrawnFromTheGeneratorSeededWithTheSecond) {
  std::vector<TimedRun> runs;
  ASSERT_TRUE(RunWithinOneSecond({RunOptions{}}, runs, GetParam()));
  Report report;
  ASSERT_TRUE(GoodRun(runs[0].run, report));

  EXPECT_EQ(report.table,
            DrawnTable(static_cast<unsigned int>(runs[0].second)));
}

INSTANTIATE_TEST_SUITE_P(Halves, ProgramSeedTest,
                         testing::Values(Half::First, Half::Second),
                         [](const testing::TestParamInfo<Half> &p) {
                           return std::string(HalfName(p.param));
                         });

TEST(ProgramTest, TwoRunsWithinOneSecondPrintTheSameReport) {
  std::vector<TimedRun> runs;
  ASSERT_TRUE(RunWithinOneSecond({RunOptions{}, RunOptions{}}, runs));
  // Only the first run is checked in full; equal bytes carry that result over to the second.
  Report report;
  ASSERT_TRUE(GoodRun(runs[0].run, report));
  EXPECT_EQ(runs[0].run.out, runs[1].run.out);
}

struct ArgumentsCase {
  const char *name;
  std::vector<std::string> args;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of its bytes.
void PrintTo(const ArgumentsCase &c, std::ostream *os) { *os << c.name; }

class ArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ChangeNothing) {
  RunOptions withArgs;
  withArgs.args = GetParam().args;
  std::vector<TimedRun> runs;
  ASSERT_TRUE(RunWithinOneSecond({RunOptions{}, withArgs}, runs));
  Report report;
  ASSERT_TRUE(GoodRun(runs[1].run, report));
  EXPECT_EQ(runs[1].run.out, runs[0].run.out);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ArgumentsTest,
    testing::Values(ArgumentsCase{"OneWord", {"x"}},
                    ArgumentsCase{"HelpOption", {"--help"}},
                    ArgumentsCase{"Several", {"-n", "3", "extra words"}},
                    ArgumentsCase{"EmptyWord", {""}}),
    CaseName());

} // namespace
