cmake_minimum_required(VERSION 3.25)
# Fails unless the ELF program BINARY reads the clock through glibc's 64-bit
# __time64 and not through the 32-bit time, which overflows in January 2038.
include(${CMAKE_CURRENT_LIST_DIR}/objdump.cmake)
objdump(-T ${BINARY} symbols)
# Dynamic symbols end their line with the symbol's name.
expect_no_match("${symbols}" "[ \t]time[\r\n]"
  "${BINARY} reads the clock through the 32-bit time")
expect_match("${symbols}" "[ \t]__time64[\r\n]"
  "${BINARY} does not read the clock through __time64")
