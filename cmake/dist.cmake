cmake_minimum_required(VERSION 3.25)
# Writes OUT, the source tarball of the commit checked out in SOURCE, by
# git archive: the commit's files under the folder NAME, whatever else lies
# in the work tree, the same bytes every time. Where it refuses, it fails
# and leaves no OUT, not even an older one, which would pass for this
# commit's.
file(REMOVE ${OUT})
set(needs "The source tarball is made by git from a git clone of feladat36")
find_program(git git)
if(NOT git)
  message(FATAL_ERROR "git is not installed. ${needs}: install git "
    "(apt-get install -y git) and run this in a clone.")
endif()
execute_process(COMMAND ${git} -C ${SOURCE} rev-parse --show-toplevel
  OUTPUT_VARIABLE top ERROR_VARIABLE said RESULT_VARIABLE failed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed)
  message(FATAL_ERROR "${SOURCE} is not a git clone. ${needs}: run this in "
    "a clone. git said:\n${said}")
endif()
# In a copy that lies inside another repository, git would pack that one.
# git resolves symbolic links in the top folder it names: so must the source.
file(REAL_PATH ${top} top)
file(REAL_PATH ${SOURCE} source)
if(NOT top STREQUAL source)
  message(FATAL_ERROR "${SOURCE} is not a git clone of its own but lies in "
    "the repository ${top}, which git would pack instead. ${needs}: run "
    "this in a clone.")
endif()
# With the list of those files, by which the Debian package's clean tells
# the source from what else lies in the unpacked folder, where git is not.
execute_process(COMMAND ${git} -C ${SOURCE} ls-tree -r --name-only HEAD
  OUTPUT_VARIABLE files ERROR_QUIET)
execute_process(
  COMMAND ${git} -C ${SOURCE} archive --format=tar.gz --prefix=${NAME}/
          --add-virtual-file=${NAME}/debian/source-files:${files}
          --output=${OUT} HEAD
  ERROR_VARIABLE said RESULT_VARIABLE failed)
if(failed)
  # git makes the file before it knows whether it can pack anything.
  file(REMOVE ${OUT})
  message(FATAL_ERROR "git archive could not pack the commit checked out "
    "in ${SOURCE}:\n${said}")
endif()
message(STATUS "source tarball: ${OUT}")
