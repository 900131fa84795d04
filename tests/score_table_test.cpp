/*
 * Checks the scoring functions on small tables, and the C runtime's clock past 2038. A
 * competitor's score is the sum of its row without the diagonal cell, and the winner is the lowest
 * index among the highest scores. The winner cases give only scores: WithScores turns them into a
 * table, and the test confirms its row sums with Pontszam before it asks Feladat36 for the winner.
 */
#include "program_functions.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ScoreCase {
  const char *name;
  Tabla table;
  int competitor;
  int score;
};

// GoogleTest finds this overload by argument type and shows the case's name in a failure instead
// of the raw bytes.
void PrintTo(const ScoreCase &c, std::ostream *os) { *os << c.name; }

class ScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, SumsTheRowWithoutTheDiagonal) {
  ScoreCase c = GetParam();
  EXPECT_EQ(Pontszam(c.competitor, c.table), c.score);
}

// Competitors count from 0. In DiagonalLeftOut, row 1 holds 1, 9 and 1: the expected 2 would be 11
// if the diagonal counted.
INSTANTIATE_TEST_SUITE_P(
    Tables, ScoreTest,
    testing::Values(
        ScoreCase{"FirstRow", {{0, 1, 2}, {2, 0, 2}, {0, 1, 0}}, 0, 3},
        ScoreCase{"MiddleRow", {{0, 1, 2}, {2, 0, 2}, {0, 1, 0}}, 1, 4},
        ScoreCase{"LastRow", {{0, 1, 2}, {2, 0, 2}, {0, 1, 0}}, 2, 1},
        ScoreCase{"DiagonalLeftOut", {{0, 1, 1}, {1, 9, 1}, {1, 1, 0}}, 1, 2},
        ScoreCase{"BothOfAPairHoldTwoFirst", {{0, 2}, {2, 0}}, 0, 2},
        ScoreCase{"BothOfAPairHoldTwoSecond", {{0, 2}, {2, 0}}, 1, 2},
        ScoreCase{"AllZero", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 2, 0},
        ScoreCase{"HighestOfSeven",
                  {{0, 2, 2, 2, 2, 2, 2},
                   {0, 0, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0},
                   {0, 0, 0, 0, 0, 0, 0}},
                  0,
                  12}),
    CaseName());

// Seven competitors whose row sums are the given scores; a row's points
// sit in its first off-diagonal cells, two at a time.
Tabla WithScores(const std::vector<int> &scores) {
  // The table takes its size from the scores, so a single score gives one empty cell. A row can
  // hold at most 2 * (n - 1) points, 12 for seven; anything above is left out.
  const int n = static_cast<int>(scores.size());
  Tabla t(scores.size(), std::vector<int>(scores.size(), 0));
  for (int i = 0; i < n; i++) {
    int left = scores[static_cast<std::size_t>(i)];
    for (int j = 0; j < n && left > 0; j++) {
      if (j != i) {
        // A score of 7 in row 0 becomes 2, 2, 2 and 1 in columns 1 to 4. Rows are filled
        // independently, so the two cells of a pair need not add up to 2.
        t[i][j] = left >= 2 ? 2 : 1;
        left -= t[i][j];
      }
    }
  }
  return t;
}

struct WinnerCase {
  const char *name;
  std::vector<int> scores;
  int winner;
};

void PrintTo(const WinnerCase &c, std::ostream *os) { *os << c.name; }

class WinnerTest : public testing::TestWithParam<WinnerCase> {};

TEST_P(WinnerTest, IsTheEarliestHighestScore) {
  const WinnerCase c = GetParam();
  Tabla t = WithScores(c.scores);
  // Stops the test if a row does not add up to its score, so that a bad fixture is not mistaken
  // for a wrong winner.
  for (int i = 0; i < static_cast<int>(c.scores.size()); i++) {
    ASSERT_EQ(Pontszam(i, t), c.scores[static_cast<std::size_t>(i)])
        << "fixture row " << i;
  }
  EXPECT_EQ(Feladat36(t), c.winner);
}

// Ties pin down the earliest index: TieOfTwoAndFive has 9 at 2 and 5 and expects 2.
// LaterHigherAfterTie has equal 5s first, then 7 at 3 and 5, and expects 3.
INSTANTIATE_TEST_SUITE_P(
    Scores, WinnerTest,
    testing::Values(WinnerCase{"AllEqual", {6, 6, 6, 6, 6, 6, 6}, 0},
                    WinnerCase{"AllZero", {0, 0, 0, 0, 0, 0, 0}, 0},
                    WinnerCase{"FirstHighest", {12, 11, 3, 0, 7, 1, 11}, 0},
                    WinnerCase{
                        "SecondAloneHighest", {11, 12, 3, 0, 7, 10, 2}, 1},
                    WinnerCase{"LastHighest", {5, 6, 7, 8, 9, 10, 11}, 6},
                    WinnerCase{"TieOfTwoAndFive", {3, 4, 9, 1, 8, 9, 2}, 2},
                    WinnerCase{"LaterHigherAfterTie", {5, 5, 3, 7, 2, 7, 0}, 3},
                    WinnerCase{"Single", {0}, 0}),
    CaseName());

TEST(WinnerTest, CanBeEveryCompetitor) {
  for (int winner = 0; winner < 7; winner++) {
    // One point above six equal rivals is the smallest lead there can be.
    std::vector<int> scores(7, 6);
    scores[static_cast<std::size_t>(winner)] = 7;
    Tabla t = WithScores(scores);
    EXPECT_EQ(Feladat36(t), winner);
  }
}

TEST(WinnerTest, IgnoresDiagonalPoints) {
  // Without the diagonal the rows give 2, 2 and 3, so the last wins; counting the 9 would give row
  // 1 a sum of 11 and the win.
  Tabla t = {{0, 1, 1}, {1, 9, 1}, {2, 1, 0}};
  EXPECT_EQ(Feladat36(t), 2);
}

// The tests replay the program's seconds from this clock, which must not
// run out in 2038 any more than the program's (Reads64BitClock).
TEST(ClockTest, HoldsSecondsPast2038) {
  // This is 2 to the 31st, one second more than a signed 32-bit count can hold.
  const std::time_t past = static_cast<std::time_t>(INT64_C(2147483648));
  const std::tm *utc = std::gmtime(&past);
  ASSERT_NE(utc, nullptr);
  EXPECT_EQ(utc->tm_year + 1900, 2038);
  // Days of the year count from 0, so 18 is 19 January; the time expected below is 03:14:08.
  EXPECT_EQ(utc->tm_yday, 18);
  EXPECT_EQ(utc->tm_hour * 3600 + utc->tm_min * 60 + utc->tm_sec,
            3 * 3600 + 14 * 60 + 8);
}

} // namespace
