cmake_minimum_required(VERSION 3.25)
# Fails if the ELF program BINARY imports a function that reads the
# environment or opens a file, C's or the C++ library's file streams, which
# call them from inside the library where no other check would see it.
include(${CMAKE_CURRENT_LIST_DIR}/objdump.cmake)
objdump(-T ${BINARY} symbols)
expect_match("${symbols}" "[ \t]__libc_start_main[\r\n]"
  "${BINARY}: no dynamic symbols found, so none could be checked")

set(environment getenv secure_getenv __secure_getenv environ __environ
  _environ putenv setenv unsetenv clearenv)
set(files open open64 __open_2 __open64_2 openat openat64 __openat_2
  __openat64_2 creat creat64 fopen fopen64 freopen freopen64 fdopen opendir
  fdopendir dlopen tmpfile tmpfile64 mkstemp mkostemp)
# Dynamic symbols end their line with the symbol's name.
string(REPLACE ";" "|" names "${environment};${files}")
string(REGEX MATCHALL "[ \t](${names})[\r\n]" found "${symbols}")
# Mangled names of the C++ file streams and std::filesystem.
string(REGEX MATCHALL "[ \t][^ \t\r\n]*(basic_filebuf|basic_[io]?fstream|filesystem)[^ \t\r\n]*[\r\n]"
  streams "${symbols}")
list(APPEND found ${streams})
if(found)
  string(REGEX REPLACE "[ \t\r\n]+" "" found "${found}")
  string(REPLACE ";" ", " found "${found}")
  message(FATAL_ERROR "${BINARY} imports what reads the environment or "
    "opens files: ${found}")
endif()
