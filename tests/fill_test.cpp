#include "program_functions.h"

#include "clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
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

} // namespace
