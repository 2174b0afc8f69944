# Runs one end-to-end case: PROGRAM (through EMULATOR when given) with the
# arguments in ARGS, separated by "|", and compares its standard output with
# the file EXPECTED byte for byte. The exit status must be 0 and nothing may
# reach standard error. With CRLF set, every line feed of EXPECTED is taken
# as a carriage return and line feed, as a Windows console writes "\n".
# EMPTY_ARGUMENT adds one empty argument. EMULATOR is a command, "|" between
# its words, that the program runs under (wine, valgrind). With OUTPUT_TO set,
# standard output goes to that file and only the exit status is checked.
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(DEFINED ARGS)
  string(REPLACE "|" ";" arguments "${ARGS}")
else()
  set(arguments "")
endif()
if(EMPTY_ARGUMENT)
  execute_process(COMMAND ${emulator} ${PROGRAM} ""
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
elseif(OUTPUT_TO)
  execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments}
                  OUTPUT_FILE ${OUTPUT_TO} ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "exit status ${status}, expected 0")
  endif()
  return()
else()
  execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments}
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
endif()
file(READ "${EXPECTED}" expected)
if(CRLF)
  string(REPLACE "\n" "\r\n" expected "${expected}")
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
if(NOT errors STREQUAL "" AND NOT IGNORE_ERRORS)
  message(FATAL_ERROR "standard error not empty:\n${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "output differs.\n--- expected ---\n${expected}--- actual ---\n${output}")
endif()
