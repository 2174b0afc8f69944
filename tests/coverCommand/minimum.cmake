# Runs PROGRAM (through EMULATOR when given, "|" between its words) on the
# PLA INPUT: the run must succeed and its first line must give a cover of
# CUBES cubes, proven optimal.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${PROGRAM} ${INPUT}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(REGEX MATCH "^[^\r\n]*" first "${output}")
if(NOT status EQUAL 0 OR NOT first MATCHES "^# cubes ${CUBES}, .*: optimal$")
  message(FATAL_ERROR "expected ${CUBES} cubes, optimal; got status ${status}, "
                      "first line '${first}', errors '${errors}'")
endif()
