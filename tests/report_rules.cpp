/*
 * Holds the rules of a report without GoogleTest: how a seed becomes a table, who wins it and how
 * it is laid out as text. Draws feeds TableFromDraws, whose table goes through RowSums to Winner
 * and TiesAtTheTop. In the other direction CheckReport splits a text into lines and reads them
 * back into a table and a winner, stopping at the first fault. Draws reseeds the C library's
 * generator, which the whole process shares.
 */
#include "report_rules.h"

#include <cstdlib>

std::vector<int> Draws(unsigned int seed, int count) {
  std::srand(seed);
  std::vector<int> draws;
  for (int i = 0; i < count; i++) {
    draws.push_back(std::rand());
  }
  return draws;
}

// Draws are used row by row and none is spent on the diagonal: with three competitors, draws 4, 5
// and 6 become 1, 2 and 0 in cells 0,1, 0,2 and 1,0. Too few draws make at() throw.
Table TableFromDraws(const std::vector<int> &draws) {
  Table table(kCompetitors, std::vector<int>(kCompetitors, 0));
  std::size_t next = 0;
  for (int i = 0; i < kCompetitors; i++) {
    for (int j = 0; j < kCompetitors; j++) {
      if (i != j) {
        table[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
            draws.at(next++) % 3;
      }
    }
  }
  return table;
}

Table DrawnTable(unsigned int seed) {
  return TableFromDraws(Draws(seed, kDraws));
}

std::vector<int> RowSums(const Table &table) {
  std::vector<int> sums;
  for (std::size_t i = 0; i < table.size(); i++) {
    int sum = 0;
    for (std::size_t j = 0; j < table[i].size(); j++) {
      if (j != i) {
        sum += table[i][j];
      }
    }
    sums.push_back(sum);
  }
  return sums;
}

int Winner(const Table &table) {
  const std::vector<int> sums = RowSums(table);
  int winner = 0;
  for (std::size_t i = 1; i < sums.size(); i++) {
    // Only a strictly higher sum takes the lead.
    if (sums[i] > sums[static_cast<std::size_t>(winner)]) {
      winner = static_cast<int>(i);
    }
  }
  return winner;
}

bool TiesAtTheTop(const Table &table) {
  const std::vector<int> sums = RowSums(table);
  int highest = sums[0];
  int holders = 0;
  for (const int sum : sums) {
    if (sum > highest) {
      highest = sum;
      // The count restarts here and the next test adds the new leader: sums 5, 8, 8 count 1, 1, 2,
      // a tie.
      holders = 0;
    }
    if (sum == highest) {
      holders++;
    }
  }
  return holders > 1;
}

std::time_t FirstTieSecond(std::time_t from,
                           const std::function<Table(std::time_t)> &tableOf,
                           const std::function<bool(std::time_t)> &usable,
                           long lookAhead) {
  for (std::time_t second = from; second - from <= lookAhead; second++) {
    // usable is asked only about seconds that tie; the range includes from + lookAhead.
    if (TiesAtTheTop(tableOf(second)) && usable(second)) {
      return second;
    }
  }
  return -1;
}

std::string FixedTime(std::time_t second) {
  std::tm local = *std::localtime(&second);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // With -1, mktime decides about summer time from the other fields alone. In an hour that the
  // clocks repeat it may land on the other second, and the result is then empty.
  local.tm_isdst = -1;
  return std::mktime(&local) == second ? std::string(text) : std::string();
}

// ---- Layout --------------------------------------------------------------

bool SplitLines(const std::string &text, const std::string &lineEnd,
                std::vector<std::string> &lines, std::string &rest) {
  lines.clear();
  rest.clear();
  std::size_t start = 0;
  // An empty text has no lines and no rest, so it counts as terminated and CheckReport faults its
  // line count.
  while (start < text.size()) {
    const std::size_t end = text.find(lineEnd, start);
    if (end == std::string::npos) {
      rest = text.substr(start);
      return false;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + lineEnd.size();
  }
  return true;
}

namespace {

LayoutFault Fault(LayoutFault::Kind kind, int row, int column,
                  const std::string &text) {
  LayoutFault fault;
  fault.kind = kind;
  fault.row = row;
  fault.column = column;
  fault.text = text;
  return fault;
}

} // namespace

LayoutFault CheckTableLine(const std::string &line, int row,
                           const Layout &layout, std::vector<int> &cells) {
  cells.assign(kCompetitors, 0);
  std::size_t pos = 0;
  for (int j = 0; j < kCompetitors; j++) {
    // The diagonal has no digit but keeps its tab: in row 0 a line starting with a tab and then 2
    // puts 2 in cell 1.
    if (j != row) {
      if (pos >= line.size() || line[pos] < '0' ||
          line[pos] > layout.highestCell) {
        return Fault(LayoutFault::Kind::BadCell, row, j, line);
      }
      cells[static_cast<std::size_t>(j)] = line[pos] - '0';
      pos++;
    }
    if (pos >= line.size() || line[pos] != '\t') {
      return Fault(LayoutFault::Kind::NoTab, row, j, line);
    }
    pos++;
  }
  if (pos != line.size()) {
    return Fault(LayoutFault::Kind::ExtraText, row, -1, line);
  }
  return {};
}

LayoutFault CheckWinnerLine(const std::string &line, const Layout &layout,
                            int &winner) {
  // The length is tested first, so back() is never called on an empty line.
  if (line.size() != kWinnerText.size() + 1 ||
      line.compare(0, kWinnerText.size(), kWinnerText) != 0 ||
      line.back() < '0' || line.back() > layout.highestWinner) {
    return Fault(LayoutFault::Kind::BadWinnerLine, -1, -1, line);
  }
  winner = line.back() - '0';
  return {};
}

LayoutFault CheckReport(const std::string &text, const Layout &layout,
                        Report &report) {
  std::vector<std::string> lines;
  std::string rest;
  if (!SplitLines(text, layout.lineEnd, lines, rest)) {
    return Fault(LayoutFault::Kind::Unterminated, -1, -1, text);
  }
  if (lines.size() != kCompetitors + 1) {
    LayoutFault fault = Fault(LayoutFault::Kind::LineCount, -1, -1, text);
    fault.lines = lines.size();
    return fault;
  }
  // On a fault the report keeps the rows read so far, so its contents count only when no fault is
  // returned.
  report.table.assign(kCompetitors, std::vector<int>(kCompetitors, 0));
  for (int i = 0; i < kCompetitors; i++) {
    const LayoutFault fault =
        CheckTableLine(lines[static_cast<std::size_t>(i)], i, layout,
                       report.table[static_cast<std::size_t>(i)]);
    if (fault) {
      return fault;
    }
  }
  return CheckWinnerLine(lines.back(), layout, report.winner);
}

std::string TableLine(const std::vector<int> &row, int index) {
  std::string line;
  for (int j = 0; j < static_cast<int>(row.size()); j++) {
    if (j != index) {
      line += std::to_string(row[static_cast<std::size_t>(j)]);
    }
    line += '\t';
  }
  return line;
}

// The winner is taken as given, not checked against the table.
std::string ReportText(const Table &table, int winner,
                       const std::string &lineEnd) {
  std::string text;
  for (int i = 0; i < static_cast<int>(table.size()); i++) {
    text += TableLine(table[static_cast<std::size_t>(i)], i) + lineEnd;
  }
  return text + kWinnerText + std::to_string(winner) + lineEnd;
}
