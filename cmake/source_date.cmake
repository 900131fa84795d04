# The one time in a release is SOURCE_DATE_EPOCH when the caller sets it,
# else the date of the top changelog entry, as dpkg-buildpackage takes it:
# the same in a clone, an unpacked tarball or any other copy of the tree,
# with or without git. Included by the configure, for the manual page, and
# read by cpack before it makes the zip; either way SOURCE_DATE_EPOCH is set
# afterwards, which string(TIMESTAMP) then gives instead of the clock.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a count of seconds, "
      "not \"$ENV{SOURCE_DATE_EPOCH}\"")
  endif()
else()
  execute_process(
    COMMAND dpkg-parsechangelog
            -l ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog -STimestamp
    OUTPUT_VARIABLE epoch ERROR_VARIABLE said RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "dpkg-parsechangelog cannot tell the date of "
      "debian/changelog (apt-get install -y dpkg-dev, or set "
      "SOURCE_DATE_EPOCH): ${failed}\n${said}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
