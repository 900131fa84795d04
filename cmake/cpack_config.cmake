# Read by cpack before it makes each package.
include(${CPACK_FELADAT36_SOURCE_DIR}/cmake/source_date.cmake)

# The source package holds exactly the files that git tracks, copied into a
# folder of the build's own, whatever else lies in the work tree: untracked
# files, an IDE's build folder, the .git pointer of a worktree. Its
# cmake/source_date_epoch.txt gets the commit's time, so that a build from
# the unpacked package gives the bytes that one from the clone gives. A
# tree without git, such as an unpacked source package, packs what it holds
# but for its build folder.
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME AND
   EXISTS ${CPACK_FELADAT36_SOURCE_DIR}/.git)
  set(source ${CPACK_FELADAT36_SOURCE_DIR})
  set(tree ${CPACK_FELADAT36_BINARY_DIR}/_CPack_Packages/tracked-files)
  execute_process(COMMAND git -C ${source} ls-files
    OUTPUT_VARIABLE tracked ERROR_VARIABLE said RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "git cannot list the files of ${source}:\n${said}")
  endif()
  # One name a line; git quotes a name that holds anything unusual, and a
  # semicolon would split a CMake list.
  if(tracked MATCHES "(^|\n)\"" OR tracked MATCHES ";")
    message(FATAL_ERROR "a tracked file name that this script cannot copy:\n"
      "${tracked}")
  endif()
  string(STRIP "${tracked}" tracked)
  string(REPLACE "\n" ";" tracked "${tracked}")
  file(REMOVE_RECURSE ${tree})
  foreach(name IN LISTS tracked)
    # A file deleted but not yet committed is left out.
    if(EXISTS ${source}/${name} OR IS_SYMLINK ${source}/${name})
      get_filename_component(folder ${tree}/${name} DIRECTORY)
      file(COPY ${source}/${name} DESTINATION ${folder})
    endif()
  endforeach()
  file(WRITE ${tree}/cmake/source_date_epoch.txt "$ENV{SOURCE_DATE_EPOCH}\n")
  set(CPACK_INSTALLED_DIRECTORIES ${tree} /)
  set(CPACK_IGNORE_FILES "")
endif()
