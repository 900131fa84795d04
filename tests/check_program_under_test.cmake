cmake_minimum_required(VERSION 3.25)
# A build configured with FELADAT36_PROGRAM_UNDER_TEST runs that program and
# no other. The test binaries reach the program only through the path that
# is compiled into them, so configuring is enough to know: the source tree
# SOURCE is configured in SCRATCH, a folder of this test's own, to test a
# stand-in, and CMake's file API tells what generation decided. Configure
# refuses a path that is no program, and every test binary is compiled with
# the stand-in's path; that such a build makes no program of its own is
# its test BuildsNoProgramOfItsOwn's. Then the label "program" must select
# the whole-program tests of BUILD, the build this test belongs to (its
# configuration CONFIG), and no others.
# GENERATOR, CXX and TOOLCHAIN are that build's.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(build ${SCRATCH}/build)
set(stand_in ${SCRATCH}/stand-in)
# The compiler is named: a CXX of the caller's is not asked for.
set(configure ${CMAKE_COMMAND} -E env --unset=CXX
  ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug
  -DFELADAT36_GTEST_FROM_SOURCE=${GTEST_FROM_SOURCE})
if(TOOLCHAIN)
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()

message(STATUS "Configuring, not building, a build of ${SOURCE} that tests "
  "a stand-in, in ${build}")
run("configure for a missing program" FAILS
  MATCHING "PROGRAM_UNDER_TEST: no program at"
  COMMAND ${configure} -DFELADAT36_PROGRAM_UNDER_TEST=${SCRATCH}/missing)
file(WRITE ${stand_in} "#!/bin/sh\n")
run("configure for a file that is not executable" FAILS
  MATCHING "PROGRAM_UNDER_TEST: not executable"
  COMMAND ${configure} -DFELADAT36_PROGRAM_UNDER_TEST=${stand_in})
file(CHMOD ${stand_in} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${build}/.cmake/api/v1/query/codemodel-v2 "")
run("configure for the stand-in"
  MATCHING "The whole-program tests run ${stand_in}"
  COMMAND ${configure} -DFELADAT36_PROGRAM_UNDER_TEST=${stand_in})

# The indexes of the JSON array at the path ARGN of JSON, in OUT; none if
# it is empty or missing.
function(indexes out json)
  string(JSON length ERROR_VARIABLE missing LENGTH "${json}" ${ARGN})
  set(found "")
  if(NOT missing AND length GREATER 0)
    math(EXPR last "${length} - 1")
    foreach(i RANGE ${last})
      list(APPEND found ${i})
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The code model: each target's file, by its name and by its id.
file(GLOB index ${build}/.cmake/api/v1/reply/index-*.json)
file(READ "${index}" json)
string(JSON codemodel GET "${json}" reply codemodel-v2 jsonFile)
file(READ ${build}/.cmake/api/v1/reply/${codemodel} json)
string(JSON targets GET "${json}" configurations 0 targets)
indexes(all "${targets}")
foreach(i IN LISTS all)
  string(JSON name GET "${targets}" ${i} name)
  string(JSON id GET "${targets}" ${i} id)
  string(JSON file GET "${targets}" ${i} jsonFile)
  file(READ ${build}/.cmake/api/v1/reply/${file} target_${name})
  set(name_of_${id} ${name})
endforeach()

# The targets that building NAME builds, NAME among them, in OUT.
function(built_with name out)
  set(found ${name})
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue target)
    indexes(dependencies "${target_${target}}" dependencies)
    foreach(i IN LISTS dependencies)
      string(JSON id GET "${target_${target}}" dependencies ${i} id)
      if(NOT name_of_${id} IN_LIST found)
        list(APPEND found ${name_of_${id}})
        list(APPEND queue ${name_of_${id}})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

built_with(feladat36_tests built)
set(binaries "")
foreach(target IN LISTS built)
  string(JSON type GET "${target_${target}}" type)
  if(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
    list(APPEND binaries ${target})
  endif()
endforeach()
if(NOT binaries)
  message(FATAL_ERROR "feladat36_tests builds no test binary: ${built}")
endif()
# Every source of every test binary names the stand-in, and nothing else,
# as the program under test.
set(expected "FELADAT36_PROGRAM_UNDER_TEST=\"${stand_in}\"")
foreach(binary IN LISTS binaries)
  set(json "${target_${binary}}")
  indexes(groups "${json}" compileGroups)
  foreach(group IN LISTS groups)
    set(named "")
    indexes(defines "${json}" compileGroups ${group} defines)
    foreach(i IN LISTS defines)
      string(JSON define GET "${json}" compileGroups ${group} defines ${i} define)
      if(define MATCHES "^FELADAT36_PROGRAM_UNDER_TEST=")
        list(APPEND named "${define}")
      endif()
    endforeach()
    if(NOT named STREQUAL expected)
      string(JSON source GET "${json}" compileGroups ${group} sourceIndexes 0)
      string(JSON source GET "${json}" sources ${source} path)
      message(FATAL_ERROR "${binary} compiles ${source} with \"${named}\", "
        "not ${expected}")
    endif()
  endforeach()
  message(STATUS "${binary}: ${expected}")
endforeach()

# The label picks the whole-program tests of this very build and leaves
# the others out; CTest takes -L as a pattern, hence the anchors.
run("the list of the tests labelled program" MATCHING "ProgramTest\\."
  OUTPUT out COMMAND ${CTEST} --test-dir ${BUILD} -C ${CONFIG} -N -L ^program$)
foreach(other IN ITEMS ScoreTest ListingTest FillTest BadOutputTest)
  if(out MATCHES "${other}")
    message(FATAL_ERROR "the label \"program\" also selects ${other}:\n${out}")
  endif()
endforeach()
