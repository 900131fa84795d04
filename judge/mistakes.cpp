/*
 * Rebuilds, from a seed and a source of draws, the exact report that each of a fixed list of
 * learner variants would print, and names the first variant that accounts for a set of observed
 * reports. A Learner combines separate choices of fill, listing and pick: Filled turns draws into
 * a table, and ReportOf lists that table and appends the winner that Picked takes from it.
 * NameMistake compares whole strings in list order, so the order set by MakeLearners decides
 * between variants that print the same bytes.
 */
#include "mistakes.h"

#include <cstddef>

namespace {

Learner With(const std::string &mistake, Fill fill, Listing listing,
             Pick pick) {
  Learner learner;
  learner.mistake = mistake;
  learner.fill = fill;
  learner.listing = listing;
  learner.pick = pick;
  return learner;
}

Learner Spaced(int spaces, bool wideBlank) {
  Learner learner =
      With("spaces for tabs", Fill::Right, Listing::Spaces, Pick::Right);
  learner.spaces = spaces;
  learner.wideBlank = wideBlank;
  return learner;
}

// The right program must stay first because NameMistake stops at the first match, and without a
// tie Pick::Latest prints the right report too. Entries may share a mistake text, as the two
// diagonal ones do, and are then reported alike.
std::vector<Learner> MakeLearners() {
  std::vector<Learner> all = {
      With("", Fill::Right, Listing::Right, Pick::Right),
      With("never seeded, or seeded after the draws", Fill::Unseeded,
           Listing::Right, Pick::Right),
      With("seeded once per row", Fill::OncePerRow, Listing::Right,
           Pick::Right),
      // Who draws the diagonal may sum it as well, or not.
      With("the diagonal drawn too", Fill::DiagonalDrawn, Listing::Right,
           Pick::Right),
      With("the diagonal drawn too", Fill::DiagonalDrawn, Listing::Right,
           Pick::WithDiagonal),
      With("% 2", Fill::ModTwo, Listing::Right, Pick::Right),
      With("% 3 + 1", Fill::ModThreePlusOne, Listing::Right, Pick::Right),
      With("columns drawn first", Fill::ColumnsFirst, Listing::Right,
           Pick::Right),
      With("a transposed listing", Fill::Right, Listing::Transposed,
           Pick::Right),
      With("the diagonal printed as 0", Fill::Right, Listing::DiagonalZero,
           Pick::Right),
  };
  // One space or a few for each tab, and the blank diagonal as wide as a
  // digit or not.
  for (int spaces = 1; spaces <= 4; spaces++) {
    all.push_back(Spaced(spaces, false));
    all.push_back(Spaced(spaces, true));
  }
  const std::vector<Learner> winners = {
      With("the winner counted from 1", Fill::Right, Listing::Right,
           Pick::FromOne),
      With("the tie to the latest", Fill::Right, Listing::Right, Pick::Latest),
      With("column sums", Fill::Right, Listing::Right, Pick::ColumnSums),
  };
  all.insert(all.end(), winners.begin(), winners.end());
  return all;
}

// Fills that differ only in seeding or order fall to the default. A draw of 5 gives 1 for ModTwo,
// 3 for ModThreePlusOne and 2 otherwise.
int Cell(Fill fill, int draw) {
  switch (fill) {
  case Fill::ModTwo:
    return draw % 2;
  case Fill::ModThreePlusOne:
    return draw % 3 + 1;
  default:
    return draw % 3;
  }
}

// The earliest of the highest, or with LATEST the latest.
int Highest(const std::vector<int> &sums, bool latest) {
  // Sums of 6, 4, 4, 8, 5, 8, 8 give 3, or 6 with the latest. Empty sums give 0 without an element
  // being read.
  int at = 0;
  for (std::size_t i = 1; i < sums.size(); i++) {
    const int best = sums[static_cast<std::size_t>(at)];
    if (sums[i] > best || (latest && sums[i] == best)) {
      at = static_cast<int>(i);
    }
  }
  return at;
}

std::vector<int> ColumnSums(const Table &table) {
  std::vector<int> sums(table.size(), 0);
  for (std::size_t i = 0; i < table.size(); i++) {
    for (std::size_t j = 0; j < table[i].size(); j++) {
      // Leaves out a drawn diagonal. Rows must be no longer than the table is high, since sums has
      // one entry for each row.
      if (i != j) {
        sums[j] += table[i][j];
      }
    }
  }
  return sums;
}

std::vector<int> SumsWithDiagonal(const Table &table) {
  std::vector<int> sums;
  for (const std::vector<int> &row : table) {
    int sum = 0;
    for (const int cell : row) {
      sum += cell;
    }
    sums.push_back(sum);
  }
  return sums;
}

int Picked(Pick pick, const Table &filled) {
  switch (pick) {
  case Pick::Right:
    return Highest(RowSums(filled), false);
  case Pick::FromOne:
    return Highest(RowSums(filled), false) + 1;
  case Pick::Latest:
    return Highest(RowSums(filled), true);
  case Pick::ColumnSums:
    return Highest(ColumnSums(filled), false);
  case Pick::WithDiagonal:
    return Highest(SumsWithDiagonal(filled), false);
  }
  // Reached only by a value that is none of the enumerators, since each of them returns above.
  return -1;
}

// The cell that row I, column J of the listing shows.
int Shown(const Learner &learner, const Table &filled, std::size_t i,
          std::size_t j) {
  return learner.listing == Listing::Transposed ? filled[j][i] : filled[i][j];
}

} // namespace

const std::vector<Learner> &Learners() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Learner> all = MakeLearners();
  return all;
}

Table Filled(Fill fill, unsigned int seed, const DrawsOf &draws) {
  // The C standard has a generator that was never seeded behave as after srand(1), so the run's
  // own second plays no part here.
  const std::vector<int> drawn = draws(fill == Fill::Unseeded ? 1 : seed);
  Table table(kCompetitors, std::vector<int>(kCompetitors, 0));
  std::size_t next = 0;
  for (std::size_t outer = 0; outer < kCompetitors; outer++) {
    if (fill == Fill::OncePerRow) {
      // Reseeding with the same second starts the same sequence again, so each row gets the same
      // six values around its diagonal.
      next = 0;
    }
    for (std::size_t inner = 0; inner < kCompetitors; inner++) {
      const bool columnsFirst = fill == Fill::ColumnsFirst;
      const std::size_t i = columnsFirst ? inner : outer;
      const std::size_t j = columnsFirst ? outer : inner;
      // A skipped diagonal cell must not use up a draw, or every later cell would shift. at()
      // throws if draws supplied too few numbers.
      if (i != j || fill == Fill::DiagonalDrawn) {
        table[i][j] = Cell(fill, drawn.at(next++));
      }
    }
  }
  return table;
}

Table Printed(const Learner &learner, unsigned int seed, const DrawsOf &draws) {
  const Table filled = Filled(learner.fill, seed, draws);
  Table shown(kCompetitors, std::vector<int>(kCompetitors, 0));
  for (std::size_t i = 0; i < kCompetitors; i++) {
    for (std::size_t j = 0; j < kCompetitors; j++) {
      if (i != j) {
        shown[i][j] = Shown(learner, filled, i, j);
      }
    }
  }
  return shown;
}

std::string ReportOf(const Learner &learner, unsigned int seed,
                     const DrawsOf &draws, const std::string &lineEnd) {
  const Table filled = Filled(learner.fill, seed, draws);
  const bool spaced = learner.listing == Listing::Spaces;
  const std::string gap =
      spaced ? std::string(static_cast<std::size_t>(learner.spaces), ' ')
             : "\t";
  std::string text;
  for (std::size_t i = 0; i < kCompetitors; i++) {
    for (std::size_t j = 0; j < kCompetitors; j++) {
      if (i != j) {
        text += std::to_string(Shown(learner, filled, i, j));
      } else if (learner.listing == Listing::DiagonalZero) {
        text += "0";
      } else if (spaced && learner.wideBlank) {
        // The gap still follows, so with one space for each tab the first row opens with two
        // spaces instead of one.
        text += " ";
      }
      text += gap;
    }
    text += lineEnd;
  }
  return text + kWinnerText + std::to_string(Picked(learner.pick, filled)) +
         lineEnd;
}

std::string NameMistake(const std::vector<PrintedRun> &runs,
                        const DrawsOf &draws, const std::string &lineEnd) {
  if (runs.empty()) {
    return "";
  }
  for (const Learner &learner : Learners()) {
    // One learner must explain all the runs. Each number of spaces is a learner of its own, so
    // runs that differ in it match none. A run without seconds matches none either.
    bool everyRun = true;
    for (const PrintedRun &run : runs) {
      bool atASecond = false;
      for (const std::time_t second : run.seconds) {
        if (ReportOf(learner, static_cast<unsigned int>(second), draws,
                     lineEnd) == run.out) {
          atASecond = true;
          break;
        }
      }
      if (!atASecond) {
        everyRun = false;
        break;
      }
    }
    if (everyRun) {
      return learner.mistake;
    }
  }
  return "";
}

int PickedWinner(Pick pick, const Table &filled) {
  return Picked(pick, filled);
}
