// Ends as a report does, after reading the local time zone, which glibc
// takes from /etc/localtime when TZ is unset: a run that the check of the
// files a run opens must reject.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main() {
  unsetenv("TZ");
  const std::time_t now = std::time(nullptr);
  std::printf("%d\nA gyoztes: 0\n", std::localtime(&now)->tm_hour);
}
