# Test registration: every QtTest program is one CTest entry, which runs all
# its functions in one process.
#
# orvelia_add_test(<name> SOURCES <files...> [LIBRARIES <targets...>] [ENVIRONMENT <VAR=value...>]
#                  [TIMEOUT <seconds>] [REALTIME] [SHIPPED])
#
# TIMEOUT: the limit for the whole program (600 seconds unless given; three
# times as long in a sanitizer build).
#
# SHIPPED: the suite checks the program as it is shipped (the optimised
# library's exports and start-up, the installed program end to end, every
# page's compiled QML loaded with warnings fatal). A build configured with
# -DORVELIA_TEST_SET=shipped builds and registers only these; the default,
# "all", every suite. The test command runs every suite in the sanitizer build
# and the shipped ones in the optimised build beside it.
#
# REALTIME: the suite talks to the realtime server that the "soketi" fixture
# starts on a free loopback port (ORVELIA_SOKETI_STATE names the fixture's
# folder, which holds the port and the pid); such tests run one at a time,
# since one of them may stop and start the server.
#
# One process per program, not one per function: a process that loads the
# app library pays its start-up (under the sanitizers about two seconds of
# CPU, most of it the loader relocating the library's check data) once for
# all its functions. One function is run alone with
# `tests-bin/<name> <function>`.

set(ORVELIA_TEST_SET "all" CACHE STRING "The suites a build registers: all, or shipped (those marked SHIPPED)")
set_property(CACHE ORVELIA_TEST_SET PROPERTY STRINGS all shipped)
if(NOT ORVELIA_TEST_SET MATCHES "^(all|shipped)$")
    message(FATAL_ERROR "ORVELIA_TEST_SET is all or shipped, not '${ORVELIA_TEST_SET}'")
endif()

set(ORVELIA_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
set(ORVELIA_SOKETI_STATE_DIR ${CMAKE_BINARY_DIR}/soketi-fixture)
file(MAKE_DIRECTORY ${ORVELIA_TEST_RUNTIME_DIR})
file(CHMOD ${ORVELIA_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# Under the sanitizers every report ends the test with an error; the few
# reports that come from system libraries are suppressed by name in
# cmake/sanitizer/, never for our own code. Leak reports are off: Qt and
# Mesa keep process-long allocations that would drown a real leak.
set(ORVELIA_SANITIZER_ENV)
if(ORVELIA_SANITIZE)
    set(ORVELIA_SANITIZER_ENV
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/sanitizer/ubsan.supp")
endif()

function(orvelia_add_test name)
    cmake_parse_arguments(ARG "REALTIME;SHIPPED" "TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    if(ORVELIA_SANITIZE)
        # Sanitized code runs several times slower.
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
    endif()
    qt_add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    # The program loads the shared libraries it links (the app library above
    # all) when it starts: a change inside one of them rebuilds that library
    # only, and the program runs against the new build. The program is
    # relinked when its own sources, a header it includes or a static library
    # it links change.
    set_target_properties(${name} PROPERTIES LINK_DEPENDS_NO_SHARED ON)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBRARIES})
    orvelia_test_precompiled_headers(${name})
    if(ORVELIA_TEST_SET STREQUAL "shipped" AND NOT ARG_SHIPPED)
        # Defined, so that the folder's further settings for it still apply,
        # but neither built with the rest nor registered.
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
        return()
    endif()

    set(env
        QT_QPA_PLATFORM=offscreen
        XDG_RUNTIME_DIR=${ORVELIA_TEST_RUNTIME_DIR}
        HOME=${ORVELIA_TEST_RUNTIME_DIR}/home
        XDG_CONFIG_HOME=${ORVELIA_TEST_RUNTIME_DIR}/home/.config
        XDG_DATA_HOME=${ORVELIA_TEST_RUNTIME_DIR}/home/.local/share
        QT_QUICK_CONTROLS_STYLE=Material
        ${ORVELIA_SANITIZER_ENV}
        ${ARG_ENVIRONMENT})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
    if(ARG_REALTIME)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            ORVELIA_SOKETI_STATE=${ORVELIA_SOKETI_STATE_DIR}
            ORVELIA_SOKETI_SCRIPT=${PROJECT_SOURCE_DIR}/scripts/soketi.sh)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED soketi RESOURCE_LOCK soketi)
    endif()
endfunction()

# What an end-to-end suite (tests/e2e/AppHarness.h) needs: the programs it
# installs and starts, its folders, and how long its run under the virtual
# display may take (`timeout` seconds, the suite's own CTest limit, less a
# margin for the report; longer in a sanitizer build).
function(orvelia_e2e_definitions target timeout)
    if(ORVELIA_SANITIZE)
        math(EXPR timeout "${timeout} * 3")
    endif()
    math(EXPR run_ms "(${timeout} - 20) * 1000")
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/realtime)
    target_compile_definitions(${target} PRIVATE
        HOST_PROGRAM="$<TARGET_FILE:orvelia>"
        APP_LIBRARY="$<TARGET_FILE:app>"
        DEVSERVER_PROGRAM="$<TARGET_FILE:orvelia-devserver>"
        E2E_WORK_DIR="${ORVELIA_TEST_RUNTIME_DIR}/e2e"
        E2E_RUN_TIMEOUT_MS=${run_ms}
        ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/test-artefacts")
    add_dependencies(${target} orvelia app orvelia-devserver)
endfunction()
