#include "run_program.h"

#include "case_name.h"
#include "clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

namespace {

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

// Checks every byte of a report against its layout and reads it back.
testing::AssertionResult ParseReport(const std::string &text, Report &report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(kLineEnd, start);
    if (end == std::string::npos) {
      return testing::AssertionFailure()
             << "unterminated last line in: " << testing::PrintToString(text);
    }
    lines.push_back(text.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  if (lines.size() != kCompetitors + 1) {
    return testing::AssertionFailure()
           << lines.size() << " lines in: " << testing::PrintToString(text);
  }

  report.table.assign(kCompetitors, std::vector<int>(kCompetitors, 0));
  for (int i = 0; i < kCompetitors; i++) {
    const std::string &line = lines[static_cast<std::size_t>(i)];
    std::size_t pos = 0;
    for (int j = 0; j < kCompetitors; j++) {
      if (j != i) {
        if (pos >= line.size() || line[pos] < '0' || line[pos] > '2') {
          return testing::AssertionFailure()
                 << "cell " << i << "," << j << " is not 0, 1 or 2 in line "
                 << testing::PrintToString(line);
        }
        report.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
            line[pos] - '0';
        pos++;
      }
      if (pos >= line.size() || line[pos] != '\t') {
        return testing::AssertionFailure()
               << "no tab after cell " << i << "," << j << " in line "
               << testing::PrintToString(line);
      }
      pos++;
    }
    if (pos != line.size()) {
      return testing::AssertionFailure()
             << "extra text in line " << testing::PrintToString(line);
    }
  }

  const std::string &last = lines.back();
  if (last.size() != kWinnerText.size() + 1 ||
      last.compare(0, kWinnerText.size(), kWinnerText) != 0 ||
      last.back() < '0' || last.back() >= '0' + kCompetitors) {
    return testing::AssertionFailure()
           << "bad winner line " << testing::PrintToString(last);
  }
  report.winner = last.back() - '0';
  return testing::AssertionSuccess();
}

int EarliestHighestRowSum(const std::vector<std::vector<int>> &table) {
  std::vector<int> sums;
  for (const std::vector<int> &row : table) {
    sums.push_back(std::accumulate(row.begin(), row.end(), 0));
  }
  return static_cast<int>(std::max_element(sums.begin(), sums.end()) -
                          sums.begin());
}

void ExpectGoodRun(const RunResult &run, Report &report) {
  ASSERT_TRUE(run.finished) << "still running at the deadline";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  ASSERT_TRUE(ParseReport(run.out, report));
  EXPECT_EQ(report.winner, EarliestHighestRowSum(report.table)) << run.out;
}

struct TimedRun {
  RunResult run;
  std::time_t second;
};

// Runs the program, once or several times, until all runs fall within one
// second of the clock, and gives that second.
std::vector<TimedRun> RunWithinOneSecond(const std::vector<RunOptions> &all) {
  for (int attempt = 0; attempt < kSecondAttempts; attempt++) {
    if (attempt > 0) {
      WaitForNextSecond();
    }
    std::vector<TimedRun> runs;
    const std::time_t before = std::time(nullptr);
    for (const RunOptions &options : all) {
      runs.push_back({RunProgram(options), before});
    }
    if (std::time(nullptr) == before) {
      return runs;
    }
  }
  ADD_FAILURE() << "the clock moved on during every attempt";
  return {};
}

TEST(ProgramTest, PrintsAWellFormedReportAndExitsZero) {
  for (int run = 0; run < 5; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    Report report;
    ExpectGoodRun(RunProgram({}), report);
  }
}

TEST(ProgramTest, ListsTheTableDrawnFromTheGeneratorSeededWithTheSecond) {
  const std::vector<TimedRun> runs = RunWithinOneSecond({RunOptions{}});
  ASSERT_EQ(runs.size(), 1u);
  Report report;
  ExpectGoodRun(runs[0].run, report);

  std::srand(static_cast<unsigned int>(runs[0].second));
  for (int i = 0; i < kCompetitors; i++) {
    for (int j = 0; j < kCompetitors; j++) {
      if (i != j) {
        EXPECT_EQ(report.table[static_cast<std::size_t>(i)]
                              [static_cast<std::size_t>(j)],
                  std::rand() % 3)
            << "cell " << i << "," << j;
      }
    }
  }
}

TEST(ProgramTest, TwoRunsWithinOneSecondPrintTheSameReport) {
  const std::vector<TimedRun> runs =
      RunWithinOneSecond({RunOptions{}, RunOptions{}});
  ASSERT_EQ(runs.size(), 2u);
  Report report;
  ExpectGoodRun(runs[0].run, report);
  EXPECT_EQ(runs[0].run.out, runs[1].run.out);
}

struct ArgumentsCase {
  const char *name;
  std::vector<std::string> args;
};

class ArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(ArgumentsTest, ChangeNothing) {
  RunOptions withArgs;
  withArgs.args = GetParam().args;
  const std::vector<TimedRun> runs =
      RunWithinOneSecond({RunOptions{}, withArgs});
  ASSERT_EQ(runs.size(), 2u);
  Report report;
  ExpectGoodRun(runs[1].run, report);
  EXPECT_EQ(runs[1].run.out, runs[0].run.out);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ArgumentsTest,
    testing::Values(ArgumentsCase{"OneWord", {"x"}},
                    ArgumentsCase{"HelpOption", {"--help"}},
                    ArgumentsCase{"Several", {"-n", "3", "extra words"}},
                    ArgumentsCase{"EmptyWord", {""}}),
    CaseName());

TEST(ProgramTest, DoesNotWaitForStandardInput) {
  RunOptions options;
  options.silentStdinPipe = true;
  Report report;
  ExpectGoodRun(RunProgram(options), report);
}

struct WriteErrorCase {
  const char *name;
  Stdout out;
  int reason;
};

class WriteErrorTest : public testing::TestWithParam<WriteErrorCase> {};

TEST_P(WriteErrorTest, IsReportedOnStderrWithStatusOne) {
  RunOptions options;
  options.out = GetParam().out;
  const RunResult run = RunProgram(options);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, std::string("feladat36: write error: ") +
                         std::strerror(GetParam().reason) + kLineEnd);
}

const WriteErrorCase kWriteErrors[] = {
#ifndef _WIN32
    // Windows has no device that is always full.
    {"DiskFull", Stdout::Full, ENOSPC},
#endif
    {"Closed", Stdout::Closed, EBADF},
};

INSTANTIATE_TEST_SUITE_P(Outputs, WriteErrorTest,
                         testing::ValuesIn(kWriteErrors), CaseName());

} // namespace
