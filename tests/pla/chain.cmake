# Writes output OUTPUT of the PLA FILE as a description with PLA, reads it
# with PIMGEN, and checks that the report's primes are the rows that
# --each-output gives for the output (pimgen's order is its own, the rows
# are sorted by their text: the lists are compared sorted). EMULATOR ("|" between its words)
# runs both programs when given; CRLF is accepted for line ends.
string(REPLACE "|" ";" emulator "${EMULATOR}")
get_filename_component(base "${FILE}" NAME_WE)
set(description "${CMAKE_CURRENT_BINARY_DIR}/${base}.${OUTPUT}.description")
execute_process(COMMAND ${emulator} ${PLA} --to-description --output ${OUTPUT} ${FILE}
                OUTPUT_FILE "${description}" RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "--to-description ended with ${status}")
endif()
execute_process(COMMAND ${emulator} ${PIMGEN} "${description}"
                OUTPUT_VARIABLE report RESULT_VARIABLE status)
execute_process(COMMAND ${emulator} ${PLA} --each-output --output ${OUTPUT} ${FILE}
                OUTPUT_VARIABLE block RESULT_VARIABLE blockStatus)
if(NOT status STREQUAL "0" OR NOT blockStatus STREQUAL "0")
  message(FATAL_ERROR "pimgen ended with ${status}, pimgen-pla with ${blockStatus}")
endif()
string(REPLACE "\r\n" "\n" report "${report}")
string(REPLACE "\r\n" "\n" block "${block}")
# The report's lines between ".p N" and ".end"; the block's between ".p N"
# and ".e", each without its output part.
if(NOT report MATCHES "\n\\.p ([0-9]+)\n(.*)\\.end\n$")
  message(FATAL_ERROR "not a report:\n${report}")
endif()
set(reportCount ${CMAKE_MATCH_1})
set(reportPrimes "${CMAKE_MATCH_2}")
if(NOT block MATCHES "\n\\.p ([0-9]+)\n(.*)\\.e\n$")
  message(FATAL_ERROR "not a PLA block:\n${block}")
endif()
set(blockCount ${CMAKE_MATCH_1})
string(REGEX REPLACE " ?1\n" "\n" blockPrimes "${CMAKE_MATCH_2}")
string(REPLACE "\n" ";" reportPrimes "${reportPrimes}")
string(REPLACE "\n" ";" blockPrimes "${blockPrimes}")
list(SORT reportPrimes)
list(SORT blockPrimes)
if(NOT reportCount STREQUAL blockCount OR NOT reportPrimes STREQUAL blockPrimes)
  message(FATAL_ERROR "pimgen's report of the description:\n${report}\n"
                      "pimgen-pla's block:\n${block}")
endif()
