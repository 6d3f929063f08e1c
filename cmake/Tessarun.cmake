# Build rules shared by every deliverable: compiler settings, the program folder,
# module and test targets, and the Wine runner that CTest starts test programs with.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The program folder holds every built module, the list file and the runtime DLLs.
set(TESSARUN_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
# Test programs and the test-only modules they load stay out of the program folder.
set(TESSARUN_TEST_DIR ${CMAKE_BINARY_DIR}/tests)
set(TESSARUN_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
file(MAKE_DIRECTORY ${TESSARUN_BIN_DIR} ${TESSARUN_TEST_DIR})

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TESSARUN_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TESSARUN_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

include_directories(${CMAKE_SOURCE_DIR}/include)
add_compile_definitions(
    WIN32 _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX STRICT
    __USE_MINGW_ANSI_STDIO=1)
# Internal checks (include/baselib/checks.h) in every build but a release build.
add_compile_definitions($<$<NOT:$<CONFIG:Release,MinSizeRel>>:TESSARUN_CHECKS=1>)
add_compile_options(
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wall>
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wextra>
    $<$<COMPILE_LANGUAGE:C,CXX>:-Wno-unused-parameter>
    $<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>)
# The stack reserve of the program (bytes). The reducer's tests run their deepest solves on a
# thread of half of it, with their own program linked with the same reserve.
set(TESSARUN_STACK_RESERVE 2097152)
# Undecorated stdcall exports come from the .def files.
set(TESSARUN_DLL_LINK_OPTIONS -Wl,--kill-at -Wl,--enable-stdcall-fixup)

# A Windows path ("Z:\...") for a path of this machine, as Wine maps it.
function(tessarun_windows_path out path)
    string(REPLACE "/" "\\" win "${path}")
    set(${out} "Z:${win}" PARENT_SCOPE)
endfunction()

# The toolchain's C++ runtime DLLs, shared by every module of the program folder.
function(tessarun_copy_runtime_dlls)
    set(copies)
    foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                        OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${found}")
            find_file(found_${dll} ${dll} PATHS /usr/${TOOLCHAIN_PREFIX}/lib NO_DEFAULT_PATH)
            set(found ${found_${dll}})
        endif()
        if(NOT EXISTS "${found}")
            message(FATAL_ERROR "Runtime DLL ${dll} of the toolchain not found")
        endif()
        add_custom_command(OUTPUT ${TESSARUN_BIN_DIR}/${dll}
                           COMMAND ${CMAKE_COMMAND} -E copy_if_different ${found} ${TESSARUN_BIN_DIR}/${dll}
                           DEPENDS ${found})
        list(APPEND copies ${TESSARUN_BIN_DIR}/${dll})
    endforeach()
    add_custom_target(runtime_dlls ALL DEPENDS ${copies})
endfunction()

# tessarun_add_modules(<folder> ...): the modules of the build in dependency order, one folder
# a line. Every folder named must exist with its CMakeLists.txt: a missing one is an error, not
# a module left out. The class servers of the modules come into "Tesrun32.osc" in this order.
function(tessarun_add_modules)
    foreach(module IN LISTS ARGN)
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${module}/CMakeLists.txt)
            message(FATAL_ERROR "The module folder ${module} has no CMakeLists.txt "
                                "(${CMAKE_CURRENT_SOURCE_DIR}/${module})")
        endif()
        add_subdirectory(${module})
    endforeach()
endfunction()

# tessarun_module(<name> SHARED|STATIC|PROGRAM SOURCES ... [DEF file] [RC file] [LIBS ...]
#                 [OWN_HEAP] [CLASS_SERVER] [OUTPUT_DIR dir])
# SHARED modules get exactly their system name (no "lib" prefix). Every module but those
# marked OWN_HEAP allocates its C++ objects from the run-time library's shared heap. A
# CLASS_SERVER (a SHARED module) is listed in "Tesrun32.osc", in the order the modules are
# declared: a server after every server whose public classes its classes derive from.
function(tessarun_module name kind)
    cmake_parse_arguments(ARG "OWN_HEAP;CLASS_SERVER" "DEF;RC;OUTPUT_DIR;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
    if(ARG_CLASS_SERVER)
        if(NOT kind STREQUAL "SHARED")
            message(FATAL_ERROR "tessarun_module: the class server ${name} must be SHARED")
        endif()
        set_property(GLOBAL APPEND PROPERTY TESSARUN_CLASS_SERVERS ${name})
    endif()
    if(kind STREQUAL "SHARED")
        add_library(${name} SHARED ${ARG_SOURCES} ${ARG_DEF} ${ARG_RC})
        set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "")
        target_link_options(${name} PRIVATE ${TESSARUN_DLL_LINK_OPTIONS})
    elseif(kind STREQUAL "STATIC")
        add_library(${name} STATIC ${ARG_SOURCES})
    elseif(kind STREQUAL "PROGRAM")
        add_executable(${name} WIN32 ${ARG_SOURCES} ${ARG_RC})
        target_link_options(${name} PRIVATE -Wl,--stack,${TESSARUN_STACK_RESERVE})
    else()
        message(FATAL_ERROR "tessarun_module: unknown kind ${kind}")
    endif()
    if(ARG_OUTPUT_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
    endif()
    if(ARG_OUTPUT_DIR)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
                                                 LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
    endif()
    if(ARG_LIBS)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    endif()
    if(NOT ARG_OWN_HEAP AND NOT kind STREQUAL "STATIC" AND NOT name STREQUAL "baselib")
        target_link_libraries(${name} PRIVATE xeb_heapnew baselib)
    endif()
    if(NOT kind STREQUAL "STATIC")
        add_dependencies(${name} runtime_dlls)
    endif()
endfunction()

# Every test program runs under Wine in the build's test prefix, through the runner made from
# wine-run.sh.in over the project's one Wine environment (tools/lib/wine.sh).
function(tessarun_setup_tests)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run CACHE FILEPATH "Wine runner" FORCE)

    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    if(NOT TARGET gtest)
        add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    tessarun_copy_runtime_dlls()
endfunction()

# tessarun_test(<name> SOURCES ... [LIBS ...] [SERIAL] [TIMEOUT seconds] [LOCKS name ...]
#               [PROGRAM_SERVERS])
# One GoogleTest program, one CTest entry; an unhandled exception ends it at once with its
# code in the output (platform/testkit/crashreport.cpp). The test sees its fixtures folder,
# the program folder and the test folder as Windows paths (TEST_DATA_DIR, TESSARUN_BIN_DIR,
# TESSARUN_TEST_DIR). A test marked PROGRAM_SERVERS loads the program folder's class servers
# ("Tesrun32.osc"): it is built after every one of them, whichever module declares it.
function(tessarun_test name)
    cmake_parse_arguments(ARG "SERIAL;NO_MAIN;PROGRAM_SERVERS" "TIMEOUT" "SOURCES;LIBS;LOCKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/platform/testkit/crashreport.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} testkit gtest)
    if(NOT ARG_NO_MAIN)
        target_link_libraries(${name} PRIVATE gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE xeb_heapnew baselib)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TESSARUN_TEST_DIR})
    tessarun_windows_path(data_win ${CMAKE_CURRENT_SOURCE_DIR}/data)
    tessarun_windows_path(bin_win ${TESSARUN_BIN_DIR})
    tessarun_windows_path(test_win ${TESSARUN_TEST_DIR})
    string(REPLACE "\\" "\\\\" data_win "${data_win}")
    string(REPLACE "\\" "\\\\" bin_win "${bin_win}")
    string(REPLACE "\\" "\\\\" test_win "${test_win}")
    target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${data_win}"
                               TESSARUN_BIN_DIR="${bin_win}" TESSARUN_TEST_DIR="${test_win}")
    add_dependencies(${name} runtime_dlls)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${TESSARUN_TEST_DIR})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(ARG_SERIAL)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
    # Settings of the shared test prefix a test program changes for a while (e.g. "XFMDir"):
    # programs naming one lock never run side by side.
    if(ARG_LOCKS)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_LOCKS}")
    endif()
    if(ARG_PROGRAM_SERVERS)
        set_property(GLOBAL APPEND PROPERTY TESSARUN_PROGRAM_SERVER_TESTS ${name})
    endif()
endfunction()

# A module built only for tests (a test class server, a child program), kept in the test folder.
# Test class servers stay out of "Tesrun32.osc": their tests write list files of their own.
function(tessarun_test_module name kind)
    if("CLASS_SERVER" IN_LIST ARGN)
        message(FATAL_ERROR "tessarun_test_module: ${name} is a test module; the program's list "
                            "\"Tesrun32.osc\" names only the program's class servers")
    endif()
    tessarun_module(${name} ${kind} ${ARGN} OUTPUT_DIR ${TESSARUN_TEST_DIR})
endfunction()

# A host-side check that a DLL exports every name of a list, undecorated, as objdump prints them.
function(tessarun_check_exports target names_file)
    add_test(NAME ${target}_exports
             COMMAND ${CMAKE_SOURCE_DIR}/cmake/check-exports.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:${target}>
                     ${names_file})
endfunction()

# Called once all modules are added: the list file and whatever else the program folder needs.
# "Tesrun32.osc" names the class servers (tessarun_module ... CLASS_SERVER), one library a line,
# in the order the object server loads them: the order their modules are declared, so a
# library comes after every library whose public classes its classes derive from (the
# database store before the record schema, the utility library with the view base class
# before the field book editor and the reduced point view).
function(tessarun_finish_program_folder)
    get_property(servers GLOBAL PROPERTY TESSARUN_CLASS_SERVERS)
    set(lines "")
    foreach(server IN LISTS servers)
        string(APPEND lines "$<TARGET_FILE_NAME:${server}>\n")
    endforeach()
    file(GENERATE OUTPUT ${TESSARUN_BIN_DIR}/Tesrun32.osc CONTENT "${lines}" NEWLINE_STYLE CRLF)
    get_property(program_server_tests GLOBAL PROPERTY TESSARUN_PROGRAM_SERVER_TESTS)
    foreach(test IN LISTS program_server_tests)
        add_dependencies(${test} ${servers})
    endforeach()
endfunction()

# tessarun_bench(<name> SOURCES ... [LIBS ...]): a benchmark program in build/bench that prints
# its figures; tools/bench runs it under Wine.
function(tessarun_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} xeb_heapnew baselib)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    add_dependencies(${name} runtime_dlls)
endfunction()
