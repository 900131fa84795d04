# Clang with LLVM's own C++ library, libc++, in place of libstdc++. The
# library is part of the ABI, so everything built here uses it, GoogleTest
# included (built from source, since Debian's is built against libstdc++).
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)

# Named here, before CMake's compiler check fails on a missing header or
# library.
find_program(clang_cxx clang++ PATHS ENV PATH NO_DEFAULT_PATH NO_CACHE)
if(NOT clang_cxx)
  message(FATAL_ERROR "no clang++: apt-get install -y clang libc++-dev "
    "libc++abi-dev")
endif()
foreach(file IN ITEMS libc++.so libc++abi.so)
  execute_process(COMMAND ${clang_cxx} -stdlib=libc++ -print-file-name=${file}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Clang echoes the bare name of a file it cannot find.
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "no ${file} for clang++: apt-get install -y "
      "libc++-dev libc++abi-dev")
  endif()
endforeach()
