// Draws a random table of points among seven competitors, lists it and
// names the winner: the competitor with the highest row sum.

// A clock that runs past 2038 wherever time_t is 32 bits unless asked for
// more: 32-bit glibc (which takes the 64-bit file offsets along with it)
// and 32-bit MinGW-w64 on msvcrt. They must come before the first header.
#define _TIME_BITS 64
#define _FILE_OFFSET_BITS 64
#define __MINGW_USE_VC2005_COMPAT 1

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

// Cell (i, j) holds the points competitor i earned against competitor j:
// 0, 1 or 2. The diagonal is never drawn: sizing an empty table puts 0
// there, while a table filled again keeps the diagonal it had. Every fill
// reseeds from the clock, so two fills started within the same second draw
// the same table.
void AdatokRandom(std::vector<std::vector<int>> &t, int n) {
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  t.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < static_cast<int>(t.size()); i++) {
    t[i].resize(static_cast<std::size_t>(n));
    for (int j = 0; j < static_cast<int>(t.size()); j++) {
      if (j != i) {
        t[i][j] = std::rand() % 3;
      }
    }
  }
}

// One line per row, every cell followed by a tab; the diagonal is left
// blank. Each line is flushed as soon as it is complete.
void TablaLista(std::vector<std::vector<int>> &t) {
  for (int i = 0; i < static_cast<int>(t.size()); i++) {
    for (int j = 0; j < static_cast<int>(t.size()); j++) {
      if (j != i) {
        std::cout << t[i][j];
      }
      std::cout << '\t';
    }
    std::cout << std::endl;
  }
}

// The diagonal is skipped even when it is not 0.
int Pontszam(int i, std::vector<std::vector<int>> &t) {
  int s = 0;
  for (int j = 0; j < static_cast<int>(t[i].size()); j++) {
    if (j != i) {
      s += t[i][j];
    }
  }
  return s;
}

// Only a strictly higher score takes the lead, so the earliest competitor
// wins a tie. The table must have at least one row.
int Feladat36(std::vector<std::vector<int>> &t) {
  int maxpont = Pontszam(0, t);
  int ind = 0;
  for (int i = 1; i < static_cast<int>(t.size()); i++) {
    const int pont = Pontszam(i, t);
    if (pont > maxpont) {
      maxpont = pont;
      ind = i;
    }
  }
  return ind;
}

int main() {
  std::vector<std::vector<int>> t;
  AdatokRandom(t, 7);
  // A failed write leaves its reason here, and nothing after it clears it.
  errno = 0;
  TablaLista(t);
  std::cout << "A gyoztes: " << Feladat36(t) << std::endl;

  // A report that did not reach its reader must not pass for a good run.
  if (!std::cout) {
    // perror adds the C runtime's own words for the reason, as strerror
    // would give them, without a function that Windows compilers refuse.
    if (errno != 0) {
      std::perror("feladat36: write error");
    } else {
      std::cerr << "feladat36: write error" << std::endl;
    }
    return 1;
  }
  return 0;
}
