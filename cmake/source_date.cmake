# Read by cpack before it makes the zip. The one time in a release is
# SOURCE_DATE_EPOCH when the caller sets it, else the date of the top
# changelog entry, as dpkg-buildpackage takes it: the same in a clone, an
# unpacked tarball or any other copy of the tree, with or without git.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND dpkg-parsechangelog
            -l ${CPACK_FELADAT36_SOURCE_DIR}/debian/changelog -STimestamp
    OUTPUT_VARIABLE epoch ERROR_VARIABLE said RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "dpkg-parsechangelog (Debian package dpkg-dev) "
      "cannot tell the date of debian/changelog: ${failed}\n${said}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
