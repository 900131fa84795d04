/*
 * Draws points from 0 to 2 off the diagonal of a 7 by 7 table, prints them and names the row with
 * the highest sum.
 */
#include <stdio.h>
#include <stdlib.h>

#define N 7

void feltolt(int t[N][N]) {
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++)
      if (i != j)
        t[i][j] = rand() % 3;
}

void kiir(int t[N][N]) {
  for (int i = 0; i < N; i++) {
    for (int j = 0; j < N; j++) {
      if (i != j)
        printf("%d", t[i][j]);
      printf("\t");
    }
    printf("\n");
    fflush(stdout);
  }
}

// feltolt leaves the diagonal unset, so it must not be read here.
int pont(int t[N][N], int i) {
  int s = 0;
  for (int j = 0; j < N; j++)
    if (j != i)
      s += t[i][j];
  return s;
}

int main() {
  int t[N][N];
  feltolt(t);
  kiir(t);
  int gy = 0;
  for (int i = 1; i < N; i++)
    if (pont(t, i) > pont(t, gy))
      gy = i;
  printf("A gyoztes: %d\n", gy);
  return 0;
}
