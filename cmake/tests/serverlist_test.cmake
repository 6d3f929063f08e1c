# The class-server list "Tesrun32.osc" follows the module declarations: the fixture declares
# the modules zulu (a class server), plain (a library that is none) and alpha (a class server)
# in that order, so the list names zulu.dll, then alpha.dll, one a line with CRLF endings. A
# module folder named in the list that does not exist stops the configuration.
# Usage: cmake -DFIXTURE_DIR=... -DRULES_DIR=... -DTOOLCHAIN_FILE=... -DWORK_DIR=... -P serverlist_test.cmake

function(configure_fixture build result_var output_var)
    file(REMOVE_RECURSE ${build})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${FIXTURE_DIR} -B ${build}
                            -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -DTESSARUN_RULES_DIR=${RULES_DIR} ${ARGN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${result_var} ${result} PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

configure_fixture(${WORK_DIR}/declared result output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The fixture did not configure:\n${output}")
endif()
file(READ ${WORK_DIR}/declared/bin/Tesrun32.osc list HEX)
file(READ ${WORK_DIR}/declared/bin/Tesrun32.osc text)
string(HEX "zulu.dll\r\nalpha.dll\r\n" expected)
if(NOT list STREQUAL expected)
    message(FATAL_ERROR "Tesrun32.osc reads\n${text}\ninstead of zulu.dll, alpha.dll (CRLF)")
endif()
message(STATUS "Tesrun32.osc: zulu.dll, alpha.dll in the order declared")

configure_fixture(${WORK_DIR}/missing result output -DWITH_MISSING_FOLDER=ON)
if(result EQUAL 0)
    message(FATAL_ERROR "A missing module folder did not stop the configuration")
endif()
if(NOT output MATCHES "The module folder missing has no CMakeLists.txt")
    message(FATAL_ERROR "A missing module folder stopped the configuration without naming it:\n${output}")
endif()
message(STATUS "A missing module folder stops the configuration and is named")
file(REMOVE_RECURSE ${WORK_DIR})
