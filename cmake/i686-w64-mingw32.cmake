# Cross-builds for 32-bit Windows with the MinGW-w64 compilers of the posix
# thread model, which GoogleTest needs for std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

# Found on PATH, as CMake finds a compiler, so that a missing package is
# named here before CMake's own error about the compiler.
set(triplet i686-w64-mingw32)
find_program(mingw_cxx ${triplet}-g++-posix PATHS ENV PATH NO_DEFAULT_PATH
  NO_CACHE)
if(NOT mingw_cxx)
  message(FATAL_ERROR "no ${triplet}-g++-posix: apt-get install -y "
    "g++-mingw-w64-i686-posix")
endif()
get_filename_component(mingw_bin ${mingw_cxx} DIRECTORY)
set(CMAKE_C_COMPILER ${mingw_bin}/${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_cxx})

# The target's own binutils, forced over whatever a cache holds: a folder
# configured once without MinGW-w64 keeps the host's ar, strip and objdump,
# and the host's strip writes a time into the .exe.
foreach(tool IN ITEMS AR RANLIB STRIP OBJDUMP OBJCOPY NM LINKER READELF
                      ADDR2LINE DLLTOOL RC_COMPILER)
  string(TOLOWER ${tool} name)
  string(REPLACE linker ld name ${name})
  string(REPLACE rc_compiler windres name ${name})
  if(NOT EXISTS ${mingw_bin}/${triplet}-${name})
    message(FATAL_ERROR "no ${triplet}-${name}: apt-get install -y "
      "binutils-mingw-w64-i686")
  endif()
  set(CMAKE_${tool} ${mingw_bin}/${triplet}-${name} CACHE FILEPATH
    "The MinGW-w64 ${name}" FORCE)
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
