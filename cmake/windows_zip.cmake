# The zip for Windows users and the runtimes' notices in it, made by the
# cross-build on Debian, whose tools and files the notices are read from.
# The .exe carries the runtimes it is linked with, and so their notices,
# which the script writes after this preface from what went into it.
configure_file(packaging/windows/THIRD-PARTY-NOTICES.txt
  notices-preface.txt @ONLY)
# The check reads Debian's copyright files with python3-debian, which
# Debian's own interpreter has, not one that PATH may put first.
find_program(FELADAT36_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${FELADAT36_DEBIAN_PYTHON} -c "import debian.copyright"
  RESULT_VARIABLE no_python_debian OUTPUT_QUIET ERROR_QUIET)
if(no_python_debian)
  message(FATAL_ERROR "the Windows build checks its notices with "
    "python3-debian: apt-get install -y python3-debian")
endif()
# GCC's runtime notices come from the source it was built from, which
# Debian ships as gcc-N-source for the N that the compiler reports.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpversion
  OUTPUT_VARIABLE gcc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX MATCH "^[0-9]+" gcc_major "${gcc_version}")
file(GLOB FELADAT36_GCC_SOURCE /usr/src/gcc-${gcc_major}/gcc-*.tar.xz)
if(NOT FELADAT36_GCC_SOURCE)
  message(FATAL_ERROR "the Windows build takes GCC's notices from its "
    "source: apt-get install -y gcc-${gcc_major}-source")
endif()
# What the check reads of it is extracted once (see check_notices.py).
set(FELADAT36_GCC_EXTRACTS ${PROJECT_BINARY_DIR}/gcc-source CACHE PATH
  "Where the notices' check keeps what it reads of GCC's source")
# The headers that main.cpp includes, whose own notices count as well.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/feladat36.headers
  COMMAND ${CMAKE_CXX_COMPILER} ${CMAKE_CXX11_STANDARD_COMPILE_OPTION}
          "$<$<BOOL:$<TARGET_PROPERTY:feladat36,COMPILE_DEFINITIONS>>:-D$<JOIN:$<TARGET_PROPERTY:feladat36,COMPILE_DEFINITIONS>,;-D>>"
          -M -MF ${PROJECT_BINARY_DIR}/feladat36.headers
          ${PROJECT_SOURCE_DIR}/main.cpp
  DEPENDS main.cpp COMMAND_EXPAND_LISTS VERBATIM)
file(GLOB kept_notices CONFIGURE_DEPENDS packaging/windows/notices/*)
set(FELADAT36_NOTICES_CHECK ${FELADAT36_DEBIAN_PYTHON}
  ${PROJECT_SOURCE_DIR}/cmake/check_notices.py
  --build-dir ${PROJECT_BINARY_DIR} --source-dir ${PROJECT_SOURCE_DIR}
  --headers ${PROJECT_BINARY_DIR}/feladat36.headers
  --objdump ${CMAKE_OBJDUMP} --gcc-source ${FELADAT36_GCC_SOURCE}
  --gcc-extracts ${FELADAT36_GCC_EXTRACTS})
# Written to a folder of its own first: the file reaches the zip only
# once the check of what was written passed.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/unchecked
  COMMAND ${FELADAT36_NOTICES_CHECK}
          --map ${PROJECT_BINARY_DIR}/feladat36.map
          --preface ${PROJECT_BINARY_DIR}/notices-preface.txt
          --write ${PROJECT_BINARY_DIR}/unchecked/THIRD-PARTY-NOTICES.txt
          --notices-dir ${PROJECT_SOURCE_DIR}/packaging/windows/notices
  COMMAND ${CMAKE_COMMAND} -E copy
          ${PROJECT_BINARY_DIR}/unchecked/THIRD-PARTY-NOTICES.txt
          ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
  DEPENDS feladat36 ${PROJECT_BINARY_DIR}/feladat36.headers
          ${PROJECT_BINARY_DIR}/notices-preface.txt ${FELADAT36_GCC_SOURCE}
          cmake/check_notices.py ${kept_notices}
  VERBATIM)
add_custom_target(feladat36_notices ALL
  DEPENDS ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
install(FILES ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
# The files sit at the top of the zip, so that Explorer's Extract All
# gives one folder that holds feladat36.exe itself.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Every clean build of a commit gives the same zip: its one time is the
# release's, and it is normalised after CPack has written it.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/source_date.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/normalize_zip.cmake)
include(CPack)
