cmake_minimum_required(VERSION 3.25)
# A build folder first configured while MinGW-w64 was missing, then again
# once it is there, must give the zip of a fresh folder, byte for byte; and
# the first configure must name the package to install. MinGW-w64 is hidden
# by a PATH of links to every other program on PATH. All it writes is under
# SCRATCH:
#   cmake -DSCRATCH=build/stale-folder -P tests/check_stale_folder.cmake
if(NOT SCRATCH)
  message(FATAL_ERROR "give a scratch folder: -DSCRATCH=...")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
get_filename_component(SCRATCH ${SCRATCH} ABSOLUTE)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/bin)

# The first of each name on PATH, but for MinGW-w64's; and but for "[",
# which a CMake list cannot hold, and no build needs.
string(REPLACE ":" ";" path "$ENV{PATH}")
foreach(folder IN LISTS path)
  file(GLOB programs ${folder}/[A-Za-z0-9_.]*)
  foreach(program IN LISTS programs)
    get_filename_component(name ${program} NAME)
    if(NOT name MATCHES "-w64-mingw32-" AND NOT EXISTS ${SCRATCH}/bin/${name}
       AND NOT IS_SYMLINK ${SCRATCH}/bin/${name})
      file(CREATE_LINK ${program} ${SCRATCH}/bin/${name} SYMBOLIC)
    endif()
  endforeach()
endforeach()

set(configure ${CMAKE_COMMAND} -S ${source} --preset windows-i686
  -DBUILD_TESTING=OFF)
# The cache also gets the host's binutils, as CMake found them when the
# toolchain let it look: what such a folder from an older toolchain holds.
set(host_tools "")
foreach(tool IN ITEMS ar ranlib strip objdump nm)
  string(TOUPPER ${tool} variable)
  find_program(host_${tool} ${tool} PATHS ${SCRATCH}/bin NO_DEFAULT_PATH
    NO_CACHE REQUIRED)
  list(APPEND host_tools -DCMAKE_${variable}=${host_${tool}})
endforeach()
run("configure with MinGW-w64 hidden"
  FAILS MATCHING "apt-get install -y g\\+\\+-mingw-w64-i686-posix"
  COMMAND ${CMAKE_COMMAND} -E env PATH=${SCRATCH}/bin
          ${configure} ${host_tools} -B ${SCRATCH}/stale)
message(STATUS "configure without MinGW-w64 named its package")

foreach(folder IN ITEMS stale fresh)
  set(binary ${SCRATCH}/${folder})
  run("configure ${folder}" COMMAND ${configure} -B ${binary})
  run("build ${folder}" COMMAND ${CMAKE_COMMAND} --build ${binary}
    --config Release)
  run("cpack in ${folder}" COMMAND ${CMAKE_COMMAND} -E chdir ${binary}
    ${CMAKE_CPACK_COMMAND} -G ZIP -C Release)
  file(GLOB zip_of_${folder} ${binary}/*-win32.zip)
  if(NOT zip_of_${folder})
    message(FATAL_ERROR "no zip in ${binary}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
  ${zip_of_stale} ${zip_of_fresh} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the zip of the folder first configured without "
    "MinGW-w64 differs from a fresh folder's: ${zip_of_stale}")
endif()
message(STATUS "the same zip from both folders")
