#include "report_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <numeric>

std::vector<std::vector<int>> DrawnTable(unsigned int seed) {
  std::vector<std::vector<int>> table(kCompetitors,
                                      std::vector<int>(kCompetitors, 0));
  std::srand(seed);
  for (int i = 0; i < kCompetitors; i++) {
    for (int j = 0; j < kCompetitors; j++) {
      if (i != j) {
        table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
            std::rand() % 3;
      }
    }
  }
  return table;
}

testing::AssertionResult ParseReport(const std::string &text, Report &report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(kLineEnd, start);
    if (end == std::string::npos) {
      return testing::AssertionFailure()
             << "unterminated last line in: " << testing::PrintToString(text);
    }
    lines.push_back(text.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  if (lines.size() != kCompetitors + 1) {
    return testing::AssertionFailure()
           << lines.size() << " lines in: " << testing::PrintToString(text);
  }

  report.table.assign(kCompetitors, std::vector<int>(kCompetitors, 0));
  for (int i = 0; i < kCompetitors; i++) {
    const std::string &line = lines[static_cast<std::size_t>(i)];
    std::size_t pos = 0;
    for (int j = 0; j < kCompetitors; j++) {
      if (j != i) {
        if (pos >= line.size() || line[pos] < '0' || line[pos] > '2') {
          return testing::AssertionFailure()
                 << "cell " << i << "," << j << " is not 0, 1 or 2 in line "
                 << testing::PrintToString(line);
        }
        report.table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
            line[pos] - '0';
        pos++;
      }
      if (pos >= line.size() || line[pos] != '\t') {
        return testing::AssertionFailure()
               << "no tab after cell " << i << "," << j << " in line "
               << testing::PrintToString(line);
      }
      pos++;
    }
    if (pos != line.size()) {
      return testing::AssertionFailure()
             << "extra text in line " << testing::PrintToString(line);
    }
  }

  const std::string &last = lines.back();
  if (last.size() != kWinnerText.size() + 1 ||
      last.compare(0, kWinnerText.size(), kWinnerText) != 0 ||
      last.back() < '0' || last.back() >= '0' + kCompetitors) {
    return testing::AssertionFailure()
           << "bad winner line " << testing::PrintToString(last);
  }
  report.winner = last.back() - '0';
  return testing::AssertionSuccess();
}

namespace {

int EarliestHighestRowSum(const std::vector<std::vector<int>> &table) {
  std::vector<int> sums;
  for (const std::vector<int> &row : table) {
    sums.push_back(std::accumulate(row.begin(), row.end(), 0));
  }
  return static_cast<int>(std::max_element(sums.begin(), sums.end()) -
                          sums.begin());
}

} // namespace

testing::AssertionResult GoodRun(const RunResult &run, Report &report) {
  if (!run.finished || run.exitCode != 0 || !run.err.empty()) {
    return testing::AssertionFailure() << "the program " << Describe(run);
  }
  const testing::AssertionResult parsed = ParseReport(run.out, report);
  if (!parsed) {
    return parsed;
  }
  const int expected = EarliestHighestRowSum(report.table);
  if (report.winner != expected) {
    return testing::AssertionFailure()
           << "winner " << report.winner << " where the row sums make it "
           << expected << " in " << testing::PrintToString(run.out);
  }
  return testing::AssertionSuccess();
}
