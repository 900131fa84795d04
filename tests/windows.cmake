# The Windows-only parts of the tests, included from CMakeLists.txt before
# the kinds of tests. Each check runs on the program under test; where the
# tree holds no program a check must reject, a fixture built here gives it
# one, and the fixture's case passes only when the check fails for the
# fault that it shows.

# The test binaries find the program beside themselves.
set(test_binary_properties RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:feladat36>)

# ---- Headers and imports -------------------------------------------------

feladat36_script_test(SelfContainedExecutable check_executable
  ARGS -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=${program_under_test}
       -DREADME=${PROJECT_BINARY_DIR}/README.txt
  PROPERTIES LABELS program)
# Linked without -static: it needs the C++ runtime's and winpthread's DLLs.
add_executable(needs_dlls needs_dlls.cpp)
feladat36_script_test(SelfContainedExecutableRejectsDlls check_executable
  ARGS -DOBJDUMP=${CMAKE_OBJDUMP} -DEXE=$<TARGET_FILE:needs_dlls>
       -DREADME=${PROJECT_BINARY_DIR}/README.txt
  FAILS_WITH "imports DLLs that Windows does not ship: (.*, )?libstdc\\+\\+-6\\.dll, libwinpthread-1\\.dll")

# ---- Version resource and manifest ---------------------------------------

# Its version resource and manifest, of the version in project(), read back
# by the tools made for PE files and XML.
find_program(WRESTOOL_PROGRAM wrestool)
find_program(XMLLINT_PROGRAM xmllint)
if(NOT WRESTOOL_PROGRAM OR NOT XMLLINT_PROGRAM)
  message(FATAL_ERROR "the tests of the .exe's resources need wrestool "
    "and xmllint: apt-get install -y icoutils libxml2-utils")
endif()
set(check_resources -DOBJDUMP=${CMAKE_OBJDUMP} -DWINDRES=${CMAKE_RC_COMPILER}
  -DWRESTOOL=${WRESTOOL_PROGRAM} -DXMLLINT=${XMLLINT_PROGRAM}
  -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE)
feladat36_script_test(VersionResourceAndManifest check_resources
  ARGS ${check_resources} -DEXE=${program_under_test} -DVERSION=${PROJECT_VERSION}
       -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/resources
  PROPERTIES LABELS program)
# The two checks of what only the CMake build adds, which main.cpp built
# alone cannot pass: the check of a learner's own .exe leaves them out.
set_property(TEST SelfContainedExecutable VersionResourceAndManifest APPEND
  PROPERTY LABELS cmake-build)
# A version such as 1.0.0 reads the same with its numbers in any order:
# a program linked with the same resources made for 1.2.3 tells them apart.
include(${PROJECT_SOURCE_DIR}/cmake/windows_resources.cmake)
set(probe ${CMAKE_CURRENT_BINARY_DIR}/version-probe)
add_executable(version_probe exit_with.cpp)
target_link_libraries(version_probe PRIVATE feladat36_options)
feladat36_windows_resources(version_probe 1.2.3 ${probe})
feladat36_script_test(VersionResourceTellsItsNumbersApart check_resources
  ARGS ${check_resources} -DEXE=$<TARGET_FILE:version_probe> -DVERSION=1.2.3
       -DSCRATCH=${probe}/check)
# The same resources with the product version's last two numbers swapped.
set(swapped ${CMAKE_CURRENT_BINARY_DIR}/swapped-product-version)
file(READ ${probe}/feladat36.rc rc)
string(REPLACE "\nPRODUCTVERSION 1,2,3,0\n" "\nPRODUCTVERSION 1,3,2,0\n" swapped_rc "${rc}")
if(swapped_rc STREQUAL rc)
  message(FATAL_ERROR "${probe}/feladat36.rc holds no PRODUCTVERSION 1,2,3,0")
endif()
file(WRITE ${swapped}/feladat36.rc "${swapped_rc}")
file(COPY ${probe}/feladat36.exe.manifest DESTINATION ${swapped})
add_executable(swapped_product_version exit_with.cpp ${swapped}/feladat36.rc)
target_link_libraries(swapped_product_version PRIVATE feladat36_options)
feladat36_script_test(VersionResourceRejectsSwappedProductVersion check_resources
  ARGS ${check_resources} -DEXE=$<TARGET_FILE:swapped_product_version>
       -DVERSION=1.2.3 -DSCRATCH=${swapped}/check
  FAILS_WITH "the version resource's PRODUCTVERSION is 1, 3, 2, 0, not 1, 2, 3, 0")

# ---- The zip's texts and notices -----------------------------------------

# The write error that README.txt quotes for a reader gone from the pipe,
# whose reason the case of it compares with what the program says.
file(STRINGS ${PROJECT_BINARY_DIR}/README.txt reader_gone
  REGEX "^ +feladat36: write error: ")
if(NOT reader_gone MATCHES "^ +feladat36: write error: ([^;]+)$")
  message(FATAL_ERROR "README.txt quotes no one write error for a reader "
    "gone: ${reader_gone}")
endif()
set(readme_reader_gone_reason "${CMAKE_MATCH_1}")

# What the zip holds for Notepad.
feladat36_script_test(WindowsTextsReadInNotepad check_windows_texts
  ARGS "-DFILES=${PROJECT_BINARY_DIR}/README.txt;${PROJECT_BINARY_DIR}/LICENSE.txt;${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt;${PROJECT_BINARY_DIR}/main.cpp;${PROJECT_BINARY_DIR}/feladat36.cmd")
# The notices check that the build runs, on cases it must fail and ones
# it must pass, from the table in notices_cases.cmake.
include(${CMAKE_CURRENT_SOURCE_DIR}/notices_cases.cmake)
list(POP_FRONT FELADAT36_NOTICES_CHECK python check)
set(notices_case_args -DPYTHON=${python} -DCHECK=${check}
  -DBUILD_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
  -DHEADERS=${PROJECT_BINARY_DIR}/feladat36.headers
  -DOBJDUMP=${CMAKE_OBJDUMP} -DMAP=${PROJECT_BINARY_DIR}/feladat36.map
  -DGCC_SOURCE=${FELADAT36_GCC_SOURCE}
  -DGCC_EXTRACTS=${FELADAT36_GCC_EXTRACTS}
  -DPREFACE=${PROJECT_BINARY_DIR}/notices-preface.txt
  -DNOTICES=${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt
  -DNOTICES_DIR=${PROJECT_SOURCE_DIR}/packaging/windows/notices)
foreach(case IN LISTS notices_cases)
  string(REGEX MATCH "^[^|]+" name "${case}")
  feladat36_script_test(NoticesCheckCase.${name} check_notices_case
    ARGS -DCASE=${name} ${notices_case_args}
         -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/notices-cases/${name})
endforeach()
# The runner fails a case whose check ends otherwise than the case
# expects: "name|case|expectation given instead|the runner's message".
foreach(runner_case IN ITEMS
    "AnotherMessage|IntelLineDeleted|does not name|the check failed, but not with \"does not name\""
    "PassInsteadOfFailure|AsShipped|lacks|the check passed, but should fail"
    "FailureInsteadOfPass|IntelLineDeleted|passes|the check failed, but should pass")
  string(REPLACE "|" ";" fields "${runner_case}")
  list(POP_FRONT fields name case expected message)
  feladat36_script_test(NoticesCaseRunnerFails.${name} check_notices_case
    ARGS -DCASE=${case} -DEXPECTED=${expected} ${notices_case_args}
         -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/notices-runner-cases/${name}
    FAILS_WITH "case ${case}: ${message}")
endforeach()
# The notices that a build without tests writes, in a copy of this tree:
# they follow an edited kept notice, and a fault of the writer stops it.
foreach(case IN ITEMS KeptNoticeEdited WriterFault)
  feladat36_script_test(NoticesBuild.${case} check_notices_build
    ARGS -DCASE=${case} -DSOURCE=${PROJECT_SOURCE_DIR}
         -DBUILD=${PROJECT_BINARY_DIR} -DGENERATOR=${CMAKE_GENERATOR}
         -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}
         -DGCC_EXTRACTS=${FELADAT36_GCC_EXTRACTS}
         -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/notices-build/${case})
endforeach()

# A build folder first configured while MinGW-w64 was missing gives, once
# it is there, the zip of a fresh folder; and that first configure names
# the package to install.
feladat36_script_test(StaleFolderGivesAFreshFoldersZip check_stale_folder
  ARGS -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/stale-folder)

# ---- Under Wine ----------------------------------------------------------

if(CMAKE_HOST_UNIX)
  include(${CMAKE_CURRENT_SOURCE_DIR}/wine.cmake)
endif()
