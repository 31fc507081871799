# What a cross-build (MinGW-w64 for Windows) takes from the build machine
# instead of the target's own packages: GoogleTest built from the sources
# Debian ships in /usr/src/googletest, and the header-only CLI11 through an
# include folder of its own, so the cross compiler never sees the rest of
# the build machine's /usr/include.

# GoogleTest: GTest::gtest and GTest::gtest_main, as the installed package
# names them. Built only when a test links it.
if(TARVO_BUILD_TESTS AND NOT TARGET GTest::gtest)
  set(TARVO_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources to build for the target system")
  if(NOT EXISTS "${TARVO_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in ${TARVO_GTEST_SOURCE_DIR} (Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory("${TARVO_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
    EXCLUDE_FROM_ALL SYSTEM)
endif()

# CLI11: its headers from the build machine, found by find_package(CLI11)
# through a package configuration written into the build tree.
set(TARVO_CLI11_INCLUDE_DIR "/usr/include/CLI" CACHE PATH
  "The CLI11 header folder (Debian package libcli11-dev)")
if(NOT EXISTS "${TARVO_CLI11_INCLUDE_DIR}/CLI.hpp")
  message(FATAL_ERROR "No CLI11 headers in ${TARVO_CLI11_INCLUDE_DIR} (Debian package libcli11-dev)")
endif()
set(tarvo_cross_include "${CMAKE_BINARY_DIR}/cross-include")
file(MAKE_DIRECTORY "${tarvo_cross_include}")
if(NOT EXISTS "${tarvo_cross_include}/CLI")
  file(CREATE_LINK "${TARVO_CLI11_INCLUDE_DIR}" "${tarvo_cross_include}/CLI" SYMBOLIC)
endif()
file(WRITE "${CMAKE_BINARY_DIR}/cross-packages/CLI11/CLI11Config.cmake"
  "if(NOT TARGET CLI11::CLI11)\n"
  "  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)\n"
  "  set_target_properties(CLI11::CLI11 PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${tarvo_cross_include}\")\n"
  "endif()\n"
  "set(CLI11_FOUND TRUE)\n")
set(CLI11_DIR "${CMAKE_BINARY_DIR}/cross-packages/CLI11" CACHE PATH "" FORCE)

# wxWidgets for Windows: the static wxMSW that scripts/build-wxmsw.sh builds
# from Debian's sources (it prints the folder). FindwxWidgets looks for its
# wx-config only inside the find root, so the folder joins it.
if(TARVO_BUILD_GUI)
  set(TARVO_WXMSW_PREFIX "" CACHE PATH
    "Folder of a static wxMSW for the target (bash scripts/build-wxmsw.sh prints it)")
  if(NOT EXISTS "${TARVO_WXMSW_PREFIX}/bin/wx-config")
    message(FATAL_ERROR "The desktop program needs wxWidgets for Windows: set TARVO_WXMSW_PREFIX "
      "to the folder bash scripts/build-wxmsw.sh prints, or TARVO_BUILD_GUI=OFF")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${TARVO_WXMSW_PREFIX}")
endif()
