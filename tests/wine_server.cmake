cmake_minimum_required(VERSION 3.25)
# Run with WINEPREFIX set to the tests' own prefix. ACTION=start keeps its
# Wine server and Wine's own services running until ACTION=stop, so that a
# test ends as soon as its program does instead of waiting for them.
#
# They run on in the background, so their output goes to LOG rather than a
# pipe, which would keep this script waiting until they exit.
set(quiet INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG})

# Only this prefix's server is ever ended: the one its tests started, which
# an interrupted run may have left behind.
execute_process(COMMAND ${WINESERVER} --kill ${quiet})

if(ACTION STREQUAL "start")
  # Should a run be stopped halfway, its server still goes after a minute idle.
  execute_process(COMMAND ${WINESERVER} --persistent=60 ${quiet}
    RESULT_VARIABLE failed)
  if(NOT failed)
    # Makes the prefix on first use.
    execute_process(COMMAND ${WINE} wineboot ${quiet} RESULT_VARIABLE failed)
  endif()
  if(failed)
    file(READ ${LOG} said)
    message(FATAL_ERROR "could not start Wine in $ENV{WINEPREFIX}: ${failed}\n${said}")
  endif()
elseif(NOT ACTION STREQUAL "stop")
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
