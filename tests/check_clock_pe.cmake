cmake_minimum_required(VERSION 3.25)
# Fails unless the Windows program EXE reads the clock through msvcrt's
# 64-bit _time64, not the 32-bit time that ends in 2038.
include(${CMAKE_CURRENT_LIST_DIR}/objdump.cmake)
objdump(-p ${EXE} headers)
# Imported functions are listed as: address, hint, name.
expect_match("${headers}" "[0-9]+[ \t]+_time64[\r\n]"
  "${EXE} does not read the clock through _time64")
expect_no_match("${headers}" "[0-9]+[ \t]+(_time32|time)[\r\n]"
  "${EXE} reads the clock through the 32-bit _time32 or time")
