# Warnings for every target of the project: tarvo_warnings(<target>).
function(tarvo_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # GCC 12 at -O3 reports, inside the standard library's own inlined code,
    # overlapping copies in std::string's operator+ ("text" + std::string&&)
    # and over-long reads in std::vector's operator< that cannot happen; the
    # two checks stay on for every other compiler and level.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE "$<$<CONFIG:Release>:-Wno-restrict;-Wno-stringop-overread>")
    endif()
  endif()
endfunction()
