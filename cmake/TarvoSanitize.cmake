# Instrumented builds, applied to every target of the project (included before
# any subsystem is added, so the flags reach each library, executable and test).
#
# TARVO_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer with g++ or
#   clang; any undefined behaviour stops the program (no recovery), and frame
#   pointers keep the reports' stacks whole. scripts/test-sanitize.sh runs the
#   whole test suite in such a build.
# TARVO_FUZZ: the libFuzzer targets (clang only). Every library is built with
#   the fuzzer's coverage hooks and the same sanitizers; only the fuzz targets
#   link the fuzzer's main. scripts/fuzz.sh builds and runs them.
option(TARVO_SANITIZE "Build every target with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARVO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(tarvo_sanitizer_flags
  -fsanitize=address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -fno-optimize-sibling-calls)

if(TARVO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARVO_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(${tarvo_sanitizer_flags} -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(TARVO_FUZZING_BUILD=1)
elseif(TARVO_SANITIZE)
  add_compile_options(${tarvo_sanitizer_flags})
  add_link_options(-fsanitize=address,undefined)
endif()

# tarvo_fuzz_target(<name> SOURCES <files...> LIBS <targets...>): a libFuzzer
# executable (only in a TARVO_FUZZ build).
function(tarvo_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  tarvo_warnings(${name})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()
