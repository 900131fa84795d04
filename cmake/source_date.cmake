# The one time that goes into a package, as SOURCE_DATE_EPOCH, unless the
# caller has set that already: the time of this project's last commit.
# - In a source package, cmake/source_date_epoch.txt holds it, written there
#   when the package was made (git archive fills it in too).
# - In a git work tree whose top is this source folder, git tells it. If git
#   is there but cannot answer, this stops with git's reason rather than
#   guess, since a guessed time gives other bytes.
# - Anything else (a tree inside another repository, a copy without git)
#   stops with the ways out.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(source ${CPACK_FELADAT36_SOURCE_DIR})
  file(STRINGS ${source}/cmake/source_date_epoch.txt stamp LIMIT_COUNT 1)
  set(way_out "Set SOURCE_DATE_EPOCH to the time to use, in seconds since 1970")
  if(stamp MATCHES "^[0-9]+$")
    set(epoch ${stamp})
  elseif(EXISTS ${source}/.git)
    execute_process(COMMAND git -C ${source} rev-parse --show-toplevel
      OUTPUT_VARIABLE top ERROR_VARIABLE said RESULT_VARIABLE failed
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed)
      execute_process(COMMAND git -C ${source} log -1 --format=%ct
        OUTPUT_VARIABLE epoch ERROR_VARIABLE said RESULT_VARIABLE failed
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "git cannot tell the time of the last commit of "
        "${source}:\n${said}\n${way_out}, or, if git distrusts a folder that "
        "another user owns, run: git config --global --add safe.directory "
        "${source}")
    endif()
    file(REAL_PATH ${top} top)
    file(REAL_PATH ${source} real_source)
    if(NOT top STREQUAL real_source)
      message(FATAL_ERROR "${source} is not the top of its git work tree "
        "(${top} is). ${way_out}.")
    endif()
  else()
    message(FATAL_ERROR "${source} is neither a git work tree nor an "
      "unpacked source package, so the time of its last commit is unknown. "
      "${way_out}.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
