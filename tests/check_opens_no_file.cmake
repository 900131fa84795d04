cmake_minimum_required(VERSION 3.25)
# Runs PROGRAM under STRACE and fails if it touches a file other than the
# dynamic loader's cache and the shared libraries it loads: no /proc, no
# settings, nothing that an environment variable points to. It fails too
# unless the report goes out in one write call per line, as each line is
# flushed when it is complete: an unbuffered standard output would make a
# call of every cell and tab, the same bytes. Without STRACE it says so,
# giving the reason MISSING, in the words that the test's skip pattern
# matches. HOME and the other folders a program might look in point into
# SCRATCH, which belongs to this test alone.
if(NOT STRACE OR NOT EXISTS "${STRACE}")
  message("OpensNoFile skipped: ${MISSING}")
  return()
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/home)
set(log ${SCRATCH}/strace.log)
set(env_folder ${SCRATCH}/home)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${env_folder} TMPDIR=${env_folder}
          XDG_CONFIG_HOME=${env_folder} XDG_DATA_HOME=${env_folder}
          XDG_CACHE_HOME=${env_folder} LC_ALL=C.UTF-8
          ${STRACE} -f -qq -e trace=%file,write -o ${log} ${PROGRAM}
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${STRACE} ${PROGRAM} ended with ${status}: ${err}")
endif()
if(NOT out MATCHES "A gyoztes: [0-6]\n$")
  message(FATAL_ERROR "${PROGRAM} printed no report under strace: ${out}")
endif()

file(STRINGS ${log} calls)
# The first call is the start of the program itself: proof that the trace
# saw it at all.
list(GET calls 0 first)
string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" program_pattern "${PROGRAM}")
if(NOT first MATCHES "^[0-9]+ +execve\\(\"${program_pattern}\"")
  message(FATAL_ERROR "the trace does not start with ${PROGRAM}: ${first}")
endif()
list(SUBLIST calls 1 -1 calls)
set(writes ${calls})
list(FILTER writes INCLUDE REGEX "^[0-9]+ +write\\(1, ")
list(LENGTH writes write_count)
list(FILTER calls EXCLUDE REGEX "^[0-9]+ +write\\(")
set(library "\"/[^\"]*/lib[^\"]*\\.so(\\.[0-9]+)*\"")
foreach(call IN LISTS calls)
  # Calls on a descriptor it already holds name no path.
  if(call MATCHES "^[0-9]+ +[a-z0-9_]+\\([0-9]+, \"\"")
    continue()
  endif()
  if(call MATCHES "^[0-9]+ +(access|openat|open|stat|stat64|newfstatat|statx)\\((AT_FDCWD, )?(\"/etc/ld\\.so\\.(cache|preload)\"|${library})")
    continue()
  endif()
  if(call MATCHES "\"/proc/")
    message(FATAL_ERROR "${PROGRAM} reads /proc: ${call}")
  endif()
  string(FIND "${call}" "${env_folder}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} opens a path it took from the "
      "environment: ${call}")
  endif()
  message(FATAL_ERROR "${PROGRAM} touches a file that is not a shared "
    "library: ${call}")
endforeach()
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines line_count)
if(NOT write_count EQUAL line_count)
  message(FATAL_ERROR "${PROGRAM} writes its ${line_count} lines in "
    "${write_count} write calls to standard output, not one per line")
endif()
list(LENGTH calls count)
message(STATUS "${count} file calls traced, all by the loader; "
  "${write_count} writes to standard output")
