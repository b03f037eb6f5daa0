# One interface target carries every compile flag of the project. Warnings
# become errors only when asked (the test command does): a packager's build
# with another compiler or a newer Qt must not fail for a warning.
add_library(brisken_cfg INTERFACE)
target_compile_options(brisken_cfg INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual -Wconversion)
if(BRISKEN_WERROR)
  target_compile_options(brisken_cfg INTERFACE -Werror)
endif()
target_compile_definitions(brisken_cfg INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

if(BRISKEN_SANITIZE)
  target_compile_options(brisken_cfg INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(brisken_cfg INTERFACE -fsanitize=address,undefined)
endif()

# The fuzz targets are guided by the coverage of the code they feed: the
# libraries under test carry libFuzzer's instrumentation too.
if(BRISKEN_FUZZ)
  target_compile_options(brisken_cfg INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(brisken_cfg INTERFACE -fsanitize=fuzzer-no-link)
endif()

# brisken_core_library(NAME SOURCES...) builds a static library without widgets.
function(brisken_core_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC brisken_cfg Qt6::Core)
endfunction()

# brisken_ui_library(NAME SOURCES...) builds a static library of windows.
function(brisken_ui_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC brisken_cfg Qt6::Widgets)
endfunction()

# What every test runs with, however it is started (the test command or ctest
# by hand in a build tree): the clock is set through the fake setter and the
# time server is a closed loopback port, so no test reaches the real clock or
# the network; windows draw offscreen unless a test asks for the display; the
# texts are the English originals; the sanitizers report as the test command
# wants. brisken_test_environment(TEST [NAME=VALUE ...]) gives TEST that
# environment plus the entries named (a later one wins), and CTest's skip code.
function(brisken_test_environment name)
  set(common
    "BRISKEN_CLOCK_SETTER=fake"
    "BRISKEN_TIME_SERVER=127.0.0.1:9"
    "BRISKEN_ASSETS_DIR=${BRISKEN_BUILD_DATA_DIR}"
    "QT_QPA_PLATFORM=offscreen"
    "LANGUAGE="
    "LC_ALL=C.UTF-8"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  set_property(TEST ${name} PROPERTY ENVIRONMENT ${common} ${ARGN})
  set_property(TEST ${name} PROPERTY SKIP_RETURN_CODE 77)
endfunction()

# brisken_gtest(NAME SOURCES... LIBS ... [ENV NAME=VALUE...]) adds a GoogleTest
# program run without a display.
function(brisken_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brisken_cfg GTest::gtest GTest::gtest_main brisken_manual_clock
    ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "core;${T_LABELS}")
  brisken_test_environment(${name} ${T_ENV})
endfunction()

# brisken_qtest(NAME SOURCES... LIBS ... [ENV NAME=VALUE...]) adds a Qt Test
# program of windows (offscreen unless ENV names another platform).
function(brisken_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brisken_cfg Qt6::Test Qt6::Widgets brisken_manual_clock
    ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "ui;${T_LABELS}")
  brisken_test_environment(${name} ${T_ENV})
endfunction()
