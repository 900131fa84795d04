cmake_minimum_required(VERSION 3.25)
# Runs the notices check CHECK on case CASE of notices_cases.cmake: the
# notices NOTICES and the cases' small link map, changed as the case says
# and written to SCRATCH. Fails unless the check passes or fails as the
# case expects.
include(${CMAKE_CURRENT_LIST_DIR}/notices_cases.cmake)
set(fields "")
foreach(entry IN LISTS notices_cases)
  string(REPLACE "|" ";" entry_fields "${entry}")
  list(GET entry_fields 0 name)
  if(name STREQUAL CASE)
    set(fields "${entry_fields}")
  endif()
endforeach()
if(NOT fields)
  message(FATAL_ERROR "no case ${CASE} in notices_cases.cmake")
endif()
list(POP_FRONT fields name expected change)

# A text of the notices' own, as one string with LF line ends.
file(READ ${NOTICES} notices)
string(REPLACE "\r\n" "\n" notices "${notices}")
set(map_items "${notices_case_map}")

# NAME with every regular expression character escaped.
function(literal name out)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

function(must_change before after what)
  if(before STREQUAL after)
    message(FATAL_ERROR "case ${CASE}: ${what} is not in the notices")
  endif()
endfunction()

if(change STREQUAL "none")
elseif(change STREQUAL "drop-component")
  list(GET fields 0 component)
  # From its line to the next entry's, or to the end.
  string(FIND "${notices}" "Component: ${component}\n" start)
  if(start LESS 0)
    message(FATAL_ERROR "case ${CASE}: component ${component} is not in the notices")
  endif()
  string(SUBSTRING "${notices}" 0 ${start} changed)
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${notices}" ${start} -1 rest)
  string(FIND "${rest}" "\nComponent: " next)
  if(next GREATER_EQUAL 0)
    math(EXPR next "${next} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
    string(APPEND changed "${rest}")
  endif()
  must_change("${notices}" "${changed}" "component ${component}")
  set(notices "${changed}")
elseif(change STREQUAL "drop-license")
  list(GET fields 0 license)
  literal("${license}" license)
  string(REGEX REPLACE "License: ${license}, from [^\n]*\n(\n|    [^\n]*\n)*" ""
    changed "${notices}")
  must_change("${notices}" "${changed}" "license ${license}")
  set(notices "${changed}")
elseif(change STREQUAL "replace")
  list(GET fields 0 old)
  list(GET fields 1 new)
  string(REPLACE "${old}" "${new}" changed "${notices}")
  must_change("${notices}" "${changed}" "\"${old}\"")
  set(notices "${changed}")
elseif(change STREQUAL "map-add")
  list(GET fields 0 item)
  list(APPEND map_items "${item}")
elseif(change STREQUAL "map-drop")
  list(GET fields 0 pattern)
  list(FILTER map_items EXCLUDE REGEX "${pattern}")
  if(map_items STREQUAL notices_case_map)
    message(FATAL_ERROR "case ${CASE}: nothing in the map matches ${pattern}")
  endif()
else()
  message(FATAL_ERROR "case ${CASE}: unknown change ${change}")
endif()

# The map as the linker writes it: archive members first, each with what
# pulled it in, then the objects loaded whole.
set(map "Archive member included to satisfy reference by file (symbol)\n\n")
set(loads "")
foreach(item IN LISTS map_items)
  if(item MATCHES "\\)$")
    string(APPEND map "${item}\n                              crt2.o (symbol)\n")
  else()
    string(APPEND loads "LOAD ${item}\n")
  endif()
endforeach()
string(APPEND map "\nDiscarded input sections\n\nMemory Configuration\n\n"
  "Linker script and memory map\n\n${loads}")

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(WRITE ${SCRATCH}/THIRD-PARTY-NOTICES.txt "${notices}")
file(WRITE ${SCRATCH}/feladat36.map "${map}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -DMAP=${SCRATCH}/feladat36.map
          -DNOTICES=${SCRATCH}/THIRD-PARTY-NOTICES.txt -DBUILD_DIR=${SCRATCH}
          -DDOC_DIR=${DOC_DIR} -P ${CHECK}
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE errors)
# CMake wraps the check's messages; one space between words again.
string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
if(expected STREQUAL "passes")
  if(failed)
    message(FATAL_ERROR "case ${CASE}: the check failed, but should pass:\n"
      "${errors}")
  endif()
elseif(NOT failed)
  message(FATAL_ERROR "case ${CASE}: the check passed, but should fail with "
    "\"${expected}\"")
elseif(NOT errors MATCHES "${expected}")
  message(FATAL_ERROR "case ${CASE}: the check failed, but not with "
    "\"${expected}\":\n${errors}")
endif()
message(STATUS "case ${CASE}: ${expected}")
