# Runs one end-to-end case: PROGRAM (through EMULATOR when given) with the
# arguments in ARGS, separated by "|", and compares its standard output with
# the file EXPECTED byte for byte. The exit status must be 0 and nothing may
# reach standard error. With CRLF set, every line feed of EXPECTED is taken
# as a carriage return and line feed, as a Windows console writes "\n".
# EMPTY_ARGUMENT adds one empty argument. EMULATOR is a command, "|" between
# its words, that the program runs under (wine, valgrind).
#
# Standard output goes to the file OUTPUT_TO (default NAME.actual here) and
# is compared as it stands: output captured in a variable, or a file read as
# text, would have its carriage returns dropped. With OUTPUT_TO given, only
# the exit status is checked.
string(REPLACE "|" ";" emulator "${EMULATOR}")
if(DEFINED ARGS)
  string(REPLACE "|" ";" arguments "${ARGS}")
else()
  set(arguments "")
endif()
if(OUTPUT_TO)
  set(actual "${OUTPUT_TO}")
else()
  set(actual "${CMAKE_CURRENT_BINARY_DIR}/${NAME}.actual")
endif()
if(EMPTY_ARGUMENT) # an empty element would vanish from a list
  execute_process(COMMAND ${emulator} ${PROGRAM} ""
                  OUTPUT_FILE ${actual} ERROR_VARIABLE errors RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments}
                  OUTPUT_FILE ${actual} ERROR_VARIABLE errors RESULT_VARIABLE status)
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
if(NOT errors STREQUAL "" AND NOT IGNORE_ERRORS)
  message(FATAL_ERROR "standard error not empty:\n${errors}")
endif()
if(OUTPUT_TO)
  return()
endif()
# Compared as hexadecimal: reading as text would drop carriage returns.
file(READ "${EXPECTED}" expectedHex HEX)
if(CRLF)
  file(READ "${EXPECTED}" expected)
  string(REPLACE "\n" "\r\n" expected "${expected}")
  file(WRITE "${actual}.expected" "${expected}")
  file(READ "${actual}.expected" expectedHex HEX)
endif()
file(READ "${actual}" outputHex HEX)
if(NOT outputHex STREQUAL expectedHex)
  file(READ "${actual}" output)
  file(READ "${EXPECTED}" expected)
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual in ${actual}).\n"
                      "--- expected ---\n${expected}--- actual ---\n${output}")
endif()
