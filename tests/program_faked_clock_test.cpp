// The program run at a second of the test's choosing, which libfaketime's
// faketime sets for it: a second whose table ties at the top, whatever the
// second the tests run in, and seconds past 2038. The clock is set, not
// read, so these cases need no lock on it.
#include "report_check.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The program run by faketime with its clock at SECOND, and the report it
// printed. A report that is the table of the real second, not of SECOND,
// means that libfaketime did not reach the program's clock: the case is
// then skipped, saying so, as it is where configure found that faketime
// cannot be used.
struct FakedRun {
  bool reached = false;
  std::string skipped; // why, when the clock could not be set
  RunResult run;
  Report report;
};

// faketime keeps its clock in a semaphore and shared memory named by its
// process ID. A process killed while it held them leaves them behind, and
// a faketime that later gets that ID stops at once, before the program
// starts; another start gets another ID.
constexpr int kFaketimeStarts = 5;

bool RefusedOverLeftovers(const RunResult &run) {
  return run.finished && run.exitCode == 1 && run.out.empty() &&
         (run.err.rfind("faketime: sem_open: File exists", 0) == 0 ||
          run.err.rfind("faketime: shm_open: File exists", 0) == 0);
}

FakedRun RunAt(std::time_t second) {
  FakedRun faked;
  // Empty where configure found that it cannot be used, and said why; gone
  // since configure, it gives the reason for a missing one.
  const std::string faketime = FELADAT36_FAKETIME;
  std::error_code unreadable;
  if (faketime.empty() || !std::filesystem::exists(faketime, unreadable)) {
    faked.skipped = FELADAT36_FAKED_CLOCK_NOTE;
    return faked;
  }
  const std::string fixed = FixedTime(second);
  if (fixed.empty()) {
    faked.skipped =
        "local time names second " + std::to_string(second) + " twice or never";
    return faked;
  }
  RunOptions options;
  options.program = faketime;
  options.args = {"-f", fixed, ProgramUnderTest()};
  std::time_t before = 0;
  for (int start = 0; start < kFaketimeStarts; start++) {
    before = std::time(nullptr);
    faked.run = RunProgram(options);
    if (!RefusedOverLeftovers(faked.run)) {
      break;
    }
  }
  const std::time_t after = std::time(nullptr);
  if (!ParseReport(faked.run.out, faked.report)) {
    faked.reached = true; // the checks that follow say what is wrong
    return faked;
  }
  for (std::time_t real = before; real <= after; real++) {
    if (faked.report.table == DrawnTable(static_cast<unsigned int>(real)) &&
        faked.report.table != DrawnTable(static_cast<unsigned int>(second))) {
      faked.skipped = "libfaketime did not reach the program's clock, which "
                      "read the real second";
      return faked;
    }
  }
  faked.reached = true;
  return faked;
}

TEST(FakedClockTest, ATieAtTheTopGoesToTheEarliest) {
  // The first second from now on whose table ties at the top.
  const std::time_t second = FirstTieSecond(
      std::time(nullptr),
      [](std::time_t s) { return DrawnTable(static_cast<unsigned int>(s)); },
      [](std::time_t s) { return !FixedTime(s).empty(); });
  ASSERT_NE(second, -1) << "no second ahead ties at the top";
  const FakedRun faked = RunAt(second);
  if (!faked.reached) {
    GTEST_SKIP() << faked.skipped << ": the tie rule is not checked";
  }
  Report report;
  ASSERT_TRUE(GoodRun(faked.run, report)) << "at second " << second;
  EXPECT_EQ(report.table, DrawnTable(static_cast<unsigned int>(second)));
}

// 2040-01-01 00:00:00 UTC and the second after it: each draws its own
// table, as a clock that stopped in 2038 would not.
TEST(FakedClockTest, PastTheYear2038EachSecondDrawsItsOwnTable) {
  const std::time_t seconds[] = {2208988800, 2208988801};
  std::vector<Report> reports;
  for (const std::time_t second : seconds) {
    const FakedRun faked = RunAt(second);
    if (!faked.reached) {
      GTEST_SKIP() << faked.skipped;
    }
    Report report;
    ASSERT_TRUE(GoodRun(faked.run, report)) << "at second " << second;
    EXPECT_EQ(report.table, DrawnTable(static_cast<unsigned int>(second)))
        << "at second " << second;
    reports.push_back(report);
  }
  EXPECT_NE(reports[0].table, reports[1].table);
}

} // namespace
