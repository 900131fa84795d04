# Run by cpack on the packages it made. A zip records each file's times and
# the order it found them in; strip-nondeterminism sets every time to
# SOURCE_DATE_EPOCH and fixes the rest, so that every clean build of a
# commit gives the same zip.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    find_program(STRIP_NONDETERMINISM strip-nondeterminism)
    if(NOT STRIP_NONDETERMINISM)
      message(FATAL_ERROR "strip-nondeterminism is needed for a reproducible "
        "zip (Debian package strip-nondeterminism)")
    endif()
    # The DOS times in a zip are local: write them for UTC everywhere.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
              ${STRIP_NONDETERMINISM} --type zip
              --timestamp $ENV{SOURCE_DATE_EPOCH} ${package}
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip-nondeterminism ${package} failed")
    endif()
  endif()
endforeach()
