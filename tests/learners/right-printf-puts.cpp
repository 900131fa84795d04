/*
 * Draws and lists a 7 by 7 table of points, then adds up its rows and prints the index of the
 * highest sum.
 */
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Static storage starts at zero and the diagonal is never written, so the sums below can include
// it.
int tabla[7][7];

int main(void) {
  srand((unsigned)time(NULL));
  int i = 0;
  while (i < 7) {
    int j = 0;
    while (j < 7) {
      if (i != j)
        tabla[i][j] = rand() % 3;
      j++;
    }
    i++;
  }
  for (i = 0; i < 7; i++) {
    for (int j = 0; j < 7; j++) {
      if (i == j)
        putchar('\t');
      else
        printf("%d\t", tabla[i][j]);
    }
    puts("");
    fflush(stdout);
  }
  int pontok[7] = {0};
  for (i = 0; i < 7; i++)
    for (int j = 0; j < 7; j++)
      pontok[i] += tabla[i][j];
  int gy = 0;
  for (i = 0; i < 7; i++)
    if (pontok[i] > pontok[gy])
      gy = i;
  printf("A gyoztes: %d\n", gy);
  fflush(stdout);
  return 0;
}
