# 32-bit x86 Linux, built on a 64-bit x86 Debian with GCC's -m32 (Debian
# package g++-multilib). The binaries run on the build machine itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)

# Without the 32-bit C library and libstdc++, CMake's compiler check would
# fail on a missing Scrt1.o, crti.o or -lstdc++; name the package instead.
find_program(host_cxx g++ PATHS ENV PATH NO_DEFAULT_PATH NO_CACHE)
if(NOT host_cxx)
  message(FATAL_ERROR "no g++: apt-get install -y g++ g++-multilib")
endif()
foreach(file IN ITEMS Scrt1.o crti.o libstdc++.so)
  execute_process(COMMAND ${host_cxx} -m32 -print-file-name=${file}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  # GCC echoes the bare name of a file it cannot find.
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "no 32-bit ${file} for g++ -m32: apt-get install -y "
      "g++-multilib")
  endif()
endforeach()
