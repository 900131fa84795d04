# GCC, the system's own compiler, named so that a CXX of the caller's does
# not choose another: the sanitize preset's.
set(CMAKE_CXX_COMPILER g++)

# Named here, before CMake's error about a compiler it cannot find.
find_program(gcc_cxx g++ PATHS ENV PATH NO_DEFAULT_PATH NO_CACHE)
if(NOT gcc_cxx)
  message(FATAL_ERROR "no g++: apt-get install -y g++")
endif()
