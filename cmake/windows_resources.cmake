# The version resource and the manifest of a Windows program, made from the
# templates in packaging/windows/ for VERSION, with the copyright line of
# LICENSE, in FOLDER, and compiled into TARGET. The program gets the version
# in project(); a test gets another, to tell the numbers apart.
function(feladat36_windows_resources target version folder)
  # The resource holds four numbers, of which the version gives three.
  if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
    message(FATAL_ERROR "the .exe's version resource needs a version of "
      "three numbers, not ${version}")
  endif()
  # The names the templates use, in this function's scope only.
  set(PROJECT_VERSION ${version})
  set(PROJECT_VERSION_MAJOR ${CMAKE_MATCH_1})
  set(PROJECT_VERSION_MINOR ${CMAKE_MATCH_2})
  set(PROJECT_VERSION_PATCH ${CMAKE_MATCH_3})
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE FELADAT36_COPYRIGHT
    REGEX "^Copyright " LIMIT_COUNT 1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/feladat36.exe.manifest.in
    ${folder}/feladat36.exe.manifest @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/feladat36.rc.in
    ${folder}/feladat36.rc @ONLY)
  target_sources(${target} PRIVATE ${folder}/feladat36.rc)
  # windres reads the manifest from beside the resource script.
  set_source_files_properties(${folder}/feladat36.rc
    TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS ${folder}/feladat36.exe.manifest)
endfunction()
