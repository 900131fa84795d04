cmake_minimum_required(VERSION 3.25)
# Fails unless EXE is a 32-bit Windows console program that needs no DLL
# beyond those every Windows has, so that the one file runs anywhere; that
# declares the oldest Windows it runs on, Vista (6.0), as both its subsystem
# and its operating-system version. Its clock is check_clock_pe.cmake's.
include(${CMAKE_CURRENT_LIST_DIR}/objdump.cmake)
objdump(-p ${EXE} headers)

expect_match("${headers}" "Magic[ \t]+010b[ \t]+\\(PE32\\)"
  "not a 32-bit PE32 executable")
expect_match("${headers}" "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)"
  "not a console program")

# Every DLL it needs that Windows lacks is named, not only the first.
set(system_dlls kernel32.dll msvcrt.dll user32.dll advapi32.dll)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imports found")
endif()
set(foreign "")
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    list(APPEND foreign ${dll})
  endif()
  message(STATUS "imports ${dll}")
endforeach()
if(foreign)
  list(SORT foreign)
  list(JOIN foreign ", " foreign)
  message(FATAL_ERROR "imports DLLs that Windows does not ship: ${foreign}")
endif()

# Both version fields of the header name Vista.
foreach(field IN ITEMS Subsystem OSystem)
  expect_match("${headers}" "Major${field}Version[ \t]+6[\r\n]"
    "its ${field} version is not Windows Vista (6.0)")
  expect_match("${headers}" "Minor${field}Version[ \t]+0[\r\n]"
    "its ${field} version is not Windows Vista (6.0)")
endforeach()

