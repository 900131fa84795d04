// Linked as a MinGW-w64 program is by default, without -static, it needs
// the DLLs of the C++ runtime and of winpthread: an .exe that the check of
// the imports must reject.
#include <iostream>

#include <pthread.h>

int main() { std::cout << pthread_self() << '\n'; }
