# How the check scripts run a command: include()d by them.

# run(WHAT [FAILS] [MATCHING PATTERN] [OUTPUT VAR] COMMAND WORDS...)
# Runs the command WORDS and stops, naming WHAT, the command and what it
# said, unless it succeeded or, with FAILS, failed with a status of its
# own; a command that cannot be started or is killed stops it either way.
# With MATCHING, it stops too unless what the command said, standard output
# and error, matches PATTERN, read with every run of spaces and line breaks
# as one space, since CMake wraps its messages. VAR gets its standard output.
# Every word after COMMAND is the command's, whatever it reads like.
function(run what)
  list(FIND ARGN COMMAND at)
  if(at LESS 0)
    message(FATAL_ERROR "run(${what}): no COMMAND")
  endif()
  list(SUBLIST ARGN 0 ${at} options)
  math(EXPR at "${at} + 1")
  list(SUBLIST ARGN ${at} -1 command)
  cmake_parse_arguments(arg "FAILS" "MATCHING;OUTPUT" "" ${options})
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "run(${what}): unknown ${arg_UNPARSED_ARGUMENTS}")
  endif()

  execute_process(COMMAND ${command} OUTPUT_VARIABLE out ERROR_VARIABLE err
    RESULT_VARIABLE status)
  string(JOIN " " words ${command})
  set(said "${out}${err}")
  if(NOT status MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${what}: ${words} could not be run to its end: "
      "${status}\n${said}")
  elseif(arg_FAILS AND status EQUAL 0)
    message(FATAL_ERROR "${what} passed, but must fail: ${words}\n${said}")
  elseif(NOT arg_FAILS AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed with status ${status}: ${words}\n"
      "${said}")
  endif()
  if(DEFINED arg_MATCHING)
    string(REGEX REPLACE "[ \t\r\n]+" " " flat "${said}")
    if(NOT flat MATCHES "${arg_MATCHING}")
      message(FATAL_ERROR "${what} did not say \"${arg_MATCHING}\": "
        "${words}\n${said}")
    endif()
  endif()
  if(arg_OUTPUT)
    set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()
