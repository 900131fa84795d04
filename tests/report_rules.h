// The rules of a report, written once for the tests and the teacher's
// check: the table drawn for a seed, the layout of the listing and of the
// winner line, the winner and a tie at the top. Nothing here depends on a
// test framework, so that a program of its own can judge by them.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

constexpr int kCompetitors = 7;
// A fill draws one number for each cell off the diagonal.
constexpr int kDraws = kCompetitors * (kCompetitors - 1);
// One object for every file, made before any constant of a file that
// includes this, which may then build a report from it.
inline const std::string kWinnerText = "A gyoztes: ";

using Table = std::vector<std::vector<int>>;

struct Report {
  Table table;
  int winner = -1;
};

// What rand() gives, COUNT times, after srand(SEED), in this C runtime.
std::vector<int> Draws(unsigned int seed, int count);

// The table that DRAWS make in the program's order: row by row, skipping
// the diagonal, which holds 0, each cell a draw % 3. DRAWS holds at least
// kDraws numbers.
Table TableFromDraws(const std::vector<int> &draws);

// The table that this C runtime's generator seeded with SEED draws.
Table DrawnTable(unsigned int seed);

// Each competitor's score: the sum of its row, the diagonal left out.
std::vector<int> RowSums(const Table &table);

// The competitor with the highest row sum, the earliest on a tie, from 0.
int Winner(const Table &table);

// The highest row sum is shared: only then does the tie rule decide.
bool TiesAtTheTop(const Table &table);

// The first second from FROM on whose table, as TABLE_OF gives it, ties at
// the top and which USABLE takes; -1 when none does within LOOK_AHEAD
// seconds.
std::time_t FirstTieSecond(std::time_t from,
                           const std::function<Table(std::time_t)> &tableOf,
                           const std::function<bool(std::time_t)> &usable,
                           long lookAhead = 1000000);

// SECOND as faketime's -f takes a fixed time: in local time, which
// libfaketime reads back in the same time zone, and the clock stands still
// there. Empty for a second that local time names twice, as a change from
// summer time does, or never.
std::string FixedTime(std::time_t second);

// ---- Layout --------------------------------------------------------------

// How a report must be laid out. The program's own cells are 0 to 2 and its
// winner 0 to 6; a check of another program may let any digit through, so
// that a wrong number is the table's or the winner's fault, not the
// layout's.
struct Layout {
  std::string lineEnd; // "\n", or "\r\n" on the Windows console
  char highestCell = '2';
  char highestWinner = '0' + kCompetitors - 1;
};

// The first thing in a report that breaks its layout.
struct LayoutFault {
  enum class Kind {
    None,
    Unterminated, // the last line has no line end
    LineCount,    // not seven lines and the winner line
    BadCell,      // a cell off the diagonal that is no digit in range
    NoTab,        // a cell, or the blank diagonal, not followed by a tab
    ExtraText,    // something after the last tab of a line of the table
    BadWinnerLine,
  };
  Kind kind = Kind::None;
  int row = -1;          // of the table, for the faults of a line of it
  int column = -1;       // BadCell and NoTab
  std::size_t lines = 0; // LineCount: how many there were
  std::string text;      // the line, or the whole report for the first two

  explicit operator bool() const { return kind != Kind::None; }
};

// The lines of TEXT without their line ends. False when the last line has
// none: LINES then holds only the lines before it, and REST the line.
bool SplitLines(const std::string &text, const std::string &lineEnd,
                std::vector<std::string> &lines, std::string &rest);

// A line of the table, row ROW: every cell followed by a tab, the diagonal
// blank. Fills CELLS with the row as read, 0 on the diagonal.
LayoutFault CheckTableLine(const std::string &line, int row,
                           const Layout &layout, std::vector<int> &cells);

// The winner line, without its line end: kWinnerText and one digit.
LayoutFault CheckWinnerLine(const std::string &line, const Layout &layout,
                            int &winner);

// The whole report, byte for byte, read back into REPORT: seven lines of
// the table and the winner line, each ended by LAYOUT's line end, and
// nothing else.
LayoutFault CheckReport(const std::string &text, const Layout &layout,
                        Report &report);

// Row ROW of a table as the program prints it, without its line end.
std::string TableLine(const std::vector<int> &row, int index);

// The report of TABLE and WINNER as the program prints it.
std::string ReportText(const Table &table, int winner,
                       const std::string &lineEnd);
