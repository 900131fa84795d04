cmake_minimum_required(VERSION 3.25)
# Fails if PROGRAM, the program that this build would make of its own, is
# there: a build that tests a given program needs none, and a misspelt
# setting, which would leave the tests to one built here, shows as a build
# where this test is missing (a caller that names it sees that).
if(EXISTS "${PROGRAM}")
  message(FATAL_ERROR "the build made a program of its own: ${PROGRAM}")
endif()
message(STATUS "no program of this build's own at ${PROGRAM}")
