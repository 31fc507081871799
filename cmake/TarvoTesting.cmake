# tarvo_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, warnings on, each test case registered with CTest.
# Tests run with the folder of the built executables (templates, tools) known
# to them through the TARVO_BIN_DIR environment variable and with the example
# data folder through TARVO_EXAMPLES_DIR.
function(tarvo_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tarvo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "TARVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TARVO_EXAMPLES_DIR=${PROJECT_SOURCE_DIR}/examples;TARVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
