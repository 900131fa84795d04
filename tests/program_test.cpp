#include "run_program.h"

#include "case_name.h"
#include "clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <numeric>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#endif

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

// A run that exited 0, said nothing on stderr and printed a well-formed
// report whose winner fits the table it printed.
testing::AssertionResult GoodRun(const RunResult &run, Report &report) {
  if (!run.finished || run.exitCode != 0 || !run.err.empty()) {
    return testing::AssertionFailure() << "the program " << Describe(run);
  }
  const testing::AssertionResult parsed = ParseReport(run.out, report);
  if (!parsed) {
    return parsed;
  }
  const int expected = EarliestHighestRowSum(report.table);
  if (report.winner != expected) {
    return testing::AssertionFailure()
           << "winner " << report.winner << " where the row sums make it "
           << expected << " in " << testing::PrintToString(run.out);
  }
  return testing::AssertionSuccess();
}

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
    if (std::time(nullptr) == before) {
      return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure()
         << "the clock moved on during every attempt";
}

TEST(ProgramTest, PrintsAWellFormedReportAndExitsZero) {
  for (int run = 0; run < 5; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    Report report;
    ASSERT_TRUE(GoodRun(RunProgram({}), report));
  }
}

// Started in each half of a second in turn: a seed that is not the whole
// second fails one of them every time.
class ProgramSeedTest : public testing::TestWithParam<Half> {};

TEST_P(ProgramSeedTest, ListsTheTableDrawnFromTheGeneratorSeededWithTheSecond) {
  std::vector<TimedRun> runs;
  ASSERT_TRUE(RunWithinOneSecond({RunOptions{}}, runs, GetParam()));
  Report report;
  ASSERT_TRUE(GoodRun(runs[0].run, report));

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

INSTANTIATE_TEST_SUITE_P(Halves, ProgramSeedTest,
                         testing::Values(Half::First, Half::Second),
                         [](const testing::TestParamInfo<Half> &p) {
                           return std::string(HalfName(p.param));
                         });

TEST(ProgramTest, TwoRunsWithinOneSecondPrintTheSameReport) {
  std::vector<TimedRun> runs;
  ASSERT_TRUE(RunWithinOneSecond({RunOptions{}, RunOptions{}}, runs));
  Report report;
  ASSERT_TRUE(GoodRun(runs[0].run, report));
  EXPECT_EQ(runs[0].run.out, runs[1].run.out);
}

struct ArgumentsCase {
  const char *name;
  std::vector<std::string> args;
};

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

TEST(ProgramTest, DoesNotWaitForStandardInput) {
  RunOptions options;
  options.silentStdinPipe = true;
  Report report;
  ASSERT_TRUE(GoodRun(RunProgram(options), report));
}

std::string WriteErrorMessage(int reason) {
  return std::string("feladat36: write error: ") + std::strerror(reason) +
         kLineEnd;
}

// The one line of a write error, for the given reason, or for any reason
// at all when that is 0.
void ExpectWriteError(const std::string &err, int reason) {
  if (reason != 0) {
    EXPECT_EQ(err, WriteErrorMessage(reason));
    return;
  }
  const std::string start = "feladat36: write error: ";
  EXPECT_EQ(err.rfind(start, 0), 0u) << err;
  EXPECT_GT(err.size(), start.size() + kLineEnd.size()) << err;
  EXPECT_EQ(err.find(kLineEnd), err.size() - kLineEnd.size()) << err;
}

struct WriteErrorCase {
  const char *name;
  Stdout out;
  int reason; // 0: whichever reason the C runtime gives
  bool sigpipeIgnored = false;
};

void PrintTo(const WriteErrorCase &c, std::ostream *os) { *os << c.name; }

class WriteErrorTest : public testing::TestWithParam<WriteErrorCase> {};

TEST_P(WriteErrorTest, IsReportedOnStderrWithStatusOne) {
  if (GetParam().out == Stdout::Full) {
    std::FILE *full = std::fopen("/dev/full", "w");
    if (full == nullptr) {
      GTEST_SKIP() << "this system has no /dev/full";
    }
    std::fclose(full);
  }
  RunOptions options;
  options.out = GetParam().out;
  options.sigpipeIgnored = GetParam().sigpipeIgnored;
  const RunResult run = RunProgram(options);
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  ExpectWriteError(run.err, GetParam().reason);
}

const WriteErrorCase kWriteErrors[] = {
#ifdef _WIN32
    // Windows has no SIGPIPE: the write fails instead, for a reason that
    // its C runtime words as it likes (Wine's says EINVAL).
    {"ReaderGone", Stdout::ReaderGone, 0},
#else
    // Windows has no device that is always full.
    {"DiskFull", Stdout::Full, ENOSPC},
    // Started with SIGPIPE ignored, the program outlives a reader that has
    // gone, and must say so instead of passing for a good run.
    {"ReaderGoneSigpipeIgnored", Stdout::ReaderGone, EPIPE, true},
#endif
    {"Closed", Stdout::Closed, EBADF},
};

INSTANTIATE_TEST_SUITE_P(Outputs, WriteErrorTest,
                         testing::ValuesIn(kWriteErrors), CaseName());

// Every report is as long: each listing line holds a tab per cell and a
// digit per cell but the diagonal, the winner line its text and one digit,
// and every line ends in the platform's line end.
const int kReportLength =
    kCompetitors * (2 * kCompetitors - 1) +
    static_cast<int>(kWinnerText.size()) + 1 +
    (kCompetitors + 1) * static_cast<int>(kLineEnd.size());

#ifdef _WIN32
// Windows has no limit on the size of a file that a process may write: a
// pipe whose reader leaves after so many bytes stands in for it. The pipe
// holds one byte more, which the program cannot tell from one that was
// read, so the cases stop one byte short of the report.
const Stdout kCutOutput = Stdout::ReaderTakesSome;
const int kCuts = kReportLength - 1;
const int kCutReason = 0;
#else
// Writes past a limit on the file size fail with EFBIG.
const Stdout kCutOutput = Stdout::Limited;
const int kCuts = kReportLength;
const int kCutReason = EFBIG;
#endif

RunResult RunWithRoomFor(int bytes) {
  RunOptions options;
  options.out = kCutOutput;
  options.outLimit = bytes;
  return RunProgram(options);
}

// Room for every byte of the report but the last few: however little is
// missing, the run must not pass for a good one.
class CutShortTest : public testing::TestWithParam<int> {};

TEST_P(CutShortTest, IsAWriteErrorWithStatusOne) {
  const int room = GetParam();
  const RunResult run = RunWithRoomFor(room);
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.exitCode, 1);
  ExpectWriteError(run.err, kCutReason);
  EXPECT_EQ(run.out.size(), static_cast<std::size_t>(room))
      << "what fitted was not all written";
}

INSTANTIATE_TEST_SUITE_P(Room, CutShortTest, testing::Range(0, kCuts));

TEST(CutShortTest, RoomForTheWholeReportIsAGoodRun) {
  const RunResult run = RunWithRoomFor(kReportLength);
  Report report;
  ASSERT_TRUE(GoodRun(run, report));
  EXPECT_EQ(run.out.size(), static_cast<std::size_t>(kReportLength));
}

#ifndef _WIN32
// Sets a signal's handling for the life of the object, as whoever started
// the test binary might have.
class SignalHandling {
public:
  SignalHandling(int signal, void (*handler)(int))
      : signal_(signal), saved_(std::signal(signal, handler)) {}
  ~SignalHandling() { std::signal(signal_, saved_); }
  SignalHandling(const SignalHandling &) = delete;
  SignalHandling &operator=(const SignalHandling &) = delete;

private:
  int signal_;
  void (*saved_)(int);
};

// Like standard tools, the program dies of SIGPIPE when its reader has
// gone, even if the test binary was started with SIGPIPE ignored.
TEST(ProgramTest, IsEndedBySigpipeWhenTheReaderHasGone) {
  const SignalHandling ignored(SIGPIPE, SIG_IGN);
  RunOptions options;
  options.out = Stdout::ReaderGone;
  const RunResult run = RunProgram(options);
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.signal, SIGPIPE) << Describe(run);
  EXPECT_EQ(run.err, "");
}

TEST(RunProgramTest, FollowsTheProgramWhenSigchldIsIgnored) {
  const SignalHandling ignored(SIGCHLD, SIG_IGN);
  Report report;
  ASSERT_TRUE(GoodRun(RunProgram({}), report));
}

// True once the process is gone or only a zombie waiting for its parent.
bool Gone(long pid) {
  if (kill(static_cast<pid_t>(pid), 0) != 0) {
    return errno == ESRCH;
  }
  std::FILE *stat =
      std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (stat == nullptr) {
    return false;
  }
  char state = '?';
  const bool read = std::fscanf(stat, "%*d (%*[^)]) %c", &state) == 1;
  std::fclose(stat);
  return read && state == 'Z';
}

TEST(RunProgramTest, DeadlineEndsWhatTheProgramStarted) {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "sleep 30 & echo $!; exec sleep 30"};
  options.deadlineSeconds = 1;
  const RunResult run = RunProgram(options);
  EXPECT_FALSE(run.finished) << Describe(run);
  char *end = nullptr;
  const long left = std::strtol(run.out.c_str(), &end, 10);
  ASSERT_GT(left, 0) << "no PID in " << testing::PrintToString(run.out);
  for (int i = 0; i < 500 && !Gone(left); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!Gone(left)) {
    kill(static_cast<pid_t>(left), SIGKILL); // the test's own leftover
    FAIL() << "the program's child " << left << " outlived the deadline";
  }
}
#endif

// The runner must give back the status exactly as the program ended, or a
// test could not tell one failure from another.
struct StatusCase {
  const char *name;
  std::string program;
  std::vector<std::string> args;
  int exitCode; // -1: ended by a signal
  int signal;
};

void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }

class RunnerStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(RunnerStatusTest, IsReportedExactly) {
  const StatusCase &c = GetParam();
  RunOptions options;
  options.program = c.program;
  options.args = c.args;
  const RunResult run = RunProgram(options);
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.exitCode, c.exitCode) << Describe(run);
  EXPECT_EQ(run.signal, c.signal) << Describe(run);
}

StatusCase Exiting(const char *name, const char *code, int exitCode) {
  return {name, EXIT_WITH, {code}, exitCode, 0};
}

#ifndef _WIN32
StatusCase Killed(const char *name, const char *signal, int number) {
  return {name,
          "/bin/sh",
          {"-c", std::string("kill -") + signal + " $$"},
          -1,
          number};
}
#endif

const StatusCase kStatuses[] = {
    Exiting("Zero", "0", 0),
    Exiting("One", "1", 1),
    Exiting("Two", "2", 2),
    Exiting("TwoFiftyFive", "255", 255),
#ifdef _WIN32
    // A crash's code, which does not fit in a byte.
    Exiting("AccessViolation", "0xC0000005", static_cast<int>(0xC0000005u)),
#else
    Killed("Terminated", "TERM", SIGTERM),
    Killed("Killed", "KILL", SIGKILL),
#endif
};

INSTANTIATE_TEST_SUITE_P(Endings, RunnerStatusTest,
                         testing::ValuesIn(kStatuses), CaseName());

TEST(RunProgramTest, SaysWhyAProgramCannotBeStarted) {
  RunOptions options;
  options.program = "no-such-folder/feladat36";
  const RunResult run = RunProgram(options);
  EXPECT_FALSE(run.finished);
  EXPECT_NE(run.notStarted, "");
#ifndef _WIN32
  EXPECT_EQ(run.notStarted, options.program + ": " + std::strerror(ENOENT));
#endif
  EXPECT_NE(Describe(run).find(run.notStarted), std::string::npos)
      << Describe(run);
}

// The checks that every whole-program test relies on must fail, not crash
// or pass, on output that is not a good report.
std::string GoodReportText() {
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

std::string Replaced(std::string text, const std::string &what,
                     const std::string &with) {
  return text.replace(text.find(what), what.size(), with);
}

const std::string kGood = GoodReportText();
const std::string kOtherLineEnd = kLineEnd == "\n" ? "\r\n" : "\n";

class BadOutputTest : public testing::TestWithParam<BadOutputCase> {};

TEST_P(BadOutputTest, FailsTheCheck) {
  RunResult run;
  run.finished = true;
  run.exitCode = 0;
  run.out = GetParam().out;
  run.err = GetParam().err;
  Report report;
  EXPECT_FALSE(GoodRun(run, report));
}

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

TEST(BadOutputTest, GoodReportPassesTheCheck) {
  RunResult run;
  run.finished = true;
  run.exitCode = 0;
  run.out = kGood;
  Report report;
  EXPECT_TRUE(GoodRun(run, report));
}

} // namespace
