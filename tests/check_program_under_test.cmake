cmake_minimum_required(VERSION 3.25)
# Configures the source tree SOURCE in SCRATCH, a folder of this test's own,
# to test a stand-in program instead of its own, and checks that the tests
# then run the stand-in and nothing else: configure refuses a path that is
# no program, the build does not make the program, a stand-in that prints
# no report fails the whole-program tests and one that hands over to REAL,
# the program built beside this test, passes them. The label "program"
# selects those tests. GENERATOR, CXX and TOOLCHAIN are this build's.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
set(build ${SCRATCH}/build)
set(stand_in ${SCRATCH}/stand-in.sh)
set(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug
  -DFELADAT36_GTEST_FROM_SOURCE=${GTEST_FROM_SOURCE})
if(TOOLCHAIN)
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()

# Runs the command and stops unless it ends as expected (0: it succeeded,
# 1: it failed) with its output matching PATTERN.
function(expect result pattern)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE out
    RESULT_VARIABLE status)
  if(status EQUAL 0)
    set(status 0)
  else()
    set(status 1)
  endif()
  if(NOT status EQUAL result OR NOT out MATCHES "${pattern}")
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "${command}\nended with ${status}, expected "
      "${result} and output matching \"${pattern}\":\n${out}")
  endif()
endfunction()

expect(1 "PROGRAM_UNDER_TEST: no program at"
  ${configure} -DFELADAT36_PROGRAM_UNDER_TEST=${SCRATCH}/missing)
file(WRITE ${stand_in} "#!/bin/sh
if [ -e ${SCRATCH}/hand-over ]; then
  exec ${REAL} \"$@\"
fi
echo 'the stand-in ran'
")
expect(1 "PROGRAM_UNDER_TEST: not executable"
  ${configure} -DFELADAT36_PROGRAM_UNDER_TEST=${stand_in})
file(CHMOD ${stand_in} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
expect(0 "The whole-program tests run ${stand_in}"
  ${configure} -DFELADAT36_PROGRAM_UNDER_TEST=${stand_in})
expect(0 "" ${CMAKE_COMMAND} --build ${build} --config Debug
  --target feladat36_tests)

file(GLOB_RECURSE built LIST_DIRECTORIES false ${build}/feladat36)
if(built)
  message(FATAL_ERROR "the build made the program, which it does not test: "
    "${built}")
endif()
file(GLOB_RECURSE tests LIST_DIRECTORIES false ${build}/program_tests)
if(NOT tests)
  message(FATAL_ERROR "no test binary in ${build}")
endif()

set(case ProgramTest.PrintsAWellFormedReportAndExitsZero)
expect(1 "the stand-in ran" ${tests} --gtest_filter=${case})
file(TOUCH ${SCRATCH}/hand-over)
expect(0 "1 test" ${tests} --gtest_filter=${case})

# The label picks the whole-program tests and leaves the others out.
set(ctest ${CMAKE_CTEST_COMMAND} --test-dir ${build} -C Debug -N -L program)
expect(0 "${case}" ${ctest})
execute_process(COMMAND ${ctest} OUTPUT_VARIABLE listed)
foreach(other IN ITEMS ScoreTest ListingTest FillTest BadOutputTest)
  if(listed MATCHES "${other}")
    message(FATAL_ERROR "the label \"program\" also selects ${other}:\n${listed}")
  endif()
endforeach()
