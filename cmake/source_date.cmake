# Read by cpack: the one time that goes into a package, unless the caller's
# SOURCE_DATE_EPOCH says otherwise, is that of the last commit (or, in a
# tree without git, of the newest top-level build file).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C ${CPACK_FELADAT36_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE failed ERROR_QUIET)
  if(failed OR epoch STREQUAL "")
    file(TIMESTAMP ${CPACK_FELADAT36_SOURCE_DIR}/CMakeLists.txt epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
