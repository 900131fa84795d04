cmake_minimum_required(VERSION 3.25)
# Run by cpack on the zip it made, so that every clean build of a commit
# gives the same bytes: strip-nondeterminism sets every time in it to
# SOURCE_DATE_EPOCH, and its order of entries, rights and owners to fixed
# ones.
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT STRIP_NONDETERMINISM)
  message(FATAL_ERROR "strip-nondeterminism is needed for a reproducible "
    "zip (Debian package strip-nondeterminism)")
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  # The DOS times in a zip are local: write them for UTC everywhere.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            ${STRIP_NONDETERMINISM} --type zip --normalizers +zip
            --timestamp $ENV{SOURCE_DATE_EPOCH} ${package}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip-nondeterminism ${package} failed")
  endif()
endforeach()
