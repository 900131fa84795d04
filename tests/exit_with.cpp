// Ends with the status that its one argument names, so that the tests of
// the runner know what it must report: the same program on every system.
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc != 2) {
    return 99;
  }
  // Windows takes a 32-bit code, such as a crash's 0xC0000005.
  return static_cast<int>(std::strtoul(argv[1], nullptr, 0));
}
