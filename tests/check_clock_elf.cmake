cmake_minimum_required(VERSION 3.25)
# Fails unless the ELF program BINARY reads the clock through glibc's 64-bit
# __time64 and not through the 32-bit time, which overflows in January 2038.
execute_process(COMMAND ${OBJDUMP} -T ${BINARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -T ${BINARY} failed")
endif()
# Dynamic symbols end their line with the symbol's name.
if(symbols MATCHES "[ \t]time[\r\n]")
  message(FATAL_ERROR "${BINARY} reads the clock through the 32-bit time")
endif()
if(NOT symbols MATCHES "[ \t]__time64[\r\n]")
  message(FATAL_ERROR "${BINARY} does not read the clock through __time64")
endif()
