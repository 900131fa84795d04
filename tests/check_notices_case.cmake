cmake_minimum_required(VERSION 3.25)
# Runs the notices check on case CASE of notices_cases.cmake: the build's
# notices NOTICES, link map MAP and the kept notices of NOTICES_DIR, changed
# as the case says and written to SCRATCH. Fails unless the check passes or
# fails as the case expects. CHECK, PYTHON, HEADERS, SOURCE_DIR, BUILD_DIR
# and OBJDUMP are passed on to the check as the build passes them.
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

file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${NOTICES_DIR}/ DESTINATION ${SCRATCH}/notices)
# Texts with LF line ends, as single strings.
file(READ ${NOTICES} notices)
string(REPLACE "\r\n" "\n" notices "${notices}")
file(READ ${MAP} map)

function(must_change before after what)
  if(before STREQUAL after)
    message(FATAL_ERROR "case ${CASE}: ${what} is not there to change")
  endif()
endfunction()

# The notices without license LICENSE and its text.
function(drop_license license)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${license}")
  string(REGEX REPLACE "License: ${pattern}, from [^\n]*\n(\n|    [^\n]*\n)*" ""
    changed "${notices}")
  must_change("${notices}" "${changed}" "license ${license}")
  set(notices "${changed}" PARENT_SCOPE)
endfunction()

# The map without the members whose line matches REGEX, and the line of
# what pulled each in.
function(drop_members regex)
  string(REGEX REPLACE "\n[^ \t\n]*${regex}[^\n]*\n[ \t]+[^\n]*" "" changed
    "${map}")
  must_change("${map}" "${changed}" "a member matching ${regex}")
  set(map "${changed}" PARENT_SCOPE)
endfunction()

# The map with archive(member) ITEM linked as well, where {NAME} stands for
# the path of the archive NAME that the map links.
function(add_member item)
  if(item MATCHES "^{([^}]+)}(.*)$")
    set(rest "${CMAKE_MATCH_2}")
    string(REPLACE "." "\\." archive "${CMAKE_MATCH_1}")
    if(NOT map MATCHES "\n([^ \t\n(]*/${archive})\\(")
      message(FATAL_ERROR "case ${CASE}: the map links no ${archive}")
    endif()
    set(item "${CMAKE_MATCH_1}${rest}")
  endif()
  string(REPLACE "Archive member included to satisfy reference by file (symbol)\n\n"
    "Archive member included to satisfy reference by file (symbol)\n\n${item}\n                              crt2.o (symbol)\n"
    changed "${map}")
  must_change("${map}" "${changed}" "the map's list of members")
  set(map "${changed}" PARENT_SCOPE)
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
  set(notices "${changed}")
elseif(change STREQUAL "drop-license")
  list(GET fields 0 license)
  drop_license("${license}")
elseif(change STREQUAL "drop-license-and-members")
  list(POP_FRONT fields license)
  drop_license("${license}")
  foreach(regex IN LISTS fields)
    drop_members("${regex}")
  endforeach()
elseif(change STREQUAL "replace")
  list(GET fields 0 old)
  list(GET fields 1 new)
  string(REPLACE "${old}" "${new}" changed "${notices}")
  must_change("${notices}" "${changed}" "\"${old}\"")
  set(notices "${changed}")
elseif(change STREQUAL "kept-replace")
  list(GET fields 0 kept)
  list(GET fields 1 old)
  list(GET fields 2 new)
  file(READ ${SCRATCH}/notices/${kept} text)
  string(REPLACE "${old}" "${new}" changed "${text}")
  must_change("${text}" "${changed}" "\"${old}\" in ${kept}")
  file(WRITE ${SCRATCH}/notices/${kept} "${changed}")
elseif(change STREQUAL "map-add")
  list(GET fields 0 item)
  add_member("${item}")
elseif(change STREQUAL "map-add-and-drop-license")
  list(GET fields 0 item)
  list(GET fields 1 license)
  add_member("${item}")
  drop_license("${license}")
elseif(change STREQUAL "map-drop")
  list(GET fields 0 regex)
  drop_members("${regex}")
else()
  message(FATAL_ERROR "case ${CASE}: unknown change ${change}")
endif()

file(WRITE ${SCRATCH}/THIRD-PARTY-NOTICES.txt "${notices}")
file(WRITE ${SCRATCH}/feladat36.map "${map}")
execute_process(
  COMMAND ${PYTHON} ${CHECK} --map ${SCRATCH}/feladat36.map
          --notices ${SCRATCH}/THIRD-PARTY-NOTICES.txt --build-dir ${BUILD_DIR}
          --headers ${HEADERS} --source-dir ${SOURCE_DIR}
          --notices-dir ${SCRATCH}/notices --objdump ${OBJDUMP}
  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE errors)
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
