// Prints what this C runtime's rand() gives after srand(seed), for the
// seeds asked: the teacher's check builds it with the compiler of the
// programs it judges under Wine, whose generator is not the host's, and
// replays their tables from it. Its arguments: how many draws a seed, then
// pairs of the first seed and how many seeds from there. One line a seed:
// the seed, then its draws.
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: draws COUNT FIRST SEEDS [FIRST SEEDS...]\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  for (int arg = 2; arg + 1 < argc; arg += 2) {
    const unsigned long first = std::strtoul(argv[arg], nullptr, 10);
    const unsigned long seeds = std::strtoul(argv[arg + 1], nullptr, 10);
    for (unsigned long s = 0; s < seeds; s++) {
      const unsigned int seed = static_cast<unsigned int>(first + s);
      std::srand(seed);
      std::printf("%u", seed);
      for (long i = 0; i < count; i++) {
        std::printf(" %d", std::rand());
      }
      std::printf("\n");
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
