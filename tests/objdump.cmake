# Shared by the scripts that check what a built binary holds.

# The output of objdump FLAG BINARY in OUT, or a stop saying there is none.
function(objdump flag binary out)
  execute_process(COMMAND ${OBJDUMP} ${flag} ${binary}
    OUTPUT_VARIABLE said RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} ${flag} ${binary} failed")
  endif()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

# Stops with WHY unless TEXT matches PATTERN.
function(expect_match text pattern why)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${why}")
  endif()
endfunction()

# Stops with WHY if TEXT matches PATTERN.
function(expect_no_match text pattern why)
  if(text MATCHES "${pattern}")
    message(FATAL_ERROR "${why}")
  endif()
endfunction()
