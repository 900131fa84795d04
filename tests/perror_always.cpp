// Prints a report in the program's layout and reports a failed write with
// perror whatever errno holds: where the C runtime set none, as for a write
// call that claims more bytes than it was given, its line ends in perror's
// words for no error, "Success", a reason that the tests of a write error
// must reject.
#include <cerrno>
#include <cstdio>
#include <iostream>

int main() {
  errno = 0;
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
  if (!std::cout) {
    std::perror("feladat36: write error");
    return 1;
  }
  return 0;
}
