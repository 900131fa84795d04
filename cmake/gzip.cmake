cmake_minimum_required(VERSION 3.25)
# Compresses IN into OUT with no file name or time in the header, so that the
# same file always gives the same bytes.
execute_process(COMMAND gzip -9 --no-name --stdout ${IN}
  OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${IN} failed: ${failed}")
endif()
