#include "report_check.h"
#include "run_program.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "signal_handling.h"

#include <csignal>
#endif

namespace {

#ifndef _WIN32
// Unless RunProgram put SIGCHLD back to its default, waitpid would fail with ECHILD and the run
// would come back with waitFailed set.
TEST(RunProgramTest, FollowsTheProgramWhenSigchldIsIgnored) {
  const SignalHandling ignored(SIGCHLD, SIG_IGN);
  Report report;
  ASSERT_TRUE(GoodRun(RunProgram({}), report));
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
  // An unfinished run keeps exitCode -1 and signal 0, so this must hold before either is worth
  // comparing.
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.exitCode, c.exitCode) << Describe(run);
  EXPECT_EQ(run.signal, c.signal) << Describe(run);
}

StatusCase Exiting(const char *name, const char *code, int exitCode) {
  return {name, EXIT_WITH, {code}, exitCode, 0};
}

#ifndef _WIN32
// The shell signals itself, $$ being its own PID, so the direct child dies of the signal and
// waitpid reports it.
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

#ifndef _WIN32
// A program that prints without end is ended at the cap, on either stream,
// and one within it runs as it would without.
struct CapCase {
  const char *name;
  const char *script;
  bool capped;
};

void PrintTo(const CapCase &c, std::ostream *os) { *os << c.name; }

class OutputCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(OutputCapTest, EndsAProgramThatWritesPastIt) {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", GetParam().script};
  options.outputCap = 1000;
  // Ample for a shell to write 1000 bytes; a runner that lets it go on is
  // told by the result, not by how long it took.
  options.deadlineSeconds = 5;
  const RunResult run = RunProgram(options);
  EXPECT_EQ(run.capped, GetParam().capped) << Describe(run);
  EXPECT_EQ(run.finished, !GetParam().capped) << Describe(run);
  if (GetParam().capped) {
    EXPECT_EQ(run.out.size() + run.err.size(), 1000u) << Describe(run);
  } else {
    EXPECT_EQ(run.out, std::string(999, 'x') + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, OutputCapTest,
    testing::Values(CapCase{"Stdout", "while :; do echo x; done", true},
                    CapCase{"Stderr", "while :; do echo x >&2; done", true},
                    CapCase{"WithinIt", "printf '%0999d\\n' 0 | tr 0 x",
                            false}),
    CaseName());

// A stop asked for before the program could print ends it unprinted.
TEST(RunProgramTest, EndsTheProgramWhenAskedToStop) {
  const volatile std::sig_atomic_t stop = 1;
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "sleep 1; echo late"};
  options.stop = &stop;
  const RunResult run = RunProgram(options);
  EXPECT_FALSE(run.finished) << Describe(run);
  EXPECT_EQ(run.out, "");
}

TEST(RunProgramTest, StartsInTheWorkingDirectoryGiven) {
  RunOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "pwd -P"};
  options.workingDirectory = "/";
  const RunResult run = RunProgram(options);
  ASSERT_TRUE(run.finished) << Describe(run);
  EXPECT_EQ(run.out, "/\n");
  options.workingDirectory = "no-such-folder";
  EXPECT_NE(RunProgram(options).notStarted.find("no-such-folder"),
            std::string::npos);
}
#endif

TEST(RunProgramTest, SaysWhyAProgramCannotBeStarted) {
  RunOptions options;
  options.program = "no-such-folder/feladat36";
  const RunResult run = RunProgram(options);
  EXPECT_FALSE(run.finished);
  EXPECT_NE(run.notStarted, "");
#ifndef _WIN32
  // The child sends argv[0], a colon and the exec error through the status pipe, and that text
  // must arrive unchanged.
  EXPECT_EQ(run.notStarted, options.program + ": " + std::strerror(ENOENT));
#endif
  EXPECT_NE(Describe(run).find(run.notStarted), std::string::npos)
      << Describe(run);
}

} // namespace
