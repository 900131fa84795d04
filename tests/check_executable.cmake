cmake_minimum_required(VERSION 3.25)
# Fails unless EXE is a 32-bit Windows console program that needs no DLL
# beyond those every Windows has, so that the one file runs anywhere; that
# declares the oldest Windows it runs on, Vista (6.0), as both its subsystem
# and its operating-system version; and that reads the clock through the
# 64-bit _time64, not the 32-bit time that ends in 2038.
execute_process(COMMAND ${OBJDUMP} -p ${EXE}
  OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()

if(NOT headers MATCHES "Magic[ \t]+010b[ \t]+\\(PE32\\)")
  message(FATAL_ERROR "not a 32-bit PE32 executable")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)")
  message(FATAL_ERROR "not a console program")
endif()

# Both version fields of the header name Vista.
foreach(field IN ITEMS Subsystem OSystem)
  if(NOT headers MATCHES "Major${field}Version[ \t]+6[\r\n]" OR
     NOT headers MATCHES "Minor${field}Version[ \t]+0[\r\n]")
    message(FATAL_ERROR "its ${field} version is not Windows Vista (6.0)")
  endif()
endforeach()

# Imported functions are listed as: address, hint, name.
if(NOT headers MATCHES "[0-9]+[ \t]+_time64[\r\n]")
  message(FATAL_ERROR "does not read the clock through _time64")
endif()
if(headers MATCHES "[0-9]+[ \t]+(_time32|time)[\r\n]")
  message(FATAL_ERROR "reads the clock through the 32-bit ${CMAKE_MATCH_1}")
endif()

set(system_dlls kernel32.dll msvcrt.dll user32.dll advapi32.dll)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imports found")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "imports ${dll}, which Windows does not ship")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
