# Runs every example of the section on the surprises of the format in
# doc/format.md and compares its output, byte for byte, with the lines shown
# under it (see cmake/surprises.cmake). README is the path of that file
# (doc/format.md) and SHELL the
# shell that runs each example's printf command, which writes f.pla. PROGRAM,
# EMULATOR, CRLF and IGNORE_ERRORS are handed on to runCase.cmake.
cmake_minimum_required(VERSION 3.16)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/surprises.cmake)

read_surprises("${README}" example)
if(example_COUNT EQUAL 0)
  message(FATAL_ERROR "${README} shows no examples")
endif()
set(run " && pimgen f.pla")
string(LENGTH "${run}" runLength)
foreach(index RANGE 1 ${example_COUNT})
  set(command "${example_${index}_COMMAND}")
  string(LENGTH "${command}" length)
  math(EXPR makeLength "${length} - ${runLength}")
  string(FIND "${command}" "${run}" at REVERSE)
  if(NOT at EQUAL makeLength OR makeLength LESS 1)
    message(FATAL_ERROR "example ${index} does not end with \"${run}\": ${command}")
  endif()
  string(SUBSTRING "${command}" 0 ${makeLength} makeInput)

  set(directory "${CMAKE_CURRENT_BINARY_DIR}/readme_surprise_${index}")
  file(REMOVE_RECURSE "${directory}")
  file(MAKE_DIRECTORY "${directory}")
  execute_process(COMMAND "${SHELL}" -c "${makeInput}" WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE status)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "example ${index}: the input could not be written: ${makeInput}")
  endif()
  file(WRITE "${directory}/f.expected" "${example_${index}_OUTPUT}")

  set(NAME "readme_surprise_${index}/f")
  set(ARGS "${directory}/f.pla")
  set(EXPECTED "${directory}/f.expected")
  include(${CMAKE_CURRENT_LIST_DIR}/runCase.cmake)
endforeach()
message(STATUS "${example_COUNT} examples of ${README} print what it shows")
