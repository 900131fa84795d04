cmake_minimum_required(VERSION 3.25)
# Windows refuses to start a program whose manifest it cannot read; Wine
# starts it all the same and only logs an error, which the other tests keep
# quiet. Runs EXE under WINE, in the environment that the test is given,
# with those errors shown, and fails on the first one or on a status other
# than 0. EXE_ARGS are the program's arguments.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env WINEDEBUG=-all,err+actctx
          ${WINE} ${EXE} ${EXE_ARGS}
  INPUT_FILE /dev/null
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(err MATCHES "err:actctx[^\n]*")
  message(FATAL_ERROR "Wine cannot read the manifest of ${EXE}: "
    "${CMAKE_MATCH_0}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINE} ${EXE} ended with ${status}: ${err}")
endif()
