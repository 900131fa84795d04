// The mistakes that learners make in their version of the program, each
// written as the report that a program with that one mistake prints, so
// that a printed report can be traced to the mistake that made it.
//
// The rules that the check fails each for, the others passing:
//   table: never seeded, or seeded after the draws; seeded once per row;
//     the diagonal drawn too (and winner, where the diagonal is summed
//     too); % 2; % 3 + 1; columns drawn first
//   table and winner: a transposed listing, whose winner is that of the
//     table drawn, not of the one it lists
//   listing: the diagonal printed as 0; spaces for tabs
//   winner: the winner counted from 1; column sums
//   tie: the tie to the latest
// Where the winner rule fails, the tie rule is not judged; nor is it for a
// table that is the same at every second and does not tie.
#pragma once

#include "report_rules.h"

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// What the learner's C runtime draws after srand(SEED): at least one number
// for every cell, the diagonal too.
using DrawsOf = std::function<std::vector<int>(unsigned int seed)>;
constexpr int kDrawsWithDiagonal = kCompetitors * kCompetitors;

// How the table is filled.
enum class Fill {
  Right,           // srand(second) once, 42 draws % 3 in row order
  Unseeded,        // the draws of the generator's first seed, 1
  OncePerRow,      // srand(second) before each row
  DiagonalDrawn,   // 49 draws, the diagonal's among them
  ModTwo,          // % 2
  ModThreePlusOne, // % 3 + 1
  ColumnsFirst,    // the draws column by column
};

// How it is listed.
enum class Listing {
  Right,
  Transposed,   // row i lists column i
  DiagonalZero, // the diagonal printed as 0
  Spaces,       // spaces where the tabs belong
};

// How the winner is picked from the table as filled.
enum class Pick {
  Right,        // highest row sum, earliest on a tie, from 0
  FromOne,      // the same, counted from 1
  Latest,       // the latest on a tie
  ColumnSums,   // the highest column sum
  WithDiagonal, // row sums with the drawn diagonal in them
};

struct Learner {
  std::string mistake; // empty for the right program
  Fill fill = Fill::Right;
  Listing listing = Listing::Right;
  Pick pick = Pick::Right;
  int spaces = 0;         // Listing::Spaces: how many for each tab
  bool wideBlank = false; // Listing::Spaces: a space for the blank too
};

// The right program first, then each mistake in the order the exercise's
// teachers list them, each in the ways learners write it.
const std::vector<Learner> &Learners();

// The table as the learner's program fills it, at SEED; on the diagonal
// only Fill::DiagonalDrawn holds anything.
Table Filled(Fill fill, unsigned int seed, const DrawsOf &draws);

// The table as its listing shows it, read back by row: 0 on the diagonal.
Table Printed(const Learner &learner, unsigned int seed, const DrawsOf &draws);

// Its report, byte for byte, with LINE_END after each line.
std::string ReportOf(const Learner &learner, unsigned int seed,
                     const DrawsOf &draws, const std::string &lineEnd);

// What a run printed on stdout, and the seconds that its clock may have
// read when it seeded.
struct PrintedRun {
  std::string out;
  std::vector<std::time_t> seconds;
};

// The mistake whose report is exactly what every run printed, at one of
// its seconds; empty when the right program's report is, or none is.
std::string NameMistake(const std::vector<PrintedRun> &runs,
                        const DrawsOf &draws, const std::string &lineEnd);

// The winner that PICK takes from the table as filled.
int PickedWinner(Pick pick, const Table &filled);
