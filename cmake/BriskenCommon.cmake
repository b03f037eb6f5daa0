# One interface target carries every compile flag of the project.
add_library(brisken_cfg INTERFACE)
target_compile_options(brisken_cfg INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor
  -Woverloaded-virtual -Wconversion -Werror)
target_compile_definitions(brisken_cfg INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

if(BRISKEN_SANITIZE)
  target_compile_options(brisken_cfg INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(brisken_cfg INTERFACE -fsanitize=address,undefined)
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

# brisken_test_in_english(TEST) runs a test with the program's English texts
# and the C locale's formats, whatever the language of the machine: no
# translation is found, and QLocale::system() is C. A modification, so that a
# test's own ENVIRONMENT does not drop it.
function(brisken_test_in_english name)
  set_property(TEST ${name} PROPERTY ENVIRONMENT_MODIFICATION
    "LANGUAGE=unset:" "LC_ALL=set:C.UTF-8")
endfunction()

# brisken_gtest(NAME SOURCES... LIBS ...) adds a GoogleTest program run without a display.
function(brisken_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brisken_cfg GTest::gtest GTest::gtest_main ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "core;${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BRISKEN_DATA_ASSETS=${BRISKEN_BUILD_DATA_DIR};BRISKEN_CLOCK_SETTER=fake;BRISKEN_TIME_SERVER=127.0.0.1:9")
  brisken_test_in_english(${name})
endfunction()

# brisken_qtest(NAME SOURCES... LIBS ...) adds a Qt Test program of windows (offscreen).
function(brisken_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE brisken_cfg Qt6::Test Qt6::Widgets ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "ui;${T_LABELS}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BRISKEN_DATA_ASSETS=${BRISKEN_BUILD_DATA_DIR};BRISKEN_CLOCK_SETTER=fake;BRISKEN_TIME_SERVER=127.0.0.1:9")
  brisken_test_in_english(${name})
endfunction()
