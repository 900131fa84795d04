/*
 * TablaLista and Feladat36 treat the diagonal of a square table alike: one prints that cell blank,
 * the other leaves it out of the row's sum.
 */
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

void AdatokRandom(std::vector<std::vector<int>> &t, int n) {
  std::srand(std::time(NULL));
  t.resize(n);
  int i = 0;
  while (i < n) {
    t[i].resize(n);
    int j = 0;
    while (j < n) {
      if (j != i) {
        t[i][j] = std::rand() % 3;
        j++;
      }
    }
    i++;
  }
}

void TablaLista(const std::vector<std::vector<int>> &t) {
  size_t i = 0;
  while (i < t.size()) {
    size_t j = 0;
    while (j < t[i].size()) {
      if (j != i) {
        std::cout << t[i][j];
      }
      std::cout << '\t';
      j++;
    }
    std::cout << '\n';
    std::cout.flush();
    i++;
  }
}

int Feladat36(const std::vector<std::vector<int>> &t) {
  // Starting below zero lets row 0 take the lead even with a sum of 0; an empty table gives 0.
  int ind = 0, maxpont = -1;
  size_t i = 0;
  while (i < t.size()) {
    int pont = 0;
    size_t j = 0;
    // The bound is the number of rows, so each row needs at least that many cells.
    while (j < t.size()) {
      if (j != i) {
        pont += t[i][j];
      }
      j++;
    }
    if (pont > maxpont) {
      maxpont = pont;
      ind = i;
    }
    i++;
  }
  return ind;
}

int main() {
  std::vector<std::vector<int>> t;
  AdatokRandom(t, 7);
  TablaLista(t);
  std::cout << "A gyoztes: " << Feladat36(t) << '\n' << std::flush;
  return 0;
}
