cmake_minimum_required(VERSION 3.25)
# Writes OUT, the source tarball of the commit checked out in SOURCE, by
# git archive: the commit's files under the folder NAME, whatever else lies
# in the work tree, the same bytes every time.
execute_process(COMMAND git -C ${SOURCE} rev-parse --show-toplevel
  OUTPUT_VARIABLE top ERROR_VARIABLE said RESULT_VARIABLE failed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed)
  message(FATAL_ERROR "the tarball is made from a git clone, and git cannot "
    "read ${SOURCE}:\n${said}")
endif()
# In a copy that lies inside another repository, git would pack that one.
file(REAL_PATH ${top} top)
file(REAL_PATH ${SOURCE} source)
if(NOT top STREQUAL source)
  message(FATAL_ERROR "${SOURCE} is not a git clone of its own but lies in "
    "the repository ${top}")
endif()
execute_process(
  COMMAND git -C ${SOURCE} archive --format=tar.gz --prefix=${NAME}/
          --output=${OUT} HEAD
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "git archive failed")
endif()
message(STATUS "source tarball: ${OUT}")
