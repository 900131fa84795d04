#include "program_functions.h"

#include "case_name.h"
#include "clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Fill {
  Tabla table;
  std::time_t second;
  int nextDraw; // the generator's first draw after the fill
};

// The fill seeds from the clock; bracketing it by two readings of the clock
// tells its seed whenever both fall within one second.
Fill FillWithinOneSecond(int n, Half half = Half::Any) {
  for (int attempt = 0; attempt < kSecondAttempts; attempt++) {
    if (attempt > 0) {
      WaitForNextSecond();
    }
    const testing::AssertionResult reached = WaitForHalf(half);
    if (!reached) {
      ADD_FAILURE() << reached.message();
      return {};
    }
    Fill fill{};
    const std::time_t before = std::time(nullptr);
    AdatokRandom(fill.table, n);
    fill.nextDraw = std::rand();
    if (std::time(nullptr) == before) {
      fill.second = before;
      return fill;
    }
  }
  ADD_FAILURE() << "the clock moved on during every attempt";
  return {};
}

class FillTest : public testing::TestWithParam<int> {};

TEST_P(FillTest, MakesSquareTableWithEmptyDiagonalAndPointsZeroToTwo) {
  const int n = GetParam();
  const Fill fill = FillWithinOneSecond(n);
  ASSERT_EQ(fill.table.size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++) {
    ASSERT_EQ(fill.table[i].size(), static_cast<std::size_t>(n)) << "row " << i;
    for (int j = 0; j < n; j++) {
      if (i == j) {
        EXPECT_EQ(fill.table[i][j], 0) << "diagonal " << i;
      } else {
        EXPECT_GE(fill.table[i][j], 0) << "cell " << i << "," << j;
        EXPECT_LE(fill.table[i][j], 2) << "cell " << i << "," << j;
      }
    }
  }
}

// The table that the generator seeded with the fill's second draws, and
// the draw after it: exactly n * (n - 1) draws are used.
void ExpectReplayed(const Fill &fill, int n) {
  ASSERT_EQ(fill.table.size(), static_cast<std::size_t>(n));
  std::srand(static_cast<unsigned int>(fill.second));
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      if (i != j) {
        EXPECT_EQ(fill.table[i][j], std::rand() % 3)
            << "cell " << i << "," << j;
      }
    }
  }
  EXPECT_EQ(fill.nextDraw, std::rand()) << "not n * (n - 1) draws";
}

TEST_P(FillTest, DrawsRowByRowFromTheGeneratorSeededWithTheSecond) {
  ExpectReplayed(FillWithinOneSecond(GetParam()), GetParam());
}

TEST_P(FillTest, TwoFillsWithinOneSecondGiveTheSameTable) {
  const int n = GetParam();
  for (int attempt = 0; attempt < kSecondAttempts; attempt++) {
    if (attempt > 0) {
      WaitForNextSecond();
    }
    Tabla first;
    Tabla second;
    const std::time_t before = std::time(nullptr);
    AdatokRandom(first, n);
    std::rand(); // disturbing the generator in between must not matter
    AdatokRandom(second, n);
    if (std::time(nullptr) == before) {
      EXPECT_EQ(first, second);
      return;
    }
  }
  FAIL() << "the clock moved on during every attempt";
}

INSTANTIATE_TEST_SUITE_P(Sizes, FillTest, testing::Values(1, 2, 7),
                         [](const testing::TestParamInfo<int> &p) {
                           return "n" + std::to_string(p.param);
                         });

class FillSeedTest : public testing::TestWithParam<Half> {};

TEST_P(FillSeedTest, IsTheWholeSecondInEitherHalfOfIt) {
  ExpectReplayed(FillWithinOneSecond(7, GetParam()), 7);
}

INSTANTIATE_TEST_SUITE_P(Halves, FillSeedTest,
                         testing::Values(Half::First, Half::Second),
                         [](const testing::TestParamInfo<Half> &p) {
                           return std::string(HalfName(p.param));
                         });

// Only the cells off the diagonal are drawn, so a table filled again keeps
// the diagonal that it had.
TEST(FillTest, RefillKeepsTheDiagonal) {
  Tabla t(7, std::vector<int>(7, 9));
  AdatokRandom(t, 7);
  ASSERT_EQ(t.size(), 7u);
  for (int i = 0; i < 7; i++) {
    ASSERT_EQ(t[i].size(), 7u) << "row " << i;
    for (int j = 0; j < 7; j++) {
      if (i == j) {
        EXPECT_EQ(t[i][j], 9) << "diagonal " << i;
      } else {
        EXPECT_LE(t[i][j], 2) << "cell " << i << "," << j;
      }
    }
  }
}

// A table filled for fewer competitors than it had is cut down to n by n,
// so that no score counts a cell of a competitor who is no longer there.
TEST(FillTest, RefillForFewerCompetitorsGivesAnNByNTable) {
  Tabla t;
  AdatokRandom(t, 7);
  AdatokRandom(t, 3);
  ASSERT_EQ(t.size(), 3u);
  int expectedWinner = 0;
  int highest = -1;
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(t[i].size(), 3u) << "row " << i;
    int sum = 0;
    for (int j = 0; j < 3; j++) {
      if (j != i) {
        EXPECT_GE(t[i][j], 0) << "cell " << i << "," << j;
        EXPECT_LE(t[i][j], 2) << "cell " << i << "," << j;
        sum += t[i][j];
      }
    }
    EXPECT_EQ(Pontszam(i, t), sum) << "row " << i;
    if (sum > highest) {
      highest = sum;
      expectedWinner = i;
    }
  }
  EXPECT_EQ(Feladat36(t), expectedWinner);
}

TEST(FillTest, SingleCompetitorScoresZeroAndWins) {
  Tabla t;
  AdatokRandom(t, 1);
  EXPECT_EQ(t, Tabla{{0}});
  EXPECT_EQ(Pontszam(0, t), 0);
  EXPECT_EQ(Feladat36(t), 0);
}

struct ScoreCase {
  const char *name;
  Tabla table;
  int competitor;
  int score;
};

void PrintTo(const ScoreCase &c, std::ostream *os) { *os << c.name; }

class ScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, SumsTheRowWithoutTheDiagonal) {
  ScoreCase c = GetParam();
  EXPECT_EQ(Pontszam(c.competitor, c.table), c.score);
}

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
  const int n = static_cast<int>(scores.size());
  Tabla t(scores.size(), std::vector<int>(scores.size(), 0));
  for (int i = 0; i < n; i++) {
    int left = scores[static_cast<std::size_t>(i)];
    for (int j = 0; j < n && left > 0; j++) {
      if (j != i) {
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
  for (int i = 0; i < static_cast<int>(c.scores.size()); i++) {
    ASSERT_EQ(Pontszam(i, t), c.scores[static_cast<std::size_t>(i)])
        << "fixture row " << i;
  }
  EXPECT_EQ(Feladat36(t), c.winner);
}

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
    std::vector<int> scores(7, 6);
    scores[static_cast<std::size_t>(winner)] = 7;
    Tabla t = WithScores(scores);
    EXPECT_EQ(Feladat36(t), winner);
  }
}

TEST(WinnerTest, IgnoresDiagonalPoints) {
  Tabla t = {{0, 1, 1}, {1, 9, 1}, {2, 1, 0}};
  EXPECT_EQ(Feladat36(t), 2);
}

// The fill seeds from this clock, which must not run out in 2038.
TEST(ClockTest, HoldsSecondsPast2038) {
  const std::time_t past = static_cast<std::time_t>(INT64_C(2147483648));
  const std::tm *utc = std::gmtime(&past);
  ASSERT_NE(utc, nullptr);
  EXPECT_EQ(utc->tm_year + 1900, 2038);
  EXPECT_EQ(utc->tm_yday, 18);
  EXPECT_EQ(utc->tm_hour * 3600 + utc->tm_min * 60 + utc->tm_sec,
            3 * 3600 + 14 * 60 + 8);
}

} // namespace
