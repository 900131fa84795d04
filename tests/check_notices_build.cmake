cmake_minimum_required(VERSION 3.25)
# The notices as the build writes them, in a build without tests of a copy
# of the source tree SOURCE, made in SCRATCH as GENERATOR and TOOLCHAIN,
# those of the build BUILD, have it. After a first build, case CASE changes
# the copy and builds again:
#   KeptNoticeEdited  a kept notice's copyright line edited: the notices
#                     are written again and give the new line
#   WriterFault       a writer that leaves out every copyright line: the
#                     build fails with the check's message, and the
#                     notices of the first build are gone
# The copy reads GCC's source from a copy of GCC_EXTRACTS, the extracts
# that BUILD made of it.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${SCRATCH})
set(copy ${SCRATCH}/source)
set(build ${SCRATCH}/build)

# The source tree but for git's folder and that which holds BUILD.
file(RELATIVE_PATH inside ${SOURCE} ${BUILD})
string(REGEX MATCH "^[^/]+" build_top "${inside}")
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL ".git" AND NOT entry STREQUAL build_top)
    file(COPY ${SOURCE}/${entry} DESTINATION ${copy})
  endif()
endforeach()
file(COPY ${GCC_EXTRACTS}/ DESTINATION ${SCRATCH}/gcc-source)

function(replace file old new)
  file(READ ${copy}/${file} text)
  string(REPLACE "${old}" "${new}" changed "${text}")
  if(changed STREQUAL text)
    message(FATAL_ERROR "case ${CASE}: \"${old}\" is not in ${file}")
  endif()
  file(WRITE ${copy}/${file} "${changed}")
endfunction()

set(notices ${build}/THIRD-PARTY-NOTICES.txt)
set(rebuild ${CMAKE_COMMAND} --build ${build} --config Release)
# The toolchain names the compiler: a CXX of the caller's is not asked for.
run("case ${CASE}: configuring the copy" COMMAND
  ${CMAKE_COMMAND} -E env --unset=CXX
  ${CMAKE_COMMAND} -S ${copy} -B ${build} -G ${GENERATOR}
  -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
  -DBUILD_TESTING=OFF -DFELADAT36_GCC_EXTRACTS=${SCRATCH}/gcc-source)
run("case ${CASE}: the first build" COMMAND ${rebuild})

if(CASE STREQUAL "KeptNoticeEdited")
  replace(packaging/windows/notices/winpthreads-intel.txt
    "Copyright (c) 2015 Intel Corporation"
    "Copyright (c) 2015, 2016 Intel Corporation")
  run("case ${CASE}: the build after the edit" COMMAND ${rebuild})
  file(READ ${notices} text)
  string(FIND "${text}" "Copyright: 2015, 2016 Intel Corporation" at)
  if(at LESS 0)
    message(FATAL_ERROR "case ${CASE}: the build after an edit of "
      "winpthreads-intel.txt left notices without its new copyright line")
  endif()
  message(STATUS "case ${CASE}: the edited kept notice is in the notices")
elseif(CASE STREQUAL "WriterFault")
  replace(cmake/check_notices.py
    "field(\"Copyright\", sorted(entry.copyrights))" "field(\"Copyright\", [])")
  run("case ${CASE}: the build with notices written without their copyright lines"
    FAILS MATCHING "in the notices lacks the copyright line"
    COMMAND ${rebuild})
  if(EXISTS ${notices})
    message(FATAL_ERROR "case ${CASE}: the failed build left ${notices}")
  endif()
  message(STATUS "case ${CASE}: the writer's fault failed the build")
else()
  message(FATAL_ERROR "no notices build case ${CASE}")
endif()
