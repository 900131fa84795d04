cmake_minimum_required(VERSION 3.25)
# The script that fixes the rights of the tree cpack packs must keep to that
# tree: a link in it to a folder outside must leave the outside alone.
# SCRIPT is the script, SCRATCH a folder of this test's own.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/tree/inner ${SCRATCH}/outside/deeper)
foreach(folder IN ITEMS tree/inner outside outside/deeper)
  file(CHMOD ${SCRATCH}/${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
file(CREATE_LINK ${SCRATCH}/outside ${SCRATCH}/tree/link SYMBOLIC)

execute_process(COMMAND ${CMAKE_COMMAND}
  -DCPACK_TEMPORARY_DIRECTORY=${SCRATCH}/tree -P ${SCRIPT}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${SCRIPT} failed")
endif()

function(expect_rights folder rights)
  execute_process(COMMAND stat -c %a ${SCRATCH}/${folder}
    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT got STREQUAL rights)
    message(SEND_ERROR "${folder} has rights ${got}, not ${rights}")
  endif()
endfunction()
expect_rights(tree/inner 755)
expect_rights(outside 700)
expect_rights(outside/deeper 700)
file(REMOVE_RECURSE ${SCRATCH})
