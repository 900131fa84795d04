/*
 * Draws a 7 by 7 table of points from 0 to 2, lists it with an empty diagonal and names the row
 * with the highest sum.
 */
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <vector>
using namespace std;

int main() {
  int n = 7;
  vector<vector<int>> t(n, vector<int>(n, 0));
  srand(time(NULL));
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      if (i == j)
        continue;
      t[i][j] = rand() % 3;
    }
  }
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      if (i == j)
        cout << "\t";
      else
        cout << t[i][j] << "\t";
    }
    cout << endl;
  }
  int max = 0, hol = 0;
  for (int i = 0; i < n; i++) {
    int sum = 0;
    for (int j = 0; j < n; j++)
      sum = sum + t[i][j];
    // A tie keeps the earlier row: sums 5, 8, 8 give 1.
    if (sum > max) {
      max = sum;
      hol = i;
    }
  }
  cout << "A gyoztes: " << hol << endl;
  cin.get();
  return 0;
}
