cmake_minimum_required(VERSION 3.25)
# Fails unless the program BINARY reads the clock through a 64-bit function
# and not through a 32-bit one, which overflows in January 2038: on 32-bit
# Linux glibc's __time64 and not time, on Windows msvcrt's _time64 and not
# _time32 or time. Its format, as objdump -f names it, tells which, and
# which objdump flag lists what it imports.
include(${CMAKE_CURRENT_LIST_DIR}/objdump.cmake)
objdump(-f ${BINARY} header)
if(header MATCHES "file format elf")
  # Dynamic symbols end their line with the symbol's name.
  set(flag -T)
  set(before "[ \t]")
  set(clock64 __time64)
  set(clock32 time)
elseif(header MATCHES "file format pei?-")
  # Imported functions are listed as: address, hint, name.
  set(flag -p)
  set(before "[0-9]+[ \t]+")
  set(clock64 _time64)
  set(clock32 _time32 time)
else()
  message(FATAL_ERROR "${BINARY} is neither ELF nor PE:\n${header}")
endif()
objdump(${flag} ${BINARY} imports)
list(JOIN clock32 "|" pattern32)
list(JOIN clock32 " or " names32)
expect_no_match("${imports}" "${before}(${pattern32})[\r\n]"
  "${BINARY} reads the clock through the 32-bit ${names32}")
expect_match("${imports}" "${before}${clock64}[\r\n]"
  "${BINARY} does not read the clock through ${clock64}")
message(STATUS "${BINARY} reads the clock through ${clock64}")
