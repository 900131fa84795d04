cmake_minimum_required(VERSION 3.25)
# Fails unless EXE carries a version resource and a manifest of VERSION, with
# the copyright line of the file LICENSE, as the tools made for them read
# them back: wrestool lists the resources and takes the manifest out,
# WINDRES decompiles the version resource, XMLLINT parses the manifest as
# Windows must before it starts the program, and OBJDUMP shows the time
# stamps. Neither the header nor the resource tree may hold one, so that
# every build gives the same bytes. SCRATCH is a folder of this check's own.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

# Stops with WHY unless GOT, a list, is EXPECTED.
function(expect_list got expected why)
  if(NOT got STREQUAL expected)
    if(got STREQUAL "")
      set(got "(none)")
    endif()
    string(REPLACE ";" "\n  " got "${got}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "${why}:\n  ${got}\nnot\n  ${expected}")
  endif()
endfunction()

file(STRINGS ${LICENSE} copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "VERSION must be MAJOR.MINOR.PATCH, not ${VERSION}")
endif()
set(numbers "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, 0")

# Exactly two resources: the version and the manifest, each resource 1 (the
# one Windows reads) in U.S. English.
run("wrestool's list of the resources" OUTPUT listed
  COMMAND ${WRESTOOL} --list ${EXE})
string(REGEX MATCHALL "--type=[^ ]+ --name=[^ ]+ --language=[^ ]+" listed
  "${listed}")
expect_list("${listed}"
  "--type=16 --name=1 --language=1033;--type=24 --name=1 --language=1033"
  "the resources are")

# The version resource, as windres decompiles it.
run("windres's decompile" OUTPUT rc COMMAND ${WINDRES} -i ${EXE} -O rc)
foreach(field IN ITEMS FILEVERSION PRODUCTVERSION)
  if(NOT rc MATCHES "\n ${field} ([^\n]*)\n")
    message(FATAL_ERROR "the version resource has no ${field}:\n${rc}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL numbers)
    message(FATAL_ERROR "the version resource's ${field} is ${CMAKE_MATCH_1}, "
      "not ${numbers}")
  endif()
  message(STATUS "${field}: ${numbers}")
endforeach()
# Its strings, in U.S. English and UTF-16, as the translation names them.
if(NOT rc MATCHES "BLOCK \"040904B0\"" OR
   NOT rc MATCHES "VALUE \"Translation\", 0x409, 1200\n")
  message(FATAL_ERROR "the version resource's strings are not in U.S. "
    "English and UTF-16:\n${rc}")
endif()
string(REGEX MATCHALL "VALUE \"[^\"]*\", \"[^\"]*\"" values "${rc}")
expect_list("${values}"
  "VALUE \"CompanyName\", \"The feladat36 developers\";\
VALUE \"FileDescription\", \"Random score table of seven competitors and its winner\";\
VALUE \"FileVersion\", \"${VERSION}\";\
VALUE \"InternalName\", \"feladat36\";\
VALUE \"LegalCopyright\", \"${copyright}\";\
VALUE \"OriginalFilename\", \"feladat36.exe\";\
VALUE \"ProductName\", \"feladat36\";\
VALUE \"ProductVersion\", \"${VERSION}\""
  "the version resource's strings are")

# The manifest's bytes, which Windows parses as XML before the program
# starts, and refuses to start it if they do not parse.
set(manifest ${SCRATCH}/manifest.xml)
run("wrestool's extract of the manifest" COMMAND ${WRESTOOL} --extract --raw
  --type=24 --name=1 --language=1033 --output=${manifest} ${EXE})
execute_process(COMMAND ${XMLLINT} --noout ${manifest}
  ERROR_VARIABLE said RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the manifest is not well-formed XML, so Windows "
    "would not start the program:\n${said}")
endif()

# The elements below, each in its namespace, as XPath steps.
set(asm_v1 urn:schemas-microsoft-com:asm.v1)
set(asm_v3 urn:schemas-microsoft-com:asm.v3)
set(compatibility_v1 urn:schemas-microsoft-com:compatibility.v1)
function(element out parent namespace name)
  set(${out} "${parent}/*[local-name()='${name}' and namespace-uri()='${namespace}']"
    PARENT_SCOPE)
endfunction()
element(assembly "" ${asm_v1} assembly)
element(identity "${assembly}" ${asm_v1} assemblyIdentity)
element(trust "${assembly}" ${asm_v3} trustInfo)
element(security "${trust}" ${asm_v3} security)
element(privileges "${security}" ${asm_v3} requestedPrivileges)
element(level "${privileges}" ${asm_v3} requestedExecutionLevel)
element(compatibility "${assembly}" ${compatibility_v1} compatibility)
element(application "${compatibility}" ${compatibility_v1} application)
element(supported_os "${application}" ${compatibility_v1} supportedOS)

# Every attribute of the elements at PATH, as name="value", sorted: none
# may be missing, and none may be there that is not expected.
function(attributes out path)
  execute_process(COMMAND ${XMLLINT} --xpath "${path}/@*" ${manifest}
    OUTPUT_VARIABLE said ERROR_QUIET)
  string(REGEX MATCHALL "[^ \n]+=\"[^\"]*\"" said "${said}")
  list(SORT said)
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

# Stops unless the manifest holds EXPECTED elements of NAME, wherever
# they are: one in the wrong place is one too many.
function(expect_count name expected)
  run("xmllint's count of ${name}" OUTPUT said
    COMMAND ${XMLLINT} --xpath "count(//*[local-name()='${name}'])" ${manifest})
  string(STRIP "${said}" said)
  if(NOT said EQUAL expected)
    message(FATAL_ERROR "the manifest holds ${said} ${name}, not ${expected}")
  endif()
endfunction()

attributes(got "${assembly}")
expect_list("${got}" "manifestVersion=\"1.0\"" "the manifest's assembly has")
attributes(got "${identity}")
expect_list("${got}"
  "name=\"feladat36\";processorArchitecture=\"x86\";type=\"win32\";version=\"${VERSION}.0\""
  "the manifest's assemblyIdentity has")
# It runs with the rights of whoever starts it: an unsigned program that
# asks for uiAccess does not start at all.
expect_count(requestedExecutionLevel 1)
attributes(got "${level}")
expect_list("${got}" "level=\"asInvoker\";uiAccess=\"false\""
  "the manifest's requestedExecutionLevel has")
# Each Windows it was written for, Vista to 11, so that none runs it in a
# compatibility mode.
set(windows
  {e2011457-1546-43c5-a5fe-008deee3d3f0} # Vista
  {35138b9a-5d96-4fbd-8e2d-a2440225f93a} # 7
  {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38} # 8
  {1f676c76-80e1-4239-95bb-83d0f6d0da78} # 8.1
  {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}) # 10 and 11
list(LENGTH windows expected)
expect_count(supportedOS ${expected})
list(TRANSFORM windows REPLACE ".+" "Id=\"\\0\"")
list(SORT windows)
attributes(got "${supported_os}")
expect_list("${got}" "${windows}" "the manifest's supportedOS have")
file(READ ${manifest} text)
message(STATUS "manifest:\n${text}")

# No time stamp: objdump shows the header's as a date, in the time zone
# it is given, and each resource directory's in hex.
set(ENV{TZ} UTC)
run("objdump's headers" OUTPUT headers COMMAND ${OBJDUMP} -p ${EXE})
if(NOT headers MATCHES "\nTime/Date[ \t]+([^\n]*)\n")
  message(FATAL_ERROR "objdump shows no time stamp in the header")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL "Thu Jan  1 00:00:00 1970")
  message(FATAL_ERROR "the header holds a time stamp, ${CMAKE_MATCH_1}")
endif()
string(FIND "${headers}" "The .rsrc Resource Directory section:" at)
if(at EQUAL -1)
  message(FATAL_ERROR "objdump shows no resource directory")
endif()
string(SUBSTRING "${headers}" ${at} -1 tree)
string(REGEX MATCHALL "Time: [0-9a-fA-F]+" stamps "${tree}")
list(REMOVE_DUPLICATES stamps)
expect_list("${stamps}" "Time: 00000000" "the resource directories' time stamps are")
