# The page's browser tests under ctest, added only to a plain build with
# its tests when the page is built (the wasm preset's folder) and chromium
# and node are there; otherwise web/test/run.sh runs them after the wasm
# build (as .ci/run does).
set(PIMGEN_WEB_ROOT "${PROJECT_SOURCE_DIR}/build-wasm" CACHE PATH
    "The wasm preset's build folder, for the page's browser tests")
find_program(PIMGEN_CHROMIUM NAMES chromium chromium-browser)
find_program(PIMGEN_NODE node)
if(PIMGEN_TESTS AND NOT PIMGEN_SANITIZERS AND NOT CMAKE_CROSSCOMPILING AND PIMGEN_CHROMIUM
   AND PIMGEN_NODE AND EXISTS "${PIMGEN_WEB_ROOT}/pimgen.wasm")
  add_test(NAME web.page COMMAND ${PROJECT_SOURCE_DIR}/web/test/run.sh)
  set_tests_properties(web.page PROPERTIES
                       LABELS e2e
                       TIMEOUT 600
                       ENVIRONMENT "PIMGEN_WEB_ROOT=${PIMGEN_WEB_ROOT};PIMGEN_COMMAND=$<TARGET_FILE:pimgen>;PIMGEN_PLA_COMMAND=$<TARGET_FILE:pimgen-pla>;PIMGEN_LIBRARY_CALL=$<TARGET_FILE:pimgen-library-call>;CHROMIUM=${PIMGEN_CHROMIUM}")
endif()
