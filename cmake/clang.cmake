# Clang with GCC's libstdc++, the system's own C++ library.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)

# Named here, before CMake's error about a compiler it cannot find.
find_program(clang_cxx clang++ PATHS ENV PATH NO_DEFAULT_PATH NO_CACHE)
if(NOT clang_cxx)
  message(FATAL_ERROR "no clang++: apt-get install -y clang")
endif()
