#include "report_check.h"
#include "run_program.h"
#include "write_error_check.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "signal_handling.h"

#include <csignal>
#include <unistd.h>
#endif

namespace {

TEST(ProgramTest, PrintsAWellFormedReportAndExitsZero) {
  for (int run = 0; run < 5; run++) {
    SCOPED_TRACE("run " + std::to_string(run));
    Report report;
    ASSERT_TRUE(GoodRun(RunProgram({}), report));
  }
}

TEST(ProgramTest, DoesNotWaitForStandardInput) {
  RunOptions options;
  options.silentStdinPipe = true;
  Report report;
  ASSERT_TRUE(GoodRun(RunProgram(options), report));
}

std::string WriteErrorMessage(const std::string &reason) {
  return "feladat36: write error: " + reason + kLineEnd;
}

struct WriteErrorCase {
  const char *name;
  Stdout out;
  int reason; // 0: whichever reason the C runtime gives; kNoReason: none
  bool sigpipeIgnored = false;
  // Faults that strace injects into the run, each the rule of an
  // -e inject= option; none: the program runs untraced.
  std::vector<std::string> injected = {};
  const char *words = nullptr; // the reason in these words, if given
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
  if (!GetParam().injected.empty()) {
#ifdef FELADAT36_STRACE
    options.program = FELADAT36_STRACE;
    if (access(options.program.c_str(), X_OK) != 0) {
      GTEST_SKIP() << FELADAT36_STRACE_MISSING;
    }
    options.args = {"-qq", "-o", "/dev/null"};
    for (const std::string &rule : GetParam().injected) {
      options.args.insert(options.args.end(), {"-e", "inject=" + rule});
    }
    options.args.push_back(ProgramUnderTest());
#endif
  }
  const RunResult run = RunProgram(options);
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.exitCode, 1) << Describe(run);
  if (GetParam().words != nullptr) {
    EXPECT_EQ(run.err, WriteErrorMessage(GetParam().words));
  } else {
    EXPECT_TRUE(IsWriteError(run.err, GetParam().reason));
  }
}

const WriteErrorCase kWriteErrors[] = {
#ifdef _WIN32
    // Windows has no SIGPIPE: the write fails instead, for the reason that
    // README.txt quotes for this case, in its C runtime's words.
    {"ReaderGone",
     Stdout::ReaderGone,
     0,
     false,
     {},
     FELADAT36_READER_GONE_REASON},
#else
    // Windows has no device that is always full.
    {"DiskFull", Stdout::Full, ENOSPC},
    // Started with SIGPIPE ignored, the program outlives a reader that has
    // gone, and must say so instead of passing for a good run.
    {"ReaderGoneSigpipeIgnored", Stdout::ReaderGone, EPIPE, true},
#endif
#ifdef FELADAT36_STRACE
    // glibc sets errno for every failed write but one, which no kernel
    // makes: a write call that claims more bytes than it was given. strace
    // makes the first one claim that, and the program must then give no
    // reason: neither "Success" nor one that an earlier call left.
    {"ErrnoUntouched",
     Stdout::Captured,
     kNoReason,
     false,
     {"write:retval=4096:when=1"}},
    // Calls before the report may fail and leave their errno behind: glibc's
    // malloc carries on without getrandom, which an old kernel or a sandbox
    // refuses, and its first call comes before main.
    {"ErrnoUntouchedAfterAFailedCall",
     Stdout::Captured,
     kNoReason,
     false,
     {"getrandom:error=ENOSYS", "write:retval=4096:when=1"}},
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
  EXPECT_TRUE(IsWriteError(run.err, kCutReason));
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
#endif

} // namespace
