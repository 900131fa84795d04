# Shared by the scripts that check what a built binary holds.
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

# The output of objdump FLAG BINARY in OUT, or a stop saying there is none.
function(objdump flag binary out)
  run("objdump ${flag}" OUTPUT said COMMAND ${OBJDUMP} ${flag} ${binary})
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
