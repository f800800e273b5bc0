# The Windows program's tests: one cross-built test program (doctest), run
# under Wine by CTest, one CTest entry per test case. Every entry shares one
# Wine prefix in the build folder, made by the first entry and shut down by
# the last. Windows need a display: run this CTest under Xvfb
# (scripts/test.sh does).
set(winhost_tests_dir ${CMAKE_CURRENT_LIST_DIR})

find_path(ORVELIA_DOCTEST_DIR doctest.h PATHS /usr/include/doctest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

add_library(test_app SHARED ${winhost_tests_dir}/test_app.cpp)
set_target_properties(test_app PROPERTIES PREFIX "")
target_include_directories(test_app PRIVATE ${ORVELIA_ENGINE_API_DIR})

set(test_source ${winhost_tests_dir}/tst_windows_host.cpp)
add_executable(tst_windows_host ${test_source})
target_include_directories(tst_windows_host PRIVATE ${ORVELIA_DOCTEST_DIR} ${winhost_tests_dir})
target_link_libraries(tst_windows_host PRIVATE orvelia_win32_host version)
add_dependencies(tst_windows_host orvelia test_app)

set(wine_environment
    WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
    WINEDLLOVERRIDES=mscoree,mshtml=
    WINEDEBUG=-all)

# The prefix's server and its system programs stay up between the cases (a
# cold start costs about 5 s each) and end a minute after the last program,
# or at the shutdown. They are started here with their output away from CTest:
# a test whose output pipe they inherited would not end before they do.
add_test(NAME winhost.prefix COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
    sh -c "wineboot -i >/dev/null 2>&1 && wineserver -w && wineserver -p60 </dev/null >/dev/null 2>&1 && wine cmd /c exit </dev/null >/dev/null 2>&1")
set_tests_properties(winhost.prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME winhost.shutdown COMMAND ${CMAKE_COMMAND} -E env ${wine_environment}
    sh -c "wineserver -k; wineserver -w")
set_tests_properties(winhost.shutdown PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 120)

# The test cases, read from the source: a case is named in its TEST_CASE line.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${test_source})
file(STRINGS ${test_source} case_lines REGEX "^TEST_CASE\\(\"")
foreach(line IN LISTS case_lines)
    string(REGEX REPLACE "^TEST_CASE\\(\"([^\"]+)\".*" "\\1" case "${line}")
    if(case MATCHES "[,*?]")
        message(FATAL_ERROR "Test case names cannot hold , * or ? (they select cases): ${case}")
    endif()
    set(test_name "winhost.${case}")
    add_test(NAME "${test_name}" COMMAND tst_windows_host "--test-case=${case}" --no-version)
    # Exactly this one case must have run and passed.
    set_tests_properties("${test_name}" PROPERTIES
        ENVIRONMENT "${wine_environment}"
        FIXTURES_REQUIRED wine
        TIMEOUT 180
        PASS_REGULAR_EXPRESSION "test cases: +1 \\| +1 passed \\| +0 failed")
    # Cases that change the display's DPI run alone.
    if(line MATCHES "\\* *doctest::description\\(\"alone\"\\)")
        set_tests_properties("${test_name}" PROPERTIES RUN_SERIAL TRUE)
    endif()
endforeach()
