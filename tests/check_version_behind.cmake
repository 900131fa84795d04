cmake_minimum_required(VERSION 3.25)
# Configures a copy of the top CMakeLists.txt from SOURCE, beside a copy of
# debian/changelog, after the change CASE makes, and fails unless configure
# stops and says what it must:
#   project-behind    the changelog's top entry is for a newer version
#   changelog-behind  project() names a newer version
#   written-apart     the changelog's top entry writes project()'s version
#                     otherwise, equal as numbers: 1.0 for 1.0.0, say
# The copy holds nothing else: configure stops before it needs more. CXX is
# the compiler that project() is to find; SCRATCH is emptied.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/debian)
file(READ ${SOURCE}/CMakeLists.txt lists)
file(READ ${SOURCE}/debian/changelog changelog)
if(NOT lists MATCHES "\nproject\\(feladat36 VERSION ([0-9.]+) ")
  message(FATAL_ERROR "CMakeLists.txt: no project(feladat36 VERSION ...)")
endif()
set(version ${CMAKE_MATCH_1})
set(newer 99.0.0)
if(CASE STREQUAL "project-behind")
  string(REGEX REPLACE "^feladat36 \\([^)]+\\)" "feladat36 (${newer})"
    changelog "${changelog}")
  set(expected "project\\(\\) in CMakeLists.txt is at version ${version}, "
    "behind debian/changelog's ${newer}: set project\\(\\)'s VERSION to ${newer}")
elseif(CASE STREQUAL "changelog-behind")
  string(REPLACE "project(feladat36 VERSION ${version} "
    "project(feladat36 VERSION ${newer} " lists "${lists}")
  set(expected "debian/changelog starts at version ${version}, behind "
    "project\\(\\)'s ${newer}: add the changelog entry for ${newer}")
elseif(CASE STREQUAL "written-apart")
  # Its last 0 dropped, or one added where it has none.
  string(REGEX REPLACE "\\.0$" "" apart "${version}")
  if(apart STREQUAL version)
    set(apart "${version}.0")
  endif()
  string(REGEX REPLACE "^feladat36 \\([^)]+\\)" "feladat36 (${apart})"
    changelog "${changelog}")
  set(expected "debian/changelog starts at version ${apart}, which "
    "project\\(\\) writes ${version}: write them alike")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
file(WRITE ${SCRATCH}/CMakeLists.txt "${lists}")
file(WRITE ${SCRATCH}/debian/changelog "${changelog}")
string(CONCAT expected ${expected})
# The compiler is named: a CXX of the caller's, which the copy would
# compare with it, is not asked for.
run("${CASE}: configure" FAILS MATCHING "${expected}"
  COMMAND ${CMAKE_COMMAND} -E env --unset=CXX
          ${CMAKE_COMMAND} -S ${SCRATCH} -B ${SCRATCH}/build
          -DCMAKE_CXX_COMPILER=${CXX})
message(STATUS "${CASE}: configure stopped, saying what is amiss")
