# tarvo_add_test(<name> SOURCES <files...> LIBS <targets...> [OFFICE_TESTS <regex>])
# One GoogleTest executable, warnings on, each test case registered with CTest.
# The test cases whose names match OFFICE_TESTS start LibreOffice: they get
# the label `libreoffice` (`ctest -L libreoffice` runs only them, `-LE` all
# others) and one of two resource locks, so that at most two conversions run
# at once however many jobs CTest runs (each is a heavy process, and many
# side by side made conversions fail now and then); a Windows build disables
# them.
# Tests run with the folder of the built executables (templates, tools) known
# to them through the TARVO_BIN_DIR environment variable and with the example
# data folder through TARVO_EXAMPLES_DIR.
function(tarvo_add_test name)
  cmake_parse_arguments(T "" "OFFICE_TESTS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tarvo_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  # The environment is set by a script that CTest runs after the discovered
  # tests are defined: passed through PROPERTIES, the semicolons of the list
  # would split it and only the first variable would arrive.
  set(environment_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${environment_script}"
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT\n"
    "    \"TARVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TARVO_EXAMPLES_DIR=${PROJECT_SOURCE_DIR}/examples;TARVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}\")\n"
    "endif()\n")
  if(T_OFFICE_TESTS AND WIN32)
    # LibreOffice is a program of the Linux build machine: a Windows build
    # lists these tests as disabled.
    file(APPEND "${environment_script}"
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  if(test MATCHES \"${T_OFFICE_TESTS}\")\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES DISABLED TRUE)\n"
      "  endif()\n"
      "endforeach()\n")
  elseif(T_OFFICE_TESTS)
    file(APPEND "${environment_script}"
      "set(office_slot 0)\n"
      "foreach(test IN LISTS ${name}_TESTS)\n"
      "  if(test MATCHES \"${T_OFFICE_TESTS}\")\n"
      "    set_tests_properties(\"\${test}\" PROPERTIES LABELS libreoffice RESOURCE_LOCK libreoffice_\${office_slot})\n"
      "    math(EXPR office_slot \"(\${office_slot} + 1) % 2\")\n"
      "  endif()\n"
      "endforeach()\n")
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_script}")
endfunction()
