// The teacher's check names the learners' mistake that made a report. The
// reports here are what learners' programs, each with one mistake, printed
// with their clock set to 2026-01-01 00:00:02 UTC, whose table ties at the
// top (competitors 3, 5 and 6), by this C runtime's generator.
#include "mistakes.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The literal reports below, except the unseeded one, hold for this seed only, so changing it
// means replacing them. Its tie makes the earliest and the latest pick print different winners.
constexpr std::time_t kSecond = 1767225602;
// The right table at that second, and a second whose table has one
// winner only.
constexpr std::time_t kOtherSecond = kSecond + 1;

// The listing without its winner line, so that cases can append different ones. Its row sums are
// 6, 4, 4, 8, 5, 8, 8, which makes the winner 3, or 6 with the tie to the latest. Column 5 has the
// highest column sum, 10.
const std::string kRightTable = "\t2\t2\t1\t0\t1\t0\t\n"
                                "0\t\t2\t0\t0\t2\t0\t\n"
                                "0\t1\t\t1\t0\t2\t0\t\n"
                                "1\t2\t1\t\t2\t2\t0\t\n"
                                "0\t1\t1\t0\t\t2\t1\t\n"
                                "2\t1\t1\t1\t2\t\t1\t\n"
                                "2\t1\t1\t1\t2\t1\t\t\n";

// An empty mistake covers two outcomes that NameMistake does not tell apart: the right program's
// report, and a report that no learner prints. CaseName puts the name into the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct MistakeCase {
  const char *name;
  std::string report;
  std::string mistake;
};

// GoogleTest finds this by argument-dependent lookup and shows the short name instead of dumping
// the object.
void PrintTo(const MistakeCase &c, std::ostream *os) { *os << c.name; }

// Asks for 49 draws, not 42, because Fill::DiagonalDrawn uses one for each diagonal cell too; with
// fewer, at() in Filled would throw.
std::vector<int> HostDraws(unsigned int seed) {
  return Draws(seed, kDrawsWithDiagonal);
}

// The plain TESTs further down use the same suite name without this fixture. That works because
// the parameterised cases are registered under the Reports/ prefix, as a separate suite.
class NameMistakeTest : public testing::TestWithParam<MistakeCase> {};

TEST_P(NameMistakeTest, NamesTheMistakeThatPrintsTheReport) {
  // The innermost braces make a vector that holds one second, not a vector of that length.
  EXPECT_EQ(NameMistake({{GetParam().report, {kSecond}}}, HostDraws, "\n"),
            GetParam().mistake);
}

// Some cases can be traced by hand. Seeding once per row repeats 2 2 1 0 1 0 in each row, so all
// sums are 6 and the earliest, 0, wins. Drawing the diagonal spends the first draw, 2, on cell (0,
// 0), so the first row shows the next six, 2 1 0 1 0 0. Drawing columns first gives the transpose
// of the right table, so its winner, 5, is the right table's highest column. TwoMistakes ends in
// 7, the latest of the tie, 6, counted from 1, which no single learner prints.
INSTANTIATE_TEST_SUITE_P(
    Reports, NameMistakeTest,
    testing::Values(
        MistakeCase{"Right", kRightTable + "A gyoztes: 3\n", ""},
        MistakeCase{"Unseeded",
                    "\t1\t1\t0\t1\t2\t1\t\n"
                    "1\t\t0\t0\t1\t2\t1\t\n"
                    "2\t1\t\t2\t1\t0\t0\t\n"
                    "1\t1\t2\t\t2\t0\t0\t\n"
                    "2\t2\t2\t1\t\t1\t1\t\n"
                    "2\t0\t0\t0\t2\t\t0\t\n"
                    "1\t1\t1\t1\t0\t0\t\t\n"
                    "A gyoztes: 4\n",
                    "never seeded, or seeded after the draws"},
        MistakeCase{"SeededOncePerRow",
                    "\t2\t2\t1\t0\t1\t0\t\n"
                    "2\t\t2\t1\t0\t1\t0\t\n"
                    "2\t2\t\t1\t0\t1\t0\t\n"
                    "2\t2\t1\t\t0\t1\t0\t\n"
                    "2\t2\t1\t0\t\t1\t0\t\n"
                    "2\t2\t1\t0\t1\t\t0\t\n"
                    "2\t2\t1\t0\t1\t0\t\t\n"
                    "A gyoztes: 0\n",
                    "seeded once per row"},
        MistakeCase{"DiagonalDrawn",
                    "\t2\t1\t0\t1\t0\t0\t\n"
                    "2\t\t0\t2\t0\t0\t1\t\n"
                    "1\t0\t\t0\t1\t2\t1\t\n"
                    "2\t2\t0\t\t1\t1\t0\t\n"
                    "2\t1\t2\t1\t\t1\t2\t\n"
                    "1\t2\t1\t1\t1\t\t1\t\n"
                    "2\t0\t0\t1\t2\t2\t\t\n"
                    "A gyoztes: 4\n",
                    "the diagonal drawn too"},
        MistakeCase{"ModTwo",
                    "\t1\t1\t0\t1\t0\t1\t\n"
                    "0\t\t1\t0\t1\t0\t0\t\n"
                    "1\t0\t\t0\t1\t1\t1\t\n"
                    "1\t0\t0\t\t1\t1\t1\t\n"
                    "0\t0\t0\t0\t\t1\t1\t\n"
                    "1\t0\t0\t0\t1\t\t1\t\n"
                    "1\t0\t0\t0\t1\t1\t\t\n"
                    "A gyoztes: 0\n",
                    "% 2"},
        MistakeCase{"ModThreePlusOne",
                    "\t3\t3\t2\t1\t2\t1\t\n"
                    "1\t\t3\t1\t1\t3\t1\t\n"
                    "1\t2\t\t2\t1\t3\t1\t\n"
                    "2\t3\t2\t\t3\t3\t1\t\n"
                    "1\t2\t2\t1\t\t3\t2\t\n"
                    "3\t2\t2\t2\t3\t\t2\t\n"
                    "3\t2\t2\t2\t3\t2\t\t\n"
                    "A gyoztes: 3\n",
                    "% 3 + 1"},
        // These two print the same table and tell by the winner.
        MistakeCase{"ColumnsFirst",
                    "\t0\t0\t1\t0\t2\t2\t\n"
                    "2\t\t1\t2\t1\t1\t1\t\n"
                    "2\t2\t\t1\t1\t1\t1\t\n"
                    "1\t0\t1\t\t0\t1\t1\t\n"
                    "0\t0\t0\t2\t\t2\t2\t\n"
                    "1\t2\t2\t2\t2\t\t1\t\n"
                    "0\t0\t0\t0\t1\t1\t\t\n"
                    "A gyoztes: 5\n",
                    "columns drawn first"},
        MistakeCase{"Transposed",
                    "\t0\t0\t1\t0\t2\t2\t\n"
                    "2\t\t1\t2\t1\t1\t1\t\n"
                    "2\t2\t\t1\t1\t1\t1\t\n"
                    "1\t0\t1\t\t0\t1\t1\t\n"
                    "0\t0\t0\t2\t\t2\t2\t\n"
                    "1\t2\t2\t2\t2\t\t1\t\n"
                    "0\t0\t0\t0\t1\t1\t\t\n"
                    "A gyoztes: 3\n",
                    "a transposed listing"},
        MistakeCase{"DiagonalAsZero",
                    "0\t2\t2\t1\t0\t1\t0\t\n"
                    "0\t0\t2\t0\t0\t2\t0\t\n"
                    "0\t1\t0\t1\t0\t2\t0\t\n"
                    "1\t2\t1\t0\t2\t2\t0\t\n"
                    "0\t1\t1\t0\t0\t2\t1\t\n"
                    "2\t1\t1\t1\t2\t0\t1\t\n"
                    "2\t1\t1\t1\t2\t1\t0\t\n"
                    "A gyoztes: 3\n",
                    "the diagonal printed as 0"},
        MistakeCase{"Spaces",
                    " 2 2 1 0 1 0 \n"
                    "0  2 0 0 2 0 \n"
                    "0 1  1 0 2 0 \n"
                    "1 2 1  2 2 0 \n"
                    "0 1 1 0  2 1 \n"
                    "2 1 1 1 2  1 \n"
                    "2 1 1 1 2 1  \n"
                    "A gyoztes: 3\n",
                    "spaces for tabs"},
        MistakeCase{"FromOne", kRightTable + "A gyoztes: 4\n",
                    "the winner counted from 1"},
        MistakeCase{"TieToTheLatest", kRightTable + "A gyoztes: 6\n",
                    "the tie to the latest"},
        MistakeCase{"ColumnSums", kRightTable + "A gyoztes: 5\n",
                    "column sums"},
        // Two mistakes at once, or a report cut short, are none of them.
        MistakeCase{"TwoMistakes", kRightTable + "A gyoztes: 7\n", ""},
        MistakeCase{"CutShort", kRightTable, ""}),
    CaseName());

TEST(NameMistakeTest, ReadsTheLineEndGiven) {
  std::string crLf;
  for (const char c : kRightTable + "A gyoztes: 6\n") {
    crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_EQ(NameMistake({{crLf, {kSecond}}}, HostDraws, "\r\n"),
            "the tie to the latest");
  // The same bytes again, but reports built with a bare line feed lack the carriage returns, so
  // none is equal.
  EXPECT_EQ(NameMistake({{crLf, {kSecond}}}, HostDraws, "\n"), "");
}

// Any of a run's seconds will do; every run must be reproduced.
TEST(NameMistakeTest, NeedsEveryRun) {
  const std::string latest = kRightTable + "A gyoztes: 6\n";
  // A second that does not reproduce the report must not end the search while the run has another
  // to try.
  EXPECT_EQ(NameMistake({{latest, {kSecond - 1, kSecond}}}, HostDraws, "\n"),
            "the tie to the latest");
  EXPECT_EQ(NameMistake({{latest, {kOtherSecond}}}, HostDraws, "\n"), "");
  // The first run alone would name the tie to the latest. The second has the same text at a second
  // that cannot print it, so no learner fits both.
  EXPECT_EQ(NameMistake({{latest, {kSecond}}, {latest, {kOtherSecond}}},
                        HostDraws, "\n"),
            "");
  EXPECT_EQ(NameMistake({}, HostDraws, "\n"), "");
}

// Where no tie is at stake, the latest on a tie prints the right report:
// the right program is named first, so that no mistake is.
TEST(NameMistakeTest, TheRightReportComesFirst) {
  // Guards the premise: with a tie here, Pick::Latest would print another winner and the order of
  // Learners() would go untested.
  ASSERT_FALSE(TiesAtTheTop(DrawnTable(kOtherSecond)));
  const std::string right = ReportText(DrawnTable(kOtherSecond),
                                       Winner(DrawnTable(kOtherSecond)), "\n");
  EXPECT_EQ(NameMistake({{right, {kOtherSecond}}}, HostDraws, "\n"), "");
  // The added run, at the second with the tie, rules out the right program, which prints 3 there,
  // and leaves Pick::Latest to fit both runs.
  EXPECT_EQ(NameMistake({{right, {kOtherSecond}},
                         {kRightTable + "A gyoztes: 6\n", {kSecond}}},
                        HostDraws, "\n"),
            "the tie to the latest");
}

} // namespace
