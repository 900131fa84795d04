/*
 * Turns the layout rules and the winner rule into GoogleTest results that say what is wrong.
 * ParseReport reads the text into the report and words the fault that CheckReport found; GoodRun
 * looks at how the run ended before it parses, and at the winner only once the table has been
 * read.
 */
#include "report_check.h"

testing::AssertionResult ParseReport(const std::string &text, Report &report) {
  Layout layout;
  layout.lineEnd = kLineEnd;
  const LayoutFault fault = CheckReport(text, layout, report);
  // PrintToString quotes the text and escapes tabs and line ends, which a message would otherwise
  // hide.
  const std::string printed = testing::PrintToString(fault.text);
  switch (fault.kind) {
  case LayoutFault::Kind::None:
    return testing::AssertionSuccess();
  case LayoutFault::Kind::Unterminated:
    return testing::AssertionFailure()
           << "unterminated last line in: " << printed;
  case LayoutFault::Kind::LineCount:
    return testing::AssertionFailure()
           << fault.lines << " lines in: " << printed;
  case LayoutFault::Kind::BadCell:
    return testing::AssertionFailure()
           << "cell " << fault.row << "," << fault.column
           << " is not 0, 1 or 2 in line " << printed;
  case LayoutFault::Kind::NoTab:
    return testing::AssertionFailure()
           << "no tab after cell " << fault.row << "," << fault.column
           << " in line " << printed;
  case LayoutFault::Kind::ExtraText:
    return testing::AssertionFailure() << "extra text in line " << printed;
  case LayoutFault::Kind::BadWinnerLine:
    return testing::AssertionFailure() << "bad winner line " << printed;
  }
  return testing::AssertionFailure() << "unknown fault in: " << printed;
}

testing::AssertionResult GoodRun(const RunResult &run, Report &report) {
  if (!run.finished || run.exitCode != 0 || !run.err.empty()) {
    return testing::AssertionFailure() << "the program " << Describe(run);
  }
  const testing::AssertionResult parsed = ParseReport(run.out, report);
  if (!parsed) {
    return parsed;
  }
  // The winner is worked out from the printed table, not from the clock, so this holds for a run
  // at any second.
  const int expected = Winner(report.table);
  if (report.winner != expected) {
    return testing::AssertionFailure()
           << "winner " << report.winner << " where the row sums make it "
           << expected << " in " << testing::PrintToString(run.out);
  }
  return testing::AssertionSuccess();
}
