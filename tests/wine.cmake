# The environment that every Wine of this project's runs in, the tests'
# and CI's: in FOLDER, a prefix, a home and a runtime folder of its own,
# whatever WINEPREFIX and HOME the user's shell holds, so that the user's
# own prefix, the Wine programs running in it and the user's home are
# never touched. No prompts to install Mono or Gecko, which nothing here
# needs, and no menu builder: it would write menus, desktop files and MIME
# types for the prefix's programs. The runtime folder is made private, as
# the XDG rules want: without one, Wine 10's display drivers print an
# error line that a passing run would show. The settings, NAME=VALUE, in
# OUT.
function(feladat36_wine_environment folder out)
  set(home ${folder}/wine-home)
  set(runtime ${folder}/wine-runtime)
  file(MAKE_DIRECTORY ${home} ${runtime})
  file(CHMOD ${runtime}
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${out}
    WINEPREFIX=${folder}/wine-prefix WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=d
    HOME=${home}
    XDG_CONFIG_HOME=${home}/.config
    XDG_DATA_HOME=${home}/.local/share
    XDG_CACHE_HOME=${home}/.cache
    XDG_STATE_HOME=${home}/.local/state
    XDG_RUNTIME_DIR=${runtime}
    PARENT_SCOPE)
endfunction()

# Run as a script, for a shell's env, which then starts Wine as the tests
# do: cmake -DFOLDER=DIR -P tests/wine.cmake prints the settings for the
# folder DIR, one a line.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT FOLDER)
    message(FATAL_ERROR "give the folder for Wine's files: -DFOLDER=...")
  endif()
  get_filename_component(folder ${FOLDER} ABSOLUTE)
  feladat36_wine_environment(${folder} environment)
  list(JOIN environment "\n" lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
  return()
endif()

# The tests' own, in the build folder.
find_program(WINE_PROGRAM wine REQUIRED)
find_program(WINESERVER_PROGRAM wineserver REQUIRED)
feladat36_wine_environment(${CMAKE_BINARY_DIR} wine_environment)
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
