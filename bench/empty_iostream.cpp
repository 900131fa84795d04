// The floor for the program's cost: a process that loads the C++ stream
// library and does nothing else.
#include <iostream>

int main() { return 0; }
