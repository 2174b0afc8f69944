# Runs one pimgen-pla case: PROGRAM (through EMULATOR when given, "|"
# between its words) with the arguments ARGS ("|" between them) in the
# folder WORKING, standard input from the file INPUT when given. The exit
# status must be STATUS; standard output must be the file EXPECTED_OUT and
# standard error the file EXPECTED_ERR, byte for byte, or empty where that
# file is not given. With CRLF set, a carriage return and line feed in what
# the program writes counts as a line feed (a Windows console's text mode).
# With OUTPUT_TO set, standard output goes to that file and is not compared.
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" arguments "${ARGS}")
set(actualOut "${CMAKE_CURRENT_BINARY_DIR}/${NAME}.out.actual")
set(actualErr "${CMAKE_CURRENT_BINARY_DIR}/${NAME}.err.actual")
if(OUTPUT_TO)
  set(actualOut "${OUTPUT_TO}")
endif()
if(INPUT)
  set(inputOption INPUT_FILE "${INPUT}")
else()
  set(inputOption "")
endif()
execute_process(COMMAND ${emulator} ${PROGRAM} ${arguments}
                WORKING_DIRECTORY "${WORKING}" ${inputOption}
                OUTPUT_FILE "${actualOut}" ERROR_FILE "${actualErr}" RESULT_VARIABLE status)
set(failures "")
if(NOT status STREQUAL "${STATUS}")
  string(APPEND failures "exit status ${status}, expected ${STATUS}\n")
endif()

# Compares the file actual with the file expected (empty when not given) as
# hexadecimal: reading as text would drop carriage returns.
function(compare what actual expected)
  file(READ "${actual}" actualText)
  if(CRLF)
    string(REPLACE "\r\n" "\n" actualText "${actualText}")
    file(WRITE "${actual}" "${actualText}")
  endif()
  file(READ "${actual}" actualHex HEX)
  set(expectedHex "")
  set(expectedText "")
  if(expected)
    file(READ "${expected}" expectedHex HEX)
    file(READ "${expected}" expectedText)
  endif()
  if(NOT actualHex STREQUAL expectedHex)
    set(failures "${failures}${what} differs from ${expected} (actual in ${actual}).\n--- expected ---\n${expectedText}--- actual ---\n${actualText}\n" PARENT_SCOPE)
  endif()
endfunction()

if(NOT OUTPUT_TO)
  compare("standard output" "${actualOut}" "${EXPECTED_OUT}")
endif()
compare("standard error" "${actualErr}" "${EXPECTED_ERR}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
