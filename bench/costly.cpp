// A stand-in that writes a report of the right shape, a line per write, but
// costs about a fifth more than the empty program: the cost gate, whose
// bound is a twentieth, must reject it.
#include <iostream>

int main() {
  volatile unsigned long sum = 0;
  for (unsigned long i = 0; i < 60000; i++) {
    sum = sum + i;
  }
  for (int line = 0; line < 8; line++) {
    std::cout << line << std::endl;
  }
  return 0;
}
