/*
 * Seeds the generator once in main, fills a table with points from 0 to 2, lists it and finds the
 * row with the highest sum by adding up rows again for each comparison.
 */
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

typedef std::vector<std::vector<int>> Tabla;

// Rows are appended, so t must be empty on entry for indexes 0 to 6 to reach them.
void Feltolt(Tabla &t) {
  for (int i = 0; i < 7; ++i) {
    std::vector<int> sor(7, 0);
    for (int j = 0; j < 7; ++j) {
      if (j != i) {
        sor[j] = std::rand() % 3;
      }
    }
    t.push_back(sor);
  }
}

void Lista(const Tabla &t) {
  for (int i = 0; i < 7; ++i) {
    for (int j = 0; j < 7; ++j) {
      if (j != i) {
        std::cout << t[i][j];
      }
      std::cout << '\t';
    }
    std::cout << std::endl;
  }
}

int Osszeg(const Tabla &t, int i) {
  int s = 0;
  for (int j = 0; j < 7; ++j) {
    if (j != i) {
      s += t[i][j];
    }
  }
  return s;
}

int main() {
  std::srand(static_cast<unsigned>(std::time(0)));
  Tabla t;
  Feltolt(t);
  Lista(t);
  int nyertes = 0;
  for (int i = 1; i < 7; ++i) {
    if (Osszeg(t, i) > Osszeg(t, nyertes)) {
      nyertes = i;
    }
  }
  std::cout << "A gyoztes: " << nyertes << std::endl;
  return 0;
}
