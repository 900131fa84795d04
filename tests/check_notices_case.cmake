cmake_minimum_required(VERSION 3.25)
# Runs the notices check on case CASE of notices_cases.cmake: the build's
# notices NOTICES, link map MAP and the kept notices of NOTICES_DIR, changed
# as the case says and written to SCRATCH. Fails unless the check passes or
# fails as the case expects. CHECK, PYTHON, HEADERS, SOURCE_DIR, BUILD_DIR,
# OBJDUMP, GCC_SOURCE, GCC_EXTRACTS and PREFACE are passed on to the check
# as the build passes them. EXPECTED, where given, stands for the case's
# own expectation: so the runner's own cases show that it fails a case
# whose check ends otherwise.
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
if(DEFINED EXPECTED)
  set(expected "${EXPECTED}")
endif()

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

# The notices as a list of their entries, each starting at its heading;
# semicolons stand as <semicolon> meanwhile.
function(split_entries)
  string(REPLACE ";" "<semicolon>" listed "${notices}")
  string(REGEX REPLACE "\n\n\n((License|Notice): )" "\n\n\n;\\1" listed
    "${listed}")
  set(entries "${listed}" PARENT_SCOPE)
endfunction()

function(join_entries)
  string(REPLACE ";" "" joined "${entries}")
  string(REPLACE "<semicolon>" ";" joined "${joined}")
  set(notices "${joined}" PARENT_SCOPE)
endfunction()

# The notices without the entries that hold TEXT; with CUT, the entries
# that hold TEXT lose instead what follows CUT.
function(drop_entry text cut)
  split_entries()
  set(kept "")
  set(found FALSE)
  foreach(entry IN LISTS entries)
    string(FIND "${entry}" "${text}" at)
    if(at LESS 0)
      list(APPEND kept "${entry}")
      continue()
    endif()
    set(found TRUE)
    if(cut)
      string(FIND "${entry}" "${cut}" at)
      if(at LESS 0)
        message(FATAL_ERROR "case ${CASE}: \"${cut}\" is not in the entry")
      endif()
      string(SUBSTRING "${entry}" 0 ${at} entry)
      list(APPEND kept "${entry}\n")
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "case ${CASE}: no entry holds \"${text}\"")
  endif()
  set(entries "${kept}")
  join_entries()
  set(notices "${notices}" PARENT_SCOPE)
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

# The check as the build runs it, on the map and kept notices of SCRATCH.
set(check ${PYTHON} ${CHECK} --map ${SCRATCH}/feladat36.map
  --build-dir ${BUILD_DIR} --headers ${HEADERS} --source-dir ${SOURCE_DIR}
  --notices-dir ${SCRATCH}/notices --objdump ${OBJDUMP}
  --gcc-source ${GCC_SOURCE} --gcc-extracts ${GCC_EXTRACTS})

# The notices as the build writes them for the map changed so far, so that
# what a linked member brings in is there before a change takes it away.
function(rewrite)
  file(WRITE ${SCRATCH}/feladat36.map "${map}")
  file(MAKE_DIRECTORY ${SCRATCH}/rewritten)
  execute_process(
    COMMAND ${check} --preface ${PREFACE}
            --write ${SCRATCH}/rewritten/THIRD-PARTY-NOTICES.txt
    RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "case ${CASE}: the notices cannot be written:\n"
      "${errors}")
  endif()
  file(READ ${SCRATCH}/rewritten/THIRD-PARTY-NOTICES.txt rewritten)
  string(REPLACE "\r\n" "\n" rewritten "${rewritten}")
  set(notices "${rewritten}" PARENT_SCOPE)
endfunction()

# The changes one after the other, each with its fields.
while(change)
  if(change STREQUAL "none")
  elseif(change STREQUAL "drop-entry")
    list(POP_FRONT fields text)
    drop_entry("${text}" "")
  elseif(change STREQUAL "cut-entry")
    list(POP_FRONT fields text cut)
    drop_entry("${text}" "${cut}")
  elseif(change STREQUAL "replace")
    list(POP_FRONT fields old new)
    string(REPLACE "${old}" "${new}" changed "${notices}")
    must_change("${notices}" "${changed}" "\"${old}\"")
    set(notices "${changed}")
  elseif(change STREQUAL "kept-replace")
    list(POP_FRONT fields kept old new)
    file(READ ${SCRATCH}/notices/${kept} text)
    string(REPLACE "${old}" "${new}" changed "${text}")
    must_change("${text}" "${changed}" "\"${old}\" in ${kept}")
    file(WRITE ${SCRATCH}/notices/${kept} "${changed}")
  elseif(change STREQUAL "kept-cut")
    list(POP_FRONT fields kept cut)
    file(READ ${SCRATCH}/notices/${kept} text)
    string(FIND "${text}" "${cut}" at)
    if(at LESS 0)
      message(FATAL_ERROR "case ${CASE}: \"${cut}\" is not in ${kept}")
    endif()
    string(SUBSTRING "${text}" 0 ${at} text)
    file(WRITE ${SCRATCH}/notices/${kept} "${text}")
  elseif(change STREQUAL "map-add")
    list(POP_FRONT fields item)
    add_member("${item}")
  elseif(change STREQUAL "rewrite")
    rewrite()
  elseif(change STREQUAL "map-replace")
    list(POP_FRONT fields old new)
    string(REPLACE "${old}" "${new}" changed "${map}")
    must_change("${map}" "${changed}" "\"${old}\" in the map")
    set(map "${changed}")
  elseif(change STREQUAL "map-drop")
    list(POP_FRONT fields regex)
    drop_members("${regex}")
  else()
    message(FATAL_ERROR "case ${CASE}: unknown change ${change}")
  endif()
  set(change "")
  list(POP_FRONT fields change)
endwhile()

file(WRITE ${SCRATCH}/THIRD-PARTY-NOTICES.txt "${notices}")
file(WRITE ${SCRATCH}/feladat36.map "${map}")
execute_process(
  COMMAND ${check} --check ${SCRATCH}/THIRD-PARTY-NOTICES.txt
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
