# Run by cpack on the packages it made, so that every clean build of a commit
# gives the same bytes. strip-nondeterminism sets every time in a zip to
# SOURCE_DATE_EPOCH, and its order of entries, rights and owners to fixed
# ones; in a Debian package it does the same for the outer archive's
# headers, whose rights otherwise follow the builder's umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    set(type zip)
  elseif(package MATCHES "\\.deb$")
    set(type ar)
  else()
    continue()
  endif()
  find_program(STRIP_NONDETERMINISM strip-nondeterminism)
  if(NOT STRIP_NONDETERMINISM)
    message(FATAL_ERROR "strip-nondeterminism is needed for a reproducible "
      "package (Debian package strip-nondeterminism)")
  endif()
  # The DOS times in a zip are local: write them for UTC everywhere.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
            ${STRIP_NONDETERMINISM} --type ${type} --normalizers +${type}
            --timestamp $ENV{SOURCE_DATE_EPOCH} ${package}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip-nondeterminism ${package} failed")
  endif()
endforeach()
