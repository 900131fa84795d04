cmake_minimum_required(VERSION 3.25)
# Removes what `cmake --install BUILD --prefix PREFIX` put there:
#   cmake -DBUILD=BUILD -DPREFIX=PREFIX -P cmake/uninstall.cmake
# The files that BUILD's install_manifest.txt lists, then each folder that
# is named after the project and left empty (share/doc/feladat36). Every
# other folder stays, empty or not: it may have been there before.
#
# The manifest ends each path with a newline, and a path may hold newlines
# of its own (a home folder may). Each path is PREFIX/ and a part from the
# project's install rules, which holds none; so an entry starts only where
# a newline is followed by PREFIX/. Nothing is removed unless every entry
# reads so and none is a folder.

if(NOT DEFINED BUILD OR NOT DEFINED PREFIX OR BUILD STREQUAL "" OR
   PREFIX STREQUAL "")
  message(FATAL_ERROR "usage: cmake -DBUILD=BUILD -DPREFIX=PREFIX -P "
    "uninstall.cmake, with the build folder and prefix that `cmake --install` "
    "was given")
endif()
set(build "${BUILD}")
cmake_path(ABSOLUTE_PATH PREFIX NORMALIZE OUTPUT_VARIABLE prefix)
# The manifest's paths have no trailing slash, whatever --prefix had.
string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
set(manifest "${build}/install_manifest.txt")
if(prefix MATCHES ";")
  message(FATAL_ERROR "${prefix} holds a \";\", which CMake writes into "
    "its install manifest as a newline: the manifest cannot name the files "
    "there. Nothing was removed.")
endif()
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "${manifest} is missing: nothing was installed from "
    "${build}, or it was cleaned since")
endif()
file(STRINGS "${build}/CMakeCache.txt" project REGEX
  "^CMAKE_PROJECT_NAME:STATIC=")
string(REPLACE "CMAKE_PROJECT_NAME:STATIC=" "" project "${project}")
if(project STREQUAL "")
  message(FATAL_ERROR "${build}/CMakeCache.txt names no project")
endif()

file(READ "${manifest}" entries)
set(start "${prefix}/")
if(prefix STREQUAL "/")
  set(start "/")
endif()
string(LENGTH "${start}" start_length)
set(separator "\n${start}")

# Calls the function NAME on each path of the manifest, in order. A path's
# text is passed in the variable `path`, never as a list: it may hold ";".
macro(each_path name)
  set(rest "${entries}")
  while(NOT rest STREQUAL "")
    string(SUBSTRING "${rest}" 0 ${start_length} head)
    if(NOT head STREQUAL start)
      message(FATAL_ERROR "${manifest} lists a file outside ${prefix}: it "
        "is not of an install into ${prefix}. Nothing was removed.")
    endif()
    string(SUBSTRING "${rest}" ${start_length} -1 rest)
    string(FIND "${rest}" "${separator}" end)
    if(end EQUAL -1)
      # The last entry, with the manifest's last newline.
      string(REGEX REPLACE "\n$" "" part "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${end} part)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    string(FIND "${part}" "\n" newline)
    if(NOT newline EQUAL -1 OR part STREQUAL "")
      message(FATAL_ERROR "${manifest} is not of an install into "
        "${prefix}. Nothing was removed.")
    endif()
    set(path "${start}${part}")
    cmake_language(CALL ${name})
  endwhile()
endmacro()

function(check_path)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    message(FATAL_ERROR "${path} is a folder, not an installed file. "
      "Nothing was removed.")
  endif()
endfunction()

function(remove_path)
  if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    message(STATUS "already gone: ${path}")
    return()
  endif()
  message(STATUS "removing: ${path}")
  file(REMOVE "${path}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(FATAL_ERROR "could not remove ${path}")
  endif()
  # The project's own folders, once they hold nothing more: rmdir takes
  # only an empty one.
  cmake_path(GET path PARENT_PATH folder)
  cmake_path(GET folder FILENAME name)
  while(name STREQUAL project AND NOT folder STREQUAL prefix)
    execute_process(COMMAND rmdir -- "${folder}"
      RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
      break()
    endif()
    message(STATUS "removed the empty folder: ${folder}")
    cmake_path(GET folder PARENT_PATH folder)
    cmake_path(GET folder FILENAME name)
  endwhile()
endfunction()

each_path(check_path)
each_path(remove_path)
