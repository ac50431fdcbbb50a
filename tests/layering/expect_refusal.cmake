# Runs the layering checker on FIXTURE/src: it must exit with status 1 and print exactly
# FIXTURE/expected.txt.
execute_process(COMMAND ${PYTHON} ${CHECKER} ${FIXTURE}/src
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${FIXTURE}/expected.txt expected)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected status 1, got ${status}\n${out}${err}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "expected:\n${expected}found:\n${out}${err}")
endif()
message(STATUS "refused as expected: ${out}")
