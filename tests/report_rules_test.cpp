// The shared rules of a report on tables and reports made by hand, which
// hold in every run, whatever second it is.
#include "report_rules.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A table of zeros but for the rows given, whose first cells off the
// diagonal hold the points given.
Table WithRows(const std::map<int, std::vector<int>> &rows) {
  // Starts with every cell at zero, so a row that is not named sums to 0 and the diagonal stays 0
  // in every row.
  Table table(kCompetitors, std::vector<int>(kCompetitors, 0));
  for (const auto &row : rows) {
    std::size_t next = 0;
    // The values fill the row from the left and step over the diagonal: row 2 with {2, 2, 1} gets
    // columns 0, 1 and 3. A row has room for six values; further ones would be dropped without
    // notice. The row number is used as an index unchecked, so it must be 0 to 6.
    for (int j = 0; j < kCompetitors && next < row.second.size(); j++) {
      if (j != row.first) {
        table[static_cast<std::size_t>(row.first)]
             [static_cast<std::size_t>(j)] = row.second[next++];
      }
    }
  }
  return table;
}

struct TopCase {
  const char *name;
  Table table;
  bool ties;
  int winner;
};

// GoogleTest finds this by the argument's type and prints the name in place of the bytes of the
// object.
void PrintTo(const TopCase &c, std::ostream *os) { *os << c.name; }

class TopTest : public testing::TestWithParam<TopCase> {};

TEST_P(TopTest, TiesAndWinner) {
  EXPECT_EQ(TiesAtTheTop(GetParam().table), GetParam().ties);
  EXPECT_EQ(Winner(GetParam().table), GetParam().winner);
}

// The row sums decide each case. SharedByTwo has 5 in rows 2 and 5, and the earlier row wins;
// SharedByTheFirstAndLast has 4 in rows 0 and 6. HeldByOne is 5 against 4, HeldByTheLast 3 against
// 2. In TieBelowTheTop rows 1 and 2 share 2 while row 3 has 6. AllLevel shares 0 among all rows,
// so a top of zero still counts as a tie.
INSTANTIATE_TEST_SUITE_P(
    Tables, TopTest,
    testing::Values(
        TopCase{"SharedByTwo", WithRows({{2, {2, 2, 1}}, {5, {1, 2, 2}}}), true,
                2},
        TopCase{"SharedByTheFirstAndLast",
                WithRows({{0, {2, 2}}, {3, {1}}, {6, {1, 1, 1, 1}}}), true, 0},
        TopCase{"HeldByOne", WithRows({{1, {2, 2, 1}}, {4, {2, 2}}}), false, 1},
        TopCase{"HeldByTheLast", WithRows({{0, {2}}, {6, {2, 1}}}), false, 6},
        // A tie below the top is no tie at the top.
        TopCase{"TieBelowTheTop",
                WithRows({{1, {1, 1}}, {2, {2}}, {3, {2, 2, 2}}}), false, 3},
        TopCase{"AllLevel", WithRows({}), true, 0}),
    CaseName());

TEST(RowSumsTest, LeaveTheDiagonalOut) {
  Table table(kCompetitors, std::vector<int>(kCompetitors, 1));
  // Counted in, this cell would make row 3 sum to 15 and the other rows 7, where 6 is expected
  // throughout.
  table[3][3] = 9;
  EXPECT_EQ(RowSums(table), std::vector<int>(kCompetitors, kCompetitors - 1));
}

// Each draw lands in its own cell: row by row, the diagonal skipped. The
// draw at INDEX is the only one that is not a multiple of 3.
struct DrawCase {
  const char *name;
  int index;
  int row;
  int column;
};

void PrintTo(const DrawCase &c, std::ostream *os) { *os << c.name; }

class DrawOrderTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawOrderTest, FillsRowByRowSkippingTheDiagonal) {
  std::vector<int> draws;
  for (int k = 0; k < kDraws; k++) {
    // A multiple of 3 leaves 0 in its cell, and the chosen draw leaves 1: at index 5 it is 16, and
    // 16 % 3 is 1.
    draws.push_back(3 * k + (k == GetParam().index ? 1 : 0));
  }
  Table expected(kCompetitors, std::vector<int>(kCompetitors, 0));
  expected[static_cast<std::size_t>(GetParam().row)]
          [static_cast<std::size_t>(GetParam().column)] = 1;
  EXPECT_EQ(TableFromDraws(draws), expected);
}

// A row takes six draws, so the row is index / 6 and the column index % 6, plus one from the
// diagonal on. Index 7 gives row 1 and remainder 1, which is the diagonal, hence column 2. Index
// 41 gives row 6 and column 5, the last cell before the final diagonal.
INSTANTIATE_TEST_SUITE_P(Draws, DrawOrderTest,
                         testing::Values(DrawCase{"First", 0, 0, 1},
                                         DrawCase{"EndOfTheFirstRow", 5, 0, 6},
                                         DrawCase{"StartOfTheSecond", 6, 1, 0},
                                         DrawCase{"AfterADiagonal", 7, 1, 2},
                                         DrawCase{"Last", 41, 6, 5}),
                         CaseName());

TEST(DrawnTableTest, IsTheTableOfTheDrawsForItsSeed) {
  EXPECT_EQ(DrawnTable(1234), TableFromDraws(Draws(1234, kDraws)));
  // Equal only if each call seeds the generator again rather than carrying on from the call
  // before.
  EXPECT_EQ(Draws(1234, 3), Draws(1234, 3));
}

TEST(FirstTieSecondTest, TakesTheFirstUsableSecondThatTies) {
  // Rows 0 and 1 both sum to 2 here; in the other table row 0 stands alone at the top.
  const Table tie = WithRows({{0, {2}}, {1, {2}}});
  const Table single = WithRows({{0, {2}}});
  const auto tableOf = [&](std::time_t second) {
    return second == 103 || second == 105 || second == 106 ? tie : single;
  };
  EXPECT_EQ(FirstTieSecond(100, tableOf, [](std::time_t) { return true; }),
            103);
  EXPECT_EQ(
      FirstTieSecond(100, tableOf, [](std::time_t s) { return s != 103; }),
      105);
  EXPECT_EQ(FirstTieSecond(104, tableOf, [](std::time_t) { return true; }),
            105);
  // Looking 2 seconds ahead of 100 does not reach 103, the first tie.
  EXPECT_EQ(FirstTieSecond(
                100, tableOf, [](std::time_t) { return true; }, 2),
            -1);
}

// ---- Layout --------------------------------------------------------------

const Table kTable = WithRows({{0, {1, 2, 0, 1}}, {4, {2, 2, 2, 2, 2, 2}}});

TEST(ReportTextTest, IsTheProgramsLayout) {
  const std::string text = ReportText(kTable, 4, "\n");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\t1\t2\t0\t1\t0\t0\t\n");
  EXPECT_EQ(TableLine(kTable[4], 4), "2\t2\t2\t2\t\t2\t2\t");
  // The winner text holds the only capital A, so this takes everything from there to the end and
  // also shows that nothing follows the line.
  EXPECT_EQ(text.substr(text.rfind("A")), "A gyoztes: 4\n");
}

const char *KindName(LayoutFault::Kind kind) {
  switch (kind) {
  case LayoutFault::Kind::None:
    return "None";
  case LayoutFault::Kind::Unterminated:
    return "Unterminated";
  case LayoutFault::Kind::LineCount:
    return "LineCount";
  case LayoutFault::Kind::BadCell:
    return "BadCell";
  case LayoutFault::Kind::NoTab:
    return "NoTab";
  case LayoutFault::Kind::ExtraText:
    return "ExtraText";
  case LayoutFault::Kind::BadWinnerLine:
    return "BadWinnerLine";
  }
  // Reached only by a value outside the enumeration. Without a default label the compiler can warn
  // when a new kind has no case here.
  return "?";
}

struct LayoutCase {
  const char *name;
  std::string text;
  std::string lineEnd;
  LayoutFault::Kind fault;
};

void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.name; }

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, FindsTheFirstFault) {
  Layout layout;
  layout.lineEnd = GetParam().lineEnd;
  Report report;
  const LayoutFault fault = CheckReport(GetParam().text, layout, report);
  // Comparing names makes a failure readable, and PrintToString shows tabs and carriage returns as
  // escapes.
  EXPECT_STREQ(KindName(fault.kind), KindName(GetParam().fault))
      << testing::PrintToString(fault.text);
  // Each case that expects no fault is built from kTable with winner 4, so the report read back
  // must equal them.
  if (!fault) {
    EXPECT_EQ(report.table, kTable);
    EXPECT_EQ(report.winner, 4);
  }
}

std::string Replaced(std::string text, const std::string &what,
                     const std::string &with) {
  // Changes the first occurrence only. If the text sought is absent, find gives npos and replace
  // throws, so a mistyped pattern cannot leave a case unchanged.
  return text.replace(text.find(what), what.size(), with);
}

// Constants of one file are initialised from top to bottom, so kTable must stay above these two.
const std::string kLf = ReportText(kTable, 4, "\n");
const std::string kCrLf = ReportText(kTable, 4, "\r\n");

// Each faulty case makes one change to a good report. With LF text and CRLF expected, no line end
// is found at all, hence Unterminated. The other way round, the carriage return is left over after
// the last tab of row 0, hence ExtraText. DiagonalZero puts a digit where row 0 must begin with a
// tab. CellThree and WinnerSeven go just past the default limits of 2 and 6.
INSTANTIATE_TEST_SUITE_P(
    Reports, LayoutTest,
    testing::Values(
        LayoutCase{"LfReport", kLf, "\n", LayoutFault::Kind::None},
        LayoutCase{"CrLfReport", kCrLf, "\r\n", LayoutFault::Kind::None},
        LayoutCase{"LfWhereCrLfBelongs", kLf, "\r\n",
                   LayoutFault::Kind::Unterminated},
        LayoutCase{"CrLfWhereLfBelongs", kCrLf, "\n",
                   LayoutFault::Kind::ExtraText},
        LayoutCase{"NoLastLineEnd", kCrLf.substr(0, kCrLf.size() - 2), "\r\n",
                   LayoutFault::Kind::Unterminated},
        LayoutCase{"ExtraLine", kLf + "\n", "\n", LayoutFault::Kind::LineCount},
        LayoutCase{"CellThree", Replaced(kLf, "\t1\t2", "\t3\t2"), "\n",
                   LayoutFault::Kind::BadCell},
        LayoutCase{"DiagonalZero", "0" + kLf, "\n", LayoutFault::Kind::NoTab},
        LayoutCase{"SpaceForATab", Replaced(kLf, "1\t", "1 "), "\n",
                   LayoutFault::Kind::NoTab},
        LayoutCase{"WinnerSeven", Replaced(kLf, ": 4", ": 7"), "\n",
                   LayoutFault::Kind::BadWinnerLine},
        LayoutCase{"NoSpaceAfterTheColon", Replaced(kCrLf, ": 4", ":4"), "\r\n",
                   LayoutFault::Kind::BadWinnerLine}),
    CaseName());

TEST(LayoutTest, AWiderRangeLetsAnyDigitThrough) {
  Layout layout;
  layout.lineEnd = "\n";
  layout.highestCell = '9';
  layout.highestWinner = '9';
  Report report;
  // The same two edits are faults in CellThree and WinnerSeven above; only the limits differ.
  const LayoutFault fault =
      CheckReport(Replaced(Replaced(kLf, "\t1\t2", "\t3\t2"), ": 4", ": 7"),
                  layout, report);
  EXPECT_FALSE(fault) << fault.text;
  EXPECT_EQ(report.table[0][1], 3);
  EXPECT_EQ(report.winner, 7);
}

TEST(LayoutTest, SaysWhereAndWhat) {
  std::vector<int> cells;
  Layout layout;
  layout.lineEnd = "\n";
  // In row 2 the empty cell at column 2 is the diagonal. The space comes after the digit of column
  // 5, so the fault is the missing tab there, not a bad cell.
  const std::string line = "1\t1\t\t2\t2\t2 2\t";
  const LayoutFault fault = CheckTableLine(line, 2, layout, cells);
  EXPECT_STREQ(KindName(fault.kind), "NoTab");
  EXPECT_EQ(fault.row, 2);
  EXPECT_EQ(fault.column, 5);
  // The whole line is reported, not just the part from the fault on.
  EXPECT_EQ(fault.text, line);
}

} // namespace
