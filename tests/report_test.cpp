#include "program_functions.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// Keeps what reaches it and, at every flush, what had arrived by then.
class RecordingBuffer : public std::stringbuf {
public:
  std::vector<std::string> flushes;

protected:
  int sync() override {
    flushes.push_back(str());
    return 0;
  }
};

// Sends std::cout to a recording buffer for the lifetime of the object.
class CapturedCout {
public:
  CapturedCout() : saved_(std::cout.rdbuf(&buffer_)) {}
  ~CapturedCout() { std::cout.rdbuf(saved_); }
  CapturedCout(const CapturedCout &) = delete;
  CapturedCout &operator=(const CapturedCout &) = delete;

  std::string text() const { return buffer_.str(); }
  const std::vector<std::string> &flushes() const { return buffer_.flushes; }

private:
  RecordingBuffer buffer_;
  std::streambuf *saved_;
};

struct ListingCase {
  const char *name;
  Tabla table;
  std::string listing;
};

void PrintTo(const ListingCase &c, std::ostream *os) { *os << c.name; }

class ListingTest : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingTest, WritesEveryCellWithATabAndLeavesTheDiagonalBlank) {
  ListingCase c = GetParam();
  CapturedCout out;
  TablaLista(c.table);
  EXPECT_EQ(out.text(), c.listing);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ListingTest,
    testing::Values(ListingCase{"Single", {{0}}, "\t\n"},
                    ListingCase{"Pair", {{0, 2}, {1, 0}}, "\t2\t\n1\t\t\n"},
                    ListingCase{"Three",
                                {{0, 1, 2}, {2, 0, 0}, {1, 1, 0}},
                                "\t1\t2\t\n2\t\t0\t\n1\t1\t\t\n"},
                    // A diagonal that is not 0 is still listed as blank.
                    ListingCase{
                        "DiagonalNotZero", {{5, 1}, {0, 7}}, "\t1\t\n0\t\t\n"},
                    ListingCase{"Seven",
                                {{0, 1, 2, 0, 1, 2, 0},
                                 {2, 0, 1, 1, 1, 1, 1},
                                 {0, 0, 0, 0, 0, 0, 0},
                                 {2, 2, 2, 0, 2, 2, 2},
                                 {1, 0, 1, 0, 0, 1, 0},
                                 {0, 2, 0, 2, 0, 0, 2},
                                 {1, 1, 1, 1, 1, 1, 0}},
                                "\t1\t2\t0\t1\t2\t0\t\n"
                                "2\t\t1\t1\t1\t1\t1\t\n"
                                "0\t0\t\t0\t0\t0\t0\t\n"
                                "2\t2\t2\t\t2\t2\t2\t\n"
                                "1\t0\t1\t0\t\t1\t0\t\n"
                                "0\t2\t0\t2\t0\t\t2\t\n"
                                "1\t1\t1\t1\t1\t1\t\t\n"}),
    CaseName());

TEST(ListingTest, FlushesAfterEveryLine) {
  Tabla t = {{0, 1, 2}, {2, 0, 0}, {1, 1, 0}};
  CapturedCout out;
  TablaLista(t);
  const std::vector<std::string> expected = {
      "\t1\t2\t\n", "\t1\t2\t\n2\t\t0\t\n", "\t1\t2\t\n2\t\t0\t\n1\t1\t\t\n"};
  EXPECT_EQ(out.flushes(), expected);
}

// The whole report, winner line included, reaches the stream one flushed
// line at a time, not when the program exits: where the C runtime writes
// through at once, as on Windows, only the flushes show that.
TEST(ReportTest, FlushesEveryLineOfTheReport) {
  CapturedCout out;
  ASSERT_EQ(feladat36_main(), 0);
  const std::string text = out.text();
  ASSERT_EQ(out.flushes().size(), 8u) << text;
  std::size_t end = 0;
  for (const std::string &flushed : out.flushes()) {
    end = text.find('\n', end) + 1;
    EXPECT_EQ(flushed, text.substr(0, end));
  }
  EXPECT_EQ(end, text.size()) << "text after the last flush";
}

} // namespace
