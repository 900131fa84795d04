/*
 * Seeds the generator with the current second, draws a table of points from 0 to 2, lists it and
 * names the row with the highest sum; runs within one second draw the same table.
 */
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>

using namespace std;

void AdatokRandom(vector<vector<int>> &t, int n) {
  srand(time(NULL));
  t.resize(n);
  for (int i = 0; i < n; i++) {
    t[i].resize(n);
    for (int j = 0; j < n; j++) {
      if (j != i) {
        t[i][j] = rand() % 3;
      }
    }
  }
}

void TablaLista(vector<vector<int>> &t) {
  for (int i = 0; i < t.size(); i++) {
    for (int j = 0; j < t.size(); j++) {
      if (j != i) {
        cout << t[i][j];
      }
      cout << "\t";
    }
    cout << endl;
  }
}

int Pontszam(int i, vector<vector<int>> &t) {
  int s = 0;
  for (int j = 0; j < t[i].size(); j++) {
    if (j != i) {
      s += t[i][j];
    }
  }
  return s;
}

int Feladat36(vector<vector<int>> &t) {
  // Row 0 leads from the start, so the table must have at least one row.
  int maxpont = Pontszam(0, t);
  int ind = 0;
  for (int i = 1; i < t.size(); i++) {
    // Equal sums leave the earlier row in the lead.
    if (Pontszam(i, t) > maxpont) {
      maxpont = Pontszam(i, t);
      ind = i;
    }
  }
  return ind;
}

int main() {
  vector<vector<int>> t;
  AdatokRandom(t, 7);
  TablaLista(t);
  cout << "A gyoztes: " << Feladat36(t) << endl;
  return 0;
}
