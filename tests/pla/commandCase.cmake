# What the end-to-end cases of pimgen-pla and pimgen-cover share: the flags
# that run a command under the cross build's emulator or the configured
# wrapper, and command_case, which registers one case run by runPla.cmake in
# the calling folder, so that messages name the files as given.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(COMMAND_RUN_FLAGS -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR} -DCRLF=1)
elseif(PIMGEN_E2E_WRAPPER)
  set(COMMAND_RUN_FLAGS "-DEMULATOR=${PIMGEN_E2E_WRAPPER}")
else()
  set(COMMAND_RUN_FLAGS)
endif()

# command_case(TARGET PREFIX NAME STATUS [ARGS argument...] [INPUT file]
#              [EXPECTED_OUT file] [OUTPUT_TO file]): the test PREFIX.NAME
# runs TARGET and compares standard output and standard error with
# expected/NAME.out and expected/NAME.err of the calling folder (nothing
# where one is missing) and checks the exit status. INPUT is standard input;
# EXPECTED_OUT replaces expected/NAME.out; OUTPUT_TO takes standard output
# unchecked.
function(command_case target prefix name status)
  cmake_parse_arguments(CASE "" "INPUT;EXPECTED_OUT;OUTPUT_TO" "ARGS" ${ARGN})
  set(expected ${CMAKE_CURRENT_SOURCE_DIR}/expected)
  set(out "")
  set(err "")
  if(CASE_EXPECTED_OUT)
    set(out ${CASE_EXPECTED_OUT})
  elseif(EXISTS ${expected}/${name}.out)
    set(out ${expected}/${name}.out)
  endif()
  if(EXISTS ${expected}/${name}.err)
    set(err ${expected}/${name}.err)
  endif()
  string(REPLACE ";" "|" arguments "${CASE_ARGS}")
  add_test(NAME ${prefix}.${name}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> ${COMMAND_RUN_FLAGS}
                   -DNAME=${name} "-DARGS=${arguments}" -DWORKING=${CMAKE_CURRENT_SOURCE_DIR}
                   -DSTATUS=${status} -DEXPECTED_OUT=${out} -DEXPECTED_ERR=${err}
                   -DINPUT=${CASE_INPUT} -DOUTPUT_TO=${CASE_OUTPUT_TO}
                   -P ${PROJECT_SOURCE_DIR}/tests/pla/runPla.cmake)
  set_tests_properties(${prefix}.${name} PROPERTIES LABELS e2e)
endfunction()
