# The Windows tests run under Wine, in a prefix of their own inside the build
# folder, whatever WINEPREFIX the user's shell holds: the user's own prefix
# and the Wine programs running in it are never touched.
find_program(WINE_PROGRAM wine REQUIRED)
find_program(WINESERVER_PROGRAM wineserver REQUIRED)
set(WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# No prompts to install Mono or Gecko, which no test needs, and no menu
# builder: it would write menus, desktop files and MIME types for the
# prefix's programs. Wine's own files, whatever it writes for the user, go
# to a home inside the build folder, so the user's home is never touched.
# Its runtime folder is the build's too, made private as the XDG rules
# want: without one, Wine 10's display drivers print an error line that a
# passing run would show.
set(WINE_TEST_HOME ${CMAKE_BINARY_DIR}/wine-home)
set(WINE_TEST_RUNTIME ${CMAKE_BINARY_DIR}/wine-runtime)
file(MAKE_DIRECTORY ${WINE_TEST_HOME} ${WINE_TEST_RUNTIME})
file(CHMOD ${WINE_TEST_RUNTIME}
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(wine_environment
  WINEPREFIX=${WINE_TEST_PREFIX} WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
  HOME=${WINE_TEST_HOME}
  XDG_CONFIG_HOME=${WINE_TEST_HOME}/.config
  XDG_DATA_HOME=${WINE_TEST_HOME}/.local/share
  XDG_CACHE_HOME=${WINE_TEST_HOME}/.cache
  XDG_STATE_HOME=${WINE_TEST_HOME}/.local/state
  XDG_RUNTIME_DIR=${WINE_TEST_RUNTIME})
# Every executable of this folder made from here on, the test binaries
# among them, runs under Wine in that prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${CMAKE_COMMAND} -E env ${wine_environment} ${WINE_PROGRAM})

# One Wine server for the whole run instead of a fresh one per test, and
# none left behind afterwards. Every case needs it.
foreach(action IN ITEMS start stop)
  add_test(NAME WineServer.${action}
    COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
            ${CMAKE_COMMAND} -DWINESERVER=${WINESERVER_PROGRAM}
            -DWINE=${WINE_PROGRAM} -DACTION=${action}
            -DLOG=${CMAKE_CURRENT_BINARY_DIR}/wine-${action}.log
            -P ${CMAKE_CURRENT_SOURCE_DIR}/wine_server.cmake)
endforeach()
set_tests_properties(WineServer.start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(WineServer.stop PROPERTIES FIXTURES_CLEANUP wine)
set(case_properties FIXTURES_REQUIRED wine)

# Wine's errors about a manifest: one run of the program under test, and
# one of a program whose manifest is broken, which proves that the same
# check, called the same way, fails on one.
set(manifest_tests ManifestReadByWine ManifestReadByWineRejectsABrokenOne)
feladat36_script_test(ManifestReadByWine check_wine_manifest
  ARGS -DWINE=${WINE_PROGRAM} -DEXE=${program_under_test}
  PROPERTIES LABELS program)
add_executable(broken_manifest exit_with.cpp broken_manifest.rc)
set_source_files_properties(broken_manifest.rc PROPERTIES
  OBJECT_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/broken_manifest.xml)
feladat36_script_test(ManifestReadByWineRejectsABrokenOne check_wine_manifest
  ARGS -DWINE=${WINE_PROGRAM} -DEXE=$<TARGET_FILE:broken_manifest> -DEXE_ARGS=0
  FAILS_WITH "Wine cannot read the manifest of [^\n]*broken_manifest\\.exe: err:actctx")
set_tests_properties(${manifest_tests} PROPERTIES
  ENVIRONMENT "${wine_environment}" FIXTURES_REQUIRED wine)

# The ways README.txt gives to start the program, to save its report and
# to find g++, each tried in Wine's Command Prompt.
foreach(case IN ITEMS launcher keep-window save save-fails compiler)
  add_test(NAME WindowsConsole.${case}
    COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
            ${CMAKE_COMMAND} -DCASE=${case} -DWINE=${WINE_PROGRAM}
            -DEXE=${program_under_test}
            -DLAUNCHER=${PROJECT_BINARY_DIR}/feladat36.cmd
            -DREADME=${PROJECT_BINARY_DIR}/README.txt
            -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/windows-console/${case}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_windows_console.cmake)
  set_tests_properties(WindowsConsole.${case} PROPERTIES FIXTURES_REQUIRED wine)
endforeach()
