cmake_minimum_required(VERSION 3.25)
# Fails unless EXE is a 32-bit Windows console program that needs no DLL
# beyond those every Windows has, so that the one file runs anywhere; that
# declares the oldest Windows it runs on, the one README.txt (the build's,
# README) names, as both its subsystem and its operating-system version.
# Its clock is check_clock.cmake's.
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

# Both version fields of the header name the Windows that README.txt says
# it needs, by that Windows' version number.
file(STRINGS ${README} needs REGEX "^Windows [^ ]+ or newer")
if(NOT needs MATCHES "^Windows ([^ ]+) or newer")
  message(FATAL_ERROR "README.txt names no oldest Windows (Windows ... or newer)")
endif()
set(windows ${CMAKE_MATCH_1})
set(names XP Vista 7 8 8.1 10 11)
set(versions 5.1 6.0 6.1 6.2 6.3 10.0 10.0)
list(FIND names "${windows}" at)
if(at LESS 0)
  message(FATAL_ERROR "README.txt names Windows ${windows}, which is none of: "
    "${names}")
endif()
list(GET versions ${at} version)
string(REPLACE "." ";" version "${version}")
list(GET version 0 major)
list(GET version 1 minor)
foreach(field IN ITEMS Subsystem OSystem)
  string(REGEX MATCH "Major${field}Version[ \t]+([0-9]+)" found "${headers}")
  set(found_major "${CMAKE_MATCH_1}")
  string(REGEX MATCH "Minor${field}Version[ \t]+([0-9]+)" found "${headers}")
  if(NOT found_major STREQUAL major OR NOT CMAKE_MATCH_1 STREQUAL minor)
    message(FATAL_ERROR "its ${field} version is ${found_major}.${CMAKE_MATCH_1}, "
      "but README.txt says it runs on Windows ${windows} (${major}.${minor})")
  endif()
endforeach()

