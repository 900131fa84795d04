cmake_minimum_required(VERSION 3.25)
# ACTION=start keeps the Wine server of the current prefix and Wine's own
# services running until ACTION=stop. They run on in the background, so
# they get no pipe that CTest would wait on; each test's Wine process then
# finds them running and the test ends as soon as its program does.
if(ACTION STREQUAL "start")
  set(quiet INPUT_FILE /dev/null OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  # A server that an earlier Wine process left lingering cannot be made
  # persistent: wait for it to go first.
  execute_process(COMMAND ${WINESERVER} --wait ${quiet})
  execute_process(COMMAND ${WINESERVER} --persistent ${quiet}
    RESULT_VARIABLE failed)
  if(NOT failed)
    execute_process(COMMAND ${WINE} wineboot ${quiet} RESULT_VARIABLE failed)
  endif()
  if(failed)
    message(FATAL_ERROR "could not start Wine: ${failed}")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} --kill)
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
