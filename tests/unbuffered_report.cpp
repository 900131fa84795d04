// Prints a report in the program's layout with standard output unbuffered,
// so that every cell and tab goes out in a write call of its own: the same
// bytes that a run which the check of the writes must reject prints.
#include <cstdio>
#include <iostream>

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const int competitors = 7;
  for (int i = 0; i < competitors; i++) {
    for (int j = 0; j < competitors; j++) {
      if (j != i) {
        std::cout << 0;
      }
      std::cout << '\t';
    }
    std::cout << std::endl;
  }
  std::cout << "A gyoztes: " << 0 << std::endl;
}
