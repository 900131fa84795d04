// 36. feladat: verseny pontjai
#include <cstdlib>
#include <ctime>
#include <iostream>

using namespace std;

const int N = 7;
// A global starts at zero and feltolt skips the diagonal, so pontszam can add up whole rows
// without changing a sum.
int tabla[N][N];

void feltolt() {
  // The seed must be set before the first draw; runs within the same second get the same table.
  srand(time(0));
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) {
      if (i != j) {
        tabla[i][j] = rand() % 3;
      }
    }
  }
}

void kiir() {
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) {
      if (i != j) {
        cout << tabla[i][j];
      }
      cout << " ";
    }
    cout << endl;
  }
}

int pontszam(int i) {
  int osszeg = 0;
  for (int j = 0; j < N; j++) {
    osszeg += tabla[i][j];
  }
  return osszeg;
}

int gyoztes() {
  int legjobb = 0;
  for (int i = 1; i < N; i++) {
    // On a tie the lower index stays.
    if (pontszam(i) > pontszam(legjobb)) {
      legjobb = i;
    }
  }
  return legjobb;
}

int main() {
  feltolt();
  kiir();
  cout << "A gyoztes: " << gyoztes() << endl;
}
